#include "DimFace.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace Shapes;

namespace {

constexpr Rgb faceGrey{112, 110, 108};
constexpr Rgb featureGrey{90, 88, 87};
constexpr std::uint32_t grainSeed = 1251;
constexpr double grainAmount = 16.0;

// How much a soft blob at centre with the given radii darkens p: features without edges.
double blob(Point p, Point centre, double rx, double ry)
{
    return smoothstep(1.0, 0.0, std::hypot((p.x - centre.x) / rx, (p.y - centre.y) / ry));
}

std::uint8_t grained(std::uint8_t value, double noise)
{
    return std::uint8_t(std::clamp(std::lround(value + noise), 0L, 255L));
}

} // namespace

DimFace::DimFace(double pixelSize)
    : m_pixel(pixelSize)
{
}

double DimFace::cover(double distance) const
{
    // A soft outline: the head melts into the red.
    return clamp01(0.5 - distance / (3.0 * m_pixel));
}

Rgb DimFace::colourAt(Point p) const
{
    const double r = std::hypot(p.x / 1.3, p.y / 1.4);
    Rgb c = mix({186, 16, 14}, {118, 0, 4}, smoothstep(0.4, 1.2, r));

    const double jaw = 1.0 - 0.16 * smoothstep(0.05, 1.1, p.y);
    const double head = ellipseDistance({p.x / jaw, p.y}, {0.0, 0.0}, 0.82, 1.1);
    double ears = 1.0;
    for (double side : {-1.0, 1.0})
        ears = std::min(ears, ellipseDistance(p, {side * 0.8, -0.04}, 0.12, 0.2));
    // Everything is a soft blob: sockets, brows, nose, a shut mouth, the hair.
    double feature = 0.0;
    for (double side : {-1.0, 1.0}) {
        feature = std::max(feature, blob(p, {side * 0.33, -0.2}, 0.2, 0.12));
        feature = std::max(feature, 0.7 * blob(p, {side * 0.36, -0.42}, 0.22, 0.05));
    }
    feature = std::max(feature, 0.5 * blob(p, {0.04, 0.06}, 0.06, 0.18));
    feature = std::max(feature, 0.8 * blob(p, {0.0, 0.17}, 0.1, 0.04));
    feature = std::max(feature, 0.8 * blob(p, {0.0, 0.48}, 0.3, 0.05));
    feature = std::max(feature, smoothstep(-0.62, -0.8, p.y + 0.12 * p.x * p.x));
    const double edge = smoothstep(0.55, 1.0, std::hypot(p.x / 0.82, p.y / 1.1));
    const Rgb skin = mix(mix(faceGrey, featureGrey, feature), featureGrey, 0.7 * edge);
    return mix(c, skin, cover(std::min(head, ears)));
}

void DimFace::addGrain(Raster &raster)
{
    // The raw generator's numbers are fixed by the standard; its distributions are not.
    std::mt19937 generator(grainSeed);
    const auto unit = [&generator] { return double(generator() >> 8) / double(1U << 24); };
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const double noise = (unit() + unit() - 1.0) * grainAmount;
            const Pixel p = raster.pixel(x, y);
            raster.setPixel(x, y, {grained(p.r, noise), grained(p.g, noise), grained(p.b, noise)});
        }
    }
}
