// The writers of undo records: old values of words, shorts, bytes, bits and blocks, and the
// records that free blocks, delete objects, subscribe styles and carry their own routines.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"

#include <cstring>

namespace {

// Tells whether a record should be written; the frame modes answer false.
bool Recording(uint16_t mode) { return mode == kTKUndoMode && !TKUndoIsSuspended(); }

// The address comes back in every mode, so a caller can save and assign in one expression. In undo
// mode the append comes before the caller's change, so when it throws the data still has its old
// value.
template <typename T>
T* SaveScalar(T* address, uint16_t mode, uint16_t type)
{
    if (mode == 0) return address;
    if (mode != kTKUndoMode) {
        TKFrameSaveValue(address, sizeof(T));
        return address;
    }
    if (TKUndoIsSuspended()) return address;
    auto* r = reinterpret_cast<TKUndoAddressRecord*>(TKUndoAppend(type, sizeof(TKUndoAddressRecord)));
    // Bytes and shorts are widened to a word, which lets one record layout serve all the scalar
    // types.
    r->head.word = *address;
    r->address = address;
    return address;
}

struct BitPayload {
    uint32_t* address;
    uint32_t bit;
    uint32_t wasSet;
};

void RestoreBit(void* payload)
{
    auto* p = static_cast<BitPayload*>(payload);
    if (p->wasSet)
        *p->address |= 1u << p->bit;
    else
        *p->address &= ~(1u << p->bit);
}

// The saved bytes follow this head directly, from p + 1 on.
struct BlockPayload {
    void* address;
    size_t length;
};

void RestoreBytes(void* payload)
{
    auto* p = static_cast<BlockPayload*>(payload);
    std::memcpy(p->address, p + 1, p->length);
}

// Prepares a custom record that is not yet part of the log: TKUndoCommit moves the end over it
// once the caller has filled the payload. The answer points behind the header, or is null when the
// reservation failed and rethrow is false.
void* Reserve(uint16_t type, size_t head, TKUndoRoutine restore, TKUndoRoutine release, size_t bytes,
              bool rethrow)
{
    TKUndoCheckSize(head, bytes);
    size_t size = TKUndoRound(head + bytes);
    char* at = TKUndoReserve(size, rethrow);
    if (!at) return nullptr;
    std::memset(at, 0, size);
    auto* c = reinterpret_cast<TKUndoCustomRecord*>(at);
    c->head.tag = TKUndoTag(type, uint16_t(size));
    c->restore = restore;
    c->release = release;
    // This size and the one in the tag have 16 bits, so the check at the top must come before any
    // rounding or reserving.
    TKUndoState().reservedSize = uint16_t(size);
    return at + head;
}

}  // namespace

// The limit less the header is compared with the payload, not their sum with the limit: a huge
// payload size could make the sum wrap to a small number and pass.
void TKUndoCheckSize(size_t headBytes, size_t payloadBytes)
{
    if (payloadBytes > kTKUndoMaxRecord - headBytes)
        TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
}

uint32_t* TKUndoSaveWord(uint32_t* address, uint16_t mode) { return SaveScalar(address, mode, kTKUndoWord); }
uint32_t* TKUndoSaveLong(uint32_t* address, uint16_t mode) { return SaveScalar(address, mode, kTKUndoLong); }
uint16_t* TKUndoSaveShort(uint16_t* address, uint16_t mode)
{
    return SaveScalar(address, mode, kTKUndoShort);
}
uint8_t* TKUndoSaveByte(uint8_t* address, uint16_t mode) { return SaveScalar(address, mode, kTKUndoByte); }

void** TKUndoSavePointer(void** address, uint16_t mode)
{
    if (mode == 0) return address;
    if (mode != kTKUndoMode) {
        TKFrameSaveValue(address, sizeof(void*));
        return address;
    }
    if (TKUndoIsSuspended()) return address;
    // Shares type 0 with plain words; RestoreWord recognises it by the size of the record, so the
    // size passed here matters.
    auto* r = reinterpret_cast<TKUndoPointerRecord*>(TKUndoAppend(kTKUndoWord, sizeof(TKUndoPointerRecord)));
    r->address = address;
    r->old = *address;
    return address;
}

// Only undo mode saves anything. The record covers just the masked bits, so undo does not disturb
// other bits of the word that changed later.
void TKUndoSaveMasked(uint32_t* address, uint32_t mask, uint16_t mode)
{
    if (!Recording(mode)) return;
    auto* r = reinterpret_cast<TKUndoMaskedRecord*>(TKUndoAppend(kTKUndoMasked, sizeof(TKUndoMaskedRecord)));
    r->head.word = *address & mask;
    r->address = address;
    r->mask = mask;
}

void TKUndoSaveBit(uint32_t* address, unsigned bit, uint16_t mode)
{
    if (!Recording(mode)) return;
    auto* p = static_cast<BitPayload*>(TKUndoAlloc(RestoreBit, nullptr, sizeof(BitPayload), true));
    p->address = address;
    // The bit number is taken modulo 32, so 35 means bit 3, and the shifts here and in RestoreBit
    // stay within the word.
    p->bit = bit & 31;
    p->wasSet = (*address >> p->bit) & 1;
    TKUndoCommit();
}

