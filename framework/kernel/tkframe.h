// Error frames: catching frames, clean-up-only frames, clean-up registration and raising.
// A raise throws TKException after the frames it leaves have run their clean-ups; a
// catching frame is a scope that catches it (TKCatch), and TKMarkScope is the clean-up-only
// frame as a scope. The plain calls below are the protocol that every catching caller follows:
//     TKFrame f; TKPushFrame(&f);
//     try { body; TKPopFrame(&f); }
//     catch (const TKException&) { TKCatchRestoreFpu(); code = f.code; TKCatchEnd(); ... }
#pragma once

#include "platform/services/svcframe.h"

#include <cstddef>
#include <cstdint>
#include <exception>

using TKFrame = SvcFrameRecord;  // frame record: .code holds the raised code in a catch branch
using TKException = SvcRaise;  // the exception of every raise; .code is the code
using TKCleanupFn = SvcCleanup;  // void (*)(void* resource)
using TKFrameContext = SvcFrameContext;

// Clean-up kinds: 0 outlives the frame, 1 released when the frame ends either way,
// 2 released only when an error unwinds it; any other kind behaves as 2.
enum : uint16_t { kTKCleanupKeep = 0, kTKCleanupFrame = 1, kTKCleanupOnError = 2 };

void TKPushFrame(TKFrame* frame);  // links a catching frame as the innermost
void TKPopFrame(TKFrame* frame);  // ends a frame normally; null closes a TKMarkFrame(null)
void TKMarkFrame(TKFrame* frame);  // opens a clean-up-only frame; frame may be null
int TKRegisterCleanup(void* resource, TKCleanupFn callback, uint16_t kind);  // on the innermost frame; 0
[[noreturn]] void TKThrow(uint32_t code);  // saves the floating-point state and raises
void TKCatchRestoreFpu();  // first call of every catch branch
void TKCatchEnd();  // ends the frame that caught, from its catch branch
// Withdraws the newest registration of resource with callback; returns resource, or null
// when none was registered.
void* TKWithdrawCleanup(void* resource, uint32_t reserved, TKCleanupFn callback);

// Saves the 1, 2, 4 or 8 bytes at address on the innermost frame: an error unwinding it
// writes them back, its normal end forgets them.
void TKFrameSaveValue(void* address, size_t bytes);
// Unwinds the frames down to and including frame as an error would (a foreign exception).
void TKAbandonFrame(TKFrame* frame);

// The current task's frame context (null: the default context until the first task switch).
TKFrameContext* TKGetFrameContext();
void TKSetFrameContext(TKFrameContext* context);

// What TKCatch caught: raised tells whether the body raised; code is the raised code.
struct TKCaught {
    bool raised = false;
    uint32_t code = 0;
    explicit operator bool() const { return raised; }
};

// Runs body inside a catching frame. The frame has ended when TKCatch returns, so the
// caller may swallow the code, return, or raise it again with TKThrow.
template <typename Body>
TKCaught TKCatch(Body&& body)
{
    TKFrame frame;
    TKPushFrame(&frame);
    try {
        body();
    } catch (const TKException&) {
        TKCatchRestoreFpu();
        TKCaught caught{true, frame.code};
        TKCatchEnd();
        return caught;
    } catch (...) {
        TKAbandonFrame(&frame);
        throw;
    }
    TKPopFrame(&frame);
    return {};
}

// A clean-up-only frame as a scope: ends normally at the end of the scope, as by an error
// when an exception leaves it.
class TKMarkScope {
public:
    TKMarkScope() : exceptions_(std::uncaught_exceptions()) { TKMarkFrame(&frame_); }
    ~TKMarkScope() noexcept(false)
    {
        if (std::uncaught_exceptions() > exceptions_)
            TKAbandonFrame(&frame_);
        else
            TKPopFrame(&frame_);
    }
    TKMarkScope(const TKMarkScope&) = delete;
    TKMarkScope& operator=(const TKMarkScope&) = delete;

private:
    TKFrame frame_;
    int exceptions_;
};
