#pragma once

// Points, colours and signed distances for drawing shapes without a painting library.
// A distance is negative inside a shape and positive outside, in face units.

#include <vector>

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

// Channels from 0 to 255, kept fractional until a picture is stored.
struct Rgb
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

namespace Shapes {

double clamp01(double value);
double smoothstep(double edge0, double edge1, double value);
Rgb mix(Rgb from, Rgb to, double amount);
Rgb scaled(Rgb colour, double factor);

double ellipseDistance(Point p, Point centre, double radiusX, double radiusY);
double segmentDistance(Point p, Point a, Point b);
double polylineDistance(Point p, const std::vector<Point> &line);

// A quadratic curve from a to b pulled towards control, as a polyline.
std::vector<Point> curve(Point a, Point control, Point b, int pieces = 16);
std::vector<Point> mirrored(const std::vector<Point> &line);

} // namespace Shapes
