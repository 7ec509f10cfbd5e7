// The few calls of the OS/2 kernel the library makes: error modes, system information,
// the open-file limit, memory objects, module and entry lookup (over the Win32 layer's
// modules) and the extended library path, which stands in for LD_LIBRARY_PATH since
// that cannot change while the process runs; and printer queues (os2print.h). Results
// are 0 or an error number.
#pragma once

#include "platform/os2/os2print.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32types.h"

#include <string>
#include <vector>

using APIRET = ULONG;

inline constexpr APIRET NO_ERROR = 0;
inline constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
inline constexpr APIRET ERROR_INVALID_ADDRESS = 487;

// DosError: bit 0 set turns hard-error pop-ups on, bit 1 set turns exception pop-ups off.
inline constexpr ULONG FERR_DISABLEHARDERR = 0x0000;
inline constexpr ULONG FERR_ENABLEHARDERR = 0x0001;
inline constexpr ULONG FERR_ENABLEEXCEPTION = 0x0000;
inline constexpr ULONG FERR_DISABLEEXCEPTION = 0x0002;

// DosQuerySysInfo items.
inline constexpr ULONG QSV_VERSION_MAJOR = 11;
inline constexpr ULONG QSV_VERSION_MINOR = 12;
inline constexpr ULONG QSV_VERSION_REVISION = 13;

// DosQueryExtLIBPATH / DosSetExtLIBPATH: the part searched before or after the system's.
inline constexpr ULONG BEGIN_LIBPATH = 1;
inline constexpr ULONG END_LIBPATH = 2;
inline constexpr ULONG OS2_LIBPATH_SIZE = 1024;  // the longest path, with its zero

// DosAllocMem flags.
inline constexpr ULONG PAG_READ = 0x0001;
inline constexpr ULONG PAG_WRITE = 0x0002;
inline constexpr ULONG PAG_COMMIT = 0x0010;

// Sets the pop-up mode of hard errors and exceptions for the process. No pop-up is ever
// shown here (failures always come back to the caller); the mode is kept for
// Os2ErrorMode. 87 for other bits.
APIRET DosError(ULONG mode);
ULONG Os2ErrorMode();  // the last mode set (FERR_ENABLEHARDERR at start)

// Fills count 32-bit items first..last (the version: 20, 45, 0); 87 for other items,
// 111 when size cannot hold them.
APIRET DosQuerySysInfo(ULONG first, ULONG last, LPVOID buffer, ULONG size);

// Raises (or lowers) the process's open-file limit by *change, within what the system
// allows; *current (may be null) receives the new limit.
APIRET DosSetRelMaxFH(LONG* change, ULONG* current);

// A zero-filled memory object of size bytes (the flags must ask for PAG_COMMIT); freed
// with DosFreeMem, which answers 487 for an address it did not give.
APIRET DosAllocMem(LPVOID* base, ULONG size, ULONG flags);
APIRET DosFreeMem(LPVOID base);

// Loads a module through the Win32 layer (LoadLibraryA: bare names are searched in the
// extended library path too). On failure the name is copied into failName (cut to
// failSize) and 2 or the layer's error is answered.
APIRET DosLoadModule(LPSTR failName, ULONG failSize, LPCSTR moduleName, HMODULE* module);
// An entry by name, or by ordinal when name is null; 127 when missing, 6 for a bad module.
APIRET DosQueryProcAddr(HMODULE module, ULONG ordinal, LPCSTR name, FARPROC* entry);
APIRET DosQueryModuleHandle(LPCSTR moduleName, HMODULE* module);
APIRET DosFreeModule(HMODULE module);

// Copies the begin or end part (';'-separated DOS folders) into buffer, which must hold
// OS2_LIBPATH_SIZE bytes; 87 for other flags.
APIRET DosQueryExtLIBPATH(LPSTR buffer, ULONG flags);
// Replaces that part (at most OS2_LIBPATH_SIZE - 1 characters, else 87) and gives the
// Win32 layer's library search its folders: begin part, base folders, end part.
APIRET DosSetExtLIBPATH(LPCSTR path, ULONG flags);

// The folders the library search keeps besides the extended path (Linux paths); the
// launcher and tests set them here rather than in the Win32 layer directly.
void Os2SetBaseLibraryFolders(std::vector<std::string> folders);
