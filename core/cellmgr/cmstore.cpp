// The cell store's start-up and shutdown, its hooks and the replay scope.
#include "core/cellmgr/cmstore_internal.h"

#include "core/cellmgr/cmlinks_internal.h"
#include "core/cellmgr/cmnames_internal.h"
#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmsort_internal.h"
#include "core/cellmgr/cmwatch_internal.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

namespace {

// Ties the store's tables to the life of the core. Startup hands the core a pair of routines and
// then starts it; the first sets up the sheet and file tables and registers the journal replays,
// the second undoes this. Shutdown drops names, links and reference records before the core
// itself.
const CMStoreHooks* gHooks = nullptr;

uint32_t InitTables()
{
    CMStoreState& s = CMStore();
    s = CMStoreState{};
    s.table = static_cast<CMSheetEntry*>(CMHeapAlloc(CMDataHeap(), kCMSheetStep * sizeof(CMSheetEntry)));
    s.files = static_cast<CMFileEntry*>(CMHeapAlloc(CMDataHeap(), kCMFileStep * sizeof(CMFileEntry)));
    // Both capacities are still 0 here, so TermTables would visit no file entries after this
    // failure.
    if (!s.table || !s.files) return kCMErrOutOfMemory;
    // An empty extent is all 0xFFFF rather than zero, so new entries have to be set explicitly.
    for (uint32_t i = 0; i < kCMSheetStep; ++i) CMSheetExtentsEmpty(&s.table[i]);
    s.capacity = kCMSheetStep;
    s.fileCapacity = kCMFileStep;
    s.window = s.table;
    CMRegisterCellReplays();
    CMRegisterFileReplays();
    CMRegisterSettingsReplays();
    CMRegisterRangeChangeReplays();
    CMRegisterShiftReplays();
    CMRecalcStateReset();
    CMRegisterFormulaReplays();
    CMFormulaStateReset();
    CMRegisterWatchReplays();
    CMRegisterSortReplays();
    CMWatchersReset();
    CMRegisterNameReplays();
    CMRegisterLinkReplays();
    CMRegisterAttachReplays();
    return 0;
}

void TermTables()
{
    CMStoreState& s = CMStore();
    if (s.alt) CMAltSheetTableEnd();
    // Covers the capacity, not the number of files in use, because free entries may lie between
    // used ones.
    for (uint32_t f = 0; f < s.fileCapacity; ++f)
        if (s.files[f].sheetHeap) TKPoolDestroy(s.files[f].sheetHeap);
    s = CMStoreState{};
    CMFormulaStateReset();
    CMWatchersReset();
    CMUndoResetHandlers();
}

const CMCoreHooks kCoreHooks = {.initTables = InitTables, .termTables = TermTables};

}  // namespace

// Only the pointer is kept, so the hooks must outlive their use.
void CMStoreSetHooks(const CMStoreHooks* hooks) { gHooks = hooks; }
const CMStoreHooks* CMStoreGetHooks() { return gHooks; }

uint32_t CMStoreStartup()
{
    // Must precede CMCoreInit, since InitTables is reached only through these hooks.
    CMCoreSetHooks(&kCoreHooks);
    return CMCoreInit();
}

void CMStoreShutdown()
{
    // Names hold reference records and the records outlive the core's pools: all of them go
    // first, so that a store started again never reads a record of the one before.
    CMNamesTerm();
    CMLinksTerm();
    CMRefTableTerm();
    CMCoreTerm();
}

uint32_t CMGlobalSheet(uint32_t sheet)
{
    CMStoreState& s = CMStore();
    // With the window 8 entries into the table, its sheet 2 is global sheet 10.
    return uint32_t(s.window - s.table) + sheet;
}
