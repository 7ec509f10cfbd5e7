// Profile strings of the Win32 layer: sections of "key=value" lines in INI files of ours.
// The user profile ("intl", "windows", "TARVO" ...) is win.ini in the user's
// configuration folder; a private profile named without a folder ("Rida4.ini") lives
// there too, one with a folder is a DOS path. Section and key names are compared without
// regard to case; lines the calls do not touch are kept as they are. Any thread.
#pragma once

#include "platform/win32/w32types.h"

// Copies the value of section/key (surrounding blanks and quotes removed) or else the
// default (null: "") into buffer, cut to size - 1 characters; answers the characters
// copied. A null key gives the section's keys, a null section the section names, each
// ended by a zero and the list by one more (cut lists answer size - 2).
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// The value as a decimal integer (a sign allowed; a value that is no number gives 0), or
// the default when the key is missing.
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Sets key=value in the section, adding the section and key when missing; a null value
// deletes the key, a null key the whole section. The file is replaced atomically, under
// a lock on "<file>.lock" beside it, so the writes of several processes to one file all
// stay. FALSE with the last error when it cannot be written.
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
