// The drag service's delivery: the pointer of a drag under way, moved and let go, reaches the
// window under it as drag events in that window's own units (leaving the one it was over first),
// the release drops with the effect the keys choose and ends the drag, and Escape cancels it
// with a leave for the window it is over.
#include "framework/windows/tkwdrag.h"
#include "testsupport/windows/wintest.h"

#include <string>
#include <vector>

namespace {

struct Heard {
    std::string window;
    uint32_t kind;
    int32_t x, y;
    uint32_t dropKind;
    bool operator==(const Heard&) const = default;
};
void PrintTo(const Heard& h, std::ostream* out)
{
    *out << h.window << " " << std::hex << h.kind << std::dec << " (" << h.x << ", " << h.y << ") "
         << h.dropKind;
}
std::vector<Heard> heard;

// A lightweight window that takes every drag event and records it.
class DropTarget : public TestLight {
public:
    using TestLight::TestLight;
    uint32_t OnDragEnter(TKEventRecord* e) override { return Hear(e); }
    uint32_t OnDragOver(TKEventRecord* e) override { return Hear(e); }
    uint32_t OnDrop(TKEventRecord* e) override { return Hear(e); }
    uint32_t OnDragLeave(TKEventRecord* e) override { return Hear(e); }

private:
    uint32_t Hear(TKEventRecord* e)
    {
        const bool placed = e->kind != kTKEventDragLeave;
        heard.push_back({Name(), e->kind, placed ? e->drag.x : 0, placed ? e->drag.y : 0, e->drag.dropKind});
        return 1;
    }
};

struct Dragged final : TKcRefCountObj {};

class DragDelivery : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        heard.clear();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 200);
        left = Target("left", 0, 0);
        right = Target("right", 150, 0);
    }
    void TearDown() override
    {
        TKDragEnd();
        delete host;
        WindowTest::TearDown();
    }
    DropTarget* Target(const char* name, int32_t x, int32_t y)
    {
        auto* w = new (kTKAllocUnmanaged, kTKGeneralPool) DropTarget(
            name, kTKStyleVisible | kTKStyleLightweight, host, nullptr, nullptr, uint16_t(0), x, y, 100, 100);
        w->CreateContext();
        return w;
    }
    // The pointer at a point of the host's client area, which starts at (100, 100) on the screen.
    static void Move(int32_t x, int32_t y)
    {
        W32InputMouseMove(100 + x, 100 + y);
        W32TestPump();
    }
    // The press in the left window that the drag begins with, delivered before the drag.
    static void Press()
    {
        W32InputMouseButton(W32_BUTTON_LEFT, true, 120, 120);
        W32TestPump();
    }
    static void Release(int32_t x, int32_t y)
    {
        W32InputMouseButton(W32_BUTTON_LEFT, false, 100 + x, 100 + y);
        W32TestPump();
    }

    Dragged object;
    TestHost* host = nullptr;
    DropTarget* left = nullptr;
    DropTarget* right = nullptr;
};

TEST_F(DragDelivery, TheWindowUnderThePointerGetsTheDragAndTheDropEndsIt)
{
    Press();
    TKDragPerform(&object, kTKDropAllEffects, left);
    EXPECT_EQ(object.useCount, 1) << "the service holds the object";
    Move(20, 30);
    Move(25, 30);
    Move(170, 40);  // over the right window, 20 into it
    W32InputKey(VK_CONTROL, true);
    Release(172, 41);
    W32InputKey(VK_CONTROL, false);
    W32TestPump();
    // The release's own move comes first.
    const std::vector<Heard> expected = {
        {"left", kTKEventDragEnter, 20, 30, 0},  {"left", kTKEventDragOver, 20, 30, 0},
        {"left", kTKEventDragOver, 25, 30, 0},   {"left", kTKEventDragLeave, 0, 0, 0},
        {"right", kTKEventDragEnter, 20, 40, 0}, {"right", kTKEventDragOver, 20, 40, 0},
        {"right", kTKEventDragOver, 22, 41, 0},  {"right", kTKEventDrop, 22, 41, kTKDropCopy},
    };
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(TKDragBusy());
    EXPECT_EQ(object.useCount, 0) << "let go with the drag";
}

TEST_F(DragDelivery, ADropWithoutCtrlMovesUnlessOnlyCopyingIsAllowed)
{
    const struct {
        uint32_t effects;
        uint32_t dropped;
    } cases[] = {{kTKDropAllEffects, kTKDropMove}, {kTKDropCopy, kTKDropCopy}};
    for (const auto& c : cases) {
        heard.clear();
        Press();
        TKDragPerform(&object, c.effects, left);
        Move(30, 30);
        Release(30, 30);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), (Heard{"left", kTKEventDrop, 30, 30, c.dropped})) << c.effects;
    }
}

TEST_F(DragDelivery, EscapeCancelsWithALeaveAndAWindowThatGoesIsForgotten)
{
    Press();
    TKDragPerform(&object, kTKDropAllEffects, left);
    Move(170, 20);
    delete right;  // the window the drag is over goes: it is not told again
    Move(20, 20);
    W32InputKey(VK_ESCAPE, true);
    W32TestPump();
    W32InputKey(VK_ESCAPE, false);
    W32TestPump();
    EXPECT_FALSE(TKDragBusy());
    const std::vector<Heard> expected = {
        {"right", kTKEventDragEnter, 20, 20, 0}, {"right", kTKEventDragOver, 20, 20, 0},
        {"left", kTKEventDragEnter, 20, 20, 0},  {"left", kTKEventDragOver, 20, 20, 0},
        {"left", kTKEventDragLeave, 0, 0, 0},
    };
    EXPECT_EQ(heard, expected);
    W32InputMouseButton(W32_BUTTON_LEFT, false, 120, 120);
    W32TestPump();
    EXPECT_EQ(heard.size(), expected.size()) << "the release after the cancel drops nothing";
}

}  // namespace
