// Recalculation of the store: cell and reference marks, the list of changed addresses, change
// propagation to dependants, the "Recalc" task's driver in 150 ms slices with a resume point,
// and the relink pass that puts the chain in natural order. User-interface thread only.
#pragma once

#include "core/cellmgr/cmformula.h"
#include "framework/ids/ids.h"

#include <cstdint>

// Recalculation state word.
enum : uint32_t {
    kCMStateDirty = 0x01,  // formulas in the chain are dirty
    kCMStateDependency = 0x02,  // formulas referring to marked cells must be made dirty
    kCMStateGlobalRefs = 0x04,  // records of the global reference pool carry marks
    kCMStateFileRefs = 0x08,  // reference records of loaded files carry marks
    kCMStateSharedRefs = 0x10,  // shared reference records carry marks
    kCMStateCellMarks = 0x20,  // cell marks are set
};
inline constexpr uint32_t kCMRecalcSlice = 150;  // ms of one slice
inline constexpr uint32_t kCMChangedListMax = 15;  // addresses collected before the marks are set
inline constexpr uint32_t kCMDependencySlice = 50;  // formulas tested between interruption checks

// What the database engine registers for recalculation and file closes; every entry may be null.
struct CMDbHooks {
    const bool* rerequest = nullptr;  // while on, a request under automatic recalculation is repeated
    // Calls back for every reference the engine's tables register; 0 or the first error.
    uint32_t (*refsWalk)(uint32_t (*callback)(uint32_t handle, void* user), void* user) = nullptr;
    uint32_t (*tablesRefresh)() = nullptr;  // the engine's tables brought up to date after a recalculation
    void (*fileClosing)(int16_t file, bool last) = nullptr;  // a loaded file closes (the last one: last)
};
void CMDbSetHooks(const CMDbHooks* hooks);  // the table stays the caller's
void CMDbFileClosing(int16_t file, bool last);  // tells the engine

// --- Marks ---
void CMCellMarkSet(CMCellAddr a);
uint32_t CMCellMarkTest(CMCellAddr a);  // 1 when the cell's mark is set
void CMCellMarksClear();
void CMRangeMark(CMCellAddr first, CMCellAddr last);  // every cell of a range of global sheets
uint32_t CMRangeHasMarks(CMCellAddr first, CMCellAddr last);
uint32_t CMFormulaDependsOnMarks(const CMFormulaRecord* r);  // 1 when an operand's cell or range changed
// What a reference stands for changed (a name redefined, a range moved): the record is marked
// and, for kinds that formulas read, their recalculation requested.
void CMRefChanged(uint32_t handle);
// The same after a relink request, for a name whose definition moved (names are checked again
// unless the definition is of kind 13).
void CMRefChangedRelink(uint32_t handle);
uint32_t CMRecalcState();
// The dependency pass: formulas of the chain that read marked cells or changed references become
// dirty. Sliced, it may stop after every 50 formulas when work is due, keeping its resume point;
// 1 when it stopped.
uint32_t CMRecalcDependencyPass(uint32_t sliced);

// --- Changes and requests ---
void CMRecalcCellChanged(CMCellAddr a);  // after every store: the address collected, propagation
void CMRecalcFlush();  // the collected addresses become cell marks
uint32_t CMChangedCount();  // addresses collected now
void CMRecalcPropagate();  // requests a recalculation
uint32_t CMPropagationSuppress(uint32_t flag);  // sets or clears the suppression; the flag
void CMRecalcHeldRequest();  // a request held while suppressed becomes a real one
void CMRecalcAll();  // every formula of the chain dirty

// --- Range changes (ranges are reference records; their cells in global sheets) ---
// The document's consent to changing a range: 0, or the code it refuses with (0x8006c102 a
// protected sheet, 0x8006c103 a protected cell; kCMErrChangeRefused when it gives none).
uint32_t CMRangeCheck(const struct CMRefRecord* range);
// Opens the change of a range: checked, then with flag 1 (while journalling) its old cells
// journalled as a block, with flag 4 its cells erased first; flags 2 and 8 keep the end from
// marking the range. Single stores inside it are neither checked nor reported. 0 or an error.
uint32_t CMRangeChangeBegin(const struct CMRefRecord* range, uint32_t flags);
void CMRangeChangeEnd();  // the range reported and marked once; the pending change ends
// Answers nonzero to keep a cell that a range erase would clear.
using CMEraseVeto = uint32_t (*)(CMCellAddr a, void* user);
// Erases a range's cells: flag 1 the contents (journalled or freed, reported), flag 2 the cell
// flags too (slots that carry only flags included). 0, the check's refusal or a journal error.
uint32_t CMRangeErase(const struct CMRefRecord* range, CMEraseVeto veto, void* user, uint32_t flags);

