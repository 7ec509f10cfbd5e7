// What the tests of the shell's windows share: the application started as bootstrap starts it
// (language, the application tool and object, the services, the core with the window layer,
// the application's initialisation) on the headless display with the fixed-metric text, the
// framework tool reachable by its entry in the main library (main_module.h), and the way back.
#pragma once

#include "shell/base/vrdlanguage.h"
#include "shell/vrdappl.h"
#include "shell/vrdbootstrap.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdlangchoice.h"
#include "shell/vrdopenqueue.h"
#include "shell/vrdservices.h"
#include "shell/vrdtasks.h"
#include "testsupport/shell/main_module.h"
#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"

#include "platform/display/display.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32text.h"

class AppTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        DisplayStartKind(DisplayKind::Headless);
        W32SetTextBackend(W32TextBackend::FixedMetric);
        ASSERT_NE(TestMainModule(), 0u);
    }
    void TearDown() override
    {
        if (app) Stop();
        W32SetTextBackend(W32TextBackend::Pango);
        DisplayStop();
        ShellFolders::TearDown();
    }
    // The application up to its main loop, as bootstrap brings it there. The untitled
    // document a start without files queues is dropped unless asked for: the tests open the
    // documents they need.
    void Start(const char* commandLine = "", bool untitled = false)
    {
        TKMMInit();
        TKUndoCreate();
        ASSERT_EQ(TKInitLanguage(commandLine), 0u);
        tool = new (kTKAllocTracked, kTKGeneralPool) VRDcApplTool(0, 0);
        app = static_cast<VRDcAppl*>(tool->CreateObject(kVRDApplId, nullptr, nullptr, kTKAllocUnmanaged));
        VRDRegisterServices();
        TKCoreStartup();
        app->Init(reinterpret_cast<uintptr_t>(commandLine));
        if (untitled || !app->openDocTask) return;
        TKcObjList& queue = app->openDocTask->queue;
        for (TKListLink* l = queue.First(); l != &queue.sentinel;) {
            auto* request = static_cast<VRDcOpenDocRequest*>(l->object);
            l = l->next;
            if (request->kind == kVRDOpenUntitled && !*request->name) delete request;
        }
        if (queue.Empty()) delete app->openDocTask;
    }
    void Stop()
    {
        app->Terminate();
        delete app;
        app = nullptr;
        delete tool;
        tool = nullptr;
        TKCoreShutdown();
        VRDWithdrawServices();
        TKUndoTerminate();
        TKFinalTermination();
        // What the run left in the thread's queue, a quit among it, goes with it.
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {}
    }
    // Runs the scheduler's ready tasks once, without waiting for messages.
    void RunTasks() { TKSchedulerDispatch(app->scheduler, 1, 0); }
    // The messages waiting and the tasks they make ready, until nothing is left.
    void Pump()
    {
        for (int round = 0; round < 64; ++round) {
            MSG m;
            bool any = false;
            while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
                any = true;
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            if (TKSchedulerDispatch(app->scheduler, 1, 0)) any = true;
            if (!any) return;
        }
    }

    TKcAppMDIView* MainFrame() { return dynamic_cast<TKcAppMDIView*>(app->mainFrame); }

    VRDcApplTool* tool = nullptr;
    VRDcAppl* app = nullptr;
};
