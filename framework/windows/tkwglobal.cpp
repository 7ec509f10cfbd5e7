// Wrappers of global memory: blocks tied to the current error frame, the raising variants,
// a file read whole into a block, and duplicated handles.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32shim.h"

namespace {

void* AsResource(HGLOBAL block) { return reinterpret_cast<void*>(uintptr_t(block)); }
// Has the signature the cleanup registration expects and turns the pointer made by AsResource back
// into a handle.
void FreeResource(void* resource) { GlobalFree(HGLOBAL(reinterpret_cast<uintptr_t>(resource))); }

}  // namespace

// With kTKNoCleanup a failure is answered as 0 and the caller owns the block. Otherwise a failure
// raises, and the block is registered only once it is known to exist.
HGLOBAL TKGlobalAlloc(uint32_t size, uint16_t flags, uint16_t cleanup)
{
    HGLOBAL block = GlobalAlloc(flags, size);
    if (cleanup == kTKNoCleanup) return block;
    if (!block) TKThrow(kTKErrOutOfMemory);
    TKRegisterCleanup(AsResource(block), FreeResource, cleanup);
    return block;
}

HGLOBAL TKGlobalReAlloc(HGLOBAL block, uint32_t size, uint16_t flags, uint16_t raise)
{
    // When this fails the old block stays valid and still belongs to the caller.
    HGLOBAL moved = GlobalReAlloc(block, size, flags);
    if (!moved && raise != kTKNoCleanup) TKThrow(kTKErrOutOfMemory);
    return moved;
}

void* TKGlobalLock(HGLOBAL block)
{
    void* address = GlobalLock(block);
    if (!address) TKThrow(kTKErrOutOfMemory);
    return address;
}

BOOL TKGlobalUnlock(HGLOBAL block) { return GlobalUnlock(block); }
// As with GlobalFree, 0 means success and the handle itself means failure.
HGLOBAL TKGlobalFree(HGLOBAL block) { return GlobalFree(block); }

uint32_t TKGlobalFreeBlock(HGLOBAL block)
{
    GlobalFree(block);
    return 1;
}

HGLOBAL TKReadFileToGlobal(HANDLE file)
{
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (!block) return 0;
    DWORD read = 0;
    // A fixed block needs no matching unlock. A short read counts as failure, so a file not
    // positioned at its start gives 0 unless it is empty.
    if (!ReadFile(file, GlobalLock(block), size, &read, nullptr) || read != size) {
        GlobalFree(block);
        return 0;
    }
    return block;
}

// The copy has the same access rights and is not inherited by child processes; the caller closes
// it.
HANDLE TKDuplicateHandle(HANDLE handle)
{
    HANDLE copy = 0;
    HANDLE self = GetCurrentProcess();
    return DuplicateHandle(self, handle, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS) ? copy : 0;
}
