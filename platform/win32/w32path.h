// DOS paths of the Win32 layer. Drive letters map to folders: Z: is "/", so every Linux
// path is reachable, and C: is the application's per-user folder (W32UserDataDir); tests
// map drives elsewhere. "\" and "/" both separate names; a name missing in its exact case
// is found case-insensitively. Paths of MAX_PATH (260) or more characters fail with 206.
#pragma once

#include "platform/win32/w32types.h"

#include <string>

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

// Maps a drive letter to a Linux folder (an empty folder unmaps it) with its drive type.
void W32SetDrive(char letter, const std::string& linuxFolder, UINT type = DRIVE_FIXED);

// The Linux folder of a drive, or "" when the letter is not mapped.
std::string W32DriveFolder(char letter);

// The type of a mapped drive, or DRIVE_NO_ROOT_DIR.
UINT W32DriveType(char letter);

// The absolute DOS form of a path ("C:\DIR\NAME", "." and ".." folded, relative paths
// taken from the current directory); false with 0x7B (bad character or form) or 206.
bool W32FullDosPath(LPCSTR path, std::string& full);

// The Linux path of a DOS path, names resolved case-insensitively where the exact name is
// missing; false with 3 (unmapped drive), 0x7B or 206 as the last error.
bool W32DosToLinux(LPCSTR path, std::string& linuxPath);

// The DOS form of a Linux path (relative ones are taken from the process's folder), under
// the mapped drive whose folder holds it most closely. Used for paths from outside.
std::string W32LinuxToDos(const std::string& linuxPath);

// The last error for a failed system call on a Linux path: 2, 3, 4, 5, 19, 32, 0x7B, 206...
DWORD W32ErrorFromErrno(int err, const std::string& linuxPath);

// Full DOS path into buffer; *filePart (may be null) points at its last name. Returns the
// length, or the size needed with the terminator when the buffer is too small, or 0.
DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart);

// The current directory of the layer (DOS form); the same results as GetFullPathNameA.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
