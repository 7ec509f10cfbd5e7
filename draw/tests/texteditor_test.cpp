// The in-place text editor: which keys end the edit and how, what is left to the edit control,
// and losing the focus as a commit.
#include "draw/drtexteditor.h"

#include "testsupport/windows/wintest.h"

#include "framework/windows/tkwcontrol.h"

namespace {

// Drives an in-place text editor on a host window and judges it by the end notices its owner
// collects, where data 1 is a commit and 0 a cancel. SetUp makes the host and the owner, Make then
// puts a fresh editor between them, and a test sends keys straight to OnKey or moves the focus
// before it reads Ends(). Window work goes through the message queue, so the queue is pumped
// before results are read. The box tests at the end need no window and check plain arithmetic.
class TextEditorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 100);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool)
            NoticeOwner("owner", 0u, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
        W32TestPump();
    }
    void TearDown() override
    {
        // The editor is null until the first Make. It goes before the owner it reports to and the
        // host it sits in.
        if (editor) TKWindowDestroy(editor, 0);
        TKWindowDestroy(owner, 0);
        TKWindowDestroy(host, 0);
        WindowTest::TearDown();
    }
    // Replaces the editor, so a table row starts without state from the row before. The notices
    // are cleared last, after the pump, so that those from destroying the old editor or creating
    // the new one are not counted.
    void Make(uint32_t style)
    {
        if (editor) TKWindowDestroy(editor, 0);
        editor = new (kTKAllocUnmanaged, kTKGeneralPool)
            DRcTextEditWindow(host, {10, 10, 210, 40}, style, kTKAllocUnmanaged);
        editor->SetOwnerObject(owner, 0);
        W32TestPump();
        owner->notices.clear();
    }
    // The data of the end notices the owner got.
    std::vector<uintptr_t> Ends() const
    {
        std::vector<uintptr_t> out;
        // Element 0 of a notice is matched against the control key and element 2 is its data. A
        // cancel therefore gives {0}, which differs from the empty list of a key that ended
        // nothing.
        for (const auto& n : owner->Of(kTKNoticeEnd))
            if (std::get<0>(n) == kTKNoticeControlKey) out.push_back(std::get<2>(n));
        return out;
    }
    TestHost* host = nullptr;
    NoticeOwner* owner = nullptr;
    DRcTextEditWindow* editor = nullptr;
};

TEST_F(TextEditorTest, EnterEndsOnlyOneLineTextsAndEscapeCancels)
{
    struct {
        const char* what;
        uint32_t style;
        uint16_t flags, key, modifiers;
        uint32_t answer;  // 1: swallowed
        std::vector<uintptr_t> ends;
    } cases[] = {
        {"Enter in a one-line text commits", kDREditorEnterEnds, kTKKeyHasCode, 13, 0, 1, {1}},
        {"Enter in a text control is a new line", 0, kTKKeyHasCode, 13, 0, 0, {}},
        {"Escape cancels", 0, kTKKeyHasCode, 27, 0, 1, {0}},
        {"Escape cancels a one-line text", kDREditorEnterEnds, kTKKeyHasCode, 27, 0, 1, {0}},
        {"Alt is swallowed", 0, kTKKeyHasCode, 18, 0, 1, {}},
        {"Tab stays in the text", 0, kTKKeyHasCode, 9, 0, 0, {}},
        {"an arrow stays in the text", 0, kTKKeyHasCode, 37, 0, 0, {}},
        {"Page Down stays in the text", 0, kTKKeyHasCode, 34, 0, 0, {}},
        {"a character with Alt commits", 0, kTKKeyHasChar, 0, kTKModAlt, 0, {1}},
        {"a plain character is typed", 0, kTKKeyHasChar, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        Make(c.style);
        TKEventRecord e(kTKEventChar);
        e.target = editor;
        e.key.flags = c.flags;
        e.key.keyCode = c.key;
        e.key.character = c.flags & kTKKeyHasChar ? 'a' : 0;
        e.modifiers = c.modifiers;
        // The answer and the end notice are independent: a character with Alt commits yet answers
        // 0, while Alt alone is swallowed and ends nothing.
        EXPECT_EQ(editor->OnKey(&e), c.answer) << c.what;
        EXPECT_EQ(Ends(), c.ends) << c.what;
        EXPECT_TRUE(owner->Of(kTKNoticeMove).empty()) << c.what << ": no moves between controls";
    }
}

TEST_F(TextEditorTest, LosingTheFocusToAnotherWindowCommits)
{
    Make(0);
    EXPECT_TRUE(editor->editStyle & kTKEditMultiLine);
    TKSetFocus(editor, 0);
    W32TestPump();
    // Gaining the focus may leave notices too; clearing here means the one commit below comes from
    // losing it.
    owner->notices.clear();
    TKSetFocus(host, 0);
    W32TestPump();
    EXPECT_EQ(Ends(), std::vector<uintptr_t>{1});
    Make(kDREditorEnterEnds);
    EXPECT_FALSE(editor->editStyle & kTKEditMultiLine);
}

TEST(TextEditorBox, SmallBoxesGrowAndTheVisibleAreaCutsThem)
{
    struct {
        const char* what;
        WGLBBOX box;
        bool oneLine;
        WGLBBOX want;
    } cases[] = {
        {"inside", {10, 20, 100, 50}, false, {10, 20, 100, 50}},
        {"small: 16 by 16", {10, 20, 5, 3}, false, {10, 20, 16, 16}},
        {"one-line texts keep their box", {-10, 20, 5, 3}, true, {-10, 20, 5, 3}},
        {"scrolled out at the left and top", {-30, -10, 100, 50}, false, {0, 0, 70, 40}},
        {"past the right and bottom", {350, 250, 100, 100}, false, {350, 250, 50, 50}},
        {"wholly before the area", {-200, 10, 100, 50}, false, {0, 10, 0, 50}},
        {"wholly past the area", {500, 10, 100, 50}, false, {500, 10, 0, 50}},
    };
    for (const auto& c : cases) {
        // The part before the area is cut from the size as well: x -30 with width 100 ends at 70,
        // so it becomes x 0, width 70. A box wholly outside gets width 0, not a negative one.
        const WGLBBOX got = DRTextEditorBox(c.box, {0, 0}, {400, 300}, c.oneLine);
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
    }
    // The area may start elsewhere than at 0: the box spans 90 to 190 across, so from 100 on 90
    // are left, and 40 to 90 down leaves 40 from 50 on.
    const WGLBBOX scrolled = DRTextEditorBox({90, 40, 100, 50}, {100, 50}, {400, 300}, false);
    EXPECT_EQ(scrolled.x, 100);
    EXPECT_EQ(scrolled.width, 90);
    EXPECT_EQ(scrolled.y, 50);
    EXPECT_EQ(scrolled.height, 40);
}

}  // namespace
