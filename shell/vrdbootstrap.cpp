// bootstrap: locking, start-up inside the first error frame, the main loop and shutdown
// inside the second, and the fatal path.
#include "shell/vrdbootstrap.h"

#include "shell/base/vrdlanguage.h"
#include "shell/vrdappl.h"
#include "shell/vrdcmdline.h"
#include "shell/vrdlangchoice.h"
#include "shell/vrdserver.h"
#include "shell/vrdservices.h"
#include "shell/vrdsignals.h"
#include "shell/vrdsplash.h"
#include "shell/vrdtasks.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwshutdown.h"

#include "platform/locks/lockmgr.h"
#include "platform/os2/os2print.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32userdirs.h"
#include "platform/win32/w32window.h"

#include <cstdio>
#include <string>

namespace {

constexpr int32_t kStartLockTimeout = 300000;
constexpr const char* kStartLockName = "VynIPC";
constexpr const char* kInstanceLockName = "Vyn";
constexpr const char* kSuiteLockName = "Vynm";
constexpr const char* kErrorCaption = "Tarvo Vyn Error";

void StartupError(const char* text) { MessageBoxA(GetFocus(), text, kErrorCaption, MB_ICONEXCLAMATION); }

// Start-up, steps 5 to 20: what the main loop needs, the application made and initialised.
struct Started {
    VRDcApplTool* tool = nullptr;
    VRDcAppl* app = nullptr;
};

Started StartUp(uint32_t instance, const char* commandLine, uint32_t startTick, const VRDPreScan& scan,
                LockMgr& instanceLock)
{
    Started s;
    TKUndoSavepoint();
    TKUndoBeginStep(reinterpret_cast<uintptr_t>(""), kTKStepNewCommand, true);
    if (TKInitLanguage(commandLine) != 0) TKThrow(kTKErrNotSupported);
    HWND splash = 0;
    if (VRDSplashWanted(commandLine) && !scan.suiteServer) splash = VRDCreateSplash(instance);
    s.tool = new (kTKAllocTracked, kTKGeneralPool) VRDcApplTool(instance, 0);
    s.app = static_cast<VRDcAppl*>(s.tool->CreateObject(kVRDApplId, nullptr, nullptr, kTKAllocUnmanaged));
    if (scan.suiteServer)
        s.app->flags |= kTKApplSuiteServer | kTKApplSuiteServerCopy;
    else
        s.app->flags &= ~(kTKApplSuiteServer | kTKApplSuiteServerCopy);
    VRDRegisterServices();
    // Before any tool loads: the printing tools find the device query and the printer list
    // by their library names.
    Os2RegisterPrintingModules();
    TKCoreStartup();
    s.app->Init(reinterpret_cast<uintptr_t>(commandLine));
    if (scan.performance) new (kTKAllocTracked, kTKGeneralPool) VRDcPerfTask(scan.priority, startTick, 0);
    // The quit signals are heard before the server is published, so that a start that sees
    // it published may already ask this one to quit.
    HWND server = TKGetServerWindow();
    if (server) VRDWatchQuitSignals(server);
    if (server && !scan.suiteServer) instanceLock.MarkAsServer(server);
    if (splash) VRDCloseSplash(splash, instance);
    TKUndoEndStep();
    TKUndoFlush();
    return s;
}

void ShutDown(Started& s)
{
    TKUndoFlush();
    s.app->Terminate();
    delete s.app;
    delete s.tool;
    VRDDestroyServerWindow();
    TKCoreShutdown();
    VRDWithdrawServices();
}

// The fatal path: one fixed box; the timer thread and the signal watcher end, the rest is
// left as it stands.
void Fatal()
{
    VRDStopQuitSignals();
    if (TKcScheduler* s = TKGetScheduler()) TKSchedulerStopTimer(s);
    MessageBoxA(GetActiveWindow(), "Fatal Exception Encountered - Exit", "Exception", MB_OK | MB_ICONSTOP);
}

}  // namespace

uint32_t TKFinalTermination()
{
    TKContainerContextTerm();
    TKTermLanguage();
    return TKShutdownServices();
}

uint32_t bootstrap(uint32_t instance, uint32_t, const char* commandLine, uint32_t startTick)
{
    const std::string refused = W32UserRuntimeRefused();
    if (!refused.empty()) {
        const std::string own = W32UserRuntimeDir();
        const std::string text = "The folder " + refused +
                                 " is not Vyn's own: another user made it, or others can reach it. " +
                                 (own.empty() ? "Vyn has no private folder for its locks; Vyn did not start."
                                              : "Vyn keeps its locks in " + own + " instead.");
        StartupError(text.c_str());
        if (own.empty()) return kVRDBootNotStarted;
    }
    LockMgr startLock;
    LockMgr instanceLock;
    if (!startLock.BindName(kStartLockName)) startLock.Lock(kStartLockTimeout);
    VRDPreScan scan;
    VRDPreScanCommandLine(commandLine, &scan);
    if (!TKMMInit()) return kVRDBootNotStarted;
    if (uint32_t position = VRDCommandLineTooLong(commandLine)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Argument %u of the command line is longer than %zu characters; Vyn did not start.",
                      position, kVRDTokenBytes - 1);
        StartupError(text);
        return kVRDBootNotStarted;
    }
    if (!instanceLock.BindName(scan.suiteServer ? kSuiteLockName : kInstanceLockName) && !scan.suiteServer) {
        // Unbound is no running instance: the lock could not be made at all.
        if (!instanceLock.id) {
            StartupError("Vyn cannot make the lock that marks its running instance; Vyn did not start.");
            return kVRDBootNotStarted;
        }
        VRDHandOverResult handed = VRDHandOverCommandLine(commandLine);
        startLock.Release();
        if (handed == kVRDNameTooLong)
            StartupError(
                "A name on the command line is longer than 255 characters and cannot be handed to the "
                "running Vyn.");
        else if (handed == kVRDNoAnswer)
            StartupError("Vyn is already running but did not answer; the command line was not handed over.");
        else if (handed == kVRDRefused)
            StartupError("Vyn is already running but is busy; what the command line asks for was not done.");
        return handed == kVRDHandedOver ? kVRDBootHandedOver : kVRDBootNotStarted;
    }

    TKUndoCreate();
    Started started;
    if (TKCaught caught =
            TKCatch([&] { started = StartUp(instance, commandLine, startTick, scan, instanceLock); })) {
        Fatal();
        return kVRDBootNotStarted;
    }
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        startLock.Release();
        started.app->Run();
        // From here a new start finds no server to hand its line to and waits for the end.
        instanceLock.WithdrawServer();
        VRDStopQuitSignals();
        startLock.Lock(kStartLockTimeout);
        ShutDown(started);
    });
    if (caught) {
        Fatal();
        return kVRDBootRan;
    }
    TKUndoTerminate();
    TKFinalTermination();
    return kVRDBootRan;
}
