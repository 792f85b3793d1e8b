#pragma once

// Below a few dozen open files the toolkit fails at random places: plugins that do not
// load, a window that shows and never answers, an abort. The limit is settled before the
// toolkit starts.
namespace DescriptorLimit {

// Raises the limit of open files to what the program needs where the hard limit allows;
// otherwise says so on standard error and returns false.
bool ensure();

} // namespace DescriptorLimit
