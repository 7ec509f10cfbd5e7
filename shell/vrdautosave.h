// The "Auto-Save" task: every changed document shown in a window saved to its own file at the
// period the preferences give, switched on and off and re-timed by their notices.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tktask.h"

#include <cstdint>

class VRDcAppl;

inline constexpr uint32_t kVRDErrAutoSaveFailed = 0x8000C184;  // with the file name
inline constexpr uint32_t kVRDErrAutoSaveStopped = 0x8000C185;  // Ctrl+Break
inline constexpr uint32_t kVRDAutoSaveRetry = 1000;  // ms, while the frame is in a special mode

// Priority 253, period minutes x 60000 ms, periodic.
class VRDcAutoSaveTask : public TKcTask {
public:
    VRDcAutoSaveTask(VRDcAppl* app, uint32_t minutes, uint16_t mode);
    // Not while the active frame shows a special mode (retried every second); else the save
    // pass at the period the preference now gives; re-armed in both cases.
    void Run() override;
    VRDcAppl* app;
};

// The application's listener of the preferences' notice 0x02000003 (VRDAppOnPrefsNotice):
// AutoSaveEnabled suspends the task, or makes it ready (made first with the interval);
// AutoSaveInterval re-times an existing task.
class VRDcAutoSaveListener : public TKcListenIface {
public:
    explicit VRDcAutoSaveListener(VRDcAppl* owner) : app(owner) {}
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    VRDcAppl* app;
};

// Start-up: the listener joins the preferences and, with AutoSaveEnabled, the task is made.
void VRDAutoSaveStart(VRDcAppl* app);
void VRDAutoSaveSetMinutes(TKcTask* task, uint32_t minutes);
// AutoSaveEnabled set false through the application, and the undo log flushed.
void VRDAutoSaveSwitchOff(VRDcAppl* app);
// The save pass: each document of the file index shown in a multiple-document window whose
// changes are unsaved, of a type it
// may write (an untitled one goes to its Save As), its file backed up before the first save of
// the run. A failure switches auto-save off and reports 0x8000C184, which ends the pass.
void VRDAutoSaveAll(VRDcAppl* app);
