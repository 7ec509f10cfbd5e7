// Facts about the machine as the Win32 layer reports them: physical memory and the Windows
// directory, which on Linux is the application's own drive C:.
#pragma once

#include "platform/win32/w32types.h"

#include <cstddef>

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;  // per cent of physical memory in use
    size_t dwTotalPhys;  // bytes
    size_t dwAvailPhys;  // bytes the system can give without swapping
    size_t dwTotalPageFile;
    size_t dwAvailPageFile;
    size_t dwTotalVirtual;
    size_t dwAvailVirtual;
};

// Fills the record from the kernel's memory figures (MemAvailable where the kernel reports it,
// else free and buffer memory); a failed query leaves zeros.
void GlobalMemoryStatus(MEMORYSTATUS* status);

// "C:\" into buffer; the length without the terminator, or the size needed with it when the
// buffer is too small.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
