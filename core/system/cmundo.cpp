// The core's journal on the kernel's undo log: records, replays and deferred releases.
#include "core/system/cmundo.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkassert.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// Payload head: the operation number, padded so that the data stays 8-byte aligned.
constexpr size_t kHead = 8;
// Room the kernel needs around a payload; larger records are refused as out of memory.
constexpr size_t kLargestPayload = 0xFFF8 - 64;

// Any non-zero value means on. This switch and the log's suspended state together decide whether a
// writer records anything.
uint32_t gEnabled = 1;
// A counter, not a flag, because deferred operations nest: one that defers a free takes it from 1
// to 2 and back to 1, so the outer one still counts as running.
uint16_t gInRelease = 0;
CMUndoHandler gReplay[kCMUndoOpCount] = {};
// Indexed by the negated number, so -1..-19 use slots 1..19 and slot 0 stays empty.
CMDeferHandler gDeferred[kCMDeferOpCount] = {};

// The data of operation -18, copied by value into the record, so the caller's struct may go out of
// scope. The 16-bit size limits such a block to 65535 bytes.
struct HeapFree {
    void* block;
    TKPoolId pool;
    uint16_t size;
};

// The data holds the block's address, not the block itself, so the pointer is read out first.
void FreeMem(const void* data)
{
    void* block;
    std::memcpy(&block, data, sizeof block);
    CMMemFree(block);
}

void FreeHeap(const void* data)
{
    HeapFree f;
    std::memcpy(&f, data, sizeof f);
    CMHeapFree(f.pool, f.block, f.size);
}

// These numbers are looked up before the registered table, so a handler registered for -2, -16,
// -18 or -19 is not reached. They also keep working after CMUndoResetHandlers.
CMDeferHandler Builtin(int32_t op)
{
    switch (op) {
    case -2:
    case -16:
    case -19:
        return FreeMem;
    case -18:
        return FreeHeap;
    default:
        return nullptr;
    }
}

void CarryOut(int32_t op, const void* data)
{
    CMDeferHandler handler = Builtin(op);
    if (!handler && op < 0 && op > -kCMDeferOpCount) handler = gDeferred[-op];
    if (!handler) {
        TKAssertFailed(0, "FALSE", "core/system/newundo", 721, 0);
        return;
    }
    handler(data);
}

// The flag goes down however the operation ends.
struct ReleaseScope {
    ReleaseScope() { ++gInRelease; }
    ~ReleaseScope() { --gInRelease; }
};

// Runs when a step is undone. An operation without a handler is skipped silently, whereas CarryOut
// asserts for an unknown deferred one.
void Replay(void* payload)
{
    int32_t op;
    std::memcpy(&op, payload, sizeof op);
    if (op >= 0 && op < kCMUndoOpCount && gReplay[op]) gReplay[op](static_cast<char*>(payload) + kHead, 0);
}

void Release(void* payload)
{
    int32_t op;
    std::memcpy(&op, payload, sizeof op);
    ReleaseScope scope;
    CarryOut(op, static_cast<char*>(payload) + kHead);
}

// Replay records pass only a restore routine and deferred ones only a release routine, so undoing
// a step leaves a block waiting to be freed with its owner.
char* Reserve(TKUndoRoutine restore, TKUndoRoutine release, int32_t op, size_t length)
{
    // Tested before the head is added, so a huge length cannot wrap around. The limit is 65528 -
    // 64 = 65464 bytes, so 65536 is refused.
    if (length > kLargestPayload) return nullptr;
    auto* payload = static_cast<char*>(TKUndoAlloc(restore, release, kHead + length, false));
    if (payload) std::memcpy(payload, &op, sizeof op);
    return payload;
}

}  // namespace

// The old value is returned so that a caller can put it back afterwards.
uint32_t CMSetUndoEnabled(uint32_t value)
{
    uint32_t old = gEnabled;
    gEnabled = value;
    return old;
}

uint32_t CMUndoEnabled() { return gEnabled; }
bool CMUndoSuspended() { return TKUndoIsSuspended(); }
bool CMUndoJournalling() { return gEnabled && !TKUndoIsSuspended(); }
bool CMUndoInRelease() { return gInRelease != 0; }

void CMUndoRegister(int op, CMUndoHandler handler)
{
    if (op >= 0 && op < kCMUndoOpCount) gReplay[op] = handler;
}

void CMDeferRegister(int op, CMDeferHandler handler)
{
    if (op < 0 && op > -kCMDeferOpCount) gDeferred[-op] = handler;
}

void CMUndoResetHandlers()
{
    for (auto& h : gReplay) h = nullptr;
    for (auto& h : gDeferred) h = nullptr;
}

uint32_t CMSaveUndoReserve(int32_t op, size_t length, void** out)
{
    if (out) *out = nullptr;
    if (!CMUndoJournalling()) return 0;
    char* payload = Reserve(Replay, nullptr, op, length);
    if (!payload) return kCMErrOutOfMemory;
    // The record is committed before its data is filled in, so the caller must write through *out
    // before it journals anything else.
    TKUndoCommit();
    if (out) *out = payload + kHead;
    return 0;
}

