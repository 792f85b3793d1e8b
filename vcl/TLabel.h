#pragma once

#include "TGraphicControl.h"

#include <QString>

// One line of text on the parent's surface. With AutoSize it is exactly as wide as its
// text and as high as its font, keeping its left edge.
class TLabel : public TGraphicControl
{
public:
    TLabel();

    const QString &Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // An opaque label fills its rectangle with its own Color.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    void paint(QPainter &painter) override;
    void scaleBy(int multiplier, int divider) override;
    bool readProperty(const DfmProperty &property) override;

protected:
    void fontChanged() override;
    void bidiModeChanged() override;

private:
    void adjustBounds();

    QString m_caption;
    bool m_autoSize = true;
    bool m_transparent = false;
};
