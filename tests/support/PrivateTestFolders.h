#pragma once

#include <QTemporaryDir>

// The folders a test process with a QApplication gives Qt and the libraries under it, in
// one temporary folder that it makes and removes, so that a test leaves nothing in the
// user's home or in /tmp: the runtime folder that Qt looks into at start-up (where the
// login has none, Qt makes /tmp/runtime-$USER and warns) and the cache folder (where the
// system's font cache is stale, fontconfig writes one of its own there); and no session bus,
// which libdbus would otherwise start for the display, writing to the home. Make it first in
// main, before any thread starts: it sets variables of the process's environment.
class PrivateTestFolders
{
public:
    PrivateTestFolders();

private:
    QTemporaryDir m_folder;
};
