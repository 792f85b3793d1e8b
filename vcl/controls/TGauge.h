#pragma once

#include "PictureCache.h"
#include "TGraphicControl.h"

#include <QImage>

#include <optional>

enum class TBorderStyle { bsNone, bsSingle };

// A horizontal bar showing Progress as a percentage of MinValue .. MaxValue, with the
// percentage written on it in inverted colours. It paints its whole rectangle itself.
class TGauge : public TGraphicControl
{
public:
    int MinValue() const { return m_minValue; }
    void setMinValue(int value);
    int MaxValue() const { return m_maxValue; }
    void setMaxValue(int value);

    // Clamped to MinValue .. MaxValue; repaints only when the percentage changes.
    int Progress() const { return m_progress; }
    void setProgress(int value);

    void setShowText(bool showText);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle borderStyle);
    void setForeColor(TColor color);
    void setBackColor(TColor color);

    // Progress as a whole percentage, truncated; 0 when the scale is empty.
    int percentage() const;
    // Progress on MinValue .. MaxValue, and the percentage as written on the bar.
    std::optional<ValueRange> valueRange() const override { return ValueRange{m_minValue, m_maxValue, m_progress}; }
    std::optional<QString> shownText() const override;
    // The column, counted from the gauge's left edge, where the bar stops (exclusive).
    int barEnd() const;

    // The gauge's picture, as paint() copies it to the parent: its pixels are those of
    // a device of the given ratio, so neither the bar's end nor the text is smoothed.
    QImage render(qreal devicePixelRatio = 1) const;
    void paint(QPainter &painter) override;

    bool readProperty(const DfmProperty &property) override;

private:
    // Everything the gauge is drawn from.
    struct Look
    {
        QSize size;
        int percentage;
        bool showText;
        TBorderStyle borderStyle;
        QRgb foreColor;
        QRgb backColor;
        TFont font;
        qreal devicePixelRatio;
        bool operator==(const Look &) const = default;
    };

    Look look(qreal devicePixelRatio) const;
    static QString percentText(int percentage);
    static QRect innerRect(const Look &look);
    static int barEnd(const Look &look);
    static QImage picture(const Look &look);
    static void drawText(QImage &image, const Look &look);

    int m_minValue = 0;
    int m_maxValue = 100;
    int m_progress = 0;
    bool m_showText = true;
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    TColor m_foreColor = clBlack;
    TColor m_backColor = clWhite;
    PictureCache<Look, QImage> m_pictures;
};
