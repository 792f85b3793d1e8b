#pragma once

// The files the program's pictures are kept in. Qt writes the bitmaps and the PNG files;
// the icon is written here, because Qt's icon writer stores 32 bits a pixel and the
// program's icon has 24.

#include "Raster.h"

#include <string>

namespace ImageFiles {

// In the format the name ends with: .bmp, a Windows bitmap of 24 bits a pixel,
// uncompressed, rows bottom-up and padded to 4 bytes, 2835 pixels per metre both ways;
// .png, 8-bit RGB; .ico, a Windows icon file with the one image, 24 bits a pixel, every
// pixel opaque. Throws std::runtime_error when the file cannot be written.
void save(const Raster &raster, const std::string &path);

} // namespace ImageFiles
