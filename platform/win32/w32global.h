// Global memory of the Win32 layer: blocks behind small 32-bit handles. A block is
// reached through GlobalLock, whatever its flags; the address holds until the block is
// freed, or grown by GlobalReAlloc with GMEM_MOVEABLE. Any thread.
#pragma once

#include "platform/win32/w32types.h"

#include <cstddef>

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A new block of size bytes (zero-filled with GMEM_ZEROINIT); 0 with 8 when memory runs
// out, 87 for other flags. The caller frees it with GlobalFree.
HGLOBAL GlobalAlloc(UINT flags, size_t size);

// Resizes a block, keeping its contents (new bytes zero with GMEM_ZEROINIT); answers the
// same handle, or 0 with the last error (the block is then unchanged). A block that is
// locked, or fixed, moves only when flags hold GMEM_MOVEABLE.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t size, UINT flags);

// The block's address; a movable block counts one lock more. Null for an unknown handle.
LPVOID GlobalLock(HGLOBAL block);

// Counts one lock less: nonzero while still locked; 0 with last error 0 when it is now
// unlocked, or 158 when it was not locked. Fixed blocks answer TRUE.
BOOL GlobalUnlock(HGLOBAL block);

// The size asked for, or 0 (last error 6) for an unknown handle.
size_t GlobalSize(HGLOBAL block);

// Frees a block, locked or not: 0, or the handle itself with last error 6 when unknown.
HGLOBAL GlobalFree(HGLOBAL block);

// Test API: the nth allocation or growth from now (1: the next) fails as if memory ran out;
// 0 switches the failure off.
void W32GlobalFailAllocation(int nth);
