// Drive types and free space.
#include "platform/win32/w32drive.h"

#include "platform/win32/w32path.h"

#include <sys/statvfs.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

namespace {

// Answers questions about drives by mapping DOS paths to Linux folders. Both free-space calls go
// through Statvfs, which maps the path and queries the file system, while GetDriveTypeA checks the
// form of the root and looks up its drive. A null path means the current drive, or C when the
// current directory cannot be read.
char CurrentDrive()
{
    char current[MAX_PATH];
    return GetCurrentDirectoryA(MAX_PATH, current) ? current[0] : 'C';
}

bool Statvfs(LPCSTR path, struct statvfs& vfs)
{
    std::string dos = path ? path : std::string(1, CurrentDrive()) + ":\\";
    std::string linux;
    if (!W32DosToLinux(dos.c_str(), linux)) return false;
    if (statvfs(linux.c_str(), &vfs) != 0) {
        SetLastError(W32ErrorFromErrno(errno, linux));
        return false;
    }
    return true;
}

// Caps the value, since a plain cast would turn 0x100000000 into 0.
DWORD Clamp(uint64_t v) { return static_cast<DWORD>(std::min<uint64_t>(v, 0xFFFFFFFFu)); }

}  // namespace

UINT GetDriveTypeA(LPCSTR rootPath)
{
    std::string root = rootPath ? rootPath : std::string(1, CurrentDrive());
    if (root.empty() || !std::isalpha(static_cast<unsigned char>(root[0]))) return DRIVE_NO_ROOT_DIR;
    // "C", "C:", "C:\" and "C:/" pass as roots; "C:\dir" does not.
    if (root.size() > 1 && root.substr(1) != ":" && root.substr(1) != ":\\" && root.substr(1) != ":/")
        return DRIVE_NO_ROOT_DIR;
    return W32DriveFolder(root[0]).empty() ? DRIVE_NO_ROOT_DIR : W32DriveType(root[0]);
}

BOOL GetDiskFreeSpaceA(LPCSTR rootPath, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters)
{
    struct statvfs vfs {};
    if (!Statvfs(rootPath, vfs)) return FALSE;
    // One 512-byte sector per cluster of the file system's fragment size.
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    if (bytesPerSector) *bytesPerSector = 512;
    // A unit of 4096 bytes gives 8 sectors. The minimum of 1 keeps the cluster size from becoming
    // 0.
    if (sectorsPerCluster) *sectorsPerCluster = static_cast<DWORD>(std::max<uint64_t>(unit / 512, 1));
    if (freeClusters) *freeClusters = Clamp(vfs.f_bavail);
    if (totalClusters) *totalClusters = Clamp(vfs.f_blocks);
    return TRUE;
}

BOOL GetDiskFreeSpaceExA(LPCSTR directory, uint64_t* freeToCaller, uint64_t* totalBytes, uint64_t* totalFree)
{
    struct statvfs vfs {};
    if (!Statvfs(directory, vfs)) return FALSE;
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    if (freeToCaller) *freeToCaller = uint64_t(vfs.f_bavail) * unit;
    if (totalBytes) *totalBytes = uint64_t(vfs.f_blocks) * unit;
    // f_bfree also counts blocks reserved for privileged users, which f_bavail leaves out, so this
    // can exceed freeToCaller.
    if (totalFree) *totalFree = uint64_t(vfs.f_bfree) * unit;
    return TRUE;
}
