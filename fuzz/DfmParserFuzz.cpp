#include "DfmParser.h"
#include "Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        DfmParser::parse(text);
    } catch (const EReadError &error) {
        // A refusal must still say where.
        if (!error.Message().startsWith(QLatin1String("line ")))
            std::abort();
    }
    return 0;
}
