// Files of the Win32 layer over Linux descriptors: opening with access and share modes,
// reading, writing, 64-bit positions, truncation, range locks, and the operations on
// names (delete, copy, move, directories, attributes, temporary names, times).
// Names are DOS paths (w32path.h). Share modes and locks are kept with open-file-description
// locks, so they hold between the layer's users in this and other processes; programs that
// do not use the layer are not bound by them. File handles are 0x00100000 and up.
#pragma once

#include "platform/win32/w32clock.h"
#include "platform/win32/w32thread.h"  // CloseHandle and DuplicateHandle take file handles
#include "platform/win32/w32types.h"

#include <cstdint>

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// Last-error values of the file calls beyond those of w32types.h.
inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_DIRECTORY = 267;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};

// Opens or creates a file; INVALID_HANDLE_VALUE with the last error (2, 3, 4, 5, 19, 32,
// 80, 0x7B, 206). OPEN_ALWAYS and CREATE_ALWAYS leave 183 when the file existed, else 0.
// The security record, the flags other than FILE_ATTRIBUTE_READONLY and the template
// are not used.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to count bytes at the position; *read (may be null) gets the bytes read, 0 at
// the end. FALSE with 5 (no read access), 33 (locked by another handle) or 6.
// The overlapped record must be null.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* read, LPVOID overlapped);

// Writes count bytes at the position; FALSE with 5, 33, 112 (disk full: *written holds
// what was stored) or 6.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* written, LPVOID overlapped);

// Moves the position; with distanceHigh the distance and the answer are 64-bit (the high
// half back in *distanceHigh), without it both are 32-bit. The low half of the position, or
// INVALID_SET_FILE_POINTER with 131 (before the start) or 87 (beyond 32 bits); the last
// error is 0 on success, since the low half may itself be 0xFFFFFFFF.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);

// Cuts or extends the file at the position; FALSE with 5, 19 or 6.
BOOL SetEndOfFile(HANDLE file);

// The size's low half (high half in *sizeHigh when given); INVALID_FILE_SIZE with 6.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);

// Writes buffered data through to the disk.
BOOL FlushFileBuffers(HANDLE file);

// The DOS path of the open file, links resolved, into buffer; the length, or the size needed
// with the terminator when the buffer is too small; 0 with 6, or 3 when no drive holds the file.
// The flags must be 0 (the normalized name).
DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR buffer, DWORD size, DWORD flags);

// Locks a byte range against other handles (their reads and writes fail with 33); the
// range may lie past the end. FALSE with 33 when another handle holds part of it.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
// Unlocks a range locked before with exactly these values; FALSE with 158 otherwise.
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);

// The file's times (any pointer may be null); the creation time is the last change.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
// Sets access and write times (null: unchanged); the creation time is not kept.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);

// Operations on names. Each returns FALSE with the last error (2, 3, 5, 32, 80/183,
// 0x7B, 145, 206...). A read-only file or one open without FILE_SHARE_DELETE is not
// deleted or moved (5 and 32).
BOOL DeleteFileA(LPCSTR fileName);
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existing, LPCSTR target);
// With MOVEFILE_REPLACE_EXISTING an existing target file is replaced in one step.
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
// Puts the replacement file in the place of the replaced one in one step (a rename within one
// file system), the replacement taking the replaced file's permissions and group; a replaced
// file that does not exist is made by the move, with the permissions of a new file. A name is
// taken as it is (a link is replaced, not what it leads to). With REPLACEFILE_WRITE_THROUGH the
// replacement's bytes are on the disk before the move, and the move is before the answer. The
// backup name must be null. FALSE with 2, 5 (a folder, or no permission), 17, 32 (an open
// of either keeps it from being moved) or another error of the file system.
inline constexpr DWORD REPLACEFILE_WRITE_THROUGH = 0x1;
BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID exclude,
                  LPVOID reserved);
BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES* security);
BOOL RemoveDirectoryA(LPCSTR path);

// FILE_ATTRIBUTE_* of a file or folder (hidden: a name starting with "."; read-only:
// no write permission for its owner), or INVALID_FILE_ATTRIBUTES.
DWORD GetFileAttributesA(LPCSTR fileName);
// Only the read-only bit changes anything.
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);

// The folder for temporary files in DOS form, ending with "\"; the length, or the size
// needed with the terminator when the buffer is too small.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// "<path>\<first 3 of prefix><hex unique>.TMP" into buffer (MAX_PATH bytes). Unique 0:
// a free number is chosen and the file is created empty; else the name is only built.
// The number used, or 0 with the last error.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);
