// The save state that the writers of a save's records share.
#pragma once

#include "core/cellmgr/cmsave.h"

#include <cstdint>

// Lives from CMSaveRangeBegin to the end of the save.
struct CMSaveState {
    uint32_t kind = 0;
    CMCellAddr origin = 0;  // the saved range's first cell (global): records are relative to it
    CMCellAddr last = 0;
    bool second = false;  // records go to the engine's second save event
    bool notesOnly = false;  // attached entries other than notes are skipped
    bool skipped = false;  // and one was
};
extern CMSaveState gCMSave;

CMCellAddr CMSaveRelative(CMCellAddr a);  // a global cell relative to the origin, packed alike
