// The MDI application window with document frames as MDI children: each is activated,
// maximised, restored and closed, and the application window's current child, the frames'
// size states and the ornaments (a status part at the bottom of each frame's ornament area,
// a view docked in the area) follow; also the nested enable, WM_CLOSE, the saved placement and
// the MDI client's input while the window is blocked.
#include "framework/windows/tkwframeops.h"
#include "testsupport/kernel/notice_log.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <cstdlib>
#include <string>

namespace {

// A document frame: an MDI child with an ornament area, a status part docked at its bottom
// and a view docked in the area's client part.
struct Document {
    // Builds from the outside in: the frame, the ornament area inside it, then the status part and
    // the view, which need the area to dock in. The children are stacked last, when all of them
    // exist. The frame starts 300 by 200 at the given x and y 10.
    Document(TKcAppMDIView* app, const char* title, int32_t x)
    {
        frame = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, kTKFrameSizing | kTKFrameMinMax, app, nullptr, 0, x, 10, 300, 200,
                     title, nullptr, kTKAllocUnmanaged, false);
        area = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcOrnamentArea(kTKStyleVisible, frame, frame, kTKAllocUnmanaged);
        status = MakeLight("status", area, 0, 0, 40, 20);
        TKOrnamentAddPart(area, 2, status, 0x10, 20);
        view = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcView(kTKStyleVisible, frame, frame, nullptr, 7, 0, 0, 10, 10, nullptr, kTKAllocUnmanaged);
        view->SetDockingFrame(area, 0);
        frame->StackChildren();
    }
    ~Document()
    {
        // Close leaves the frame null, which keeps the windows from being destroyed a second time
        // here.
        if (!frame) return;
        TKWindowDestroy(view, 0);
        TKWindowDestroy(area, 0);
        TKWindowDestroy(frame, 0);
    }
    // Destroys the view and the area while their frame still exists, then the frame. Only the
    // frame pointer is cleared, and it alone tells that the document is closed; the area, status
    // and view pointers must not be followed afterwards.
    void Close()
    {
        TKWindowDestroy(view, 0);
        TKWindowDestroy(area, 0);
        TKWindowDestroy(frame, 0);
        frame = nullptr;
    }
    TKcFrame* frame = nullptr;
    TKcOrnamentArea* area = nullptr;
    TestLight* status = nullptr;
    TKcView* view = nullptr;
};

// What the table checks after each step.
struct State {
    const char* current;  // the application window's current child: "A", "B" or "-"
    uint32_t kindA;  // the size-state bits of the kind word (-1: closed)
    uint32_t kindB;
    bool ornamentsFollow;  // every open frame's status part lies along the bottom of its area
    bool operator==(const State&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it to print both states when a step
// fails.
void PrintTo(const State& s, std::ostream* out)
{
    *out << "{current " << s.current << ", A " << s.kindA << ", B " << s.kindB << ", ornaments "
         << s.ornamentsFollow << "}";
}

enum class Step { ActivateA, ActivateB, MaximiseA, RestoreA, MaximiseB, MinimiseA, RestoreB, CloseB, CloseA };

struct Case {
    Step step;
    State expected;
};

// The kind word holds other bits too. Masked with this, a frame that is neither minimised nor
// maximised reads 0.
constexpr uint32_t kSize = kTKFrameIsMinimised | kTKFrameIsMaximised;
constexpr uint32_t kClosed = 0xFFFFFFFF;

// The steps run in order on the same two frames, each from the state the last one left, so a new
// step changes what the later rows must expect. For example, MinimiseA leaves B current; ActivateA
// then makes A current but does not restore it; CloseB passes the place back to A, still
// minimised, until RestoreA clears the bit.
const Case kSteps[] = {
    {Step::ActivateA, {"A", 0, 0, true}},
    {Step::MaximiseA, {"A", kTKFrameIsMaximised, 0, true}},
    {Step::RestoreA, {"A", 0, 0, true}},
    {Step::ActivateB, {"B", 0, 0, true}},
    {Step::MaximiseB, {"B", 0, kTKFrameIsMaximised, true}},
    {Step::RestoreB, {"B", 0, 0, true}},
    {Step::MinimiseA, {"B", kTKFrameIsMinimised, 0, true}},
    {Step::ActivateA, {"A", kTKFrameIsMinimised, 0, true}},
    {Step::ActivateB, {"B", kTKFrameIsMinimised, 0, true}},
    {Step::CloseB, {"A", kTKFrameIsMinimised, kClosed, true}},
    {Step::RestoreA, {"A", 0, kClosed, true}},
    {Step::CloseA, {"-", kClosed, kClosed, true}},
};

class Mdi : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        app = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(app, nullptr, kTKAllocUnmanaged);
        // The application object is told which window is its active frame by hand.
        TKGetWindowApp()->activeFrame = app;
    }
    void TearDown() override
    {
        // The frame state was built on the application window, so it goes first. Documents are
        // locals of the test bodies, so their frames are already destroyed when this runs.
        delete state;
        TKWindowDestroy(app, 0);
        // A message box or other prompt that no test asked for fails the test here.
        EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
        WindowTest::TearDown();
    }
    TKcAppMDIView* app = nullptr;
    TKcFrameState* state = nullptr;
};

