// State that the formula records, the chain, the driver and the natural order share.
#pragma once

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmstore_internal.h"

#include <cstdint>

// The one chain of formula cells as positions: the arrays of gCMChainView, grown at the end as
// formulas join, with holes where they leave until the next relink packs them again.
struct CMChainState {
    uint32_t capacity = 0;  // positions the arrays have room for
    uint32_t count = 0;  // formulas in the chain
    // While a natural-order pass holds the positions below this one, walks see the chain from
    // here (the formulas that joined since it opened).
    uint32_t first = 0;
    bool resuming = false;  // a stopped fixed-order pass goes on where it stopped
    // The evaluation pass: in progress from its start to the end of the chain; a stopped pass
    // goes on at its saved position; a pass that starts with nothing marked dirty since the
    // last one starts at the first formula the last one left dirty (the second start).
    bool walkInProgress = false;
    uint32_t resume = kCMNoPosition;
    bool resumeForced = false;  // the formula at the resume point follows a 0x80 formula
    uint32_t secondStart = kCMNoPosition;
    uint32_t leftDirty = kCMNoPosition;  // the first formula the running pass left dirty
    bool fullPass = false;  // every evaluated formula passes its effects on, changed or not
    uint32_t dependencyResume = kCMNoPosition;  // where a stopped dependency pass goes on
    bool relinkNeeded = false;
    bool relinkRequested = false;
    bool namesToCheck = false;
    bool orderOpen = false;  // a natural-order pass holds the chain as its work list
    // Per global sheet, what ordering met: bit 0 an operand reaching row 8192, bits 0 and 2 one
    // reaching row 16384; passed on to the loaded files' large-row marks by the relink pass.
    uint8_t largeRows[256] = {};
};
extern CMChainState gCMChain;
// The first formula at or after a position, or null.
CMFormulaRecord* CMChainAtOrAfter(uint32_t position);
// Makes room for one more formula at the end; false when memory runs out.
bool CMChainReserve();
// Puts the chain in a new order without moving a record: moved[p] is the new position of what
// sits at p, one each of 0 to the end, the formulas on the first ones; order links follow (the
// array is used up). Holes go and every saved position of the walks with them.
void CMChainPermute(uint32_t* moved);
void CMOrderNoteRow(uint32_t sheet, uint32_t row);
void CMOrderPassLargeRows();  // what ordering met, passed on to the files' large-row marks
extern CMChainState gCMChain;

// Cells of one sheet whose values a recalculation changed, reported once at its end as a few
// blocks: a cell joins the block whose rows it reaches or touches, else starts one; past
// kCMValueBlocks it joins the block nearest by rows. Changed cells far apart are told as their
// own rows, not as the rectangle between them.
inline constexpr uint32_t kCMValueBlocks = 4;
struct CMValueBlock {
    uint16_t firstRow, firstColumn, lastRow, lastColumn;
};
struct CMValueExtent {
    CMValueBlock blocks[kCMValueBlocks];
    uint8_t count = 0;
    uint8_t last = 0;  // the block the last cell joined
};

// The rows the active view shows, with the first and last column of each whose values changed.
inline constexpr uint32_t kCMVisibleRowsMax = 101;
struct CMVisibleRows {
    bool active = false;
    uint32_t sheet = 0, firstRow = 0, rowCount = 0;
    uint16_t firstColumn[kCMVisibleRowsMax];
    int16_t lastColumn[kCMVisibleRowsMax];
};

struct CMRecalcRun {
    uint32_t state = 0;
    CMVisibleRows visible;
    CMValueExtent extents[256];
    bool extentsChanged = false;
    CMCellAddr changed[kCMChangedListMax + 1] = {};
    uint32_t changedCount = 0;
    bool finished = false;
    bool busy = false;
    bool waitShown = false;  // the wait indicator is on around the recalculation
    bool suppressed = false;
    bool held = false;
    bool fromStore = false;
    bool rangeWhole = false;  // the first cell of a range marked as a whole answers at once
    bool circularMet = false;
    bool linkRefreshDue = false;  // the first recalculation after a request refreshes links
    bool linkRefreshRequested = false;
    CMCellAddr rangeFirst = 0;
    uint32_t iteration = 0;
    uint32_t deadline = 0;
    uint32_t breakWord = 0;
    // The walk's looks at the clock: formulas until the next, formulas between two, the tick
    // count of the last.
    uint32_t untilLook = 1, lookStride = 1, lastLook = 0;
    bool inputAsked = false;  // the scheduler was asked about waiting input in this slice
};
extern CMRecalcRun gCMRecalc;

void CMFormulaStateReset();  // chain, driver and order state (start-up and termination)

