#pragma once

// Qt looks into the user's runtime directory at start-up, for the file a Flatpak sandbox
// puts there. Without XDG_RUNTIME_DIR, or with one naming a missing folder, it makes a
// folder (/tmp/runtime-$USER, or the missing one) and warns on every start about
// something the user of this program cannot mend. The program keeps nothing there.
namespace RuntimeDirectory {

// Where XDG_RUNTIME_DIR names no folder, shows Qt a private folder of the user's that
// exists (the login's runtime directory, else the home folder when it is private), so that
// Qt's look creates and changes nothing. Call before any thread starts: it sets a variable
// of the program's own environment.
void settle();

} // namespace RuntimeDirectory
