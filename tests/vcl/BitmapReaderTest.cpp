/*
 * Checks that BitmapReader::read turns a byte count followed by a 24-bit bitmap file into an 82 ×
 * 88 image, and that it refuses damaged input with a fitting message. Both tests start from
 * validGlyph, which builds a correct glyph in memory from pattern. The first compares the decoded
 * image with the stored bytes and with pattern; the second applies one damage per case and looks
 * for a fragment of the exception's text. The offsets count from the start of the glyph, so they
 * already include the 4-byte count.
 */
#include "BitmapReader.h"
#include "Exception.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Offsets into Glyph.Data: the 4-byte count, then the bitmap file.
constexpr int fileAt = 4;
constexpr int fileSizeAt = fileAt + 2;
constexpr int pixelOffsetAt = fileAt + 10;
constexpr int headerSizeAt = fileAt + 14;
constexpr int widthAt = fileAt + 18;
constexpr int heightAt = fileAt + 22;
constexpr int planesAt = fileAt + 26;
constexpr int bitCountAt = fileAt + 28;
constexpr int compressionAt = fileAt + 30;
constexpr int pixelsAt = fileAt + 54;
// A row holds 82 pixels of 3 bytes, 246 in all, padded to the next multiple of 4.
constexpr int rowBytes = 248;
// 54 header bytes plus 88 rows of 248 (21824); the 4-byte count in front is not included.
constexpr int fileSize = 21878;

// Planes and bit count lie two bytes apart, so writing either with setU32 would spill into the
// field after it.
void setU16(QByteArray &data, int at, quint16 value)
{
    qToLittleEndian(value, data.data() + at);
}

void setU32(QByteArray &data, int at, quint32 value)
{
    qToLittleEndian(value, data.data() + at);
}

// Counts and size field follow the new length, so only the pixel amount is wrong.
void resizeFile(QByteArray &data, int length)
{
    data.resize(fileAt + length, '\0');
    setU32(data, 0, quint32(length));
    setU32(data, fileSizeAt, quint32(length));
}

// Red grows with x and green with y, so a shifted, mirrored or flipped picture cannot match. Each
// channel stays within a byte: at most 243, 174 and 255.
QRgb pattern(int x, int y)
{
    return qRgb(x * 3, y * 2, (x + y) ^ 0x5A);
}

QByteArray validGlyph()
{
    // Row padding is filled with noise that must not show up anywhere.
    QByteArray data(fileAt + fileSize, char(0xEE));
    setU32(data, 0, fileSize);
    data[fileAt] = 'B';
    data[fileAt + 1] = 'M';
    setU32(data, fileSizeAt, fileSize);
    // The buffer starts as 0xEE, so every header field has to be written, the zero ones too.
    setU32(data, fileAt + 6, 0);
    setU32(data, pixelOffsetAt, 54);
    setU32(data, headerSizeAt, 40);
    setU32(data, widthAt, 82);
    setU32(data, heightAt, 88);
    setU16(data, planesAt, 1);
    setU16(data, bitCountAt, 24);
    setU32(data, compressionAt, 0);
    setU32(data, fileAt + 34, 21824);
    setU32(data, fileAt + 38, 2835);
    setU32(data, fileAt + 42, 2835);
    setU32(data, fileAt + 46, 0);
    setU32(data, fileAt + 50, 0);
    for (int fileRow = 0; fileRow < 88; ++fileRow) {
        // Rows are stored bottom-up: file row 0 holds y = 87, file row 87 holds y = 0.
        const int y = 87 - fileRow;
        for (int x = 0; x < 82; ++x) {
            const QRgb colour = pattern(x, y);
            const int at = pixelsAt + fileRow * rowBytes + x * 3;
            data[at] = char(qBlue(colour));
            data[at + 1] = char(qGreen(colour));
            data[at + 2] = char(qRed(colour));
        }
    }
    return data;
}

