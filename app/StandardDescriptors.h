#pragma once

// Launchers may start the program with standard input, output or error closed. The
// toolkit's first descriptors (an eventfd, the display's socket) would then take those
// numbers, and whatever anybody writes to standard error would land in them.
namespace StandardDescriptors {

// Opens /dev/null on each of the three that is closed; call before anything opens a file.
void openClosedOnes();

} // namespace StandardDescriptors
