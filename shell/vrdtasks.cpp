// The application's own tasks: the end of the main loop, scripts to run and the start-up
// timing.
#include "shell/vrdtasks.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"

#include "platform/codepage/cplibrary.h"

#include "platform/win32/w32clock.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kShutdownPriority = 68;
constexpr uint8_t kQuitPriority = 65;
constexpr uint8_t kScriptRunPriority = 127;
constexpr uint16_t kScriptStepFlags = kTKStepTransient | kTKStepDetached;
constexpr char kScriptStepText[] = "Run Script";
constexpr char kMainLibrary[] = "MAINVYNW.DLL";
constexpr uint16_t kRunScriptFileOrdinal = 2948;

// "Run A script": the script file and its flag, run when the scheduler reaches it.
class VRDcScriptTask : public TKcTask {
public:
    VRDcScriptTask(const char* fileName, uint32_t runFlag, uint16_t mode)
        : TKcTask("Run A script", nullptr, 0, 0, kTKTaskReady, kTKModeBase), flag(runFlag)
    {
        std::snprintf(file, sizeof file, "%s", fileName);
        TKConstructed(this, mode);
    }
    // Inside one step of its own, the main library's RunScriptFile runs the file; an error of
    // the script ends the run, and the task still ends. Without that entry (no scripting in the
    // program) it is reported that the script cannot run.
    void Run() override
    {
        TKTaskSetPriority(this, kScriptRunPriority);
        TKCatch([&] {
            TKUndoSavepoint();
            TKUndoBeginStep(reinterpret_cast<uintptr_t>(kScriptStepText), kScriptStepFlags, true);
            if (flag) RunFile(file);
            TKUndoEndStep();
        });
        TKUndoEndDetached();
        TKTaskDestroy(this);
    }
    char file[260];
    uint32_t flag;

private:
    static void RunFile(const char* path)
    {
        using RunScriptFileFn = void (*)(const char* path);
        auto run = reinterpret_cast<RunScriptFileFn>(
            GetProcAddress(GetModuleHandleA(kMainLibrary), MAKEINTRESOURCEA(kRunScriptFileOrdinal)));
        if (!run) TKReportError(kTKErrNotSupported, path, nullptr, nullptr, 0, 0);
        run(path);
    }
};

}  // namespace

VRDcShellTask::VRDcShellTask(VRDcAppl* application, Kind taskKind, uint16_t mode)
    : TKcTask(taskKind == kShutdown ? "Shutdown" : "Quit", nullptr,
              taskKind == kShutdown ? kShutdownPriority : kQuitPriority, 0, kTKTaskIdle, kTKModeBase),
      app(application),
      kind(taskKind)
{
    TKValueInitRecord(&document);
    TKConstructed(this, mode);
}

VRDcShellTask::~VRDcShellTask() { TKValueClear(&document); }

void VRDcShellTask::Run()
{
    if (kind == kQuit) {
        app->pumpSwitch[0] = 0;
        VRDQuitTaskRun(app);
    } else {
        VRDShutdownTaskRun(app);
    }
}

void VRDRequestQuit(VRDcAppl* app)
{
    if (app->quitTask && !(app->flags & kTKApplShuttingDown)) VRDRequestQuitFor(app, nullptr, nullptr);
}

void VRDRunScriptFile(VRDcAppl*, const char* fileName, uint32_t flag)
{
    new (kTKAllocTracked, kTKGeneralPool) VRDcScriptTask(fileName, flag, 0);
}

VRDcPerfTask::VRDcPerfTask(uint8_t taskPriority, uint32_t tick, uint16_t mode)
    : TKcTask("VRD Performance Measurement", nullptr, taskPriority, 0, kTKTaskOneShot | kTKTaskReady,
              kTKModeBase),
      startTick(tick)
{
    TKConstructed(this, mode);
}

void VRDcPerfTask::Run()
{
    char text[96];
    std::snprintf(text, sizeof text, "Total elapsed time since startup: %4.3f seconds.",
                  double(GetTickCount() - startTick) / 1000.0);
    MessageBoxA(GetActiveWindow(), text, "Tarvo Vyn Internal Message", 0);
}
