// Runs on fibers.
#include "script/engine/serun.h"

#include "framework/kernel/tkfiber.h"

#include <utility>

SEcRun::SEcRun(std::function<uint32_t()> body, void* task) : body_(std::move(body)), task_(task) {}

SEcRun::~SEcRun()
{
    if (fiber_) TKFiberFree(fiber_);
}

// Runs on the new fiber. result_ is stored before ended_ is set, so whoever sees Start or Continue
// answer true can read Result().
void SEcRun::Job(void* argument)
{
    auto* run = static_cast<SEcRun*>(argument);
    run->result_ = run->body_();
    run->ended_ = true;
}

bool SEcRun::Start()
{
    fiber_ = TKFiberNew();
    TKFiberStart(fiber_, Job, this);
    // Still false when the body gave way; the fiber then waits for Continue.
    return ended_;
}

bool SEcRun::Continue()
{
    if (!ended_) TKFiberResume(fiber_);
    return ended_;
}

void SEcRun::GiveWay()
{
    if (OnItsFiber()) TKFiberYield(fiber_);
}

bool SEcRun::OnItsFiber() const { return fiber_ && !ended_ && TKFiberCurrent() == fiber_; }
