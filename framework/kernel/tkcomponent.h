// Component libraries of the suite, known by number: the table of their file names, the
// search through the configured component folders and the program's folder, and freeing.
#pragma once

#include <cstdint>
#include <string>

class TKcObject;

// The file name of a component number (relative to a component folder), or null.
const char* VKMGetComponentLibraryName(uint16_t number);
// The same for the sibling libraries (the context is not used).
const char* VKMComponentLibraryName(void* context, uint16_t number);
inline constexpr int kTKComponentFolderCount = 3;
// The folders a component is searched in, each ending in a backslash or empty: the
// alternative folder ("AltComponents", else the program's), the folder of the install type
// under the components key, the program's folder.
void TKComponentFolders(std::string folders[kTKComponentFolderCount]);
// Loads a component library: "AltComponents" (else the program's folder), the folder that
// "InstallType" selects under the components key, then the program's folder. Failure
// reports kTKErrLibraryLoad with the file name: flags 0 raise, flags 1 show and answer 0.
uint32_t TKLoadComponentLibrary(TKcObject* application, uint16_t number, uint32_t flags);
// Frees a component library: 1, or on failure the address of the static text
// "VKMFreeComponentLibrary(): Free Library failed.".
uintptr_t VKMFreeComponentLibrary(TKcObject* application, uint32_t module);
// An entry of a loaded library by ordinal, or null.
void* TKGetProcByOrdinal(void* registry, uint32_t module, uint16_t ordinal);
