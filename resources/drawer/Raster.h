#pragma once

// A picture of 8-bit RGB pixels, rows from the top, and the drawing of a scene into it.

#include "Shapes.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Pixel
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Pixel &) const = default;
};

// Where a picture looks into face space: the face point (0, 0) lies at pixel position
// (originX, originY), measured in pixels from the picture's top-left corner.
struct View
{
    double originX = 0.0;
    double originY = 0.0;
    double unitsPerPixel = 1.0;
};

class Raster
{
public:
    using Scene = std::function<Rgb(Point)>;

    Raster(int width, int height);

    // Each pixel is the mean of samples × samples points of the scene spread over it.
    static Raster render(int width, int height, const View &view, int samples, const Scene &scene);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel value);

private:
    int m_width;
    int m_height;
    std::vector<Pixel> m_pixels;
};
