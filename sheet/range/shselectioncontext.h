// The selection context: which user-interface templates a change of the selection's kind
// calls for. The selection-kind flags of the new and the previous selection are compared; the
// two transition tables give request bits for a change of the cell-edit kind (mask 0xF3000)
// and of the selection's shape (mask 0xF30F0000); each request bit names a template.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

// Groups of the selection-kind flags that the decision reads.
enum : uint32_t {
    kSHKindEditGroup = 0x000F3000,  // table A
    kSHKindEditSubGroup = 0x00003000,
    kSHKindShapeGroup = 0xF30F0000,  // table B
    kSHKindPictures = 0x000000F1,
    kSHKindProtected = 0x00000100,
    kSHKindDrawing = 0x00100000,
    kSHKindSeveral = 0x00400000,
    kSHKindNone = 0x10000000,  // no comparable previous selection
    kSHKindOneCell = 0x20000000,
};
// The texts that the command item kSHItemSelectionText takes.

// A template to run, with its argument.
struct SHTemplateRun {
    uint32_t handle, argument;
};
// What a change of the selection's kind asks for, in the order it is done: the item's new text
// (0: it keeps its text), the request bits, the templates in order, and the state the status
// part is told at the end (-1: none).
struct SHSelectionContextPlan {
    static constexpr uint32_t kMaxRuns = 24;
    uint32_t itemText = 0;
    uint32_t requests = 0;
    uint32_t count = 0;
    SHTemplateRun runs[kMaxRuns]{};
    int32_t finalState = -1;
};

// The request bits of the first matching pair of table A (previous and new flags under
// kSHKindEditGroup) and of table B (under kSHKindShapeGroup); 0 when nothing matches.
uint32_t SHSelectionTableA(uint32_t previous, uint32_t next);
uint32_t SHSelectionTableB(uint32_t previous, uint32_t next);
// The plan for a selection whose kind changed from previous to next; extra is the worksheet
// model's further request bits, taken when the protected kind ends.
SHSelectionContextPlan SHPlanSelectionContext(uint32_t next, uint32_t previous, uint32_t extra);
