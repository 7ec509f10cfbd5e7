// Resource strings and modules: loaded string blocks, their locks and resource data.
#include "framework/kernel/tkresource.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32resource.h"

#include <cstring>

namespace {

TKResourceRecord* head = nullptr;
TKPoolId pool = 0;
uint32_t mainModule = 0;
uint32_t (*toolResolver)(uint32_t) = nullptr;

uint16_t Word(const uint8_t* data, uint32_t at) { return uint16_t(data[at] | data[at + 1] << 8); }

uint32_t Resolve(uint32_t module) { return module ? module : mainModule; }

void FreeHandleCleanup(void* handle) { TKFreeResourceData(uint32_t(reinterpret_cast<uintptr_t>(handle)), 0); }

void FreeHandleRecord(void* payload)
{
    uint32_t handle;
    std::memcpy(&handle, payload, sizeof handle);
    TKFreeResourceData(handle, 0);
}

// Logs an undo record holding the handle; discarding the record frees the resource.
void LogHandle(uint32_t handle)
{
    void* payload = TKUndoAlloc(nullptr, FreeHandleRecord, sizeof handle, true);
    std::memcpy(payload, &handle, sizeof handle);
    TKUndoCommit();
}

// Reads the block's header on its first lock. The bound of every offset is the smaller of
// the size the header states and the size of the resource itself.
void ReadHeader(TKResourceRecord* r)
{
    uint32_t measured = r->data ? SizeofResource(r->module, r->resource) : 0;
    r->layout = 0;
    r->cleanupKind = 0;
    r->size = 0;
    if (measured < 4) return;
    uint16_t first = Word(r->data, 0);
    if (first == 12 && measured >= 12 && Word(r->data, 2) != 0) {
        r->layout = Word(r->data, 2);
        r->cleanupKind = Word(r->data, 8);
        r->size = measured;
    } else {
        r->cleanupKind = r->data[2];
        r->size = first < measured ? first : measured;
    }
}

// The offset of string n, or 0 when the string does not exist in the block.
uint32_t StringOffset(const TKResourceRecord* r, uint32_t n)
{
    if (!r->data) return 0;
    uint32_t slot = r->layout ? 12 + 4 * n : 4 + 2 * n;
    if (slot + 2 > r->size) return 0;
    uint32_t offset = Word(r->data, slot);
    if (offset == 0 || offset >= r->size) return 0;
    return std::memchr(r->data + offset, 0, r->size - offset) ? offset : 0;
}

void Unlink(TKResourceRecord* r)
{
    for (TKResourceRecord** p = &head; *p; p = &(*p)->next) {
        if (*p == r) {
            *p = r->next;
            return;
        }
    }
}

void ReleaseLock(TKResourceRecord* r)
{
    if (--r->lockCount > 0) return;
    r->lockCount = 0;
    r->data = nullptr;
    if (r->flags & kTKResourcePermanent) return;
    TKFreeResourceData(r->handle, 0);
    Unlink(r);
    TKMemFree(r);
}

// The frame's release of a lock that a block with a clean-up kind handed out.
void ReleaseCleanup(void* record) { ReleaseLock(static_cast<TKResourceRecord*>(record)); }

TKResourceRecord* FindOrAdd(uint32_t module, uint16_t block)
{
    TKResourceRecord* r = TKResourceFind(module, block);
    return r ? r : TKResourceAddBlock(module, block);
}

}  // namespace

const char* TKLoadString(uint32_t id, uint16_t* length)
{
    uint32_t toolId = (((id >> 16) & 0x3FFF) << 18) | 0x01000000;
    uint32_t module = TKGetToolResModule(toolId);
    const char* text = TKLoadStringFrom(module, id & 0xFFFF, length);
    // A tool whose own module holds none of its texts (the cell engine's) has them in the
    // language module.
    if (!text && module != mainModule) text = TKLoadStringFrom(mainModule, id & 0xFFFF, length);
    return text;
}