TEST(BitmapReaderTest, ReadsTheFacePictureFormat)
{
    const QByteArray glyph = validGlyph();
    const QImage image = BitmapReader::read(glyph);

    // Stops here on a wrong size, so the pixel reads below stay inside the image.
    ASSERT_EQ(image.size(), QSize(82, 88));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);

    // The file's first stored pixel is the picture's bottom-left, its last the top-right.
    const auto *first = reinterpret_cast<const uchar *>(glyph.constData() + pixelsAt);
    EXPECT_EQ(image.pixel(0, 87), qRgb(first[2], first[1], first[0]));
    const auto *last = reinterpret_cast<const uchar *>(glyph.constData() + pixelsAt + 87 * rowBytes + 81 * 3);
    EXPECT_EQ(image.pixel(81, 0), qRgb(last[2], last[1], last[0]));

    for (int y = 0; y < 88; ++y) {
        for (int x = 0; x < 82; ++x) {
            if (image.pixel(x, y) != pattern(x, y)) {
                ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << ")";
                // One report is enough; a misread picture could otherwise give 7216 failures.
                return;
            }
        }
    }
}

struct BrokenGlyph
{
    // Also the suffix of the test's name, so it must be unique and made of letters and digits.
    const char *what;
    std::function<void(QByteArray &)> damage;
    const char *fragment;
};

void PrintTo(const BrokenGlyph &broken, std::ostream *os)
{
    *os << broken.what;
}

class BitmapReaderErrorTest : public testing::TestWithParam<BrokenGlyph>
{
};

TEST_P(BitmapReaderErrorTest, RefusesWithReason)
{
    QByteArray glyph = validGlyph();
    GetParam().damage(glyph);
    try {
        BitmapReader::read(glyph);
        // FAIL records the failure and returns without throwing an EInvalidGraphic, so the handler
        // below does not see it.
        FAIL() << "accepted";
    } catch (const EInvalidGraphic &error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().fragment), std::string::npos) << message;
    }
}

// Each case breaks a fresh glyph. CutShort leaves the count at 21878 while 21877 bytes follow it;
// ExtraRow adds 248 bytes to 21824 and gets 22072. TopDown stores -88 as its unsigned 32-bit
// equivalent.
INSTANTIATE_TEST_SUITE_P(
    Broken, BitmapReaderErrorTest,
    testing::Values(
        BrokenGlyph{"Empty", [](QByteArray &d) { d.clear(); }, "truncated: 0 bytes"},
        BrokenGlyph{"PartOfCount", [](QByteArray &d) { d.truncate(3); }, "truncated: 3 bytes"},
        BrokenGlyph{"CutShort", [](QByteArray &d) { d.chop(1); }, "truncated: the byte count says 21878 bytes, 21877 follow"},
        BrokenGlyph{"CountTooSmall", [](QByteArray &d) { setU32(d, 0, fileSize - 1); }, "count does not match data"},
        BrokenGlyph{"ExtraByte", [](QByteArray &d) { d.append('\0'); }, "count does not match data"},
        BrokenGlyph{"WrongMagic", [](QByteArray &d) { d[fileAt + 1] = 'A'; }, "not a bitmap"},
        BrokenGlyph{"HeadersCut", [](QByteArray &d) { resizeFile(d, 30); }, "truncated: the bitmap file has 30 bytes, its headers need 54"},
        BrokenGlyph{"SizeField", [](QByteArray &d) { setU32(d, fileSizeAt, fileSize - 1); }, "file size field 21877 does not match the 21878 bytes"},
        BrokenGlyph{"CoreHeader", [](QByteArray &d) { setU32(d, headerSizeAt, 12); }, "unsupported bitmap header of 12 bytes"},
        BrokenGlyph{"TwoPlanes", [](QByteArray &d) { setU16(d, planesAt, 2); }, "1 plane, has 2"},
        BrokenGlyph{"EightBit", [](QByteArray &d) { setU16(d, bitCountAt, 8); }, "unsupported colour depth 8 (need 24)"},
        BrokenGlyph{"Rle8", [](QByteArray &d) { setU32(d, compressionAt, 1); }, "compressed bitmaps are not supported"},
        BrokenGlyph{"Width81", [](QByteArray &d) { setU32(d, widthAt, 81); }, "picture must be 82 × 88 pixels, is 81 × 88"},
        BrokenGlyph{"TopDown", [](QByteArray &d) { setU32(d, heightAt, quint32(-88)); }, "top-down bitmaps are not supported"},
        BrokenGlyph{"PixelOffset", [](QByteArray &d) { setU32(d, pixelOffsetAt, 58); }, "pixel data must start at offset 54, starts at 58"},
        BrokenGlyph{"ExtraRow", [](QByteArray &d) { resizeFile(d, fileSize + rowBytes); }, "needs 21824 bytes of pixels, the file has 22072"}),
    [](const testing::TestParamInfo<BrokenGlyph> &info) { return info.param.what; });

} // namespace
