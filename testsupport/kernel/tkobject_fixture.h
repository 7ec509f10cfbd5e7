// What the object, pointer-cell and link tests share: a kernel with its undo log, checks
// that every byte and every frame comes back, and a counted test class.
#pragma once

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcframe.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct Heard {
    uint32_t code;
    uintptr_t data;
};

// What a test object reports of its life.
struct Life {
    int destroyed = 0;
    int lastReleases = 0;
    uint16_t lastReleaseMode = 0xFFFF;
    std::function<void()> onLastRelease;
};

// A counted object of a tool group 5 that carries the listening trait.
class TestObj : public TKcSafeObj, public TKcListenIface {
public:
    static constexpr TKClassId kId = TKMakeClassId(5, 1);

    TestObj(Life* life, uint16_t mode, bool raise = false) : life_(life)
    {
        if (raise) TKThrow(kTKErrNotSupported);
        TKConstructed(this, mode);
    }
    ~TestObj() override { ++life_->destroyed; }

    void* CastTo(TKClassId id) override
    {
        if (id == kId) return static_cast<TKcObject*>(this);
        if (void* self = TKcSafeObj::CastTo(id)) return self;
        if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
        return nullptr;
    }
    TKcObject* GetNamedObject() override { return this; }
    void LastRelease(uint16_t mode) override
    {
        ++life_->lastReleases;
        life_->lastReleaseMode = mode;
        if (life_->onLastRelease) life_->onLastRelease();
    }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        heard.push_back({code, data});
        return 0;
    }

    std::vector<Heard> heard;

protected:
    Life* life_;
};

// A listener whose answer and side effects the test chooses.
struct Listener final : TKcListenIface {
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override
    {
        heard.push_back({code, data});
        sources.push_back(source);
        return on ? on(code, data) : answer;
    }
    std::vector<Heard> heard;
    std::vector<TKcLinkIface*> sources;
    std::function<uint32_t(uint32_t, uintptr_t)> on;
    uint32_t answer = 0;
};

class KernelObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        previousHook = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        bytesBefore = TKPoolBytesInUse(kTKGeneralPool);
        framesBefore = SvcFrameDepth(TKGetFrameContext());
    }
    void TearDown() override
    {
        TKUndoTerminate();
        TKSetErrorReportHook(previousHook);
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytesBefore);
        EXPECT_EQ(SvcFrameDepth(TKGetFrameContext()), framesBefore);
        EXPECT_EQ(TKHandlerStackDepth(), 0u);
    }
    // An undoable step around what the test does.
    template <typename Body>
    static void Step(Body&& body)
    {
        TKUndoBeginStep(0, kTKStepUndoable, true);
        body();
        TKUndoEndStep();
    }

    TKErrorReportHook previousHook = nullptr;
    size_t bytesBefore = 0;
    size_t framesBefore = 0;
};

inline TestObj* NewObj(Life* life, uint16_t type = kTKAllocUnmanaged, uint16_t mode = 0)
{
    return new (TKAllocType(type), kTKGeneralPool) TestObj(life, mode);
}
