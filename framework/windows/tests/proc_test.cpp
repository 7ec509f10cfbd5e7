// The framework's window procedure and its native classes: registration once per class,
// dotted classes, messages past the state machine, blocked windows during a modal state,
// closing windows, and the minimised WM_SIZE.
#include "testsupport/windows/wintest.h"

#include <cstring>

namespace {

// A host that stands in a frame: it has a view part (so it has a top-level window) and
// records what its window procedure passes on.
class FrameHost : public TestHost {
public:
    explicit FrameHost(const char* name) : TestHost(name, 120, 80) { part.served = this; }
    void* CastTo(TKClassId id) override
    {
        // Answers the view part for its trait and leaves other ids to the base. Without this
        // answer the window would count as standing outside any frame.
        return id == kTKTraitViewPart ? static_cast<void*>(&part) : TestHost::CastTo(id);
    }
    LRESULT WindowProc(TKMessageRecord* r) override
    {
        passed.push_back(r->message);
        if (r->message == WM_SIZE) sizeParam = r->lParam;
        // Goes straight to TKcSysWindow's procedure after recording, past whatever TestHost does
        // in its own.
        return TKcSysWindow::WindowProc(r);
    }
    TKcViewPart part{nullptr, kTKModeNotNew};
    std::vector<UINT> passed;
    // Starts at -1 so that a size message arriving with 0 differs from none arriving.
    LPARAM sizeParam = -1;
};

class Procedure : public WindowTest {};

TEST_F(Procedure, AClassIsRegisteredOnceAndADottedNameIsNotRegisteredAtAll)
{
    // Clears the mark of class 0 so that creating the first host has to register it and set bit 0
    // again.
    TKSetClassRegistered(0, false);
    TestHost first("first", 50, 50);
    EXPECT_TRUE(TKRegisteredClasses() & 1);
    TKSetClassRegistered(0, false);  // as UnregisterWindowClass leaves it: the class stays
    TestHost second("second", 50, 50);
    EXPECT_NE(second.nativeWindow, 0u);
    EXPECT_STREQ(TKWindowNativeClassName(2), "BUTTON");
    WNDCLASSA wc{};
    // The BUTTON class is used under its own name, so no class with the dotted name exists for it.
    // The edit field differs: making one does register a dotted class.
    EXPECT_FALSE(GetClassInfoA(0, "Tesk.BUTTON", &wc));
    TKcEdit* edit = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcEdit(kTKStyleVisible, 0, &first, &first, nullptr, 1, 0, 0, 40, 20, kTKAllocUnmanaged);
    EXPECT_TRUE(GetClassInfoA(0, "Tesk.KVEDITD40", &wc));
    char name[32] = {};
    GetClassNameA(edit->nativeWindow, name, sizeof name);
    EXPECT_STREQ(name, "KVEDITD40") << "the field is made of the edit library's class";
    TKWindowDestroy(edit, 0);
}

TEST_F(Procedure, HighMessagesAndClosingWindowsReachOnlyThePreviousProcedure)
{
    FrameHost host("host");
    SendMessageA(host.nativeWindow, 0xA123, 0, 0);
    EXPECT_TRUE(host.passed.empty());
    host.state |= kTKStateClosing;
    SendMessageA(host.nativeWindow, WM_USER, 0, 0);
    EXPECT_TRUE(host.passed.empty());
    host.state &= ~kTKStateClosing;
    // The same message gets through once the closing bit is gone, which shows that the empty
    // record before was due to that bit.
    SendMessageA(host.nativeWindow, WM_USER, 0, 0);
    EXPECT_EQ(host.passed, (std::vector<UINT>{WM_USER}));
}

TEST_F(Procedure, AMinimisedSizeReachesTheWindowWithoutItsSize)
{
    FrameHost host("host");
    // The message carries 10 by 10, but the window must see 0: a minimised window has no size to
    // lay out for.
    SendMessageA(host.nativeWindow, WM_SIZE, SIZE_MINIMIZED, MAKELONG(10, 10));
    EXPECT_EQ(host.sizeParam, 0);
}

TEST_F(Procedure, WhileAnotherFrameIsModalClicksAreEatenWithABeepAndThePointerSaysNo)
{
    FrameHost modal("modal");
    FrameHost blocked("blocked");
    blocked.Move(300, 100, 0);  // beside the modal frame, not under it
    W32TestPump();
    // The modal state is set directly on the application object, with the other frame as the
    // active one, so no modal loop has to run.
    TKWindowApp* app = TKGetWindowApp();
    app->activeFrame = &modal;
    app->flags |= kTKAppModal;
    SetActiveWindow(modal.nativeWindow);
    // Beeps and records from creating and moving the windows are discarded, so that what follows
    // comes from the click alone.
    W32TakeBeeps();
    TestLog().clear();
    W32TestClick(blocked.nativeWindow, 20, 20);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    for (const TestSeen& s : TestLog()) EXPECT_NE(s.window, "blocked") << "kind " << s.kind;
    POINT p{30, 30};
    ClientToScreen(blocked.nativeWindow, &p);
    W32InputMouseMove(p.x, p.y);
    W32TestPump();
    EXPECT_EQ(W32CursorId(GetCursor()), IDC_NO);
    app->flags = (app->flags & ~kTKAppModal) | kTKAppBusy;
    // One pixel further, so that this counts as a movement and the cursor is chosen anew.
    W32InputMouseMove(p.x + 1, p.y);
    W32TestPump();
    EXPECT_EQ(W32CursorId(GetCursor()), IDC_WAIT) << "busy shows the wait cursor";
    // The application object outlives this test, while the modal frame is a local that ends with
    // it. Its pointer and the flags must not stay behind.
    app->flags &= ~kTKAppBusy;
    app->activeFrame = nullptr;
}

TEST_F(Procedure, AFailedCreationRaisesAndLeavesNoNativeWindow)
{
    class Broken : public TestProbe<TKcSysWindow> {
    public:
        using TestProbe<TKcSysWindow>::TestProbe;
        uint32_t CreateHandle() override { return kTKErrNotSupported; }
    };
    Broken broken("broken", kTKStyleVisible, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
    TKCaught caught = TKCatch([&] { broken.CreateContext(); });
    EXPECT_TRUE(caught);
    // The caller sees the general creation error, not the code that CreateHandle returned.
    EXPECT_EQ(caught.code, kTKErrCreateWindow);
    EXPECT_EQ(broken.nativeWindow, 0u);
}

TEST_F(Procedure, NativeChildIdsComeFromTheNearestNativeAncestor)
{
    TestHost host("host", 50, 50);
    // A light window has no native window of its own, so a takes its id from the host two levels
    // up. It shares the host's counter with b, which is why they get 1 and 2.
    auto* light = MakeLight("light", &host, 0, 0, 20, 20);
    TestProbe<TKcSysWindow> a("a", 0u, light, nullptr, nullptr, uint16_t(0), 0, 0, 5, 5);
    TestProbe<TKcSysWindow> b("b", 0u, &host, nullptr, nullptr, uint16_t(0), 0, 0, 5, 5);
    EXPECT_EQ(TKWindowNativeId(&a), 1);
    EXPECT_EQ(TKWindowNativeId(&b), 2);
    EXPECT_EQ(TKWindowNativeId(&a), 1) << "kept once given";
    // After 0xFFFF a 16-bit counter comes round to 0. That value is skipped, so the next id is 1.
    host.nextChildId = 0xFFFF;
    TestProbe<TKcSysWindow> c("c", 0u, &host, nullptr, nullptr, uint16_t(0), 0, 0, 5, 5);
    EXPECT_EQ(TKWindowNativeId(&c), 1) << "0 is never given";
}

}  // namespace
