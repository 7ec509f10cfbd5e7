// SIGINT and SIGTERM ask the running application to quit. The handler only writes to a pipe;
// a watcher thread posts the quit request to the server window, whose thread runs "Quit".
#pragma once

#include "platform/win32/w32types.h"

// Installs the handlers and starts the watcher; again with another window only retargets it.
void VRDWatchQuitSignals(HWND server);
// Restores the previous handlers and ends the watcher.
void VRDStopQuitSignals();