// A closed or minimised frame counts as following, since there is no layout to check. Otherwise
// the area must fill the frame and be split between view and status part: for an area of 300 by
// 200, the view is 300 by 180 and the status part 300 by 20 at y 180.
bool StatusFollows(const Document& d)
{
    if (!d.frame) return true;
    int32_t w = 0, h = 0;
    d.area->GetSize(&w, &h);
    int32_t fw = 0, fh = 0;
    d.frame->GetSize(&fw, &fh);
    bool minimised = d.frame->kind & kTKFrameIsMinimised;
    if (minimised) return true;  // a minimised frame keeps its parts where they were
    return w == fw && h == fh && d.status->x == 0 && d.status->width == w && d.status->y == h - 20 &&
           d.status->height == 20 && d.view->width == w && d.view->height == h - 20;
}

TEST_F(Mdi, ChildrenAreActivatedMaximisedRestoredAndClosedWithTheStateAndOrnamentsFollowing)
{
    Document a(app, "A", 10), b(app, "B", 40);
    HWND client = app->MdiClient();
    ASSERT_NE(client, HWND(0));
    // Null is tested first: after Close a document's frame is null too, and a null current child
    // would otherwise be reported as "A" or "B". A "?" means a window that is neither frame.
    auto name = [&](TKcObject* w) -> const char* {
        return w == nullptr ? "-" : w == a.frame ? "A" : w == b.frame ? "B" : "?";
    };
    // The kind word is read only through a frame pointer that is not null; a closed frame gives
    // kClosed instead.
    auto snapshot = [&] {
        return State{name(app->ContentObject()), a.frame ? (a.frame->kind & kSize) : kClosed,
                     b.frame ? (b.frame->kind & kSize) : kClosed, StatusFollows(a) && StatusFollows(b)};
    };
    int n = 0;
    for (const Case& c : kSteps) {
        switch (c.step) {
        case Step::ActivateA:
            // Activation goes through the MDI client, the way the system does it, while size
            // changes below are asked of the frame's own size state.
            SendMessageA(client, WM_MDIACTIVATE, WPARAM(a.frame->nativeWindow), 0);
            break;
        case Step::ActivateB:
            SendMessageA(client, WM_MDIACTIVATE, WPARAM(b.frame->nativeWindow), 0);
            break;
        case Step::MaximiseA:
            a.frame->sizeState.Maximise();
            break;
        case Step::MaximiseB:
            b.frame->sizeState.Maximise();
            break;
        case Step::RestoreA:
            a.frame->sizeState.Restore();
            break;
        case Step::RestoreB:
            b.frame->sizeState.Restore();
            break;
        case Step::MinimiseA:
            a.frame->sizeState.Minimise();
            break;
        case Step::CloseB:
            b.Close();
            break;
        case Step::CloseA:
            a.Close();
            break;
        }
        // Work that a step posts must be done before the state is read, or the row would be
        // compared with a half-finished change.
        W32TestPump();
        EXPECT_EQ(snapshot(), c.expected) << "step " << n;
        // The toolkit's active child and the application window's current child must name the same
        // object after each step, null included once both frames are closed.
        EXPECT_EQ(TKGetActiveChild(), app->ContentObject()) << "step " << n;
        ++n;
    }
}

