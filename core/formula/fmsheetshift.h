// The sheet numbers of the store's references when sheets are inserted or deleted: reference
// records, the cells of the formula chain and their inline operands. Plain moves are undone by
// the opposite shift; what a shift destroys (a reference into deleted sheets, a sheet pushed
// past 255) is journalled first, as operation 0 for an inline operand and operation 12 for a
// record, so that the opposite shift followed by those replays gives back every byte.
#pragma once

#include <cstdint>
#include <vector>

struct FMSheetShift {
    uint32_t index = 0;  // first global sheet inserted or deleted
    uint32_t count = 0;
    bool insert = false;
    int32_t target = -1;  // the file that gains or loses the sheets (-1: a new file or a whole file)
    bool wholeFile = false;  // the target file goes with its sheets
    std::vector<int32_t> first;  // each file's first sheet before the change, -1 when unused

    // The store's file table as it stands now.
    static FMSheetShift Of(uint32_t index, uint32_t count, bool insert, int32_t target);
    // A global sheet after the change; false when the sheet is deleted or pushed past 255.
    bool Move(uint32_t sheet, uint32_t* out) const;
    int32_t FirstAfter(int32_t file) const;  // a file's first sheet after the change, -1 when gone
};

// Journals what the shift destroys; nothing changes. 0, or kCMErrOutOfMemory.
uint32_t FMSheetShiftJournal(const FMSheetShift& shift);
// Applies the shift to every reference record and formula of the store; formulas that lost an
// operand become dirty and the chain is relinked.
void FMSheetShiftApply(const FMSheetShift& shift);
