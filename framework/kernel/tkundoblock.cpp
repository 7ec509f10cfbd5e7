// The undo log's blocks: the ring, reserving room for records, walking positions, trimming.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "platform/services/svclinks.h"

#include <cstring>

// Keeps the undo records in a ring of blocks, back to back between a block's first and end. A
// writer reserves room in the newest block, the sentinel's prev, fills it in and then moves end
// forward, which is what enters the record. Readers walk forwards from the flush mark to the
// sentinel. Cutting moves an end back, and trimming unlinks blocks outside the live range, keeping
// at most one as the spare.
TKUndoBlock* TKUndoNewBlock(size_t bytes)
{
    TKUndoLog& log = TKUndoState();
    auto* data = static_cast<char*>(TKMemAlloc(log.pool, uint32_t(bytes), 0, kTKCleanupKeep));
    TKUndoBlock* block;
    try {
        block = static_cast<TKUndoBlock*>(
            TKMemAlloc(kTKObjectsPool, sizeof(TKUndoBlock), kTKMemZeroFill, kTKCleanupKeep));
    } catch (const TKException&) {
        // Nothing else refers to the data area yet, so a failed header allocation has to free it
        // here.
        TKMemFree(data);
        throw;
    }
    block->dataStart = data;
    block->dataEnd = data + bytes;
    return block;
}

namespace {

// The caller unlinks the block first. One made for a 20000-byte request is freed even when there
// is no spare, because TKUndoAddBlock takes the spare for standard requests without looking at its
// length.
void KeepSpareBlock(TKUndoBlock* block)
{
    TKUndoLog& log = TKUndoState();
    if (!log.spare && size_t(block->dataEnd - block->dataStart) == kTKUndoBlockBytes) {
        log.spare = block;
        return;
    }
    TKUndoFreeBlock(block);
}

bool Contains(const TKUndoBlock* block, const char* position)
{
    return position >= block->first && position < block->end;
}

}  // namespace

void TKUndoFreeBlock(TKUndoBlock* block)
{
    TKMemFree(block->dataStart);
    TKMemFree(block);
}

TKUndoBlock* TKUndoCurrentBlock()
{
    TKUndoLog& log = TKUndoState();
    return log.ring.prev == &log.ring ? nullptr : log.ring.prev;
}

char* TKUndoEnd()
{
    TKUndoBlock* block = TKUndoCurrentBlock();
    return block ? block->end : nullptr;
}

bool TKUndoAddBlock(size_t bytes, bool rethrow)
{
    TKUndoLog& log = TKUndoState();
    TKUndoBlock* block = nullptr;
    size_t size = bytes > kTKUndoBlockBytes ? bytes : kTKUndoBlockBytes;
    if (size == kTKUndoBlockBytes && log.spare && !log.spareReuseDisabled) {
        block = log.spare;
        log.spare = nullptr;
    } else if (rethrow) {
        block = TKUndoNewBlock(size);
    } else if (TKCatch([&] { block = TKUndoNewBlock(size); })) {
        return false;
    }
    block->flags = 0;
    block->first = block->end = block->dataStart;
    if (!log.flushMark) log.flushMark = block->first;
    SvcRingLinkAfter(block, log.ring.prev);
    return true;
}

char* TKUndoReserve(size_t bytes, bool rethrow)
{
    TKUndoBlock* block = TKUndoCurrentBlock();
    // A record never spans two blocks: with 16 bytes left, a request for 24 opens a new block and
    // the 16 stay unused. The end does not move here, so a second reservation before the first is
    // entered gets the same bytes.
    if (!block || size_t(block->dataEnd - block->end) < bytes) {
        if (!TKUndoAddBlock(bytes, rethrow)) return nullptr;
        block = TKUndoCurrentBlock();
    }
    return block->end;
}

TKUndoRecord* TKUndoAppend(uint16_t type, size_t bytes)
{
    auto* record = reinterpret_cast<TKUndoRecord*>(TKUndoReserve(bytes, true));
    // A reused block or a cut log can still hold old bytes here, so the record is zeroed before
    // its tag is written.
    std::memset(record, 0, bytes);
    record->tag = TKUndoTag(type, uint16_t(bytes));
    TKUndoCurrentBlock()->end += bytes;
    return record;
}

