#pragma once

// The exit face: a pale, grinning head with staring eyes and bared teeth, on red.
// Face units: the head spans about -0.86..0.86 across and -1.12..1.12 down, y pointing down.

#include "Shapes.h"

#include <vector>

class GrinningFace
{
public:
    // pixelSize: face units a pixel of the target picture covers; thin lines keep at
    // least about a pixel's width, so small icons still show them.
    explicit GrinningFace(double pixelSize);

    Rgb colourAt(Point p) const;

private:
    double cover(double distance) const;
    double stroke(double width) const;
    bool isPanelSize() const;
    double socketShadow() const;

    static Rgb background(Point p);
    static double headShape(Point p);
    static double headDistance(Point p);
    void paintHairBehind(Rgb &c, Point p) const;
    void paintFringe(Rgb &c, Point p) const;
    void paintEars(Rgb &c, Point p) const;
    void paintHead(Rgb &c, Point p) const;
    void paintBrows(Rgb &c, Point p) const;
    void paintEye(Rgb &c, Point p, Point centre) const;
    void paintPanelEye(Rgb &c, Point p, Point centre) const;
    void paintVeins(Rgb &c, Point p, Point centre, double white) const;
    void paintNose(Rgb &c, Point p) const;
    void paintFolds(Rgb &c, Point p) const;
    void paintMouth(Rgb &c, Point p) const;
    Rgb teethColour(Point p, double top, double bottom) const;

    double m_pixel;
    std::vector<Point> m_leftBrow;
    std::vector<Point> m_rightBrow;
    std::vector<Point> m_leftFold;
    std::vector<Point> m_rightFold;
    std::vector<Point> m_leftBag;
    std::vector<Point> m_rightBag;
};
