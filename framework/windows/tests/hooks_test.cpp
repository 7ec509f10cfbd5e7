// The hooks the window layer's start-up gives the kernel: property notices open while the
// first frame's view-state counter 12 is positive, windows closed through TKObjectDelete,
// the repaint and the focus after an undo.
#include "testsupport/windows/wintest.h"

#include <tuple>

namespace {

// Stands in for the view-state counters: mode 12 follows the flag, and the other modes are
// reported as not counted.
class CountedState : public TKViewState {
public:
    bool Ready() override { return true; }
    bool ModeCounted(int mode) override { return mode == 12 && counted; }
    bool counted = false;
};

// A top-level window that is a frame with a view-state record.
class StateFrame : public TKcWindow, public TKFrameLink {
public:
    StateFrame() : TKcWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, 0, 0, 10, 10, kTKAllocUnmanaged)
    {
    }
    // The frame part is a second base with its own address, so it is cast before becoming void*.
    // Other ids go on to TKcWindow.
    void* CastTo(TKClassId id) override
    {
        return id == kTKcFrameId ? static_cast<TKFrameLink*>(this) : TKcWindow::CastTo(id);
    }
    TKcObject* ContentObject() override { return nullptr; }
    void SetContentObject(TKcWindow*) override {}
    TKViewState* ViewState() override { return &viewState; }
    TKcMenuPart* MenuPart() override { return nullptr; }
    TKcList* FrameList() override { return nullptr; }
    bool RunMenuKey(uint32_t, uint32_t) override { return false; }
    bool RunMenuCommand(uint32_t) override { return false; }
    CountedState viewState;
};

class PropertyListener : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        if (code == TKNoticePropertyChanged) seen.push_back(data);
        return 0;
    }
    std::vector<uintptr_t> seen;
};

// A window that records its invalidations that erase (hiding and showing invalidate without).
class Repainted : public TestProbe<TKcWindow> {
public:
    using TestProbe<TKcWindow>::TestProbe;
    // Records without calling the base class. The lower right corner is kept, which equals width
    // and height for a rectangle that starts at (0, 0); a null rectangle is skipped.
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override
    {
        if (rect && (flags & kTKInvalidateErase)) invalidated.push_back({rect->x2, rect->y2, flags});
    }
    std::vector<std::tuple<int32_t, int32_t, uint32_t>> invalidated;
};

class Hooks : public WindowTest {};

TEST_F(Hooks, PropertyNoticesArePostedWhileTheFirstFramesCounterTwelveIsPositive)
{
    PropertyListener listener;
    TKAppListen(&listener, TKNoticePropertyChanged);
    VRDNotifyPropertyChanged(41);  // no frame: closed
    auto* frame = new (kTKAllocUnmanaged, kTKGeneralPool) StateFrame;
    // A frame exists now but its counter is not positive, so 42 is dropped just as 41 was without
    // a frame. Only 43, sent after the flag is set, may arrive.
    VRDNotifyPropertyChanged(42);
    frame->viewState.counted = true;
    VRDNotifyPropertyChanged(43);
    EXPECT_EQ(listener.seen, (std::vector<uintptr_t>{43}));
    // The listener is a local object, so it is taken off the application's list before it goes out
    // of scope.
    TKAppUnlisten(&listener, TKNoticePropertyChanged);
    TKWindowDestroy(frame, 0);
}

TEST_F(Hooks, DeletingAWindowObjectClosesTheWindow)
{
    // A local class cannot use the automatic variables of its function, hence static. It is set to
    // false again below because a static keeps its value when the test is repeated in one process.
    static bool destroyed = false;
    destroyed = false;
    class Closed : public TestProbe<TKcWindow> {
    public:
        using TestProbe<TKcWindow>::TestProbe;
        // The state bits are read in the destructor, the last moment they can be seen. The result
        // lives outside the object because the object is gone when the test checks it.
        ~Closed() override { destroyed = (state & kTKStateDestroyed) != 0; }
    };
    auto* w = new (kTKAllocUnmanaged, kTKGeneralPool)
        Closed("w", kTKStyleVisible, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
    TKObjectDelete(nullptr, w, 0);
    EXPECT_TRUE(destroyed) << "closed as a window, with its destroyed bit";
}

TEST_F(Hooks, AnUndoRepaintsEveryWindowAndGivesTheFocusBack)
{
    TKUndoCreate();
    auto* top = new (kTKAllocUnmanaged, kTKGeneralPool)
        Repainted("top", kTKStyleVisible, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 30, 20);
    auto* child = new (kTKAllocUnmanaged, kTKGeneralPool)
        Repainted("child", kTKStyleVisible, top, nullptr, nullptr, uint16_t(0), 0, 0, 5, 6);
    TKSetFocus(child, kTKFocusNoEvents);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // The repaint request belongs to the open step, so it must come between begin and end.
    TKUndoMarkRepaint();
    // With kTKUndoMode the child's object is kept for the undo, so the same pointer is valid
    // afterwards. The final calls pass 0 and destroy child and parent for good.
    TKWindowDestroy(child, kTKUndoMode);
    TKUndoEndStep();
    EXPECT_NE(TKGetFocus(), child);
    TKUndoPerform(nullptr);
    EXPECT_EQ(TKGetFocus(), child) << "a window of the focus chain gets the focus back";
    // One entry per window is expected, covering its full size: 30 by 20 for the parent, 5 by 6
    // for the child.
    EXPECT_EQ(top->invalidated,
              (std::vector<std::tuple<int32_t, int32_t, uint32_t>>{{30, 20, kTKInvalidateErase}}));
    EXPECT_EQ(child->invalidated,
              (std::vector<std::tuple<int32_t, int32_t, uint32_t>>{{5, 6, kTKInvalidateErase}}));
    TKWindowDestroy(child, 0);
    TKWindowDestroy(top, 0);
    TKUndoTerminate();
}

}  // namespace