// --- Flagged-cell walks over a column's blocks ---
// A walk's request: the column and sheet (window-relative) in cell, the rows, the callback and
// the mode (4: formulas only; 0x1000: cells that carry only attached data count too). The walk
// sets the row of cell before each call; a callback that changed the store's layout sets restart.
struct CMFlaggedWalk {
    CMCellAddr cell;
    uint32_t firstRow, lastRow;
    uint32_t (*callback)(struct CMFlaggedWalk* walk, struct CMCellBlock* block);  // nonzero stops
    uint32_t mode;
    void* context;
    bool restart;
};
uint32_t CMSheetForEachFlagged(CMFlaggedWalk* walk);  // 0, or the callback's answer that stopped it
int32_t CMBlockFirstFlagged(struct CMCellBlock* block);  // first used slot from the cached one, or -1
// Journals data for operation op with the range's first sheet byte in front, while journalling.
uint32_t CMSaveRangeChangeUndo(int32_t op, const struct CMRefRecord* range, const void* data,
                               uint32_t length);

// --- Driver ---
// Flags: 1 the dependency pass only, 2 in slices that stop for waiting work, 4 only flush the
// list. 1 when it stopped early.
uint32_t CMRecalcDriver(uint32_t flags);
uint32_t CMRecalcNow(uint32_t flags);  // a full recalculation; nonzero when it stopped or was busy
void CMRecalcTaskStep();  // the body of the "Recalc" task
void CMRecalcFinish(uint32_t flags);  // 1 clears the marks, 2 notifies now
uint32_t CMRecalcOnDemand();  // manual: recalculate now; automatic: request it
void CMFormulaEvalNow(CMFormulaRecord* r);  // evaluates, stores and reports one formula
uint32_t CMRecalcRangeNow(
    const struct CMRefRecord* reference);  // its formulas at once; 0 or kCMRefErrUnusable
uint32_t CMRecalcRangeNowEx(const struct CMRefRecord* reference);  // the same over the used cells it covers
uint32_t CMRecalcBreakCheck();  // nonzero: work ahead of the recalculation is due
bool CMRecalcDeadlinePassed();
uint32_t CMRecalcYield();  // nonzero when input waits; the deadline is renewed
void CMRecalcDeadlineRenew();

// --- The engine's walk of the chain ---
// Evaluates a record with its address as the current cell and stores the value; nonzero when
// the value changed.
uint32_t CMFormulaEvaluate(CMFormulaRecord* r);
void CMRecalcStateSet(uint32_t bits);  // ORs bits into the state word
// Input waits, or (under the wait indicator) work ahead is due. The scheduler and the queue are
// asked only once the deadline has passed or input was posted; before, the answer is false.
bool CMRecalcMustStop();
// The walk's question after each formula: CMRecalcMustStop every few hundred formulas, more
// often when formulas take long, so that a slice ends soon after its deadline.
bool CMRecalcShouldYield();
// Where an evaluation pass starts: a stopped pass at its saved position (forced when the
// formula before it asked for it); a new one at the head when formulas were marked dirty since
// the last pass, else at the first formula the last pass left dirty. Null: nothing to walk.
CMFormulaRecord* CMRecalcPassStart(bool* forced);
// Cleared by a change that drops the walk (a store, a formula leaving the chain): a pass that
// finds it cleared after an evaluation stops, since the chain may no longer be the one it walked.
bool CMRecalcPassInProgress();
// From r on (r included), the first formula that the pass may have to evaluate: dirty, or while
// dependency checking is on one that may read a marked cell or changed reference (every one
// when the store cannot tell); null at the end of the chain. *passed counts the formulas passed
// over on the way.
CMFormulaRecord* CMRecalcNextDue(CMFormulaRecord* r, uint32_t* passed);
void CMRecalcPassStop(CMFormulaRecord* next, bool forced);  // the stopped pass goes on at next
void CMRecalcPassLeftDirty(CMFormulaRecord* r);  // r stays dirty after the pass visited it
// The end of the chain: 0, or 1 when the pass was dropped meanwhile; the dirty and dependency
// state bits and the full-pass flag are cleared.
uint32_t CMRecalcPassEnd();
bool CMRecalcFullPass();  // every evaluated formula passes its effects on, changed or not
bool CMRecalcWaitShown();  // the wait indicator is on around the recalculation
void CMExtendValueExtent(CMCellAddr a);  // a value changed by the walk, reported at the end
void CMRepaintVisibleRows();  // the changed cells of the view's rows repainted now
uint32_t CMVisibleRowsActive();  // 1 while the view's rows (at most 101) are followed
void CMFormulaWakeDependant(CMFormulaRecord* r);  // its order link's formula becomes dirty

// --- Natural order ---
uint32_t CMRelinkPass(uint32_t flags);  // 1 when it stopped for waiting input
void CMRelinkRequest();  // a formula joined or left the chain
// An open natural-order pass gives the chain back whole, to be ordered again by the next relink.
void CMOrderSettle();
uint32_t CMRecalcSettle(uint32_t mode);
void CMRecalcIndicator(uint32_t on, uint32_t flags);  // flag 4: the circular indicator
