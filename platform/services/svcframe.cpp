// The frame service: frame stacks per context, clean-ups, saved values and raising.
#include "platform/services/svcframe.h"

#include "platform/services/svcmemory.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

struct Entry {
    void* resource;
    SvcCleanup callback;  // null for a saved value
    uint16_t kind;
    uint8_t savedBytes;
    unsigned char saved[8];
};

struct Frame {
    SvcFrameRecord* record;
    bool catching;
    std::vector<Entry> entries;
};

enum class End { Normal, Error };

}  // namespace

class SvcFrameContext {
public:
    std::vector<Frame> frames;
};

namespace {

SvcFrameContext& Resolve(SvcFrameContext* ctx)
{
    static SvcFrameContext defaultContext;
    return ctx ? *ctx : defaultContext;
}

void Run(const Entry& e, End how)
{
    if (e.savedBytes) {
        if (how == End::Error) std::memcpy(e.resource, e.saved, e.savedBytes);
    } else if (e.kind == kSvcFrameEnd || how == End::Error) {
        e.callback(e.resource);
    }
}

// Takes the innermost frame off the stack and runs its entries newest first. Every entry
// runs even when one of them fails: on a normal end the first failure is passed on
// afterwards; on an error end failures are dropped, since an error is already on its way.
void EndTop(SvcFrameContext& c, End how)
{
    Frame frame = std::move(c.frames.back());
    c.frames.pop_back();
    if (frame.record) frame.record->depth = 0;
    std::exception_ptr failure;
    for (auto it = frame.entries.rbegin(); it != frame.entries.rend(); ++it) {
        try {
            Run(*it, how);
        } catch (...) {
            if (how == End::Normal && !failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// Index of a linked record's frame, or -1.
long IndexOf(SvcFrameContext& c, SvcFrameRecord* record)
{
    if (!record || record->depth == 0 || record->depth > c.frames.size()) return -1;
    long i = long(record->depth) - 1;
    return c.frames[i].record == record ? i : -1;
}

long InnermostCatching(SvcFrameContext& c)
{
    for (long i = long(c.frames.size()) - 1; i >= 0; --i)
        if (c.frames[i].catching) return i;
    return -1;
}

// Ends the frames above index, and the one at index, normally.
void EndDownTo(SvcFrameContext& c, long index)
{
    std::exception_ptr failure;
    while (long(c.frames.size()) > index) {
        try {
            EndTop(c, End::Normal);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void Open(SvcFrameContext* ctx, SvcFrameRecord* record, bool catching)
{
    SvcFrameContext& c = Resolve(ctx);
    c.frames.push_back(Frame{record, catching, {}});
    if (record) {
        record->depth = uint32_t(c.frames.size());
        record->code = 0;
        record->flags = catching;
    }
}

}  // namespace

SvcSubAlloc& SvcSubAllocService()
{
    static SvcSubAlloc service;
    return service;
}

SvcFrameContext* SvcSubAlloc::NewContext() { return new SvcFrameContext; }

void SvcSubAlloc::DeleteContext(SvcFrameContext* ctx) { delete ctx; }

void SvcFramePush(SvcFrameContext* ctx, SvcFrameRecord* record) { Open(ctx, record, true); }

void SvcFrameMark(SvcFrameContext* ctx, SvcFrameRecord* record) { Open(ctx, record, false); }

void SvcFramePop(SvcFrameContext* ctx, SvcFrameRecord* record)
{
    SvcFrameContext& c = Resolve(ctx);
    if (!record) {
        if (!c.frames.empty() && !c.frames.back().record) EndTop(c, End::Normal);
        return;
    }
    long i = IndexOf(c, record);
    if (i >= 0) EndDownTo(c, i);
}

void SvcFrameCatchEnd(SvcFrameContext* ctx)
{
    SvcFrameContext& c = Resolve(ctx);
    long i = InnermostCatching(c);
    if (i >= 0) EndDownTo(c, i);
}

void SvcFrameAbandon(SvcFrameContext* ctx, SvcFrameRecord* record)
{
    SvcFrameContext& c = Resolve(ctx);
    long i = IndexOf(c, record);
    if (i < 0) return;
    while (long(c.frames.size()) > i) EndTop(c, End::Error);
}

void SvcFrameRaise(SvcFrameContext* ctx, uint32_t code)
{
    SvcFrameContext& c = Resolve(ctx);
    long target = InnermostCatching(c);
    while (long(c.frames.size()) > target + 1) EndTop(c, End::Error);
    if (target >= 0) {
        // The catching frame stays linked for its catch branch; what its body registered
        // on it is unwound like the rest.
        Frame& frame = c.frames[target];
        std::vector<Entry> entries = std::move(frame.entries);
        frame.entries.clear();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            try {
                Run(*it, End::Error);
            } catch (...) {
            }
        }
        if (long(c.frames.size()) > target && c.frames[target].record) c.frames[target].record->code = code;
    }
    throw SvcRaise(code);
}

int SvcFrameRegister(SvcFrameContext* ctx, void* resource, SvcCleanup callback, uint16_t kind)
{
    SvcFrameContext& c = Resolve(ctx);
    if (kind == kSvcKeep || c.frames.empty() || !callback) return 0;
    c.frames.back().entries.push_back(Entry{resource, callback, kind, 0, {}});
    return 0;
}

void* SvcFrameWithdraw(SvcFrameContext* ctx, void* resource, SvcCleanup callback)
{
    SvcFrameContext& c = Resolve(ctx);
    for (auto f = c.frames.rbegin(); f != c.frames.rend(); ++f) {
        for (auto e = f->entries.rbegin(); e != f->entries.rend(); ++e) {
            if (e->savedBytes == 0 && e->resource == resource && e->callback == callback) {
                f->entries.erase(std::next(e).base());
                return resource;
            }
        }
    }
    return nullptr;
}

void SvcFrameSaveValue(SvcFrameContext* ctx, void* address, size_t bytes)
{
    SvcFrameContext& c = Resolve(ctx);
    if (c.frames.empty() || !address || (bytes != 1 && bytes != 2 && bytes != 4 && bytes != 8)) return;
    Entry e{address, nullptr, 0, uint8_t(bytes), {}};
    std::memcpy(e.saved, address, bytes);
    c.frames.back().entries.push_back(e);
}

void* SvcFrameResize(SvcFrameContext* ctx, void* block, size_t size, uint16_t flags)
{
    void* moved = SvcMemoryService().Reallocate(block, size, flags);
    if (!moved || moved == block) return moved;
    for (Frame& f : Resolve(ctx).frames)
        for (Entry& e : f.entries)
            if (e.savedBytes == 0 && e.resource == block) e.resource = moved;
    return moved;
}

size_t SvcFrameDepth(SvcFrameContext* ctx) { return Resolve(ctx).frames.size(); }
