#pragma once

// A key held down repeats as presses alone, as on the other platforms. By default X sends a
// release before each repeated press, and Qt tells such a release from the real one only
// when the press after it has already come in: now and then it has not, and a face held down
// by Space is let go halfway, which answers. Nothing to do where Qt does not run on X11.
void repeatHeldKeysAsPressesOnly();
