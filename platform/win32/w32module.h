// Modules of the Win32 layer: libraries opened with dlopen, resource-only modules (our
// resource archives, see w32resourcepack.h) and built-in modules that a static build or
// the main library registers with its entry table. Handles are below 0x10000.
// Libraries are found in the application's own folder and the configured folders only,
// never in the working directory.
#pragma once

#include "platform/win32/w32types.h"

#include <cstddef>
#include <string>
#include <vector>

using FARPROC = void (*)();

inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;  // a file that is neither library nor archive

// One entry of a module's table: found by name (may be null) or by 16-bit ordinal (0: none).
struct W32ModuleEntry {
    const char* name;
    WORD ordinal;
    FARPROC address;
};

// A dlopened library may export this (extern "C") to give its entries by ordinal.
// It returns the table and stores the number of entries in *count.
#define W32_MODULE_ENTRIES_SYMBOL "VynModuleEntries"
using W32ModuleEntriesFn = const W32ModuleEntry* (*)(size_t* count);

// Loads a module by file name (DOS form, ".DLL" names find "name.dll" or "name.so" too).
// A bare name is found among the built-in and loaded modules, then in the search folders;
// a path must lie in one of them (else 5). Counts a reference; 0 with 126 (not found),
// 193 or 11 (not a library, or a corrupt archive), 0x7B, 206 or 8 as the last error.
HMODULE LoadLibraryA(LPCSTR fileName);

// Drops one reference; the module is closed at the last one (built-in modules stay).
BOOL FreeLibrary(HMODULE module);

// An entry by name, or by ordinal (MAKEINTRESOURCEA(n)); null with 127 or 6.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// A loaded module by file name (bare or with path), or the running program for null.
// Takes no reference; 0 with 126 when it is not loaded.
HMODULE GetModuleHandleA(LPCSTR moduleName);

// The module's full path in DOS form (the running program for 0), cut to size - 1 and
// terminated; returns the length copied (size with 122 when it was cut), 0 with 6.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// Registers a built-in module under a file name ("MAINVYNW.DLL") with its entry table
// (kept by reference, must outlive the module) and the Linux path that its file name
// reports (empty: the running program). The same name again returns the same handle.
HMODULE W32RegisterModule(const std::string& fileName, const W32ModuleEntry* entries, size_t count,
                          const std::string& linuxPath = {});

// Takes back a module that W32RegisterModule made (tests that register one for themselves);
// false for a loaded library, the running program or no module.
bool W32UnregisterModule(HMODULE module);

// Gives a module its resources from an archive file (Linux path); false with the last
// error when the file is missing or not a sound archive.
bool W32AttachModuleResources(HMODULE module, const std::string& linuxPath);

// The folders searched for libraries besides the application's own (Linux paths);
// replaces the previous list. Tests and the launcher set it.
void W32SetLibraryFolders(std::vector<std::string> folders);
