// One undoable command of a test: what the function does, as one closed step of the undo log.
#pragma once

#include "framework/kernel/tkundo.h"

#include <cstdint>

template <typename F>
TKUndoStep* Command(F&& f)
{
    TKUndoStep* step = TKUndoBeginStep(uintptr_t("test"), kTKStepUndoable, true);
    f();
    TKUndoEndStep();
    return step;
}
