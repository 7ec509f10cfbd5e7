// The registry of the Win32 layer: one tree of keys and typed values per root, each kept
// in a text file of ours and replaced atomically on every change. HKEY_CURRENT_USER lives
// in the user's configuration folder; HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT and
// HKEY_USERS in the machine-wide folder, where an ordinary user is refused (5).
// Key and value names are compared without regard to case and enumerate in the order
// they were made. Safe from any thread.
#pragma once

#include "platform/win32/w32types.h"

#include <string>

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_BADKEY = 1010;
inline constexpr DWORD ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr DWORD ERROR_KEY_DELETED = 1018;

// The deepest a key may lie below its root. Deeper keys are refused, in a call as in a
// file, so that no walk of a tree runs out of stack.
inline constexpr DWORD W32_REG_MAX_DEPTH = 512;

// Opens an existing key below an open key or a root; *result gets a new handle.
// 2 when it is missing, 1015 when the root's file was refused as corrupt, 1010 for a key
// deeper than W32_REG_MAX_DEPTH.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, DWORD access, HKEY* result);

// Opens a key, making it and its missing parents first; *disposition (may be null) says
// which. 5 when the root's file cannot be written, 1015 for a refused file, 1010 for a
// key deeper than W32_REG_MAX_DEPTH (nothing is made).
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, DWORD access,
                     LPVOID security, HKEY* result, DWORD* disposition);

// Closes a handle of RegOpenKeyExA or RegCreateKeyExA (roots stay open).
LONG RegCloseKey(HKEY key);

// Reads a value (name null or "": the key's default value). With data null only *size
// and *type are filled; a buffer too small gives 234 and the size needed in *size.
// Texts are answered with their terminating zero. 2 when the value is missing.
LONG RegQueryValueExA(HKEY key, LPCSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

// Stores a value of type REG_DWORD (4 bytes), REG_BINARY, REG_SZ or REG_MULTI_SZ and
// writes the root's file; other types or sizes give 87, a file that cannot be written 5
// (the value is then not kept).
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

// Deletes one value of a key. 2 when it is missing.
LONG RegDeleteValueA(HKEY key, LPCSTR name);

// Deletes a key that has no sub-keys (5 when it has some, 2 when it is missing).
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);

// The name of the index-th sub-key; 259 past the last, 234 when the buffer is too small.
// *nameSize is in characters without the terminator on success.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, LPSTR keyClass,
                   DWORD* classSize, LPVOID lastWriteTime);

// The index-th value of a key: name as RegEnumKeyExA, type and data as RegQueryValueExA.
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);

// Changes made from W32RegBeginBatch to the W32RegEndBatch that closes it (batches nest: the
// outermost counts) reach each root's file once, when the batch ends; a root changed in the
// batch keeps its file locked until then, so no other process writes between. Calls in the
// batch answer from the changed trees. W32RegEndBatch gives the first failure to write a file
// (0 when all were written); a root whose file could not be written is read from it again.
void W32RegBeginBatch();
DWORD W32RegEndBatch();

// Test API.
// Points the machine-wide roots at another folder ("" for the default: the first folder
// of $XDG_CONFIG_DIRS, else /etc/xdg, followed by "/vyn") and reloads every root.
void W32RegSetMachineDir(const std::string& folder);
// Forgets every tree and open handle (and an open batch with its unwritten changes) and reads
// the files again, as a new process would.
void W32RegReload();
// Stores a value under root\path, making the keys, as RegSetValueExA does; the result code.
LONG W32RegSeed(HKEY root, LPCSTR path, LPCSTR name, DWORD type, const void* data, DWORD size);
