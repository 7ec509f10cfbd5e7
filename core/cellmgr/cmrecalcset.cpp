// Recalculation settings and state: order, automatic or manual, iterations, dirty cells and circularity.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/system/cmerror.h"
#include "core/system/cmundo.h"

#include <cstring>

namespace {

// Keeps the recalculation settings and the flags that decide whether a recalculation is due.
// Setters journal the old block before they change a field, so a failed journal leaves that
// setting as it was, and undo puts the block back through RestoreSettings. CMRecalc weighs the
// flags and starts the engine, which reads the settings through CMRecalcSettingsNow and reports
// back through CMRecalcFinished and CMRecalcNoteCircular.
constexpr uint32_t kModeWait = 0;
constexpr uint32_t kModeRecalcNeeded = 18;
constexpr uint32_t kModeCircular = 19;
constexpr uint32_t kRecalcTask = 1;

// The settings block as it is journalled (operation 13).
struct Settings {
    int16_t marker;
    uint32_t order;
    uint32_t iterations;
    uint32_t automatic;
};

struct RecalcState {
    Settings settings{0, 0, 1, 1};
    // The count that CMRecalcSettingsNow hands out; whoever changes settings.iterations must
    // change this too.
    uint32_t iterationsCopy = 1;
    bool dirty = false;
    // Work carried over from manual mode: it keeps a recalculation reported as due after automatic
    // is switched on.
    bool pending = false;
    bool circular = false;
    CMCellAddr circularCell = 0;
    bool replaying = false;
} gRecalc;

void SetMode(uint32_t mode, bool on)
{
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->appSetMode) h->appSetMode(mode, on);
}

uint32_t Journal()
{
    Settings block = gRecalc.settings;
    // Only the journalled copy carries -1; the live marker stays 0.
    block.marker = -1;
    return CMSaveUndoBytes(13, &block, sizeof block);
}

uint32_t SetOrder(uint32_t order)
{
    if (order != gRecalc.settings.order) {
        if (uint32_t rc = Journal()) return rc;
        // Runs before the new order is stored, so work that is due is still done in the old one.
        CMRecalcIfNeeded(0);
        // The circular indicator is shown for order 0 only.
        if (gRecalc.circular) SetMode(kModeCircular, order == 0);
        gRecalc.settings.order = order;
    }
    const CMStoreHooks* h = CMStoreGetHooks();
    // The task is readied even when the order did not change.
    if (h && h->readyTask) h->readyTask(kRecalcTask);
    return 0;
}

// Replay: the fields only; undo never recalculates midway.
void RestoreSettings(const void* data, uint32_t)
{
    Settings block;
    std::memcpy(&block, data, sizeof block);
    // Has to compare with the old settings, so it comes before they are overwritten.
    if (block.automatic && !gRecalc.settings.automatic && gRecalc.dirty) gRecalc.pending = true;
    gRecalc.settings = {0, block.order, block.iterations, block.automatic};
    gRecalc.iterationsCopy = block.iterations;
    if (gRecalc.circular) SetMode(kModeCircular, block.order == 0);
    SetMode(kModeRecalcNeeded, CMRecalcPending() != 0);
}

}  // namespace

void CMRegisterSettingsReplays() { CMUndoRegister(13, RestoreSettings); }

void CMRecalcStateReset() { gRecalc = RecalcState{}; }
// The fields not listed fall back to their defaults, so the flags and the circular cell go while
// the settings stay.
void CMRecalcFlagsReset() { gRecalc = RecalcState{gRecalc.settings, gRecalc.iterationsCopy}; }

uint32_t CMSetRecalcAutomatic()
{
    if (uint32_t rc = Journal()) return rc;
    if (!gRecalc.settings.automatic && gRecalc.dirty) {
        // Once automatic is 1, dirty alone no longer counts in CMRecalcPending; moving it to
        // pending keeps the answer at 1.
        gRecalc.pending = true;
        gRecalc.dirty = false;
    }
    gRecalc.settings.automatic = 1;
    return 0;
}

