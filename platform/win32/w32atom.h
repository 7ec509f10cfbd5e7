// Global atoms: 16-bit numbers for names, shared by the process, counted per add.
#pragma once

#include "platform/win32/w32types.h"

// An integer atom given where a name is expected.
inline LPCSTR MAKEINTATOM(ATOM atom) { return MAKEINTRESOURCEA(atom); }

// Integer atoms run 1..0xBFFF; string atoms from 0xC000.
inline constexpr ATOM W32_FIRST_STRING_ATOM = 0xC000;

// Adds a name (compared without regard to case, at most 255 characters) or counts one
// more use of it; "#123" and MAKEINTATOM(123) give the integer atom 123. 0 on failure.
ATOM GlobalAddAtomA(LPCSTR name);
// The atom of a name, or 0 when it is not there.
ATOM GlobalFindAtomA(LPCSTR name);
// Counts one use less; the name goes with the last. Answers 0 when done.
ATOM GlobalDeleteAtom(ATOM atom);
// Copies the name (cut to size - 1 characters); answers its length, 0 for an unknown atom.
UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, INT size);
