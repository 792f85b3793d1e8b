#pragma once

// The file formats the program's pictures are kept in.

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ImageFiles {

// A Windows bitmap file: 24 bits a pixel, uncompressed, rows bottom-up and padded to
// 4 bytes, 2835 pixels per metre both ways.
std::vector<std::uint8_t> bmp(const Raster &raster);

// A Windows icon file with the one image, 24 bits a pixel, every pixel opaque.
std::vector<std::uint8_t> ico(const Raster &raster);

// A PNG file, 8-bit RGB.
std::vector<std::uint8_t> png(const Raster &raster);

// Throws std::runtime_error when the file cannot be written.
void save(const std::string &path, const std::vector<std::uint8_t> &bytes);

} // namespace ImageFiles
