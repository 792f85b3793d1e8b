#include "ImageFiles.h"

#include "Deflate.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

constexpr std::uint32_t pixelsPerMetre = 2835; // 72 dots per inch
constexpr std::uint32_t bitmapInfoSize = 40;

class ByteWriter
{
public:
    void u8(std::uint32_t value) { m_bytes.push_back(std::uint8_t(value)); }
    void u16(std::uint32_t value) { little(value, 2); }
    void u32(std::uint32_t value) { little(value, 4); }
    void u32BigEndian(std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            u8(value >> shift);
    }
    void text(const char *ascii)
    {
        for (; *ascii != '\0'; ++ascii)
            u8(std::uint8_t(*ascii));
    }
    void bytes(const std::vector<std::uint8_t> &more) { m_bytes.insert(m_bytes.end(), more.begin(), more.end()); }
    std::vector<std::uint8_t> &result() { return m_bytes; }

private:
    void little(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            u8(value >> (8 * i));
    }

    std::vector<std::uint8_t> m_bytes;
};

std::uint32_t paddedRowSize(const Raster &raster)
{
    return (std::uint32_t(raster.width()) * 3U + 3U) & ~3U;
}

// Device-independent bitmap rows: blue, green, red, from the bottom row up.
std::vector<std::uint8_t> bottomUpRows(const Raster &raster)
{
    std::vector<std::uint8_t> rows;
    const std::uint32_t padding = paddedRowSize(raster) - std::uint32_t(raster.width()) * 3U;
    for (int y = raster.height() - 1; y >= 0; --y) {
        for (int x = 0; x < raster.width(); ++x) {
            const Pixel p = raster.pixel(x, y);
            rows.insert(rows.end(), {p.b, p.g, p.r});
        }
        rows.insert(rows.end(), padding, 0);
    }
    return rows;
}

void bitmapInfoHeader(ByteWriter &out, const Raster &raster, int storedHeight, std::uint32_t imageSize,
                      std::uint32_t resolution)
{
    out.u32(bitmapInfoSize);
    out.u32(std::uint32_t(raster.width()));
    out.u32(std::uint32_t(storedHeight));
    out.u16(1);  // planes
    out.u16(24); // bits a pixel
    out.u32(0);  // uncompressed
    out.u32(imageSize);
    out.u32(resolution);
    out.u32(resolution);
    out.u32(0); // colours used
    out.u32(0); // important colours
}

std::uint32_t crc32(const std::vector<std::uint8_t> &bytes, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ bytes[i]) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void pngChunk(ByteWriter &out, const char *type, const std::vector<std::uint8_t> &data)
{
    out.u32BigEndian(std::uint32_t(data.size()));
    const std::size_t typeAt = out.result().size();
    out.text(type);
    out.bytes(data);
    out.u32BigEndian(crc32(out.result(), typeAt));
}

int paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// One row with the PNG filter type that leaves the smallest differences.
std::vector<std::uint8_t> filteredRow(const std::vector<std::uint8_t> &row, const std::vector<std::uint8_t> &above)
{
    std::vector<std::uint8_t> best;
    long bestCost = -1;
    for (int type = 0; type <= 4; ++type) {
        std::vector<std::uint8_t> candidate{std::uint8_t(type)};
        long cost = 0;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int left = i >= 3 ? row[i - 3] : 0;
            const int up = above[i];
            const int upLeft = i >= 3 ? above[i - 3] : 0;
            const int predictions[] = {0, left, up, (left + up) / 2, paeth(left, up, upLeft)};
            const auto value = std::uint8_t(row[i] - predictions[type]);
            candidate.push_back(value);
            cost += value < 128 ? value : 256 - value;
        }
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            best = std::move(candidate);
        }
    }
    return best;
}

std::vector<std::uint8_t> pngImageData(const Raster &raster)
{
    std::vector<std::uint8_t> filtered;
    std::vector<std::uint8_t> above(std::size_t(raster.width()) * 3U, 0);
    for (int y = 0; y < raster.height(); ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < raster.width(); ++x) {
            const Pixel p = raster.pixel(x, y);
            row.insert(row.end(), {p.r, p.g, p.b});
        }
        const std::vector<std::uint8_t> line = filteredRow(row, above);
        filtered.insert(filtered.end(), line.begin(), line.end());
        above = std::move(row);
    }
    return Deflate::zlibStream(filtered);
}

} // namespace

namespace ImageFiles {

std::vector<std::uint8_t> bmp(const Raster &raster)
{
    constexpr std::uint32_t fileHeaderSize = 14;
    const std::vector<std::uint8_t> rows = bottomUpRows(raster);
    const auto imageSize = std::uint32_t(rows.size());
    ByteWriter out;
    out.text("BM");
    out.u32(fileHeaderSize + bitmapInfoSize + imageSize);
    out.u32(0); // reserved
    out.u32(fileHeaderSize + bitmapInfoSize);
    bitmapInfoHeader(out, raster, raster.height(), imageSize, pixelsPerMetre);
    out.bytes(rows);
    return std::move(out.result());
}

std::vector<std::uint8_t> ico(const Raster &raster)
{
    constexpr std::uint32_t directorySize = 6 + 16;
    const std::vector<std::uint8_t> colours = bottomUpRows(raster);
    // The AND mask: one bit a pixel, rows padded to 4 bytes, all clear for opaque.
    const std::uint32_t maskRowSize = ((std::uint32_t(raster.width()) + 31U) / 32U) * 4U;
    const std::vector<std::uint8_t> mask(std::size_t(maskRowSize) * std::size_t(raster.height()), 0);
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
    // The stored height counts the colour rows and the mask rows.
    bitmapInfoHeader(out, raster, 2 * raster.height(), imageSize, 0);
    out.bytes(colours);
    out.bytes(mask);
    return std::move(out.result());
}

std::vector<std::uint8_t> png(const Raster &raster)
{
    ByteWriter out;
    out.bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    ByteWriter header;
    header.u32BigEndian(std::uint32_t(raster.width()));
    header.u32BigEndian(std::uint32_t(raster.height()));
    header.bytes({8, 2, 0, 0, 0}); // 8 bits a channel, RGB, deflate, filtered rows, no interlace
    pngChunk(out, "IHDR", header.result());
    pngChunk(out, "IDAT", pngImageData(raster));
    pngChunk(out, "IEND", {});
    return std::move(out.result());
}

void save(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace ImageFiles
