// Events injected through the Win32 layer reach the right window and handler: keys the
// focus window, mouse input the capture window or the lightweight child under the pointer,
// notices climb the owner chain.
#include "framework/windows/tkwview.h"
#include "testsupport/windows/wintest.h"

#include <functional>
#include <ostream>

namespace {

// One row of the table: what to do to the tree and the events the log must then hold, in order.
// Tree is defined further down, so the function type declares it in passing.
struct RoutingCase {
    const char* name;
    std::function<void(struct Tree&)> act;
    std::vector<TestSeen> expected;
};

// A native host with two lightweight children, A and B, and C inside A.
struct Tree {
    // The host comes first because the children take its address, and C comes after A for the same
    // reason: members are initialised in the order they are declared.
    TestHost host{"host", 300, 200};
    TestLight* a = MakeLight("A", &host, 10, 10, 100, 80);
    TestLight* b = MakeLight("B", &host, 150, 10, 100, 80);
    // C is placed from A's corner, so in the host it begins at 10 + 5 = 15 on both axes and ends
    // at 45. The point (20, 20) thus lies in C, (20, 60) in A below C, and (130, 150) in neither A
    // nor B.
    TestLight* c = MakeLight("C", a, 5, 5, 30, 30);
    // Turns a point of the host into a screen point, with the host's corner taken to be at (100,
    // 100): (20, 60) becomes (120, 160).
    POINT Screen(int32_t x, int32_t y) const { return {100 + x, 100 + y}; }
    void Move(int32_t x, int32_t y) const
    {
        POINT p = Screen(x, y);
        W32InputMouseMove(p.x, p.y);
        W32TestPump();
    }
};

// GoogleTest finds this function by the argument's type and prints the name of the case instead of
// its raw bytes.
void PrintTo(const RoutingCase& c, std::ostream* out) { *out << c.name; }

class Routing : public WindowTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(Routing, ReachesTheRightWindowAndHandler)
{
    Tree tree;
    W32TestPump();
    // B gets the focus before the log is cleared, so the expected lists hold nothing of the
    // preparation. The lightweight child has no native focus of its own: Win32 reports the host as
    // the focus window.
    TKSetFocus(tree.b, kTKFocusNoEvents);
    W32TestPump();
    ASSERT_EQ(GetFocus(), tree.host.nativeWindow);
    TestLog().clear();
    GetParam().act(tree);
    EXPECT_EQ(TestLog(), GetParam().expected) << GetParam().name;
}

// What the host hears after an event of its child: the last number is 1 for keys and 8 for mouse
// buttons.
const TestSeen HostKeyNotice{"host", kTKEventNotice, 1};
const TestSeen HostMouseNotice{"host", kTKEventNotice, 8};

INSTANTIATE_TEST_SUITE_P(
    Table, Routing,
    ::testing::Values(RoutingCase{"a key goes to the focus window",
                                  [](Tree&) {
                                      // One stroke gives three events, key down, character and key
                                      // up, and the host gets a notice after each, hence six
                                      // entries. The character is a small k, as Shift is not down.
                                      W32TestStroke('K');
                                      W32TestPump();
                                  },
                                  {{"B", kTKEventKeyDown, 'K'},
                                   HostKeyNotice,
                                   {"B", kTKEventChar, 'k'},
                                   HostKeyNotice,
                                   {"B", kTKEventKeyUp, 'K'},
                                   HostKeyNotice}},
                      RoutingCase{"a move goes to the lightweight child under the pointer",
                                  [](Tree& t) { t.Move(20, 60); },
                                  {{"A", kTKEventMouseMove, 0}}},
                      RoutingCase{"a move over a nested child goes to the deepest one",
                                  [](Tree& t) { t.Move(20, 20); },
                                  {{"C", kTKEventMouseMove, 0}}},
                      RoutingCase{"a move over the host alone goes to the host",
                                  [](Tree& t) { t.Move(130, 150); },
                                  {{"host", kTKEventMouseMove, 0}}},
                      RoutingCase{"while B holds the capture a move over A goes to B",
                                  [](Tree& t) {
                                      // The pointer is over A, yet the capture sends the move to
                                      // B. The capture is given up within the case, so that it
                                      // does not reach into the next one.
                                      TKSetCaptureWindow(t.b);
                                      t.Move(20, 60);
                                      TKSetCaptureWindow(nullptr);
                                  },
                                  {{"B", kTKEventMouseMove, 0}}},
                      RoutingCase{"a click is a press and a release with automatic notices to the owner",
                                  [](Tree& t) {
                                      t.Move(20, 60);  // the pointer is there before the press
                                      // Drops the entry that the move itself has just written,
                                      // leaving the press and the release for the comparison.
                                      TestLog().clear();
                                      W32TestClick(t.host.nativeWindow, 20, 60);
                                  },
                                  {{"A", kTKEventMouseDown, kTKButtonPress | kTKButtonLeft},
                                   HostMouseNotice,
                                   {"A", kTKEventMouseUp, kTKButtonLeft},
                                   HostMouseNotice}},
                      RoutingCase{"a notice nobody handles climbs the owner chain",
                                  [](Tree& t) {
                                      TKEventRecord notice(kTKEventNotice);
                                      // The notice starts at C, but the log begins with A:
                                      // climbing starts with the owner of the window, then goes on
                                      // to the host. The result 0 says that neither handled it.
                                      TKNoticeFill(t.c, &notice, t.c, 2, 16, 1);
                                      EXPECT_EQ(TKWindowNotifyOwner(t.c, &notice), 0u);
                                  },
                                  {{"A", kTKEventNotice, 16}, {"host", kTKEventNotice, 16}}}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return TestCaseName(info.param.name); });

// A lightweight window that keeps the point of its last press, as its handlers read it.
class PointLight final : public TestLight {
public:
    using TestLight::TestLight;
    uint32_t OnMouseDown(TKEventRecord* e) override
    {
        // The point is taken before the base handler runs, which then deals with the press as for
        // any other test window.
        TKEventGetPoint(e, &x, &y);
        return TestLight::OnMouseDown(e);
    }
    // Starts at -1, which no expected value uses, so a press that never arrived cannot pass for a
    // hit.
    int32_t x = -1, y = -1;
};

// Builds the window by hand because the test needs the PointLight type, whose x and y it reads
// afterwards.
PointLight* MakePointLight(const char* name, TKcWindow* parent, int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto* light = new (kTKAllocUnmanaged, kTKGeneralPool) PointLight(
        name, kTKStyleVisible | kTKStyleLightweight, parent, nullptr, nullptr, uint16_t(0), x, y, w, h);
    light->CreateContext();
    return light;
}

TEST_F(WindowTest, ALightweightChildReadsAPressFromItsOwnTopLeft)
{
    TestHost host{"host", 300, 200};
    PointLight* b = MakePointLight("B", &host, 150, 10, 100, 80);
    PointLight* c = MakePointLight("C", MakeLight("A", &host, 10, 10, 100, 80), 5, 5, 30, 30);
    W32TestPump();
    // B's corner is at (150, 10), so the press at (160, 30) reads as (10, 20).
    W32TestClick(host.nativeWindow, 160, 30);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->y, 20);
    // Two corners are taken off for a nested child: 20 - 10 - 5 = 5 on both axes.
    W32TestClick(host.nativeWindow, 20, 20);
    EXPECT_EQ(c->x, 5);
    EXPECT_EQ(c->y, 5);
}

}  // namespace
