#pragma once

#include <QByteArray>
#include <QImage>

// Reads a stored Glyph.Data value: a 4-byte little-endian byte count followed by a
// Windows bitmap file. Only the one format of the face pictures is accepted; anything
// else throws EInvalidGraphic saying what is wrong.
class BitmapReader
{
public:
    static constexpr int Width = 82;
    static constexpr int Height = 88;

    // Returns a Format_RGB32 image, top row first.
    static QImage read(const QByteArray &glyphData);
};
