// What the task, scheduler and wait tests share: a kernel with its undo log, a scheduler
// installed as the application's, the test clock, and a task whose run the test writes.
#pragma once

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkwait.h"
#include "platform/services/svcframe.h"
#include "platform/win32/w32clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A task that logs its runs and its end, and runs the test's body.
class FnTask : public TKcTask {
public:
    using Body = std::function<void(FnTask*)>;
    // The base is built with kTKModeBase, and TKConstructed comes last, when log_ and body_ are
    // already set. The log is held by pointer and written again by the destructor, so it must
    // outlive the task.
    FnTask(std::vector<std::string>* log, const char* name, uint8_t priority, uint32_t period, uint16_t flags,
           Body body = {})
        : TKcTask(name, nullptr, priority, period, flags, kTKModeBase), log_(log), body_(std::move(body))
    {
        TKConstructed(this, 0);
    }
    // The tilde tells an end from a run: a task "a" that runs once and is then deleted leaves "a
    // ~a" in Log().
    ~FnTask() override { log_->push_back(std::string("~") + name); }
    void Run() override
    {
        // Counted and logged before the body is called, so a body sees its own run in the count,
        // and one that raises still leaves its entry.
        ++runs;
        log_->push_back(name);
        if (body_) body_(this);
    }
    void OnSwitch(uint32_t entering) override { switches.push_back(entering); }

    int runs = 0;
    std::vector<uint32_t> switches;

private:
    std::vector<std::string>* log_;
    Body body_;
};

// SetUp takes memory and frame baselines that TearDown compares once the scheduler and its tasks
// are gone, so a test that leaks either one fails there.
class SchedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previousHook = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        W32ClockSetTest(1000);
        // Read before the scheduler is allocated, so a scheduler or task left in the general pool
        // shows as a difference at the end.
        bytesBefore = TKPoolBytesInUse(kTKGeneralPool);
        framesBefore = SvcFrameDepth(TKGetFrameContext());
        scheduler = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler);
    }
    void TearDown() override
    {
        for (TKcTask* t = scheduler->head; t;) {
            // Read before the delete, because the link goes with the task. A task that a test took
            // off the queue is not reached here and is the test's to delete.
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        delete scheduler;
        EXPECT_EQ(TKGetScheduler(), nullptr);
        W32ClockUseSystem();
        TKUndoTerminate();
        TKSetErrorReportHook(previousHook);
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
        EXPECT_EQ(SvcFrameDepth(TKGetFrameContext()), framesBefore);
    }

    FnTask* Add(const char* name, uint8_t priority, uint16_t flags = 1, uint32_t period = 0,
                FnTask::Body body = {})
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            FnTask(&log, name, priority, period, flags, std::move(body));
    }
    // Compares addresses and does not read through the argument.
    bool Queued(const TKcTask* task) const
    {
        for (TKcTask* t = scheduler->head; t; t = t->next)
            if (t == task) return true;
        return false;
    }
    // Entries are joined by single spaces, so "a", "b", "~a" give "a b ~a" and an empty log gives
    // "".
    std::string Log() const
    {
        std::string s;
        for (const std::string& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    int Pass() { return TKSchedulerDispatch(scheduler, 1, 0); }

    TKcScheduler* scheduler = nullptr;
    std::vector<std::string> log;
    TKErrorReportHook previousHook = nullptr;
    size_t bytesBefore = 0;
    size_t framesBefore = 0;
};
