// The cell engine's answers to what the cell store asks of the layer above it.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmrecalc.h"

// The engine's table of the store's hooks (static): tasks made ready by number, the document's
// consent to a change, the change report (sheets marked changed, the document's event), the
// application's modes, a look at the message queue, a file's name as its document gives it,
// the rows the active view shows and their repaints, and a label prefix's alignment.
// CEEngineStartup registers it.
const CMStoreHooks* CEStoreHooks();
// The engine's answers to the recalculation (static): recalculated values reach each file's
// document as its values event; the running task becomes the scheduler's barrier, whose wake
// word the break checks and the yield read; a finished recalculation is announced.
// CEEngineStartup registers them.
const FMCellEngineHooks* CERecalcHooks();
