// What the shell's fuzzers of outside input share: the application of the shell's tests,
// started once per fuzzing process as bootstrap starts it, kept for the process's inputs.
#pragma once

#include "testsupport/shell/app_fixture.h"

#include "platform/win32/w32msgbox.h"
#include "testsupport/scratchfolder.h"

class FuzzApp final : public AppTest {
public:
    FuzzApp()
    {
        ScratchInMemory();
        SetUp();
        Start();
    }
    void TestBody() override {}

    // The open requests queued since the start go without being opened: opening files is the
    // open path's own fuzzer's. How many there were.
    size_t DropQueuedOpens()
    {
        if (!app->openDocTask) return 0;
        size_t dropped = 0;
        TKcObjList& queue = app->openDocTask->queue;
        for (TKListLink* l = queue.First(); l != &queue.sentinel; ++dropped) {
            auto* request = static_cast<VRDcOpenDocRequest*>(l->object);
            l = l->next;
            delete request;
        }
        delete app->openDocTask;
        return dropped;
    }
    // The boxes the input's errors showed are answered and forgotten.
    static void ForgetBoxes()
    {
        W32TakeMessageBoxCalls();
        W32TakeUnexpectedPrompts();
    }

    using AppTest::app;
    using AppTest::config;
    using AppTest::LockFile;
    using AppTest::Pump;
    using AppTest::runtime;
};
