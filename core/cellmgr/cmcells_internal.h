// Between the cell records and their journal replays.
#pragma once

#include "core/cellmgr/cmstore_internal.h"

// Operation 2: the old contents of a cell (global address, whole type byte, slot payload).
struct CMCellUndo {
    CMCellAddr address;
    uint32_t type;
    uint64_t payload;
};
// Operation 5: the old prefix byte of a label.
struct CMPrefixUndo {
    CMCellAddr address;
    uint8_t prefix;
};

uint32_t CMCellChangeCheck(CMCellAddr a);  // 0, or 0x000cc136 when the document refuses
void CMCellChanged(CMCellAddr a);  // the change report of one cell
void CMSheetMarkChanged(CMSheetEntry* e, CMCellAddr first, CMCellAddr last);  // its changed extent widened
uint32_t CMCellReleaseOld(CMCellAddr a);  // journals or frees the old contents
uint32_t CMCellSaveOld(CMCellAddr a, uint64_t payload, uint8_t type, bool copy);
uint32_t CMPutRecord(CMCellAddr a, uint64_t payload, uint8_t kind);
// The block operations' moves of a cell without journalling or reports: its slot payload and
// whole type byte taken out (the old type byte, 0 when empty), and put back at an address, a
// formula relocated by the rows it moved (marked dirty, still in the chain); 0 or
// kCMErrOutOfMemory.
uint8_t CMCellDetach(CMCellAddr a, uint64_t* payload);
uint32_t CMCellAttach(CMCellAddr a, uint64_t payload, uint8_t type, int32_t rowDelta);
