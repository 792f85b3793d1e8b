#include "ImageFiles.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

constexpr int pixelsPerMetre = 2835; // 72 dots per inch

class ByteWriter
{
public:
    void u8(std::uint32_t value) { m_bytes.push_back(char(value)); }
    void u16(std::uint32_t value) { little(value, 2); }
    void u32(std::uint32_t value) { little(value, 4); }
    void bytes(const QByteArray &more) { m_bytes.append(more); }
    const QByteArray &result() const { return m_bytes; }

private:
    void little(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            u8(value >> (8 * i));
    }

    QByteArray m_bytes;
};

QImage toImage(const Raster &raster)
{
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const Pixel p = raster.pixel(x, y);
            image.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    }
    image.setDotsPerMeterX(pixelsPerMetre);
    image.setDotsPerMeterY(pixelsPerMetre);
    return image;
}

// Device-independent bitmap rows: blue, green, red, from the bottom row up, each padded to
// 4 bytes.
QByteArray bottomUpRows(const Raster &raster)
{
    QByteArray rows;
    const int padding = (4 - raster.width() * 3 % 4) % 4;
    for (int y = raster.height() - 1; y >= 0; --y) {
        for (int x = 0; x < raster.width(); ++x) {
            const Pixel p = raster.pixel(x, y);
            rows.append(char(p.b)).append(char(p.g)).append(char(p.r));
        }
        rows.append(padding, '\0');
    }
    return rows;
}

QByteArray icon(const Raster &raster)
{
    constexpr std::uint32_t directorySize = 6 + 16;
    constexpr std::uint32_t bitmapInfoSize = 40;
    const QByteArray colours = bottomUpRows(raster);
    // The AND mask: one bit a pixel, rows padded to 4 bytes, all clear for opaque.
    const int maskRowSize = (raster.width() + 31) / 32 * 4;
    const QByteArray mask(maskRowSize * raster.height(), '\0');
    const auto imageSize = std::uint32_t(colours.size() + mask.size());

    ByteWriter out;
    out.u16(0); // reserved
    out.u16(1); // an icon, not a cursor
    out.u16(1); // one image
    out.u8(std::uint32_t(raster.width()));
    out.u8(std::uint32_t(raster.height()));
    out.u8(0);  // no palette
    out.u8(0);  // reserved
    out.u16(1); // planes
    out.u16(24);
    out.u32(bitmapInfoSize + imageSize);
    out.u32(directorySize);
    // The bitmap header; its height counts the colour rows and the mask rows.
    out.u32(bitmapInfoSize);
    out.u32(std::uint32_t(raster.width()));
    out.u32(std::uint32_t(2 * raster.height()));
    out.u16(1);  // planes
    out.u16(24); // bits a pixel
    out.u32(0);  // uncompressed
    out.u32(imageSize);
    out.u32(0); // no resolution
    out.u32(0);
    out.u32(0); // colours used
    out.u32(0); // important colours
    out.bytes(colours);
    out.bytes(mask);
    return out.result();
}

bool write(const Raster &raster, const QString &path)
{
    if (!path.endsWith(QStringLiteral(".ico")))
        return toImage(raster).save(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(icon(raster)) != -1 && file.flush();
}

} // namespace

namespace ImageFiles {

void save(const Raster &raster, const std::string &path)
{
    if (!write(raster, QString::fromStdString(path)))
        throw std::runtime_error("cannot write " + path);
}

} // namespace ImageFiles
