#include "GrinningFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Shapes;

namespace {

constexpr Rgb skinLight{238, 231, 218};
constexpr Rgb skinShadow{150, 152, 138}; // a sickly grey-green in the hollows
constexpr Rgb hairColour{34, 26, 26};
constexpr Rgb lineColour{70, 38, 36};
constexpr Rgb mouthInside{42, 4, 10};
constexpr Rgb gumColour{176, 58, 70};
constexpr Rgb lipColour{168, 104, 100};
constexpr Rgb toothColour{242, 236, 206};

constexpr double eyeY = -0.20;
constexpr double eyeX = 0.34;
constexpr double eyeRadiusX = 0.19;
constexpr double eyeRadiusY = 0.155;

// The grin: between an upper and a lower parabola that meet at the mouth corners.
constexpr double grinTop = 0.38;
constexpr double grinTopBend = 0.40;
constexpr double grinBottom = 0.80;
constexpr double grinBottomBend = 1.30;

double grinUpper(double x) { return grinTop - grinTopBend * x * x; }
double grinLower(double x) { return grinBottom - grinBottomBend * x * x; }
double grinHalfWidth() { return std::sqrt((grinBottom - grinTop) / (grinBottomBend - grinTopBend)); }

// Vertical distance to a curve turned into a distance across it.
double acrossCurve(double vertical, double slope)
{
    return vertical / std::sqrt(1.0 + slope * slope);
}

// A triangle wave from 0 to 1 and back, once a unit: the points of ragged hair.
double zigzag(double t)
{
    return 1.0 - std::abs(2.0 * (t - std::floor(t)) - 1.0);
}

double grinDistance(Point p, double grow)
{
    const double above = acrossCurve(grinUpper(p.x) - p.y, 2 * grinTopBend * p.x);
    const double below = acrossCurve(p.y - grinLower(p.x), 2 * grinBottomBend * p.x);
    return std::max(above, below) - grow;
}

} // namespace

GrinningFace::GrinningFace(double pixelSize)
    : m_pixel(pixelSize)
    , m_leftBrow(curve({-0.66, -0.40}, {-0.46, -0.66}, {-0.14, -0.47}))
    , m_rightBrow(mirrored(m_leftBrow))
    , m_leftFold(curve({-0.20, 0.0}, {-0.62, -0.02}, {-0.72, 0.24}))
    , m_rightFold(mirrored(m_leftFold))
    , m_leftBag(curve({-0.52, -0.06}, {-0.36, 0.04}, {-0.18, -0.07}))
    , m_rightBag(mirrored(m_leftBag))
{
}

double GrinningFace::cover(double distance) const
{
    return clamp01(0.5 - distance / (0.5 * m_pixel));
}

bool GrinningFace::isPanelSize() const
{
    return m_pixel > 0.1;
}

// Dark sockets round eyes a few pixels wide would swallow them.
double GrinningFace::socketShadow() const
{
    return isPanelSize() ? 0.3 : 0.75;
}

double GrinningFace::stroke(double width) const
{
    return std::max(width, 0.45 * m_pixel);
}

Rgb GrinningFace::colourAt(Point p) const
{
    Rgb c = background(p);
    paintHairBehind(c, p);
    paintEars(c, p);
    paintHead(c, p);
    paintFringe(c, p);
    paintBrows(c, p);
    paintEye(c, p, {-eyeX, eyeY});
    paintEye(c, p, {eyeX, eyeY});
    paintNose(c, p);
    paintFolds(c, p);
    paintMouth(c, p);
    return c;
}

Rgb GrinningFace::background(Point p)
{
    const double r = std::hypot(p.x / 1.3, p.y / 1.4);
    return mix({222, 18, 14}, {140, 0, 4}, smoothstep(0.4, 1.2, r));
}

double GrinningFace::headShape(Point p)
{
    // Narrower towards the jaw, so the head is not a plain egg.
    const double jaw = 1.0 - 0.18 * smoothstep(0.05, 1.1, p.y);
    const double rx = 0.84 * jaw;
    return std::pow(p.x / rx, 2) + std::pow(p.y / 1.12, 2) - 1.0;
}

double GrinningFace::headDistance(Point p)
{
    constexpr double h = 1e-4;
    const double f = headShape(p);
    const double gx = (headShape({p.x + h, p.y}) - headShape({p.x - h, p.y})) / (2 * h);
    const double gy = (headShape({p.x, p.y + h}) - headShape({p.x, p.y - h})) / (2 * h);
    return f / std::max(std::hypot(gx, gy), 1e-6);
}

