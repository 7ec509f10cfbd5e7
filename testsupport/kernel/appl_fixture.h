// What the application, frame-manager, event-task and painting tests share: a kernel with its
// undo log and a test application whose commands the test answers.
#pragma once

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcframe.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The application of the tests: it records the commands it is asked to execute.
class TestAppl : public TKcAppl {
public:
    using CommandFn = std::function<void(uint32_t id, TKValue* args, uint32_t count)>;
    TestAppl() : TKcAppl(0, nullptr, 0, kTKModeBase) { TKConstructed(this, 0); }
    TKClassId GetClassId() override { return 0x01120200; }
    void ExecuteCommand(TKcObject*, TKcObject*, uint32_t id, TKValue* args, uint32_t count, uint32_t) override
    {
        // Recorded before the callback runs, so onCommand already finds its own id last in
        // commands.
        commands.push_back(id);
        if (onCommand) onCommand(id, args, count);
    }
    TKClassId AggregateClassFor(TKClassId, TKClassId) override { return 0; }
    uint32_t CallAppCommand(uint32_t a, uint32_t, uint32_t) override
    {
        // Goes into the same list as the ids from ExecuteCommand, in order of arrival, but without
        // calling onCommand.
        commands.push_back(a);
        return 0;
    }
    void SetCommandValue(TKcObject*, TKcObject*, uint32_t id, uint32_t value, bool toggle) override
    {
        values.push_back({id, value, toggle});
    }
    struct CommandValue {
        uint32_t id;
        uint32_t value;
        bool toggle;
        // Lets a test compare recorded values with expected ones; all three fields must match.
        bool operator==(const CommandValue&) const = default;
    };
    std::vector<CommandValue> values;

    std::vector<uint32_t> commands;
    // May stay empty; commands are then only recorded.
    CommandFn onCommand;
};

// Each test runs between two measurements of the general pool and the frame depth, so pool memory
// or a frame left behind fails it in TearDown.
class ApplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previousHook = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        // Measured before the application is made, so the application's own bytes must be given
        // back as well.
        bytesBefore = TKPoolBytesInUse(kTKGeneralPool);
        framesBefore = SvcFrameDepth(TKGetFrameContext());
        app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    }
    void TearDown() override
    {
        // Goes before the checks, which expect no application or scheduler. A test that deletes
        // app itself must set it to null, or it is deleted twice.
        delete app;
        EXPECT_EQ(TKGetApp(), nullptr);
        EXPECT_EQ(TKGetScheduler(), nullptr);
        TKUndoTerminate();
        TKSetErrorReportHook(previousHook);
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
        EXPECT_EQ(SvcFrameDepth(TKGetFrameContext()), framesBefore);
    }

    TestAppl* app = nullptr;
    TKErrorReportHook previousHook = nullptr;
    size_t bytesBefore = 0;
    size_t framesBefore = 0;
};
