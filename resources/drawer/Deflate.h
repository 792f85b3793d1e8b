#pragma once

// Compression for PNG files: a zlib stream of one deflate block with the fixed codes.
// The pictures are small, so a short encoder beats a library dependency here.

#include <cstdint>
#include <vector>

namespace Deflate {

std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t> &data);

} // namespace Deflate