void GrinningFace::paintHairBehind(Rgb &c, Point p) const
{
    const double onTop = smoothstep(-0.1, -0.4, p.y);
    if (onTop <= 0.0)
        return;
    // Wild tufts standing out around the crown, no two alike.
    const double wave = std::atan2(p.y + 0.1, p.x) * 3.2;
    const double spikes = (0.14 + 0.08 * std::sin(std::floor(wave) * 2.7)) * zigzag(wave);
    const double outline = ellipseDistance(p, {0.0, -0.05}, 0.93 + spikes, 1.17 + spikes);
    c = mix(c, hairColour, cover(outline) * onTop);
}

void GrinningFace::paintFringe(Rgb &c, Point p) const
{
    // Ragged points hanging over the forehead.
    const double wave = p.x * 5.0 + 0.5;
    const double points = (0.10 + 0.04 * std::sin(std::floor(wave) * 1.9)) * zigzag(wave);
    const double hairline = -0.78 + 0.16 * p.x * p.x + points;
    const double inside = std::max(p.y - hairline, headDistance(p) - 0.02);
    const double strand = 0.5 + 0.5 * std::sin(p.x * 60.0 + p.y * 8.0);
    c = mix(c, mix(hairColour, {70, 56, 54}, 0.35 * strand), cover(inside));
}

void GrinningFace::paintEars(Rgb &c, Point p) const
{
    for (double side : {-1.0, 1.0}) {
        const Point centre{side * 0.82, -0.04};
        const double ear = ellipseDistance(p, centre, 0.13, 0.22);
        const double inner = ellipseDistance(p, {centre.x + side * 0.02, centre.y}, 0.06, 0.13);
        c = mix(c, mix(skinShadow, skinLight, 0.4), cover(ear));
        c = mix(c, {120, 100, 92}, 0.7 * cover(inner));
    }
}

void GrinningFace::paintHead(Rgb &c, Point p) const
{
    const double radial = std::sqrt(std::max(headShape(p) + 1.0, 0.0));
    double shadow = 0.75 * smoothstep(0.6, 1.02, radial);
    // Deep sockets round the eyes and hollow cheeks.
    for (double side : {-1.0, 1.0}) {
        const double socket = std::hypot((p.x - side * eyeX) / 0.27, (p.y - eyeY) / 0.22);
        shadow = std::max(shadow, socketShadow() * smoothstep(1.0, 0.55, socket));
        const double cheek = std::hypot((p.x - side * 0.56) / 0.16, (p.y - 0.22) / 0.26);
        shadow = std::max(shadow, 0.45 * smoothstep(1.0, 0.2, cheek));
    }
    // The side of the nose, lit from the left.
    const double noseSide = std::hypot((p.x - 0.09) / 0.05, (p.y - 0.02) / 0.16);
    shadow = std::max(shadow, 0.35 * smoothstep(1.0, 0.3, noseSide));
    // Under the lower lip and under the chin.
    const double underLip = std::hypot(p.x / 0.28, (p.y - 0.86) / 0.07);
    shadow = std::max(shadow, 0.45 * smoothstep(1.0, 0.3, underLip));
    const Rgb skin = mix(skinLight, skinShadow, shadow);
    c = mix(c, skin, cover(headDistance(p)));
}

void GrinningFace::paintBrows(Rgb &c, Point p) const
{
    const double d = std::min(polylineDistance(p, m_leftBrow), polylineDistance(p, m_rightBrow));
    c = mix(c, hairColour, cover(d - stroke(0.045)));
}

void GrinningFace::paintEye(Rgb &c, Point p, Point centre) const
{
    if (isPanelSize()) {
        paintPanelEye(c, p, centre);
        return;
    }
    const double white = ellipseDistance(p, centre, eyeRadiusX, eyeRadiusY);
    // Bloodshot towards the corners; big pictures show the veins.
    const double corner = smoothstep(0.3, 1.0, std::abs(p.x - centre.x) / eyeRadiusX);
    c = mix(c, mix({248, 246, 240}, {222, 150, 150}, 0.7 * corner), cover(white));
    if (m_pixel < 0.02)
        paintVeins(c, p, centre, white);
    // Small irises staring straight out, a little towards each other.
    const Point iris{centre.x - std::copysign(0.015, centre.x), centre.y};
    const double irisRadius = 0.072;
    const double irisDistance = std::hypot(p.x - iris.x, p.y - iris.y) - irisRadius;
    const double ring = smoothstep(0.4 * irisRadius, irisRadius, std::hypot(p.x - iris.x, p.y - iris.y));
    c = mix(c, mix({120, 150, 120}, {40, 60, 44}, ring), cover(std::max(irisDistance, white)));
    c = mix(c, {6, 6, 6}, cover(std::hypot(p.x - iris.x, p.y - iris.y) - std::max(0.032, 0.6 * m_pixel)));
    const Point glint{iris.x - 0.025, iris.y - 0.028};
    c = mix(c, {255, 255, 255}, cover(std::hypot(p.x - glint.x, p.y - glint.y) - stroke(0.016)));
    // A thin dark rim: the lids pulled wide open.
    c = mix(c, lineColour, cover(std::abs(white) - stroke(0.014)));
    const auto &bag = centre.x < 0 ? m_leftBag : m_rightBag;
    c = mix(c, lineColour, 0.45 * cover(polylineDistance(p, bag) - stroke(0.01)));
}

