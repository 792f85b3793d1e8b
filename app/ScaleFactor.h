#pragma once

// Qt takes a QT_SCALE_FACTOR below zero at its word: every size it reckons in pixels comes
// out negative, and its X11 backing store asks for gigabytes and says it cannot have them.
// A factor below zero scales nothing; the program runs as without one.
namespace ScaleFactor {

// Drops such a factor. Call before any thread starts: it changes the program's own
// environment.
void settle();

} // namespace ScaleFactor
