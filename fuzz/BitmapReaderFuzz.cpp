#include "BitmapReader.h"
#include "Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: the sanitizer then sees any read past the fuzzer's own buffer.
    const QByteArray glyph = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QImage image = BitmapReader::read(glyph);
        if (image.size() != QSize(BitmapReader::Width, BitmapReader::Height))
            std::abort();
    } catch (const EInvalidGraphic &) {
    }
    return 0;
}
