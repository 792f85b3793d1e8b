#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint8_t channel(double value)
{
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

Raster::Raster(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::size_t(width) * std::size_t(height))
{
}

Raster Raster::render(int width, int height, const View &view, int samples, const Scene &scene)
{
    Raster raster(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = x + (sx + 0.5) / samples - view.originX;
                    const double py = y + (sy + 0.5) / samples - view.originY;
                    const Rgb c = scene({px * view.unitsPerPixel, py * view.unitsPerPixel});
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const double n = samples * samples;
            raster.setPixel(x, y, {channel(sum.r / n), channel(sum.g / n), channel(sum.b / n)});
        }
    }
    return raster;
}

Pixel Raster::pixel(int x, int y) const
{
    return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

void Raster::setPixel(int x, int y, Pixel value)
{
    m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = value;
}
