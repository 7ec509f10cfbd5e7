// Searching a folder for names that match a pattern ("*" and "?", case ignored; "*.*"
// matches every name). A search is a handle in its own range (0x00200000 and up).
#pragma once

#include "platform/win32/w32clock.h"
#include "platform/win32/w32types.h"

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

// Starts a search over a folder's entries in name order ("." and ".." included below a
// drive's root) and fills the first match; INVALID_HANDLE_VALUE with 2 (no match), 3,
// 0x7B or 206. The caller ends the search with FindClose.
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found);

// The next match; FALSE with 18 when there is none.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);

// Ends a search; FALSE with 6 for an unknown handle.
BOOL FindClose(HANDLE search);

// True when name matches the pattern as the search matches it.
bool W32MatchPattern(const char* pattern, const char* name);
