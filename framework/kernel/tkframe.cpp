// Error frames: pushing, popping, clean-ups, saved values and raising.
#include "framework/kernel/tkframe.h"

#include <cfenv>

namespace {

TKFrameContext* currentContext = nullptr;

// One process-wide save area: a raise from a clean-up during an unwinding overwrites it.
std::fenv_t fpuSave;
bool fpuSaved = false;

}  // namespace

void TKPushFrame(TKFrame* frame) { SvcFramePush(currentContext, frame); }

void TKPopFrame(TKFrame* frame) { SvcFramePop(currentContext, frame); }

void TKMarkFrame(TKFrame* frame) { SvcFrameMark(currentContext, frame); }

int TKRegisterCleanup(void* resource, TKCleanupFn callback, uint16_t kind)
{
    return SvcFrameRegister(currentContext, resource, callback, kind);
}

void TKThrow(uint32_t code)
{
    // Saving resets the unit as well, so the clean-ups run with default rounding and masks.
    std::fegetenv(&fpuSave);
    fpuSaved = true;
    std::fesetenv(FE_DFL_ENV);
    SvcFrameRaise(currentContext, code);
}

void TKCatchRestoreFpu()
{
    if (fpuSaved) std::fesetenv(&fpuSave);
}

void TKCatchEnd() { SvcFrameCatchEnd(currentContext); }

void* TKWithdrawCleanup(void* resource, uint32_t, TKCleanupFn callback)
{
    return SvcFrameWithdraw(currentContext, resource, callback);
}

void TKFrameSaveValue(void* address, size_t bytes) { SvcFrameSaveValue(currentContext, address, bytes); }

void TKAbandonFrame(TKFrame* frame) { SvcFrameAbandon(currentContext, frame); }

TKFrameContext* TKGetFrameContext() { return currentContext; }

void TKSetFrameContext(TKFrameContext* context) { currentContext = context; }