void TKUndoIter::Next()
{
    pos += TKUndoTagSize(Record()->tag);
    // The loop also passes over blocks with no records, where first equals end.
    while (pos >= block->end) {
        block = block->next;
        if (block->flags & kTKUndoSentinel) {
            block = nullptr;
            pos = nullptr;
            return;
        }
        pos = block->first;
    }
}

TKUndoIter TKUndoIterStart()
{
    TKUndoLog& log = TKUndoState();
    TKUndoBlock* b = log.ring.next;
    while (b != &log.ring && !(log.flushMark >= b->first && log.flushMark <= b->end)) b = b->next;
    // The mark may equal a block's end when the records before it are discarded; the walk then
    // starts at the next block that has records.
    if (b == &log.ring) return {nullptr, nullptr};
    if (log.flushMark < b->end) return {b, log.flushMark};
    for (b = b->next; b != &log.ring; b = b->next) {
        if (b->first != b->end) return {b, b->first};
    }
    return {nullptr, nullptr};
}

TKUndoIter TKUndoIterAt(char* position)
{
    // Walk from the flush mark, so that only record boundaries of the live log qualify.
    for (TKUndoIter it = TKUndoIterStart(); it.Valid(); it.Next()) {
        if (it.pos == position) return it;
        // With records at offsets 0 and 24, position 16 is never matched; the walk stops at 24 and
        // the answer is invalid.
        if (Contains(it.block, position) && it.pos > position) break;
    }
    return {nullptr, nullptr};
}

void TKUndoCutAt(char* position)
{
    TKUndoLog& log = TKUndoState();
    for (TKUndoBlock* b = log.ring.next; b != &log.ring; b = b->next) {
        if (position >= b->first && position <= b->end) {
            b->end = position;
            // Blocks behind the cut hold nothing of the log any more.
            while (b->next != &log.ring) {
                TKUndoBlock* extra = b->next;
                SvcRingUnlink(extra);
                KeepSpareBlock(extra);
            }
            break;
        }
    }
    TKUndoTrimBlocks();
}

void TKUndoTrimBlocks()
{
    TKUndoLog& log = TKUndoState();
    TKUndoBlock* current = TKUndoCurrentBlock();
    if (!current) return;
    while (current->next != &log.ring) {
        TKUndoBlock* extra = current->next;
        SvcRingUnlink(extra);
        KeepSpareBlock(extra);
    }
    // Blocks wholly before the flush mark are gone from the log.
    while (log.ring.next != current && log.flushMark &&
           !(log.flushMark >= log.ring.next->first && log.flushMark <= log.ring.next->end)) {
        TKUndoBlock* old = log.ring.next;
        SvcRingUnlink(old);
        KeepSpareBlock(old);
    }
    TKUndoBlock* first = log.ring.next;
    if (log.flushMark && log.flushMark >= first->first && log.flushMark <= first->end) {
        // Moving first up to the mark keeps discarded records out of later walks and position
        // tests.
        first->first = log.flushMark;
    }
    if (first == current && current->first == current->end) {
        // An empty log starts its block afresh.
        current->first = current->end = current->dataStart;
        // The mark has to follow the reset, or it could point past the end of the empty block.
        log.flushMark = current->first;
    }
}

void TKUndoReleaseBlocks()
{
    TKUndoLog& log = TKUndoState();
    while (log.ring.next != &log.ring) {
        TKUndoBlock* block = log.ring.next;
        SvcRingUnlink(block);
        TKUndoFreeBlock(block);
    }
    if (log.spare) TKUndoFreeBlock(log.spare);
    log.spare = nullptr;
    log.flushMark = nullptr;
}

bool TKUndoReserveSpare()
{
    TKUndoLog& log = TKUndoState();
    if (!log.spare && TKCatch([&] { log.spare = TKUndoNewBlock(kTKUndoBlockBytes); })) return false;
    // From here TKUndoAddBlock allocates new blocks and leaves the spare alone, until
    // TKUndoReserveEnd.
    log.spareReuseDisabled = true;
    return true;
}
