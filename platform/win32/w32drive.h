// Drives of the Win32 layer: their type and free space (drive letters map to folders,
// see w32path.h).
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>
#include <string>

// DRIVE_* of the drive of a root ("C:\", "C:" or "C"; null: the current drive);
// DRIVE_NO_ROOT_DIR for an unmapped drive or a path that is not a root.
UINT GetDriveTypeA(LPCSTR rootPath);

// The kind of the file system that holds a DOS path, from the mount table: the nearest mount
// over the path's Linux folder. W32PathFileSystem gives its type ("ext4", "vfat", "nfs"...),
// false when the path is not mapped or no mount holds it. W32PathDriveType answers
// DRIVE_REMOTE for network file systems, DRIVE_CDROM for optical ones, else the type of the
// path's drive (DRIVE_NO_ROOT_DIR when unmapped).
bool W32PathFileSystem(LPCSTR dosPath, std::string& type);
UINT W32PathDriveType(LPCSTR dosPath);
// Tests read another mount table in the format of /proc/self/mountinfo ("": the system's).
void W32SetMountTable(const std::string& file);

// Free and total space of the file system under a DOS path (null: the current drive),
// as clusters of sectors; the counts stop at 0xFFFFFFFF. FALSE with the last error.
BOOL GetDiskFreeSpaceA(LPCSTR rootPath, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters);

// The same in bytes: free to the caller, total, and free in all (any pointer may be null).
BOOL GetDiskFreeSpaceExA(LPCSTR directory, uint64_t* freeToCaller, uint64_t* totalBytes, uint64_t* totalFree);
