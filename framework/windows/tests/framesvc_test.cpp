// Frame and window services: the icon bars' region, the point test of child walks, objects as
// windows and their bar containers, and the close that cuts a window's links first.
#include "framework/windows/tkwframesvc.h"
#include "testsupport/windows/wintest.h"

namespace {

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class FrameServices : public WindowTest {
protected:
    // The frame comes first because the state is built on it, and the application's active frame
    // is set last, once both exist. The services under test take no frame for the region call, so
    // they depend on this setting.
    void SetUp() override
    {
        WindowTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "ZintIconBar";
        RegisterClassA(&wc);
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame, nullptr, kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = frame;
    }
    void TearDown() override
    {
        // A test that never calls MakeActiveChild leaves host null, and deleting null does
        // nothing. Host and state go before the frame they were attached to.
        delete host;
        delete state;
        TKWindowDestroy(frame, 0);
        WindowTest::TearDown();
        // Win32 refuses to unregister a class while a window of it still exists, so this waits
        // until the windows are gone.
        UnregisterClassA("ZintIconBar", 0);
    }
    // The active child: a native host at (100, 100), 300 by 200.
    void MakeActiveChild()
    {
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 200);
        frame->SetContentObject(host);
    }
    HWND Child(const char* className, int x, int y, int w, int h, HWND parent)
    {
        return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, 0, 0, nullptr);
    }
    // Takes the region over: it is deleted here, so a caller must finish its point tests before
    // asking for the box.
    RECT Box(HRGN region)
    {
        RECT r{};
        GetRgnBox(region, &r);
        DeleteObject(region);
        return r;
    }

    TKcAppMDIView* frame = nullptr;
    TKcFrameState* state = nullptr;
    TestHost* host = nullptr;
};

TEST_F(FrameServices, WithoutAnActiveChildTheRegionIsTheStartingSquare)
{
    RECT r = Box(TKIconBarRegion());
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.bottom, 2);
}

TEST_F(FrameServices, TheRegionCoversEveryIconBarOnTheScreenAndNothingElse)
{
    MakeActiveChild();
    Child("ZintIconBar", 0, 0, 300, 20, host->nativeWindow);
    Child("STATIC", 0, 150, 300, 50, host->nativeWindow);
    HRGN region = TKIconBarRegion();
    // The host's client area starts at (100, 100), so the bar spans x 100 to 400 and y 100 to 120.
    // The STATIC child spans y 250 to 300, which puts (110, 260) inside it and outside the region.
    EXPECT_TRUE(PtInRegion(region, 110, 105));  // the bar, in screen coordinates
    EXPECT_FALSE(PtInRegion(region, 110, 260));  // the other child
    RECT r = Box(region);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 120);
}

TEST_F(FrameServices, ThePointTestStopsTheWalkAtTheChildThatHoldsThePoint)
{
    MakeActiveChild();
    HWND left = Child("STATIC", 0, 0, 100, 100, host->nativeWindow);
    HWND right = Child("STATIC", 150, 0, 100, 100, host->nativeWindow);
    // Screen coordinates: the right child spans x 250 to 350 and y 100 to 200, while the left one
    // ends at x 200.
    POINT p{260, 150};  // inside the right child
    TKPointInChild record{&p, FALSE};
    // The callback follows the EnumChildWindows convention: TRUE asks for the next child, FALSE
    // ends the walk. A miss must therefore return TRUE and leave found alone.
    EXPECT_TRUE(TKPointInChildCallback(left, LPARAM(&record)));
    EXPECT_FALSE(record.found);
    EXPECT_FALSE(TKPointInChildCallback(right, LPARAM(&record)));
    EXPECT_TRUE(record.found);
    // Cleared so that the next check proves the real enumeration found the child, not the direct
    // call above.
    record.found = FALSE;
    EnumChildWindows(host->nativeWindow, TKPointInChildCallback, LPARAM(&record));
    EXPECT_TRUE(record.found);
}

TEST_F(FrameServices, ObjectsAsWindowsAndTheBarContainerOfTheirFrame)
{
    MakeActiveChild();
    EXPECT_EQ(TKAsWindow(host), host);
    EXPECT_EQ(TKAsWindow(state), nullptr);
    EXPECT_EQ(TKAsWindow(nullptr), nullptr);
    EXPECT_EQ(TKFrameBarContainer(frame), state);
    EXPECT_EQ(TKFrameBarContainer(nullptr), nullptr);
}

// A window with a link part that keeps a listener.
class LinkedWindow : public TestProbe<TKcWindow>, public TKcLinkIface {
public:
    explicit LinkedWindow(TKcWindow* parent)
        : TestProbe<TKcWindow>("linked", kTKStyleVisible, parent, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10)
    {
    }
    // The link part is a second base, so its address differs from the start of the object. The
    // cast has to happen before the pointer becomes void*, or the receiver would use the wrong
    // address.
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TestProbe<TKcWindow>::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
};

class Heard final : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    // The comma expression counts the notice and then returns 0.
    uint32_t OnNotice(TKcLinkIface*, uint32_t, uintptr_t) override { return ++count, 0; }
    int count = 0;
};

TEST_F(FrameServices, ClosingWithTheLinksCutLeavesTheTreeUndoablyAndUndoBringsTheWindowBack)
{
    TKUndoCreate();
    MakeActiveChild();
    auto* window = new (kTKAllocUnmanaged, kTKGeneralPool) LinkedWindow(host);
    Heard heard;
    window->AddLink(&heard, 0, 0);
    // The close is recorded in this step, which is what TKUndoPerform later reverses. The window
    // object outlives the close, so the test may go on using its pointer.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKWindowDisconnectAndClose(window);
    TKUndoEndStep();
    window->PostNotice(0x2000000, 0);
    EXPECT_EQ(heard.count, 0);  // no longer linked
    EXPECT_TRUE(window->Closing());
    EXPECT_EQ(host->firstChild, nullptr);
    TKUndoPerform(nullptr);
    EXPECT_FALSE(window->Closing());
    EXPECT_EQ(window->parent, host);
    EXPECT_EQ(host->firstChild, window);
    window->PostNotice(0x2000000, 0);
    EXPECT_EQ(heard.count, 1);  // the link came back with the step
    // The undo restored the link to a local listener, so it is released before the window is
    // deleted and before heard goes out of scope.
    heard.ReleaseLinks();
    delete window;
    TKUndoTerminate();
}

}  // namespace

namespace {

TEST_F(FrameServices, UndoingTheCloseOfANativeWindowRegistersAndSubclassesItAgain)
{
    TKUndoCreate();
    MakeActiveChild();
    // Handle and procedure are read before the close, because the undo is judged against them: the
    // same handle must lead to the same host and carry the same procedure again.
    HWND native = host->nativeWindow;
    LONG procedure = GetWindowLongA(native, GWL_WNDPROC);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKWindowDisconnectAndClose(host);
    TKUndoEndStep();
    EXPECT_EQ(TKWindowFromHandle(native), nullptr);
    EXPECT_NE(GetWindowLongA(native, GWL_WNDPROC), procedure);
    TKUndoPerform(nullptr);
    EXPECT_EQ(TKWindowFromHandle(native), host);
    EXPECT_EQ(GetWindowLongA(native, GWL_WNDPROC), procedure);
    TKUndoTerminate();
}

}  // namespace