const char* TKLoadStringFrom(uint32_t module, uint32_t id, uint16_t* length)
{
    if (length) *length = 0;
    TKResourceRecord* r = FindOrAdd(module, uint16_t((id >> 8) & 0x7F));
    if (r->lockCount > 0) {
        ++r->lockCount;
    } else {
        r->lockCount = 1;
        r->data = static_cast<const uint8_t*>(LockResource(r->handle));
        ReadHeader(r);
    }
    uint32_t offset = StringOffset(r, id & 0xFF);
    if (!offset) {
        ReleaseLock(r);
        return nullptr;
    }
    auto* text = reinterpret_cast<const char*>(r->data + offset);
    if (r->cleanupKind) TKRegisterCleanup(r, ReleaseCleanup, r->cleanupKind);
    if (length) *length = uint16_t(std::strlen(text) + 1);
    return text;
}

void TKResourceRelease(const void* pointer)
{
    auto* p = static_cast<const uint8_t*>(pointer);
    for (TKResourceRecord* r = head; r; r = r->next) {
        bool inside = r->data && p >= r->data && p < r->data + r->size;
        if (pointer != r && !inside) continue;
        // One owner per lock: a lock that the frame would release is released here instead.
        TKWithdrawCleanup(r, 0, ReleaseCleanup);
        ReleaseLock(r);
        return;
    }
}

uint32_t TKGetMainModule() { return mainModule; }

void TKSetMainModule(uint32_t module) { mainModule = module; }

uint32_t TKGetToolResModule(uint32_t toolId)
{
    if (toolId == kTKFrameworkToolId || !toolResolver) return mainModule;
    return toolResolver(toolId);
}

void TKSetToolResModuleResolver(uint32_t (*resolve)(uint32_t)) { toolResolver = resolve; }

uint32_t TKLoadResource(uint32_t module, uint16_t type, uint16_t id, uint16_t zone)
{
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    uint32_t handle = resource ? LoadResource(module, resource) : 0;
    if (!handle) return 0;
    if (zone == kTKCleanupUndo)
        LogHandle(handle);
    else if (zone)
        TKRegisterCleanup(reinterpret_cast<void*>(uintptr_t(handle)), FreeHandleCleanup, zone);
    return handle;
}

void TKFreeResourceData(uint32_t handle, uint16_t zone)
{
    // A loaded resource needs no freeing: only an undoable request leaves a record.
    if (zone == kTKCleanupUndo) LogHandle(handle);
}

TKResourceRecord* TKResourceFind(uint32_t module, uint16_t block)
{
    module = Resolve(module);
    for (TKResourceRecord* r = head; r; r = r->next)
        if (r->module == module && r->block == block) return r;
    return nullptr;
}

TKResourceRecord* TKResourceAddBlock(uint32_t module, uint16_t block)
{
    module = Resolve(module);
    if (!pool) pool = TKPoolCreate(0, 0, "Resource", 0);
    auto* r = static_cast<TKResourceRecord*>(TKMemAlloc(pool, sizeof(TKResourceRecord), kTKMemZeroFill, 0));
    r->module = module;
    r->block = block;
    r->handle = TKLoadResource(module, kTKStringBlockType, block, 0);
    r->resource = FindResourceA(module, MAKEINTRESOURCEA(block), MAKEINTRESOURCEA(kTKStringBlockType));
    r->size = SizeofResource(module, r->resource);
    r->next = head;
    head = r;
    return r;
}

void TKKeepStringBlock(uint32_t module, uint32_t id)
{
    FindOrAdd(module, uint16_t((id >> 8) & 0x7F))->flags |= kTKResourcePermanent;
}

void TKKeepToolString(uint32_t id)
{
    uint32_t toolId = (((id >> 16) & 0x3FFF) << 18) | 0x01000000;
    TKKeepStringBlock(TKGetToolResModule(toolId), id);
}

void TKStringBlockUnpin(uint32_t module, uint32_t id)
{
    TKResourceRecord* r = TKResourceFind(module, uint16_t((id >> 8) & 0x7F));
    if (!r) return;
    r->flags &= ~kTKResourcePermanent;
    // A lock taken and let go at once frees the record unless a string of it is still held.
    if (r->lockCount > 0) return;
    r->lockCount = 1;
    ReleaseLock(r);
}

void TKResourceTerm()
{
    while (head) {
        TKResourceRecord* r = head;
        head = r->next;
        TKMemFree(r);
    }
    if (pool) TKPoolDestroy(pool);
    pool = 0;
}
