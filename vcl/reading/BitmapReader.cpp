#include "BitmapReader.h"

#include "Exception.h"

#include <QtEndian>

namespace {

constexpr qsizetype countSize = 4;
constexpr qsizetype fileHeaderSize = 14;
constexpr quint32 infoHeaderSize = 40;
constexpr qsizetype pixelOffset = fileHeaderSize + infoHeaderSize;
constexpr qsizetype rowBytes = (BitmapReader::Width * 3 + 3) / 4 * 4;
constexpr qsizetype fileSize = pixelOffset + rowBytes * BitmapReader::Height;

[[noreturn]] void refuse(const QString &what)
{
    throw EInvalidGraphic(what);
}

// The caller has checked that the bytes exist.
quint16 u16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 u32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

qint32 s32(const char *at)
{
    return qFromLittleEndian<qint32>(at);
}

void checkFileHeader(const char *file, qsizetype length)
{
    if (length < 2)
        refuse(QStringLiteral("truncated: the bitmap file has %1 bytes").arg(length));
    if (file[0] != 'B' || file[1] != 'M')
        refuse(QStringLiteral("not a bitmap (the file does not start with 'BM')"));
    if (length < pixelOffset)
        refuse(QStringLiteral("truncated: the bitmap file has %1 bytes, its headers need %2").arg(length).arg(pixelOffset));
    if (u32(file + 2) != quint64(length))
        refuse(QStringLiteral("file size field %1 does not match the %2 bytes of the file").arg(u32(file + 2)).arg(length));
}

void checkInfoHeader(const char *info)
{
    if (u32(info) != infoHeaderSize)
        refuse(QStringLiteral("unsupported bitmap header of %1 bytes (need %2)").arg(u32(info)).arg(infoHeaderSize));
    const qint32 width = s32(info + 4);
    const qint32 height = s32(info + 8);
    if (u16(info + 12) != 1)
        refuse(QStringLiteral("bitmap must have 1 plane, has %1").arg(u16(info + 12)));
    if (u16(info + 14) != 24)
        refuse(QStringLiteral("unsupported colour depth %1 (need 24)").arg(u16(info + 14)));
    if (u32(info + 16) != 0)
        refuse(QStringLiteral("compressed bitmaps are not supported (compression %1)").arg(u32(info + 16)));
    if (height < 0)
        refuse(QStringLiteral("top-down bitmaps are not supported"));
    if (width != BitmapReader::Width || height != BitmapReader::Height)
        refuse(QStringLiteral("picture must be %1 × %2 pixels, is %3 × %4")
                   .arg(BitmapReader::Width).arg(BitmapReader::Height).arg(width).arg(height));
}

QImage decodePixels(const char *pixels)
{
    QImage image(BitmapReader::Width, BitmapReader::Height, QImage::Format_RGB32);
    for (int fileRow = 0; fileRow < BitmapReader::Height; ++fileRow) {
        // Rows are stored bottom-up.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(BitmapReader::Height - 1 - fileRow));
        const auto *bgr = reinterpret_cast<const uchar *>(pixels + fileRow * rowBytes);
        for (int x = 0; x < BitmapReader::Width; ++x, bgr += 3)
            line[x] = qRgb(bgr[2], bgr[1], bgr[0]);
    }
    return image;
}

} // namespace

QImage BitmapReader::read(const QByteArray &glyphData)
{
    if (glyphData.size() < countSize)
        refuse(QStringLiteral("truncated: %1 bytes, the byte count alone needs %2").arg(glyphData.size()).arg(countSize));
    const quint32 count = u32(glyphData.constData());
    const qsizetype length = glyphData.size() - countSize;
    if (count > quint64(length))
        refuse(QStringLiteral("truncated: the byte count says %1 bytes, %2 follow").arg(count).arg(length));
    if (count != quint64(length))
        refuse(QStringLiteral("byte count does not match data: count %1, %2 bytes follow").arg(count).arg(length));

    const char *file = glyphData.constData() + countSize;
    checkFileHeader(file, length);
    checkInfoHeader(file + fileHeaderSize);
    const quint32 offset = u32(file + 10);
    if (offset != pixelOffset)
        refuse(QStringLiteral("pixel data must start at offset %1, starts at %2").arg(pixelOffset).arg(offset));
    if (length != fileSize)
        refuse(QStringLiteral("a %1 × %2 picture needs %3 bytes of pixels, the file has %4")
                   .arg(Width).arg(Height).arg(fileSize - pixelOffset).arg(length - pixelOffset));
    return decodePixels(file + pixelOffset);
}
