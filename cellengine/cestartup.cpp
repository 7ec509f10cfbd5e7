// The engine's start-up and shutdown, and the check of the hook tables its layers register.
#include "cellengine/cestartup.h"

#include "cellengine/ceaddin.h"
#include "cellengine/ceconvert.h"
#include "cellengine/cedataparse.h"
#include "cellengine/cedbcells.h"
#include "cellengine/cedlgnumber.h"
#include "cellengine/cefileservices.h"
#include "cellengine/ceformattool.h"
#include "cellengine/cemembers.h"
#include "cellengine/cerangefield.h"
#include "cellengine/cereport.h"
#include "cellengine/cesaveevents.h"
#include "cellengine/cesortprefs.h"
#include "cellengine/cestorehooks.h"
#include "cellengine/cetool.h"
#include "cellengine/cewatch.h"
#include "core/atfunc/atfunc.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmsort.h"
#include "core/dbase/dbase.h"
#include "core/filter/cmfilestream.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fminfohooks.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmvalueconv.h"
#include "core/formula/fmwords.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwdlgiface.h"
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwstartup.h"

namespace {

// Starts the engine's layers in order, hands the lower ones the tables through which they call
// back up, and undoes this on shutdown. CEEngineStartup starts the layers, then runs Register and,
// last, the rows of kHookChecks; TakeBack serves both a failed check and CEEngineShutdown. gUp
// records only a start that passed the check, so a repeated start or an unmatched shutdown ends at
// its guard.
bool gUp = false;

// One row per hook table; true when it is registered with what the engine relies on.
using HookCheck = bool (*)();
// Lambdas that capture nothing convert to plain function pointers, so a new check is just one more
// row. CEEngineCheckHooks stops at the first row that answers false.
const HookCheck kHookChecks[] = {
    [] {
        // The table pointer is tested before its members are read. A table that is registered but
        // lacks one of these members counts as missing, since the start then fails here and not at
        // the first call.
        const CMFormulaHooks* h = CMFormulaGetHooks();
        return h && h->evaluate && h->elementLength && h->recalcLoop;
    },
    [] {
        const CMFormulaTextHooks* h = CMFormulaGetTextHooks();
        return h && h->compile && h->decompile;
    },
    [] { return CMLoadGetHooks() != nullptr; },
    [] { return CMStoreGetHooks() != nullptr; },
    [] { return CMWatchGetHooks() != nullptr; },
    [] {
        const FMCellEngineHooks* h = FMGetCellEngineHooks();
        return h && h->setBarrier && h->checkBreak && h->yield && h->recalcDone;
    },
    [] { return FMGetValueTextHooks() != nullptr; },
    [] { return FMGetValueConvHooks() != nullptr; },
    [] { return FMGetInfoHooks() != nullptr; },
    [] { return FMGetEvalHooks() != nullptr; },
    [] { return FMAddInFinder() != nullptr; },
    [] { return TKWindowsUp(); },
    [] { return TKGetRangeFieldServices() != nullptr; },
    [] { return TKGetNumberTextServices() != nullptr; },
};

// Code page 0 with a handle means the tables are already loaded, so the start does not load them
// again.
bool CodePagesUp() { return TKGetCodePage(0)->handle != 0; }

// Runs once the layers are started. The cell services are set before DBEngineStartup, so they are
// in place when the database engine starts.
void Register()
{
    CERegisterMembers();
    FMSetValueTextHooks(CEValueTextHooks());
    FMSetValueConvHooks(CEValueConvHooks());
    FMSetInfoHooks(CEInfoHooks());
    FMSetAddInFinder(CEAddInFinder);
    FMSetEvalHooks(CEEvalHooks());
    CMStoreSetHooks(CEStoreHooks());
    CMWatchSetHooks(CEWatchHooks());
    CMSortSetOptions(CEGetSortPreferences);
    CMParseSetHooks(CEDataParseHooks());
    CMSaveSetHooks(CESaveHooks());
    CMLinkSetReader(CMFileLinkReader());
    FMSetCellEngineHooks(CERecalcHooks());
    DBSetCellServices(CEDbCellServices());
    FMEMSetFileServices(CEFileServices());
    TKSetRangeFieldServices(CERangeFieldServices());
    TKSetNumberTextServices(CEDlgNumberServices());
    DBEngineStartup();
    CELoadNumberFormatTool();
}

// Undoes Register and the layer starts. The database engine shuts down while its cell services are
// still registered; the tables are withdrawn after that, by passing null.
void TakeBack()
{
    CEReleaseNumberFormatTool();
    CEUnregisterMembers();
    DBEngineShutdown();
    TKSetRangeFieldServices(nullptr);
    TKSetNumberTextServices(nullptr);
    DBSetCellServices(nullptr);
    FMEMSetFileServices(nullptr);
    FMSetCellEngineHooks(nullptr);
    CMLinkSetReader(nullptr);
    CMSaveSetHooks(nullptr);
    CMParseSetHooks(nullptr);
    CMSortSetOptions(nullptr);
    CMWatchSetHooks(nullptr);
    CMStoreSetHooks(nullptr);
    FMSetEvalHooks(nullptr);
    FMSetAddInFinder(nullptr);
    FMSetInfoHooks(nullptr);
    FMSetValueConvHooks(nullptr);
    FMSetValueTextHooks(nullptr);
    // The layers go down only after their hooks are withdrawn, so they no longer reach the engine
    // through those tables while they close.
    FMEngineShutdown();
    CMStoreShutdown();
    TKWindowsShutdown();
}

}  // namespace

// How a failure is undone depends on how far the start came: nothing before the store is up, the
// store alone when the window layer fails, and TakeBack once Register has run.
uint32_t CEEngineStartup()
{
    if (gUp) return 0;
    TKMMInit();
    // The load is tried only when code page 0 has no handle; a non-zero result from it is reported
    // as kCEErrLayerMissing, not passed on.
    if (!CodePagesUp() && TKLoadFullPitchTables(0) != 0) return kCEErrLayerMissing;
    if (uint32_t rc = CMStoreStartup()) return rc;
    if (uint32_t rc = TKWindowsStartup()) {
        CMStoreShutdown();
        return rc;
    }
    FMEngineStartup();
    ATRegisterBodies();
    Register();
    // gUp is still false here, so CEEngineShutdown would return at its guard; TakeBack is called
    // directly.
    if (uint32_t rc = CEEngineCheckHooks()) {
        TakeBack();
        return rc;
    }
    gUp = true;
    // The calculation object's tasks do the store's deferred work from now on.
    if (CEcTool* tool = CEGetTool()) tool->EnsureCalc();
    return 0;
}

// Starts are not counted: after two calls of CEEngineStartup, one shutdown takes the engine down.
// The flag is cleared first, so a nested call returns at once.
void CEEngineShutdown()
{
    if (!gUp) return;
    gUp = false;
    TakeBack();
}

uint32_t CEEngineCheckHooks()
{
    for (HookCheck isSet : kHookChecks)
        if (!isSet()) return kCEErrLayerMissing;
    return 0;
}
