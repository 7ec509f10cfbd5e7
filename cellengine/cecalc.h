// FPcCalc, the application's calculation object: the three calculation settings as properties
// mirrored into the cell store, the four housekeeping tasks ("Relink", "Recalc", "CPA Cleanup",
// "Name Cleanup") that do the store's deferred work one slice at a time, the notices of the
// application turned into store actions, and the calculation services other tools call.
#pragma once

#include "cellengine/ceids.h"
#include "cellengine/cetasks.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"

#include <atomic>
#include <cstdint>

class CEcTool;

// The calculation services' property (trait kCETraitCalcServices): the circular cells.
inline constexpr uint16_t kCEModeGet = 16;
inline constexpr uint16_t kCEModeSet = 32;
// The argument of kCENoticePrefChanged and kCENoticePrefsChanged: the property and its new value.
struct CEPrefChange {
    uint32_t propertyId;
    const TKValue* value;
};

// A calculation-settings part (FPcCalc's and every document's copy): Access is the property
// entry, Handle gets or sets (mode kCEModeSet) one 16-bit field with an undo record.
class CECalcSettings : public TKcMemberIface {
public:
    virtual void Access(TKValue* value, uint32_t id, uint16_t mode) = 0;
    virtual void Handle(TKValue* value, uint32_t id, uint16_t mode) = 0;
    void Invoke(TKMemberCall& call) override;  // reads and sets through Access

protected:
    ~CECalcSettings() = default;
};

// The calculation services (trait kCETraitCalcServices).
class CECalcServices {
public:
    // Manual: a full recalculation; automatic: pending work flushed and "Recalc" made ready.
    virtual void RecalcNow() = 0;
    virtual uint32_t RecalcWithWait(uint32_t force, uint32_t fullPass) = 0;  // the driver's answer
    virtual void RefreshLinks() = 0;  // the links of files that are not loaded read again
    virtual void StartBackgroundWork() = 0;
    // Raises "Recalc", "CPA Cleanup" and "Name Cleanup" to base - 3, - 2, - 1 (the outermost
    // call; nested ones only count), "Name Cleanup" repeating every 5000 ms; End undoes it.
    virtual void BoostBegin(uint8_t base) = 0;
    virtual void BoostEnd() = 0;
    // The cell of a circular reference that the store keeps is gone to: its document comes to
    // the front (Goto) and a range object of the cell is selected (Select). Nothing without one.
    virtual void GoToCircular() = 0;
    // kCEPropCircularCells read (mode kCEModeGet): the cells that close circular references as
    // a collection of range objects of their documents (type 9, owned), none when there are
    // none. Any other id or mode leaves the value as it is.
    virtual void ServicesProperty(TKValue* value, uint32_t id, uint16_t mode) = 0;

protected:
    ~CECalcServices() = default;
};

class FPcCalc final : public TKcDSet,
                      public TKcListenIface,
                      public TKcLinkIface,
                      public CECalcSettings,
                      public CECalcServices {
public:
    // Settings: natural order, automatic, one iteration, as the store's defaults; the four tasks
    // made and registered with the engine.
    FPcCalc(CEcTool* tool, TKcNRoot* owner, uint16_t zone);
    ~FPcCalc() override;  // the tasks go (a running "Relink" after its run), the hooks forgotten

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return kFPcCalcId; }
    uint32_t GetOleClassTag() override { return 0; }

    // The application's notices turned into store actions (a document opened or the documents
    // loaded: links bound again, an older file's recalculation; the separators and link
    // preferences changed; a pending recalculation); a store error is reported at the end.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    void Access(TKValue* value, uint32_t id, uint16_t mode) override;  // also the active document's
    void Handle(TKValue* value, uint32_t id, uint16_t mode) override;

    void RecalcNow() override;
    uint32_t RecalcWithWait(uint32_t force, uint32_t fullPass) override;
    void RefreshLinks() override;
    void StartBackgroundWork() override;
    void BoostBegin(uint8_t base) override;
    void BoostEnd() override;
    void GoToCircular() override;
    void ServicesProperty(TKValue* value, uint32_t id, uint16_t mode) override;

    // Non-zero only in natural order with one iteration, no circular cell and nothing pending.
    uint32_t CanSkipRecalc();
    // The settings back to mode 1, order 0, one iteration (the last document closed).
    void ResetSettings();

    uint16_t order = 0;
    uint16_t mode = 1;
    uint16_t iterations = 1;
    TKcTask* tasks[kCETaskCount] = {};
    uint16_t boostCount = 0;
    bool linksStale = false;  // a loaded older file: range notices wait for its recalculation
    // Set by the scheduler (and its timer thread) while an engine task is its barrier and a
    // more urgent task is due: the store's long loops stop then.
    std::atomic<uint32_t> wake{0};

private:
    CEcTool* tool_;
};

// The calculation object of the application (the CELLENGINE tool's), or null.
FPcCalc* CEGetCalc();
// Asks the scheduler whether a task ahead of the running engine task is due: the wake word.
uint32_t CalcPollYield();
// One relink slice of 150 ms; "Relink" made ready again while work remains. The pass's answer.
uint32_t CMRelinkStep();
// A housekeeping task of the calculation object: one run is one slice of its work, with the
// task as the scheduler's barrier, inside a clean-up frame and an undo step of its own.
TKcTask* CENewEngineTask(FPcCalc* calc, uint32_t which, const char* name, uint8_t priority);

// The recalculation's side of the scheduler, for the engine's recalculation hooks: the running
// task becomes the barrier (null ends that), the break check and the yield fill the store's
// word from the calculation object's wake word, and a finished recalculation is announced.
void CEWaitBarrierSet(uint32_t* breakWord);
void CETaskCheckBreak(uint32_t* breakWord);
uint32_t CERecalcYield();
void CMRecalcDone();
