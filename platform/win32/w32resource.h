// Resources of a module: blobs found by (type, id) in the module's resource archive.
// The data stays valid while the module is loaded; nothing needs freeing.
#pragma once

#include "platform/win32/w32module.h"
#include "platform/win32/w32types.h"

// Resource types the system uses (its own string blocks, menus and raw data).
inline constexpr WORD RT_CURSOR = 1;  // one cursor image: its hot spot, then a 32-bit DIB
inline constexpr WORD RT_BITMAP = 2;
inline constexpr WORD RT_MENU = 4;
inline constexpr WORD RT_DIALOG = 5;
inline constexpr WORD RT_RCDATA = 10;
inline constexpr WORD RT_GROUP_CURSOR = 12;  // a cursor's directory of images (RT_CURSOR ids)
inline constexpr WORD W32_RT_STRINGBLOCK = 303;

// The resource of a type and id (both MAKEINTRESOURCEA(n) or "#n") in a module
// (0: the running program). 0 with 1813 (no such type), 1814 (no such id) or 6.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);

// The handle that LockResource takes; 0 with 6 for an unknown resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);

// The address of the resource's bytes, or null.
LPVOID LockResource(HGLOBAL resourceData);

// The resource's size in bytes, or 0.
DWORD SizeofResource(HMODULE module, HRSRC resource);
