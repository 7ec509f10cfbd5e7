// Drives of the Win32 layer: their type and free space (drive letters map to folders,
// see w32path.h).
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>

// DRIVE_* of the drive of a root ("C:\", "C:" or "C"; null: the current drive);
// DRIVE_NO_ROOT_DIR for an unmapped drive or a path that is not a root.
UINT GetDriveTypeA(LPCSTR rootPath);

// Free and total space of the file system under a DOS path (null: the current drive),
// as clusters of sectors; the counts stop at 0xFFFFFFFF. FALSE with the last error.
BOOL GetDiskFreeSpaceA(LPCSTR rootPath, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters);

// The same in bytes: free to the caller, total, and free in all (any pointer may be null).
BOOL GetDiskFreeSpaceExA(LPCSTR directory, uint64_t* freeToCaller, uint64_t* totalBytes, uint64_t* totalFree);
