// What the main library does before bootstrap when the launcher calls it: the process's
// settings of the platform layers and the command line in the system's own path form.
#pragma once

#include "platform/win32/w32module.h"

#include <cstddef>
#include <string>

// Programs are run for real, libraries and language resources are found beside the main
// library, the main library is known to the Win32 layer as MAINVYNW.DLL, the cell engine is
// the core layer and the display backend is started.
void VynPrepareLaunch();
// The main library's tool entries by name (mainexports.cpp), registered with its ordinals.
const W32ModuleEntry* VynToolEntries(size_t* count);
// Ends what VynPrepareLaunch started that outlives bootstrap: the display backend.
void VynEndLaunch();
// The command line with every Linux path (a file name, or a token naming a path) in its DOS
// form, so that the shell reads it as the system's paths; switches stay as they are.
std::string VynDosCommandLine(const char* commandLine);
