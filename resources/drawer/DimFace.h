#pragma once

// The answer face: a dim, grainy grey face on red whose features can hardly be made out.

#include "Raster.h"
#include "Shapes.h"

class DimFace
{
public:
    explicit DimFace(double pixelSize);

    Rgb colourAt(Point p) const;

    // Film grain over the finished picture, the same on every run.
    static void addGrain(Raster &raster);

private:
    double cover(double distance) const;

    double m_pixel;
};
