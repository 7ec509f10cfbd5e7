// Window properties: named values kept on a window (the framework ties each native
// window to its window object this way). A name is a text or an atom (MAKEINTATOM);
// texts and atoms of the same name are the same property.
#pragma once

#include "platform/win32/w32types.h"

// Sets or replaces a property; FALSE for an unknown window or a null name.
BOOL SetPropA(HWND hwnd, LPCSTR name, LPVOID data);
// The value, or null when the window has no such property.
LPVOID GetPropA(HWND hwnd, LPCSTR name);
// Removes the property and answers its value (null when there was none).
LPVOID RemovePropA(HWND hwnd, LPCSTR name);