uint32_t CMSaveUndoBytes(int32_t op, const void* data, size_t length)
{
    if (!CMUndoJournalling()) return 0;
    char* payload = Reserve(Replay, nullptr, op, length);
    if (!payload) return kCMErrOutOfMemory;
    if (length) std::memcpy(payload + kHead, data, length);
    TKUndoCommit();
    return 0;
}

// The third word is read even with journalling off, so the pointer must not be null.
uint32_t CMSaveUndoWords(uint32_t first, uint32_t second, const uint32_t* third, int32_t op)
{
    uint32_t words[3] = {first, second, *third};
    return CMSaveUndoBytes(op, words, sizeof words);
}

uint32_t CMSaveUndoTextAndBytes(int32_t op, const char* text, size_t textLength, const void* data,
                                size_t dataLength)
{
    if (!CMUndoJournalling()) return 0;
    char* payload = Reserve(Replay, nullptr, op, dataLength + textLength);
    if (!payload) return kCMErrOutOfMemory;
    if (dataLength) std::memcpy(payload + kHead, data, dataLength);
    if (textLength) std::memcpy(payload + kHead + dataLength, text, textLength);
    TKUndoCommit();
    return 0;
}

// For "Totals" and 7 the record holds 2 bytes of value, then 7 bytes of text with its terminator.
uint32_t CMSaveUndoNameEntry(const char* text, uint16_t value)
{
    return CMSaveUndoTextAndBytes(8, text, std::strlen(text) + 1, &value, sizeof value);
}

uint32_t CMDeferOp(const void* data, int32_t op, size_t length)
{
    // During a release or a replay the free happens now, straight from the caller's data, and no
    // record is needed.
    if (gInRelease || !CMUndoJournalling()) {
        ReleaseScope scope;
        CarryOut(op, data);
        return 0;
    }
    char* payload = Reserve(nullptr, Release, op, length);
    if (!payload) return kCMErrOutOfMemory;
    if (length) std::memcpy(payload + kHead, data, length);
    TKUndoCommit();
    return 0;
}

// On an error nothing was journalled or freed, and the block still belongs to the caller.
uint32_t CMFreeUndoable(void* block, TKPoolId pool, uint16_t size)
{
    HeapFree f{block, pool, size};
    return CMDeferOp(&f, -18, sizeof f);
}

uint32_t CMFreeLater(void* block) { return CMDeferOp(&block, -19, sizeof block); }

uint32_t CMStrPoolFreeUndoable(void* block, uint16_t size)
{
    return CMFreeUndoable(block, CMCoreStringPool(), size);
}

uint32_t CMUndoToken(uint8_t op, uint16_t size, CMUndoTokenRecord** out)
{
    *out = nullptr;
    if (!TKUndoReserveSpare()) return kCMErrOutOfMemory;
    auto* token = static_cast<CMUndoTokenRecord*>(CMHeapAlloc(CMDataHeap(), sizeof(CMUndoTokenRecord)));
    if (!token) return kCMErrOutOfMemory;
    // The block arrives zero-filled, so the field left unset here reads 0.
    token->size = size;
    token->op = op;
    if (CMFreeUndoable(token, CMDataHeap(), sizeof(CMUndoTokenRecord))) {
        CMHeapFree(CMDataHeap(), token, sizeof(CMUndoTokenRecord));
        return kCMErrOutOfMemory;
    }
    *out = token;
    return 0;
}

// Begin and end each test the switch for themselves, so it must not change between them; turned
// off in between, the end would leave the step open.
uint32_t CMUndoBeginStep()
{
    if (!CMUndoJournalling()) return 0;
    return TKUndoBeginStep(0, kTKStepTransient, false) ? 0 : uint32_t(kCMErrOutOfMemory);
}

uint32_t CMUndoEndStep()
{
    if (!CMUndoJournalling()) return 0;
    return TKUndoEndStep() ? 0 : uint32_t(kCMErrOutOfMemory);
}

void CMUndoDiscardStep()
{
    if (!CMUndoJournalling()) {
        TKAssertFailed(0, "save_for_undo()", "core/system/newundo", 505, 0);
        return;
    }
    TKUndoDiscardNewestStep();
}

void CMUndoDropLast()
{
    // With journalling off the caller's writer added no record, so dropping one would remove an
    // older, unrelated record.
    if (CMUndoJournalling()) TKUndoDropLastRecord();
}

void CMUndoEndReserve() { TKUndoReserveEnd(); }

// The earlier state is read before the hold is set. An inner hold therefore sees true and leaves
// the release to the outermost one.
CMUndoFlushHold::CMUndoFlushHold() : held_(TKUndoFlushHeld()) { TKUndoHoldFlush(); }

CMUndoFlushHold::~CMUndoFlushHold()
{
    if (!held_) TKUndoAllowFlush();
}