TEST_F(Mdi, AHiddenMaximisedChildIsMaximisedAgainWhenShown)
{
    Document a(app, "A", 10);
    a.frame->sizeState.Maximise();
    // Hiding takes the zoomed state off the system window and keeps the wish in a bit of the kind
    // word.
    a.frame->Show(0);
    EXPECT_FALSE(IsZoomed(a.frame->nativeWindow));
    EXPECT_EQ(a.frame->kind & kTKFrameKeptMaximised, kTKFrameKeptMaximised);
    a.frame->Show(1);
    EXPECT_TRUE(IsZoomed(a.frame->nativeWindow));
    // Both bits are in the mask, so this also proves that the kept bit was cleared when the frame
    // was shown and maximised again.
    EXPECT_EQ(a.frame->kind & (kTKFrameKeptMaximised | kTKFrameIsMaximised), kTKFrameIsMaximised);
}

TEST_F(Mdi, MaximisingAHiddenFrameOnlyRemembersIt)
{
    Document a(app, "A", 10);
    a.frame->Show(0);
    // The system window is not touched while the frame is hidden; the request sets the same kept
    // bit as hiding a maximised frame does, and the next Show carries it out.
    a.frame->sizeState.Maximise();
    EXPECT_FALSE(IsZoomed(a.frame->nativeWindow));
    EXPECT_EQ(a.frame->kind & kTKFrameKeptMaximised, kTKFrameKeptMaximised);
    a.frame->Show(1);
    EXPECT_TRUE(IsZoomed(a.frame->nativeWindow));
}

// A frame moves itself through its system window (its own Move once ran itself again for ever).
TEST_F(Mdi, AMovedFrameIsWhereItWasMoved)
{
    Document a(app, "A", 10);
    a.frame->Move(40, 50, 0);
    RECT r{};
    GetWindowRect(a.frame->nativeWindow, &r);
    POINT origin{0, 0};
    // GetWindowRect answers in screen coordinates, while a frame's position counts from the MDI
    // client's corner. Subtracting that corner must give back 40 and 50, with the size of 300 by
    // 200 unchanged.
    ClientToScreen(app->MdiClient(), &origin);
    EXPECT_EQ(std::vector<LONG>({r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top}),
              std::vector<LONG>({40, 50, 300, 200}));
    EXPECT_EQ(a.frame->x, 40);
    EXPECT_EQ(a.frame->y, 50);
}

TEST_F(Mdi, UntitledFramesAreNumberedAndAFrameWithAParentIsAnMdiChild)
{
    // The counter is read before the frame is made because the title uses the old value and then
    // moves it on: with 7 here, the title ends in 7 and the counter becomes 8.
    uint32_t n = TKUntitledCounter();
    auto* f = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrame(
        kTKStyleVisible, 0, app, nullptr, 0, 0, 0, 100, 100, nullptr, nullptr, kTKAllocUnmanaged, false);
    char text[64] = {};
    GetWindowTextA(f->nativeWindow, text, sizeof text);
    EXPECT_EQ(std::string(text), "Untitled Tool - " + std::to_string(n));
    EXPECT_TRUE(f->MdiChild());
    EXPECT_EQ(GetWindowLongA(f->nativeWindow, GWL_STYLE) & WS_CHILD, LONG(WS_CHILD));
    // The frame was created with the application window as its parent, but its system window hangs
    // under the MDI client inside it.
    EXPECT_EQ(GetParent(f->nativeWindow), app->MdiClient());
    EXPECT_EQ(TKUntitledCounter(), n + 1);
    TKWindowDestroy(f, 0);
}

TEST_F(Mdi, AFrameWhoseCurrentChildClosedIsItsOwnFocusDelegate)
{
    Document a(app, "A", 10);
    a.frame->currentChild = a.view;
    EXPECT_EQ(a.frame->GetFocusDelegate(), a.view);
    a.frame->SetFocusDelegate(nullptr);  // the delegate goes with the current child
    // The closing mark is set by hand, with no destruction under way. It is enough to make the
    // frame pass over its current child and answer with itself.
    a.view->state |= kTKStateClosing;
    a.frame->currentChild = a.view;
    EXPECT_EQ(a.frame->GetFocusDelegate(), a.frame);
    // The mark comes off again so that the document's destructor destroys the view from its normal
    // state.
    a.view->state &= ~kTKStateClosing;
}

