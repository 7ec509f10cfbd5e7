// Memory figures from sysinfo and /proc/meminfo; the Windows directory.
#include "platform/win32/w32sysinfo.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// MemAvailable of /proc/meminfo in bytes, or 0 when the kernel does not report it.
size_t MemAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    std::string unit;
    // Reads key, number and unit together and stops when a line no longer fits. "MemAvailable:
    // 2048 kB" gives 2097152 bytes.
    while (meminfo >> key >> kib >> unit)
        if (key == "MemAvailable:") return size_t(kib) * 1024;
    return 0;
}

constexpr char kWindowsDirectory[] = "C:\\";

}  // namespace

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    if (!status) return;
    std::memset(status, 0, sizeof *status);
    // Set before the query, so dwLength is valid even when sysinfo fails and the figures stay
    // zero.
    status->dwLength = sizeof *status;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return;
    // The kernel's counts are in units of mem_unit bytes; 0 is taken as 1.
    const size_t unit = info.mem_unit ? info.mem_unit : 1;
    status->dwTotalPhys = size_t(info.totalram) * unit;
    status->dwAvailPhys = MemAvailable();
    if (!status->dwAvailPhys) status->dwAvailPhys = (size_t(info.freeram) + size_t(info.bufferram)) * unit;
    // The sizes are unsigned: without this limit the subtraction for dwMemoryLoad could wrap
    // around.
    if (status->dwAvailPhys > status->dwTotalPhys) status->dwAvailPhys = status->dwTotalPhys;
    status->dwTotalPageFile = status->dwTotalPhys + size_t(info.totalswap) * unit;
    status->dwAvailPageFile = status->dwAvailPhys + size_t(info.freeswap) * unit;
    status->dwTotalVirtual = status->dwTotalPageFile;
    status->dwAvailVirtual = status->dwAvailPageFile;
    // Guards the division. With 8000 bytes in total and 2000 available the load is 6000 * 100 /
    // 8000 = 75.
    if (status->dwTotalPhys)
        status->dwMemoryLoad = DWORD((status->dwTotalPhys - status->dwAvailPhys) * 100 / status->dwTotalPhys);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    // The terminator is not counted, so length is 3: a buffer of 4 is enough, and a smaller or
    // null one answers 4.
    constexpr UINT length = sizeof kWindowsDirectory - 1;
    if (!buffer || size <= length) return length + 1;
    std::memcpy(buffer, kWindowsDirectory, length + 1);
    return length;
}