// A few pixels across, an iris, a glint and the bags would be a grey smudge: the eye opens
// wider and shows only its white and a black pupil.
void GrinningFace::paintPanelEye(Rgb &c, Point p, Point centre) const
{
    const double white = ellipseDistance(p, centre, 1.3 * eyeRadiusX, 1.3 * eyeRadiusY);
    c = mix(c, {248, 246, 240}, cover(white));
    c = mix(c, {6, 6, 6}, cover(std::hypot(p.x - centre.x, p.y - centre.y) - 0.12));
}

void GrinningFace::paintVeins(Rgb &c, Point p, Point centre, double white) const
{
    for (int vein = 0; vein < 3; ++vein) {
        const double a = 0.5 + vein * 2.1 + centre.x * 3.0;
        const Point from{centre.x + eyeRadiusX * std::cos(a), centre.y + eyeRadiusY * std::sin(a)};
        const Point to{centre.x + 0.45 * eyeRadiusX * std::cos(a + 0.3),
                       centre.y + 0.45 * eyeRadiusY * std::sin(a + 0.3)};
        const double d = std::max(segmentDistance(p, from, to) - stroke(0.006), white);
        c = mix(c, {200, 40, 40}, 0.8 * cover(d));
    }
}

void GrinningFace::paintNose(Rgb &c, Point p) const
{
    const double tip = ellipseDistance(p, {0.0, 0.14}, 0.13, 0.075);
    c = mix(c, mix(skinLight, skinShadow, 0.25), 0.6 * cover(tip));
    for (double side : {-1.0, 1.0}) {
        const double nostril = ellipseDistance(p, {side * 0.065, 0.18}, 0.04, 0.022);
        c = mix(c, {72, 36, 36}, cover(nostril));
    }
}

void GrinningFace::paintFolds(Rgb &c, Point p) const
{
    const double d = std::min(polylineDistance(p, m_leftFold), polylineDistance(p, m_rightFold));
    c = mix(c, lineColour, 0.45 * cover(d - stroke(0.012)));
}

void GrinningFace::paintMouth(Rgb &c, Point p) const
{
    const double lips = grinDistance(p, 0.035);
    c = mix(c, lipColour, cover(lips));
    const double inside = grinDistance(p, 0.0);
    if (inside > m_pixel)
        return;
    const double top = grinUpper(p.x);
    const double bottom = grinLower(p.x);
    c = mix(c, teethColour(p, top, bottom), cover(inside));
    c = mix(c, lineColour, cover(std::abs(inside) - stroke(0.01)));
}

Rgb GrinningFace::teethColour(Point p, double top, double bottom) const
{
    const double height = bottom - top;
    const double bite = top + 0.5 * height; // where the rows of teeth meet
    const double gum = 0.06 * height;
    // An icon a few pixels high shows one row of teeth: two would leave no white between
    // the dark lines.
    const bool oneRow = m_pixel > 0.05;
    const bool upper = oneRow || p.y < bite;
    const double gap = oneRow ? 0.3 * m_pixel : stroke(0.012);
    // Teeth stand round an arch, so they look narrower towards the corners; small
    // pictures get fewer, wider teeth, so the gaps do not swallow them.
    const double half = grinHalfWidth() * 1.08;
    const double angle = std::asin(std::clamp(p.x / half, -1.0, 1.0));
    const double fewest = 3.0 * m_pixel / half;
    const double step = std::max(upper ? std::numbers::pi / 15.0 : std::numbers::pi / 18.0, fewest);
    const double phase = angle / step + (upper ? 0.0 : 0.5);
    const double acrossGap = std::abs(phase - std::round(phase)) * step * half * std::cos(angle);

    const double toothTop = upper ? top + gum : bite + 0.5 * gap;
    const double toothBottom = upper && !oneRow ? bite - 0.5 * gap : bottom - gum;
    const double inTooth = std::max({toothTop - p.y, p.y - toothBottom, gap - acrossGap});
    const double darkness = smoothstep(0.35, 1.0, std::abs(p.x) / grinHalfWidth());
    const double root = p.y < bite ? smoothstep(bite, top + gum, p.y) : smoothstep(bite, bottom - gum, p.y);
    const Rgb tooth = scaled(mix(toothColour, {196, 180, 140}, 0.45 * root), 1.0 - 0.75 * darkness);
    const bool onGum = p.y < top + gum || p.y > bottom - gum;
    const Rgb behind = onGum ? mix(mouthInside, gumColour, 1.0 - darkness) : mouthInside;
    return mix(behind, tooth, cover(inTooth));
}
