// The handler stack: one entry per nesting level of notice delivery, the record that the
// delivery at that level calls next. Link records that go move the entries past them.
#include "framework/kernel/tklink_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

#include <cstddef>

namespace {

// Fixed storage: entries saved on a frame keep their address.
constexpr uint32_t kMaxLevels = 256;

struct HandlerStack {
    TKLinkRecord* entries[kMaxLevels];
    uint32_t depth;
};
HandlerStack gStack;

bool HoldsRecordOf(const TKcLinkIface* source, const TKLinkRecord* record)
{
    for (const TKListLink* l = source->links.sentinel.next; TKLinkRecord* r = TKLinkRecordOf(l); l = l->next)
        if (r == record) return true;
    return false;
}

}  // namespace

uint32_t TKHandlerStackDepth() { return gStack.depth; }

uint32_t TKHandlerStackPush(TKLinkRecord* first)
{
    if (gStack.depth == kMaxLevels) TKThrow(kTKErrOutOfMemory);
    uint32_t level = gStack.depth++;
    gStack.entries[level] = first;
    return level;
}

void TKHandlerStackPop(uint32_t level)
{
    for (uint32_t i = level; i < gStack.depth; ++i) gStack.entries[i] = nullptr;
    if (level < gStack.depth) gStack.depth = level;
}

TKLinkRecord* TKHandlerStackEntry(uint32_t level)
{
    return level < gStack.depth ? gStack.entries[level] : nullptr;
}

void TKHandlerStackStore(uint32_t level, TKLinkRecord* record, uint16_t mode)
{
    if (level >= gStack.depth) return;
    if (mode != 0) TKFrameSaveValue(&gStack.entries[level], sizeof(TKLinkRecord*));
    gStack.entries[level] = record;
}

void TKHandlerStackSkip(const TKLinkRecord* record, uint16_t mode)
{
    for (uint32_t i = 0; i < gStack.depth; ++i)
        if (gStack.entries[i] == record) TKHandlerStackStore(i, record->NextInSource(), mode);
}

void TKHandlerStackForget(int form, const void* part, uint16_t mode)
{
    if (mode == kTKUndoMode) mode = kTKCleanupOnError;
    for (uint32_t i = 0; i < gStack.depth; ++i) {
        TKLinkRecord* record = gStack.entries[i];
        if (!record) continue;
        if (form == kTKForgetSource) {
            if (HoldsRecordOf(static_cast<const TKcLinkIface*>(part), record))
                TKHandlerStackStore(i, nullptr, mode);
        } else if (record->listener == part) {
            TKHandlerStackStore(i, record->NextInSource(), mode);
        }
    }
}