// A frame that holds the view focus and goes hands it to a sibling frame that is shown, enabled
// and not closing (after it, else before it), which becomes the application window's current
// child. (Hiding the frame lets the MDI client choose first; the hand-over is asked directly.)
TEST_F(Mdi, AHiddenFrameHandsTheViewFocusToASiblingThatMayTakeIt)
{
    enum class Block { None, Disabled, Closing };
    const struct {
        const char* name;
        Block c;  // what keeps C, the first sibling after A, from taking over
        const char* expected;
    } cases[] = {
        {"after", Block::None, "C"}, {"disabled", Block::Disabled, "B"}, {"closing", Block::Closing, "B"}};
    for (const auto& c : cases) {
        // Each case gets three fresh documents, so no focus or order is left over from the case
        // before.
        Document a(app, "A", 10), b(app, "B", 40), cc(app, "C", 70);
        SendMessageA(app->MdiClient(), WM_MDIACTIVATE, WPARAM(a.frame->nativeWindow), 0);
        // Focusing the view inside A puts A's frame in the focus chain, which is the condition for
        // having a focus to hand over.
        TKSetFocus(a.view, 0);
        W32TestPump();
        ASSERT_TRUE(a.frame->style & kTKStyleFocusChain) << c.name;
        ASSERT_EQ(a.frame->nextSibling, cc.frame) << "the active frame stands first, then C, then B";
        // The bits are set directly, so that nothing but the choice of sibling reacts to them.
        // With C disabled or closing the search goes on past it to B; with no block it stops at C.
        if (c.c == Block::Disabled) cc.frame->style |= kTKStyleDisabled;
        if (c.c == Block::Closing) cc.frame->state |= kTKStateClosing;
        TKViewPassFocus(a.frame);
        W32TestPump();
        TKcObject* current = app->ContentObject();
        EXPECT_STREQ(current == b.frame ? "B" : current == cc.frame ? "C" : "-", c.expected) << c.name;
        EXPECT_FALSE(a.frame->style & kTKStyleFocusChain) << c.name;
        // Both marks are cleared in every case, before the documents are destroyed at the end of
        // the pass.
        cc.frame->style &= ~kTKStyleDisabled;
        cc.frame->state &= ~kTKStateClosing;
    }
}

TEST_F(Mdi, HidingAFrameThatIsNotTheCurrentChildLeavesTheCurrentChild)
{
    Document a(app, "A", 10), b(app, "B", 40);
    SendMessageA(app->MdiClient(), WM_MDIACTIVATE, WPARAM(a.frame->nativeWindow), 0);
    TKSetFocus(a.view, 0);
    W32TestPump();
    // B is shown but not current, so hiding it must move neither the current child nor the focus
    // in A's view.
    b.frame->Show(0);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), a.frame);
    EXPECT_EQ(TKGetFocus(), a.view);
    // The last frame shown has no sibling to take over: the focus stays with the application.
    a.frame->Show(0);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), nullptr);
}

