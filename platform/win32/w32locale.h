// The system's locale as the Win32 layer reports it: the default language id, taken from
// the process's locale variables (LC_ALL, LC_MESSAGES, LANG), with a setter for tests.
#pragma once

#include "platform/win32/w32types.h"

using LANGID = WORD;

// Primary language in bits 0 to 9, sub-language in bits 10 to 15.
constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return LANGID((sub << 10) | primary); }
constexpr WORD PRIMARYLANGID(LANGID id) { return WORD(id & 0x3FF); }
constexpr WORD SUBLANGID(LANGID id) { return WORD(id >> 10); }

// The system's default language: English (United States, 0x0409) for a locale the layer
// does not know.
LANGID GetSystemDefaultLangID();

// Test API: answer this id from now on (0: from the locale variables again).
void W32SetSystemLangId(LANGID id);
