#pragma once

#include "PictureCache.h"
#include "TGraphicControl.h"

#include <QImage>
#include <QString>

#include <optional>

// One line of text on the parent's surface. With AutoSize it is exactly as wide as its
// text and as high as its font, keeping its left edge.
class TLabel : public TGraphicControl
{
public:
    TLabel();

    const QString &Caption() const { return m_caption; }
    std::optional<QString> shownText() const override { return m_caption; }
    void setCaption(const QString &caption);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // An opaque label fills its rectangle with its own Color.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    void paint(QPainter &painter) override;
    void ScaleBy(int multiplier, int divider) override;
    void Loaded() override;
    bool readProperty(const DfmProperty &property) override;

protected:
    void fontChanged() override;
    void bidiModeChanged() override;

private:
    // Everything the label is drawn from.
    struct Look
    {
        QSize size;
        QString caption;
        TFont font;
        QRgb color;
        QRgb fontColor;
        bool rightToLeftReading;
        qreal devicePixelRatio;
        bool operator==(const Look &) const = default;
    };

    Look look(qreal devicePixelRatio) const;
    // The caption, on the label's own colour where it is opaque.
    static void drawCaption(QPainter &painter, const Look &look, bool opaque);
    static QImage picture(const Look &look);
    void adjustBounds();

    QString m_caption;
    bool m_autoSize = true;
    bool m_transparent = false;
    // Laying the text out is the dear part of an opaque label's drawing.
    PictureCache<Look, QImage> m_pictures;
};
