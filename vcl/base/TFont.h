#pragma once

#include "TColor.h"

#include <QFont>
#include <QString>

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as the stored layout gives it. A negative Height is the character height in
// pixels without internal leading, which is what Qt's pixel size means too.
struct TFont
{
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    int Charset = 1; // DEFAULT_CHARSET

    QFont toQFont() const;
    bool operator==(const TFont &) const = default;
};
