// The frame service: per-context stacks of error frames with their clean-ups and saved
// values. A raise unwinds the frames above the innermost catching frame, running their
// clean-ups innermost first, stores the code in that frame's record and throws SvcRaise,
// which the catching scope catches. User-interface thread only.
#pragma once

#include "platform/services/svcservice.h"

#include <cstddef>
#include <cstdint>
#include <exception>

// A frame record on the caller's stack: three words that belong to the service.
struct SvcFrameRecord {
    uint32_t depth = 0;  // position in its context + 1 while linked, 0 once ended
    uint32_t code = 0;  // the raised code, when a catch branch runs
    uint32_t flags = 0;  // service use
};

// The one exception type of a raise.
struct SvcRaise : std::exception {
    explicit SvcRaise(uint32_t c) : code(c) {}
    const char* what() const noexcept override { return "error frame raise"; }
    uint32_t code;
};

using SvcCleanup = void (*)(void* resource);

// Clean-up kinds the service tells apart: 0 is never run (and not kept), 1 runs when the
// frame ends either way, every other kind runs only when an error unwinds the frame.
inline constexpr uint16_t kSvcKeep = 0;
inline constexpr uint16_t kSvcFrameEnd = 1;

class SvcFrameContext;

// The service behind the "SAM " tag: makes the per-task frame contexts.
class SvcSubAlloc final : public SvcService {
public:
    uint32_t Tag() const override { return kSvcTagSubAlloc; }
    SvcFrameContext* NewContext();  // an empty context; owned by the caller
    void DeleteContext(SvcFrameContext* ctx);  // drops its frames without running anything
};
SvcSubAlloc& SvcSubAllocService();

// Every operation takes the context first; null is the default context.
void SvcFramePush(SvcFrameContext* ctx, SvcFrameRecord* record);  // a catching frame
void SvcFrameMark(SvcFrameContext* ctx, SvcFrameRecord* record);  // a clean-up-only frame; record may be null
// Ends the frame of the record (and frames left open inside it) normally: kind-1 clean-ups
// run, the others are dropped. Null ends the innermost frame when it has no record. A record
// no longer linked is ignored.
void SvcFramePop(SvcFrameContext* ctx, SvcFrameRecord* record);
// Ends the innermost catching frame from its catch branch.
void SvcFrameCatchEnd(SvcFrameContext* ctx);
// Unwinds the frames down to and including the record as an error would, without a raise:
// for a foreign exception passing through a frame scope.
void SvcFrameAbandon(SvcFrameContext* ctx, SvcFrameRecord* record);
[[noreturn]] void SvcFrameRaise(SvcFrameContext* ctx, uint32_t code);

// Registers a clean-up with the innermost frame (kind 0 and an empty stack keep nothing).
int SvcFrameRegister(SvcFrameContext* ctx, void* resource, SvcCleanup callback, uint16_t kind);
// Withdraws the newest registration of that resource and callback; returns the resource,
// or null when none was found.
void* SvcFrameWithdraw(SvcFrameContext* ctx, void* resource, SvcCleanup callback);
// Keeps the current 1, 2, 4 or 8 bytes at address; an error unwinding the innermost frame
// writes them back, the frame's normal end forgets them.
void SvcFrameSaveValue(SvcFrameContext* ctx, void* address, size_t bytes);
// Reallocates a block of the memory service, moving its registration with it.
// Null when the block cannot grow (it stays as it was).
void* SvcFrameResize(SvcFrameContext* ctx, void* block, size_t size, uint16_t flags);

// Number of open frames (for tests and checks).
size_t SvcFrameDepth(SvcFrameContext* ctx);
