#pragma once

// Qt looks into the user's runtime directory at start-up, for the file a Flatpak sandbox
// puts there. Without XDG_RUNTIME_DIR, or with one naming a missing folder, it makes a
// folder (/tmp/runtime-$USER, or the missing one); shown a folder that is not the user's
// alone, it warns and makes /tmp/runtime-$USER all the same. It does so on every start,
// about something the user of this program cannot mend. The program keeps nothing there.
namespace RuntimeDirectory {

// Where XDG_RUNTIME_DIR names no folder, shows Qt a private folder of the user's that
// exists (the login's runtime directory, else the home folder when it is private), so that
// Qt's look creates and changes nothing. Where the user has none (a home that others may
// read, as `useradd -m` makes it on many systems, and no login's runtime directory), the
// look can find nothing: Qt is shown /dev/null as the temporary folder, under which no
// folder can be made, and its words about the runtime directory it could not make are
// dropped. Call before any thread starts: it sets variables of the program's own
// environment.
void settle();

} // namespace RuntimeDirectory