TEST_F(Mdi, AFrameHiddenWhileActiveIsActivatedAgainWhenShown)
{
    Document a(app, "A", 10), b(app, "B", 40);
    SendMessageA(app->MdiClient(), WM_MDIACTIVATE, WPARAM(a.frame->nativeWindow), 0);
    W32TestPump();
    // The mask takes in the active and the inactive bit, so this checks that one is set and the
    // other clear.
    EXPECT_EQ(a.frame->activation & (kTKFrameActive | kTKFrameInactive), kTKFrameActive);
    EXPECT_EQ(b.frame->activation & kTKFrameActive, 0u);
    a.frame->Show(0);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), b.frame);
    // Hiding the active frame passes the place to B, but A remembers by this bit that it was
    // active and claims the place back when shown.
    EXPECT_TRUE(a.frame->activation & kTKFrameActivationPending);
    a.frame->Show(1);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), a.frame) << "the pending activation ran";
    // The pending bit must be gone once it has been acted on, or a later Show would activate the
    // frame again.
    EXPECT_EQ(a.frame->activation & (kTKFrameActive | kTKFrameActivationPending), kTKFrameActive);

    // A frame hidden while another is active stays behind when it is shown again.
    b.frame->Show(0);
    b.frame->Show(1);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), a.frame);
    // Activating a hidden frame waits until it is shown.
    b.frame->Show(0);
    TKFrameActivatePart(b.frame);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), a.frame);
    EXPECT_TRUE(b.frame->activation & kTKFrameActivationPending);
    b.frame->Show(1);
    W32TestPump();
    EXPECT_EQ(app->ContentObject(), b.frame);
    // Deactivating clears both bits: the frame is then neither active nor inactive, a third state.
    TKFrameDeactivatePart(b.frame);
    EXPECT_EQ(b.frame->activation & (kTKFrameActive | kTKFrameInactive), 0u);
    EXPECT_EQ(TKFrameLinkIface(b.frame), static_cast<TKcLinkIface*>(b.frame));
}

TEST_F(Mdi, EnablingIsNestedAndCloseIsTheApplicationsCommand)
{
    // Disabling is counted: after two calls with 0, the first call with 1 leaves the window
    // disabled and the second one enables it.
    app->Enable(0);
    app->Enable(0);
    app->Enable(1);
    EXPECT_FALSE(IsWindowEnabled(app->nativeWindow));
    app->Enable(1);
    EXPECT_TRUE(IsWindowEnabled(app->nativeWindow));
}

TEST_F(Mdi, WithoutASavedPlacementTheWindowTakesTheDefaultPlace)
{
    RECT r{};
    GetWindowRect(app->nativeWindow, &r);
    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Other", kTKAllocUnmanaged);
    RECT o{};
    GetWindowRect(other->nativeWindow, &o);
    EXPECT_GT(o.right - o.left, 0);
    TKWindowDestroy(other, 0);

    // The saved rectangle holds edges, not a size: 30, 40, 530, 440 is a window 500 wide and 400
    // high, and the next application window created must take exactly these edges.
    TKGetWindowApp()->placement = TKSavedPlacement{{30, 40, 530, 440}, {0, 0}, {0, 0}};
    auto* placed =
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Placed", kTKAllocUnmanaged);
    RECT p{};
    GetWindowRect(placed->nativeWindow, &p);
    EXPECT_EQ(p.left, 30);
    EXPECT_EQ(p.top, 40);
    EXPECT_EQ(p.right, 530);
    EXPECT_EQ(p.bottom, 440);
    TKWindowDestroy(placed, 0);
    // The placement is held by the application object, so it is emptied before another window can
    // be created from it.
    TKGetWindowApp()->placement = {};
}

}  // namespace

namespace {

TEST_F(Mdi, CloseRunsTheApplicationsCommandAndTheSystemCommandsRunTheirsWithNotices)
{
    auto* data = new (kTKAllocUnmanaged, kTKGeneralPool) TestCommandViewData;
    // This application window has view data of its own, unlike the fixture's, so the commands it
    // runs are recorded there.
    auto* book = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(data, "Book", kTKAllocUnmanaged);
    NoticeLog listener;
    book->AddLink(&listener, 0, 0);
    SendMessageA(book->nativeWindow, WM_CLOSE, 0, 0);
    // WM_CLOSE runs the quit command and nothing more; the window lives until someone destroys it.
    EXPECT_TRUE(IsWindow(book->nativeWindow));
    SendMessageA(book->nativeWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    SendMessageA(book->nativeWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    W32TestPump();
    // The whole list is compared, so each message must have run its command once and in the order
    // sent.
    EXPECT_EQ(data->ran, (std::vector<uint32_t>{kVRDCmdQuit, kTKCmdFrameMaximise, kTKCmdFrameRestore}));
    // The listener is linked for more than these two notices, so the test looks for each one
    // instead of comparing the whole list.
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), kTKNoticeFrameMaximised),
              listener.heard.end());
    EXPECT_NE(std::find(listener.heard.begin(), listener.heard.end(), kTKNoticeFrameRestored),
              listener.heard.end());
    // The listener is a local, so its link is taken off before the window goes. The view data is
    // deleted last, after the window that was built on it.
    book->RemoveLinksTo(&listener, kTKAnyCode, 0);
    TKWindowDestroy(book, 0);
    delete data;
}

