// The shift context: what the span shift or block move in progress does to every address, shared
// by the formula chain, the reference records, the cell mover, the copy engine and the replay
// that undoes them. One process-wide record; global sheets throughout.
#pragma once

#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmshift.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/cellmgr/cmworksheet.h"

#include <cstdint>

// A block of cells, corners ordered.
struct CMShiftBlock {
    uint32_t c1, r1, s1, c2, r2, s2;
    bool Holds(CMCellAddr a) const
    {
        uint32_t c = CMAddrColumn(a), r = CMAddrRow(a), s = CMAddrSheet(a);
        return c >= c1 && c <= c2 && r >= r1 && r <= r2 && s >= s1 && s <= s2;
    }
    bool Meets(const CMShiftBlock& b) const
    {
        return c1 <= b.c2 && b.c1 <= c2 && r1 <= b.r2 && b.r1 <= r2 && s1 <= b.s2 && b.s1 <= s2;
    }
    CMCellAddr First() const { return CMAddrMake(c1, r1, s1); }
    CMCellAddr Last() const { return CMAddrMake(c2, r2, s2); }
};
CMShiftBlock CMShiftBlockOf(CMCellAddr first, CMCellAddr last);  // the corners ordered
CMDisplayBlock CMShiftDisplayBlock(const CMShiftBlock& b);

// What becomes of one corner.
enum CMCornerStatus : uint8_t {
    kCMCornerKept = 0,  // outside the change
    kCMCornerShifted = 1,  // in the source, moved by the deltas
    kCMCornerLost = 2,  // in the source but pushed off the grid, or there is no destination
    kCMCornerOverwritten = 4,  // outside the source where the change destroys what was there
};

// Which parts of the store a shift changed (kept by its journal record for the way back).
enum : uint32_t {
    kCMShiftedChain = 0x01,
    kCMShiftedCells = 0x02,
    kCMShiftedRefs = 0x04,
};

struct CMShiftContext {
    uint32_t kind = 0;
    bool hasSource = false, hasDest = false, hasGone = false;
    CMShiftBlock source{}, dest{};
    CMShiftBlock gone{};  // the deleted span: what lay there is destroyed
    int32_t dc = 0, dr = 0, ds = 0;
    // A span insert: a corner that lies only in the destination stays where it is (it names an
    // empty cell past the cells that move), journalled so that undo finds it again.
    bool insert = false;
    bool changed = false;  // a reference or address was rewritten
    // The copy in progress: the distance from the current source cell to the current destination
    // cell, and the sheet correction between the two files with the target file's sheets.
    int32_t copyDc = 0, copyDr = 0, copyDs = 0;
    int32_t sheetCorrection = 0;
    uint32_t targetFirst = 0, targetLast = 255;
    bool valuesOnly = false;  // copied formulas give their values
};
extern CMShiftContext gCMShift;

CMCornerStatus CMShiftCorner(const CMShiftContext& c, CMCellAddr a, CMCellAddr* moved);
// Large-row marks of the file of a sheet after an address was written at row.
void CMShiftNoteRow(uint32_t sheet, uint32_t row);

// The shift carried out on the parts asked (kCMShifted*): journalled first (operands, erased
// cells, reference records, the shift itself; any failure rolls all of it back and is returned),
// then the cells, the formula chain and the reference records changed. 0 or an error code.
uint32_t CMShiftRun(const CMShiftContext& c, uint32_t parts);
// The same without journalling, for the replay that makes a shift back.
void CMShiftApply(const CMShiftContext& c, uint32_t parts);

void CMRegisterShiftChainReplays();  // operations 0 and 3
void CMRegisterShiftRefReplays();  // operation 12

// The formula chain: journals what the shift destroys or keeps of inline operands (0 or an error),
// or applies the shift to addresses and operands.
uint32_t CMShiftChainJournal(const CMShiftContext& c);
void CMShiftChainApply(const CMShiftContext& c);
// Reference records: journals the ones that change beyond a plain shift, or applies the shift.
uint32_t CMShiftRefsJournal(const CMShiftContext& c);
void CMShiftRefsApply(const CMShiftContext& c);
// Cells: slots reserved for everything that moves (0 or kCMErrOutOfMemory, nothing moved), then
// moved in the order that reads every source cell before it is written over.
uint32_t CMShiftCellsReserve(const CMShiftContext& c);
void CMShiftCellsMove(const CMShiftContext& c);
// Moves one used slot by the context's deltas into its reserved target (nothing journalled);
// the slot's type when it moved, else 0.
uint8_t CMCellShiftSlot(const CMShiftContext& c, CMCellAddr from);

// Copying cells: one cell's contents with its formula relocated for the copy in progress; the
// source contents may be given (a snapshot) instead of read from the cell.
uint32_t CMCellCopyFrom(CMCellAddr from, uint64_t payload, uint8_t type, CMCellAddr to);
// Relocates the references of a formula copied from one cell to another (the distance and the
// sheet correction of gCMShift); 0 or kCMErrOutOfMemory with the copy's references released.
uint32_t CMRelocateFormula(CMFormulaRecord* copy);
// The relative rows of a formula's references moved by delta in place; 0 or kCMErrOutOfMemory.
uint32_t CMRelocateFormulaRows(int32_t delta, CMFormulaRecord* r);
// A copied formula record relocated, the target's old contents released and the copy placed
// (evaluated at once under manual recalculation); on an error the copy goes.
uint32_t CMFormulaCopyInto(CMCellAddr from, CMCellAddr to, CMFormulaRecord* copy);
// The copy distance for one pair of cells and the sheet correction of their files.
void CMCopyCursorSet(CMCellAddr from, CMCellAddr to);