// Texts of string values (cmvaluetext.cpp): a handle for a text the table now holds (0 when it
// cannot grow: the text stays the caller's), the text of a handle, and the text taken back out.
uint32_t CMValueTextKeep(char* text);
char* CMValueTextOf(uint32_t handle);
char* CMValueTextTake(uint32_t handle);
void CMValueTextsReset();
void CMFormulaFreeValue(CMFormulaRecord* r);  // a string's text freed, the value none
void CMRegisterFormulaReplays();
// Puts a record into its slot; chain flag 2 appends it to the chain dirty, flag 1 then
// evaluates it at once under manual recalculation. 0 or kCMErrOutOfMemory (the record is freed).
uint32_t CMFormulaPlace(CMCellAddr a, CMFormulaRecord* r, uint8_t type, uint32_t chainFlags);
// Journals a formula that is replaced (operation 4): it leaves the chain and waits in the
// journal with its references until undo puts it back or the step goes. With copy a copy is
// journalled instead and the formula stays where it is.
uint32_t CMFormulaSaveOld(CMCellAddr a, CMFormulaRecord* r, uint8_t type, bool copy);
// The store side of undoing operation 4: the journalled formula back into its cell (whatever the
// cell holds now goes) and into the chain, dirty.
void CMFormulaRebuild(const void* data, uint8_t type);
// A copy of a record in the cell's sheet pool with its own string and reference uses, in no
// chain; null when memory runs out.
CMFormulaRecord* CMFormulaDuplicate(CMCellAddr a, const CMFormulaRecord* r);
// Frees a string value, then with any of mode 0xE0 releases the code's references (0x40: the
// record leaves the chain, 0x80: its own reference records go back).
void CMFormulaRelease(CMFormulaRecord* r, uint32_t mode);
void CMFormulaReleaseRefs(CMFormulaRecord* r, uint32_t mode);

void CMFormulaMarkDirtyQuiet(CMFormulaRecord* r);
void CMCellValuesChanged(CMCellAddr a);
void CMReportValueExtents();  // every sheet's extent and changed visible row reported once
void CMVisibleRowsPrepare();  // the view's rows asked for at the start of a chain walk
// Orders 1 and 2: every formula sheet by sheet, by columns or by rows; 1 when it stopped.
uint32_t CMRecalcFixedOrder(uint32_t flags);

// CMRangeErase of a block of global sheets whose change was consented to already.
uint32_t CMRangeEraseBlock(CMCellAddr first, CMCellAddr last, CMEraseVeto veto, void* user, uint32_t flags);

// Calls fn for every formula cell of a range of global sheets, column by column.
void CMRangeFormulaWalk(CMCellAddr first, CMCellAddr last, void (*fn)(CMFormulaRecord* r, void* user),
                        void* user);
// The first and last rows of a column of a global sheet that hold formulas: false when none does.
bool CMColumnFormulaRows(uint32_t sheet, uint32_t column, uint32_t* first, uint32_t* last);

// Natural order: a pass over the chain as its work list, numbered in steps of d; false when
// there is no memory for it.
bool CMOrderOpen(uint32_t step);
uint32_t CMNaturalOrderStep(uint32_t sliced);  // 0 ordered, 1 stopped for waiting input
void CMOrderAbort();  // the chain whole again, marks cleared
// A formula just appended to an ordered chain keeps the order without a relink when no formula
// reads its cell and it reads no range that holds formulas: its precedents learn to wake it and
// the readers index takes it in. False when it cannot (the caller asks for a relink).
bool CMOrderJoin(CMFormulaRecord* r);
// The 32-bit word of compiled code at p (low byte first).
inline uint32_t CMCodeWordAt(const uint8_t* p)
{
    return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

// The readers index (cmreaders.cpp). A natural-order pass gathers what every formula reads, at
// the positions it opened with, and builds the index for the positions it closes with; until
// then, and after anything that needs a relink, the index does not answer.
void CMReadersBegin();
void CMReadersCell(uint32_t reader, CMCellAddr a);  // an inline cell operand of the formula at reader
void CMReadersRef(uint32_t reader, CMRefHandle handle);  // a reference operand
void CMReadersEnd(const uint32_t* moved);  // moved[p]: the new position of the formula at p
void CMReadersForget();
// The formula at the next position after the index's, joined without a relink: a candidate of
// every mark from now on. False when the index cannot take it (it is not built, or holds many).
bool CMReadersJoin(uint32_t position);
// Whether a formula of the chain may read the cell: false only when the index is built and none
// of the formulas it knows does.
bool CMReadersMayRead(CMCellAddr a);
// True while the candidates of marks are all there is to test: the index was built with no mark
// set, and every mark since went through the three calls below.
bool CMReadersAnswer();
void CMReadersOfCell(CMCellAddr a);  // the formulas that may read a marked cell become candidates
void CMReadersOfRange(CMCellAddr first, CMCellAddr last);
void CMReadersOfRef(CMRefHandle handle);  // a reference record marked as changed
void CMReadersClearCandidates();  // the marks are cleared
// One bit per position: the formulas that may read a mark.
extern uint64_t* gCMCandidates;
inline bool CMReadersCandidate(uint32_t p) { return (gCMCandidates[p >> 6] >> (p & 63)) & 1; }

// Elements of compiled code through the engine's hooks.
uint32_t CMCodeElemLengthEx(const uint8_t* element);  // 215-219 of the database engine too
const uint8_t* CMCodeElemNextEx(const uint8_t* element);
// Whether the element at p is a whole element before end and not the end opcode: code walks
// stop at the first that is not, so that damaged code is never read past its record.
inline bool CMCodeElemWithin(const uint8_t* p, const uint8_t* end)
{
    return p < end && *p != kCMOpEnd && p + CMCodeElemLengthEx(p) <= end;
}