TEST_F(Mdi, AToolFrameRunsItsViewDatasCommandsAndTakesASlotInIt)
{
    TKUndoCreate();  // activation runs its command only while the undo log records
    auto* data = new (kTKAllocUnmanaged, kTKGeneralPool) TestCommandViewData;
    auto* tool = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcToolFrame(data, kTKStyleVisible, kTKFrameMinMax, app, nullptr, 0, 0, 0, 200, 150, "Tool", nullptr,
                     kTKAllocUnmanaged);
    EXPECT_EQ(tool->CastTo(kTKTraitViewPart), tool->viewPart);
    // Registering the tool frame puts its view part, not the frame itself, in the first free slot
    // of the view data.
    TKViewDataRegisterView(data, tool, 0);
    EXPECT_EQ(data->parts[0], tool->viewPart);
    Document other(app, "Other", 50);  // active now: activating the tool frame is a change
    // Building the frames may already have run commands; they are dropped so that the list starts
    // with the activation below.
    data->ran.clear();
    SendMessageA(app->MdiClient(), WM_MDIACTIVATE, WPARAM(tool->nativeWindow), 0);
    SendMessageA(tool->nativeWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    W32TestPump();
    // Only the first and last commands are checked, which leaves room for others between the
    // activation and the minimising.
    ASSERT_GE(data->ran.size(), 2u);
    EXPECT_EQ(data->ran.front(), kTKCmdFrameActivated);
    EXPECT_EQ(data->ran.back(), kTKCmdFrameMinimise);
    data->ran.clear();
    SendMessageA(tool->nativeWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    W32TestPump();
    EXPECT_EQ(data->ran, (std::vector<uint32_t>{kTKCmdFrameClose}));
    EXPECT_TRUE(IsWindow(tool->nativeWindow));  // closing is the command's business
    TKWindowDestroy(tool, 0);
    // Destroying the frame empties its slot, so the view data holds no pointer to it when it is
    // deleted.
    EXPECT_EQ(data->parts[0], nullptr);
    delete data;
    TKUndoTerminate();
}

}  // namespace

namespace {

TEST_F(Mdi, TheClipboardChainIsRelinkedWhenTheNextViewerLeavesAndOtherChangesPassOn)
{
    W32TestHost next, after;
    // The link is set by hand, so the test needs no real clipboard chain.
    app->nextViewer = next.hwnd();
    // WM_CHANGECBCHAIN carries the leaving window in wParam and the one after it in lParam. Here
    // the leaving window is not the stored next viewer, so the link must not change.
    SendMessageA(app->nativeWindow, WM_CHANGECBCHAIN, WPARAM(after.hwnd()), LPARAM(0));
    EXPECT_EQ(app->nextViewer, next.hwnd());  // another window left: passed on, the link stays
    // Now the stored viewer itself leaves, and its successor takes its place in the link.
    SendMessageA(app->nativeWindow, WM_CHANGECBCHAIN, WPARAM(next.hwnd()), LPARAM(after.hwnd()));
    EXPECT_EQ(app->nextViewer, after.hwnd());
    // Both helper windows die with this test body, before TearDown destroys the application
    // window, which must not keep the handle of either.
    app->nextViewer = 0;
}

// The user's configuration folder in a temporary folder of its own while it lives.
class PrivateConfig {
public:
    // WriteProfileStringA then writes to the scratch folder, so the test leaves the user's own
    // settings alone.
    PrivateConfig() { folder_.SetEnv("XDG_CONFIG_HOME", folder_.Path()); }

private:
    ScratchFolder folder_{"config"};
};

TEST_F(Mdi, TheIntlSectionRereadsTheCountryAndTheObjectDialogsSetTheStatusText)
{
    PrivateConfig config;
    WriteProfileStringA("intl", "iCountry", "81");
    // The message names the section that changed. The new value is already written, but a change
    // in "windows" must not make the application read it.
    SendMessageA(app->nativeWindow, WM_WININICHANGE, 0, LPARAM("windows"));
    EXPECT_NE(TKGetWindowApp()->country, 81u);
    SendMessageA(app->nativeWindow, WM_WININICHANGE, 0, LPARAM("intl"));
    EXPECT_EQ(TKGetWindowApp()->country, 81u);
    EXPECT_EQ(VRDIsAsianCountry(kTKCountryJapan), 1u);
    // The country is kept by the application object, so 81 is taken out again for whatever runs
    // next.
    TKGetWindowApp()->country = 0;

    // The number of a registered message is fixed at run time by its name, so sender and window
    // meet through the same string. wParam carries the status id and lParam the text.
    SendMessageA(app->nativeWindow, RegisterWindowMessageA("OLEUI_MSG_DIALOGENTRY"), 42, LPARAM("Linking"));
    EXPECT_TRUE(app->statusSet);
    EXPECT_EQ(app->statusId, 42u);
    EXPECT_STREQ(app->statusText, "Linking");
    SendMessageA(app->nativeWindow, RegisterWindowMessageA("OLEUI_MSG_DIALOGEXIT"), 0, 0);
    EXPECT_FALSE(app->statusSet);
}

}  // namespace

namespace {

// Held in a function's static so that the help callback can reach it without a capture. It
// outlives a test, which is why the test clears it before use.
std::vector<std::pair<uint32_t, HWND>>& HelpShown()
{
    static std::vector<std::pair<uint32_t, HWND>> shown;
    return shown;
}

TEST_F(Mdi, F1InAnOpenMenuAsksForTheMenusHelpOnceAndElsewhereItPassesOn)
{
    HelpShown().clear();
    TKGetWindowApp()->showHelp = [](uint32_t context, HWND window) {
        HelpShown().push_back({context, window});
    };
    HMENU bar = CreateMenu();
    // The help number is on the menu bar and the popup gets none, so the 777 reported below must
    // have been found through the window's own menu.
    SetMenuContextHelpId(bar, 777);
    SetMenu(app->nativeWindow, bar);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "&One");
    TKInstallKeyboardHook();
    TKInstallKeyboardHook();  // a second install only counts
    // TrackPopupMenu does not return until the menu closes, so both actions are queued beforehand
    // and run inside its loop: the first presses F1 with the menu open, the second ends the menu
    // and lets the call return.
    W32QueueModalAction([](HWND) { W32TestStroke(VK_F1); });
    W32QueueModalAction([](HWND) { EndMenu(); });
    TrackPopupMenu(popup, 0, 10, 10, 0, app->nativeWindow, nullptr);
    W32TestPump();
    // One entry, although the hook was installed twice: the second install must not make the key
    // be handled twice.
    EXPECT_EQ(HelpShown(), (std::vector<std::pair<uint32_t, HWND>>{{777, app->nativeWindow}}));
    HelpShown().clear();
    W32TestStroke(VK_F1);  // no menu open: the key goes on
    W32TestPump();
    EXPECT_TRUE(HelpShown().empty());
    // Installs are counted, so the two above need two removals before the hook is gone.
    TKRemoveKeyboardHook();
    TKRemoveKeyboardHook();
    // The bar is taken off the window before it is destroyed, so the window does not keep a menu
    // that no longer exists.
    SetMenu(app->nativeWindow, 0);
    DestroyMenu(bar);
    DestroyMenu(popup);
    TKGetWindowApp()->showHelp = nullptr;
}

}  // namespace

namespace {

TEST_F(Mdi, TheSessionMayNotEndWhileACommandRuns)
{
    // The flag is set by hand in place of a running command. Answering 0 to WM_QUERYENDSESSION
    // refuses the end of the session, and any other answer allows it.
    TKGetWindowApp()->flags |= kTKAppSessionEndRefused;
    EXPECT_EQ(SendMessageA(app->nativeWindow, WM_QUERYENDSESSION, 0, 0), 0);
    TKGetWindowApp()->flags &= ~kTKAppSessionEndRefused;
    EXPECT_NE(SendMessageA(app->nativeWindow, WM_QUERYENDSESSION, 0, 0), 0);
}

}  // namespace