// True also while recording is suspended, when nothing is saved. False means the old bytes could
// not be kept, and the caller should not go on to change them.
bool TKUndoSaveBlock(void* address, size_t length, bool rethrow)
{
    if (TKUndoIsSuspended()) return true;
    // Tested before the head size is added below, since that sum could wrap for a huge length.
    if (length > kTKUndoMaxRecord) TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
    auto* p = static_cast<BlockPayload*>(
        TKUndoAlloc(RestoreBytes, nullptr, sizeof(BlockPayload) + length, rethrow));
    if (!p) return false;
    p->address = address;
    p->length = length;
    std::memcpy(p + 1, address, length);
    TKUndoCommit();
    return true;
}

// The block is freed at once when no undo can need it. In undo mode it stays allocated and
// FreeBlock frees it when the record is discarded, so restored pointers to it are still good.
void TKUndoFree(void* block, uint16_t mode)
{
    if (mode == 0 || (mode == kTKUndoMode && TKUndoIsSuspended())) {
        TKMemFree(block);
        return;
    }
    if (mode != kTKUndoMode || !block) return;
    auto* r = reinterpret_cast<TKUndoBlockRecord*>(TKUndoAppend(kTKUndoFree, sizeof(TKUndoBlockRecord)));
    r->block = block;
}

void TKUndoLogAlloc(void* block)
{
    TKUndoBlockRecord* r;
    try {
        r = reinterpret_cast<TKUndoBlockRecord*>(TKUndoAppend(kTKUndoAlloc, sizeof(TKUndoBlockRecord)));
    } catch (const TKException&) {
        TKMemFree(block);  // an allocation that cannot be undone does not happen
        throw;
    }
    // Undo frees the block through this record. The type has no release routine, so the block
    // lives on when the record is discarded.
    r->block = block;
}

// To be called when a logged block changes its address; otherwise undo would free the old address.
// Every allocation record that names the block is corrected.
void TKUndoMoveAlloc(void* old, void* moved)
{
    if (old == moved || !TKUndoState().flushMark) return;
    for (TKUndoIter it = TKUndoIterStart(); it.Valid(); it.Next()) {
        if (TKUndoTagType(it.Record()->tag) != kTKUndoAlloc) continue;
        auto* r = reinterpret_cast<TKUndoBlockRecord*>(it.Record());
        if (r->block == old) r->block = moved;
    }
}

// Call it before changing the id: the record keeps the old id, and the extra subscription keeps it
// in use for as long as undo may bring it back. If the append throws, no subscription has been
// taken.
void TKStyleSubscribe(uint16_t* id, TKStyleMap* map)
{
    if (TKUndoIsSuspended()) return;
    auto* r = reinterpret_cast<TKUndoStyleRecord*>(TKUndoAppend(kTKUndoStyle, sizeof(TKUndoStyleRecord)));
    r->head.word = *id;
    r->address = id;
    r->map = map;
    map->Subscribe(*id, 1);
}

// The payload must be filled and then committed; until the commit the record is not in the log and
// is not restored.
void* TKUndoAlloc(TKUndoRoutine restore, TKUndoRoutine release, size_t bytes, bool rethrow)
{
    return Reserve(kTKUndoCustom, sizeof(TKUndoCustomRecord), restore, release, bytes, rethrow);
}

void* TKUndoAllocEx(TKUndoRoutine restore, TKUndoRoutine release, size_t bytes, uintptr_t extra)
{
    // Rethrow is fixed to true, so a failure throws and the step back to the header below does not
    // start from null.
    void* payload = Reserve(kTKUndoCustomEx, sizeof(TKUndoCustomExRecord), restore, release, bytes, true);
    (static_cast<TKUndoCustomExRecord*>(payload) - 1)->extra = extra;
    return payload;
}

// Without a reservation this does nothing, so a second commit does not move the end twice.
void TKUndoCommit()
{
    TKUndoLog& log = TKUndoState();
    if (!log.reservedSize) return;
    TKUndoCurrentBlock()->end += log.reservedSize;
    log.reservedSize = 0;
}

// Unlike TKUndoAlloc this needs no commit, as the append puts the record in the log at once. The
// answer skips the header.
void* TKUndoAllocRaw(size_t bytes)
{
    TKUndoCheckSize(sizeof(TKUndoRecord), bytes);
    return TKUndoAppend(kTKUndoRaw, TKUndoRound(sizeof(TKUndoRecord) + bytes)) + 1;
}

const char* TKUndoSaveText(const char* text)
{
    // The closing zero is stored too: "Cut" takes 4 bytes, and the record is rounded up from
    // there.
    size_t n = std::strlen(text) + 1;
    TKUndoCheckSize(sizeof(TKUndoRecord), n);
    auto* copy =
        reinterpret_cast<char*>(TKUndoAppend(kTKUndoText, TKUndoRound(sizeof(TKUndoRecord) + n)) + 1);
    std::memcpy(copy, text, n);
    return copy;
}

void TKUndoMarkRepaint() { TKUndoAppend(kTKUndoRepaint, sizeof(TKUndoRecord)); }
