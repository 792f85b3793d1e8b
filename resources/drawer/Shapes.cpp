#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Shapes {

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double smoothstep(double edge0, double edge1, double value)
{
    const double t = clamp01((value - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

Rgb mix(Rgb from, Rgb to, double amount)
{
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount};
}

Rgb scaled(Rgb colour, double factor)
{
    return {colour.r * factor, colour.g * factor, colour.b * factor};
}

double ellipseDistance(Point p, Point centre, double radiusX, double radiusY)
{
    // First-order estimate: exact on the outline, which is all that edge smoothing needs.
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    const double k0 = std::hypot(dx / radiusX, dy / radiusY);
    const double k1 = std::hypot(dx / (radiusX * radiusX), dy / (radiusY * radiusY));
    if (k1 == 0.0)
        return -std::min(radiusX, radiusY);
    return k0 * (k0 - 1.0) / k1;
}

double segmentDistance(Point p, Point a, Point b)
{
    const double abx = b.x - a.x;
    const double aby = b.y - a.y;
    const double apx = p.x - a.x;
    const double apy = p.y - a.y;
    const double lengthSquared = abx * abx + aby * aby;
    const double t = lengthSquared > 0.0 ? clamp01((apx * abx + apy * aby) / lengthSquared) : 0.0;
    return std::hypot(apx - t * abx, apy - t * aby);
}

double polylineDistance(Point p, const std::vector<Point> &line)
{
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, segmentDistance(p, line[i - 1], line[i]));
    return best;
}

std::vector<Point> curve(Point a, Point control, Point b, int pieces)
{
    std::vector<Point> line;
    for (int i = 0; i <= pieces; ++i) {
        const double t = double(i) / pieces;
        const double u = 1.0 - t;
        line.push_back({u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                        u * u * a.y + 2 * u * t * control.y + t * t * b.y});
    }
    return line;
}

std::vector<Point> mirrored(const std::vector<Point> &line)
{
    std::vector<Point> result;
    for (const Point &p : line)
        result.push_back({-p.x, p.y});
    return result;
}

} // namespace Shapes