uint32_t CMSetRecalcManual()
{
    if (uint32_t rc = Journal()) return rc;
    // Must come before the switch: unforced, CMRecalc does nothing in manual mode.
    CMRecalcIfNeeded(0);
    gRecalc.settings.automatic = 0;
    return 0;
}

uint32_t CMSetIterations(uint32_t count)
{
    if (uint32_t rc = Journal()) return rc;
    // Zero is stored as given; the fixed-order pass raises it to one when it runs.
    gRecalc.settings.iterations = gRecalc.iterationsCopy = count;
    return 0;
}

uint32_t CMSetOrderNatural() { return SetOrder(0); }
uint32_t CMSetOrder1() { return SetOrder(1); }
uint32_t CMSetOrder2() { return SetOrder(2); }

uint32_t CMSetRecalcMode(uint32_t code, uint32_t fallback)
{
    if (code == 0) return CMSetRecalcManual();
    if (code == 1) return CMSetRecalcAutomatic();
    // Any other code changes nothing and returns the caller's value.
    return fallback;
}

uint32_t CMRecalcPending()
{
    return gRecalc.pending || (!gRecalc.settings.automatic && gRecalc.dirty) ? 1 : 0;
}

CMCellAddr CMCircularInfo(uint32_t* flag)
{
    *flag = gRecalc.circular ? 1 : 0;
    return gRecalc.circularCell;
}

uint32_t CMRecalc(uint32_t force, uint32_t modeSwitch, uint32_t waitSwitch)
{
    // A call made while a recalculation is running returns at once, even when forced.
    if (gCMRecalc.busy) return 0;
    if (!force && (!gRecalc.settings.automatic || !(gRecalc.dirty || gRecalc.pending))) return 0;
    // Shown for the length of the run, however it ends.
    struct WaitScope {
        bool on;
        explicit WaitScope(bool shown) : on(shown)
        {
            if (on) SetMode(kModeWait, true);
            gCMRecalc.waitShown = on;
        }
        ~WaitScope()
        {
            gCMRecalc.waitShown = false;
            if (on) SetMode(kModeWait, false);
        }
    } wait(waitSwitch != 0);
    // The mode switch lets the recalculation give way to waiting work; the task finishes it.
    CMRecalcNow(modeSwitch ? 2 : 0);
    return 0;
}

uint32_t CMRecalcWait(uint32_t force, uint32_t modeSwitch) { return CMRecalc(force, modeSwitch, 1); }
uint32_t CMRecalcIfNeeded(uint32_t force) { return CMRecalcWait(force, 0); }

uint32_t CMRecalcSettingsReset()
{
    if (gRecalc.circular) {
        SetMode(kModeCircular, false);
        gRecalc.circular = false;
        gRecalc.circularCell = 0;
    }
    // Cleared before the setters run, so switching to automatic carries nothing over and the order
    // change finds no work due.
    gRecalc.dirty = gRecalc.pending = false;
    SetMode(kModeRecalcNeeded, false);
    if (uint32_t rc = CMSetRecalcAutomatic()) return rc;
    if (uint32_t rc = CMSetOrderNatural()) return rc;
    return CMSetIterations(1);
}

CMRecalcSettingsView CMRecalcSettingsNow()
{
    return {gRecalc.settings.order, gRecalc.iterationsCopy, gRecalc.settings.automatic,
            gRecalc.dirty,          gRecalc.pending,        gCMRecalc.busy,
            gRecalc.circular};
}

void CMRecalcFinished() { gRecalc.dirty = gRecalc.pending = false; }

void CMRecalcNoteCircular(bool on, CMCellAddr cell)
{
    gRecalc.circular = on;
    // The cell is kept only while the circular flag is on, so CMCircularInfo gives 0 otherwise.
    gRecalc.circularCell = on ? cell : 0;
}

void CMRecalcMarkDirty()
{
    gRecalc.dirty = true;
    // In automatic mode the flag is enough, as the next unforced CMRecalc acts on it.
    if (!gRecalc.settings.automatic) SetMode(kModeRecalcNeeded, true);
}
