// Text objects: their text with tabs as blanks, its block, undo; the text style's elements;
// which selection starts editing in place; and the editor's commit and cancel.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcontrol.h"
#include "platform/gfx/wsm.h"
#include "testsupport/windows/wintest.h"

#include <cstring>

namespace {

// Checks text objects on two levels: on a model alone, for label storage, styles, undo and the
// choice of the text to edit, and with a real editor window attached, for commit and cancel.
// NewText makes the object, and the tests hand it to the model with AddObject. In the editing
// tests End builds the notice that closes an edit and passes it to EditorEvent, after which the
// label, the editing state and the newest undo step show what became of it.
DRcTextObject* NewText(const char* text, TKClassId kind = kDRTextKind)
{
    return new (kTKAllocUnmanaged, kTKObjectsPool)
        DRcTextObject(text, {100, 100, 2100, 1100}, kDRStyleDefault, kDRStyleDefault, kind, 0);
}

class TextObjectTest : public DrawModelTest {};

TEST_F(TextObjectTest, TheTextKeepsTabsAsBlanksInABlockOfAtLeast32Bytes)
{
    DRcTextObject* t = NewText("a\tb");
    model_->AddObject(t, 0);
    // One tab becomes four blanks, so the three characters given are stored as six.
    EXPECT_STREQ(t->GetLabel(), "a    b");
    EXPECT_EQ(t->capacity, 32);
    EXPECT_EQ(t->minWidth, 18);
    EXPECT_EQ(t->minHeight, 18);
    // 40 characters and the closing zero need 41 bytes, more than the first block of 32, so the
    // block is replaced by one of just that size.
    const std::string longer(40, 'x');
    t->SetLabel(longer.c_str());
    EXPECT_STREQ(t->GetLabel(), longer.c_str());
    EXPECT_EQ(t->capacity, 41);
    t->SetLabel("short");
    EXPECT_EQ(t->capacity, 41) << "a block big enough is reused";
    t->Lock(true);
    t->SetLabel("refused");
    EXPECT_STREQ(t->GetLabel(), "short") << "a locked text keeps its text";
}

TEST_F(TextObjectTest, UndoPutsTheTextBack)
{
    DRcTextObject* t = NewText("first");
    model_->AddObject(t, 0);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // The new text has 47 characters and outgrows the 32-byte block, so undo has to bring the text
    // back across a change of block, not just within one.
    t->SetLabel("a second text longer than the first block holds");
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_STREQ(t->GetLabel(), "first");
}

TEST_F(TextObjectTest, AlignmentFourIsStoredAsLeft)
{
    DRcTextObject* t = NewText("x");
    model_->AddObject(t, 0);
    // Only the pair of alignment and 4 is changed, to 1. Alignment 3 and the other elements come
    // back as they were set.
    struct {
        uint16_t element;
        intptr_t set, want;
    } cases[] = {{kWsmAlign, 4, 1}, {kWsmAlign, 3, 3}, {kWsmTextColor, 5, 5}, {kWsmVAlign, 2, 2}};
    for (const auto& c : cases) {
        t->SetStyleValue(c.element, c.set);
        EXPECT_EQ(t->GetStyleValue(c.element), c.want) << c.element << " " << c.set;
    }
    // Setting an element gives the object a style other than the one the drawing shares; otherwise
    // aligning one text would align others that use the shared style.
    EXPECT_NE(t->bearingStyle, model_->textStyle) << "the drawing's text style stays as it was";
    EXPECT_EQ(WSMElemQuery(model_->StyleManager(), model_->textStyle, kWsmAlign), 0);
}

TEST_F(TextObjectTest, EditingStartsOnlyOnOneUnprotectedTextSelected)
{
    DRcTextObject* a = NewText("a");
    DRcTextObject* b = NewText("b");
    auto* box = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 500, 500}, false, 0);
    for (DRcDrawObject* o :
         {static_cast<DRcDrawObject*>(a), static_cast<DRcDrawObject*>(b), static_cast<DRcDrawObject*>(box)})
        model_->AddObject(o, 0);
    struct {
        const char* what;
        std::vector<DRcDrawObject*> selected;
        bool lockFirst;
        DRcTextObject* want;
    } cases[] = {
        {"nothing selected", {}, false, nullptr},     {"one text", {a}, false, a},
        {"two texts", {a, b}, false, nullptr},        {"a text and a rectangle", {a, box}, false, nullptr},
        {"a rectangle alone", {box}, false, nullptr}, {"a protected text", {a}, true, nullptr},
    };
    for (const auto& c : cases) {
        model_->selection.Clear();
        // With true the object joins the selection instead of replacing it, which the rows with
        // two objects need.
        for (DRcDrawObject* o : c.selected) model_->selection.Select(o, true);
        // Run for every row, so that a lock from one row does not reach the next.
        a->Lock(c.lockFirst);
        EXPECT_EQ(DRTextToEdit(model_), c.want) << c.what;
    }
    // The last row leaves the text locked. Without unlocking it, the null expected below would
    // come from the lock and not from the in-place flag.
    a->Lock(false);
    model_->selection.Clear();
    model_->selection.Select(a, false);
    a->flags |= kDRFlagActiveInPlace;
    EXPECT_EQ(DRTextToEdit(model_), nullptr) << "a text edited already";
    a->flags &= ~kDRFlagActiveInPlace;
    EXPECT_EQ(DRBeginTextEditing(nullptr), nullptr);
}

// The editor's end notices, given to the text as its member window reports them.
class TextEditingTest : public WindowTest {
protected:
    // The undo log comes first, since the model's changes are recorded in it. The editor is made a
    // member of the text and filled with the label before editing starts, so it opens on the
    // current text.
    void SetUp() override
    {
        WindowTest::SetUp();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
        host_ = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 100);
        text_ = NewText("before");
        model_->AddObject(text_, 0);
        editor_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            DRcTextEditWindow(host_, {10, 10, 210, 40}, 0, kTKAllocUnmanaged);
        text_->AddMember(editor_, nullptr);
        TKEditSetText(editor_, text_->GetLabel(), 0);
        text_->SetEditing(true);
        W32TestPump();
    }
    void TearDown() override
    {
        // The test deletes neither the text nor the editor itself: the text was handed to the
        // model and the editor to the text. The undo log, made first, goes last.
        delete model_;
        delete tool_;
        TKWindowDestroy(host_, 0);
        TKUndoTerminate();
        WindowTest::TearDown();
    }
    // Stands in for the editor window's own notice, with the same control key and end bit; a
    // commit value of 1 keeps the edited text and 0 drops it.
    void End(uintptr_t commit)
    {
        TKEventRecord e(kTKEventNotice);
        e.notice.value = kTKNoticeControlKey;
        e.notice.classBit = kTKNoticeEnd;
        e.notice.data = commit;
        text_->EditorEvent(&e);
    }
    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    TestHost* host_ = nullptr;
    DRcTextObject* text_ = nullptr;
    DRcTextEditWindow* editor_ = nullptr;
};

TEST_F(TextEditingTest, EscapeKeepsTheTextAndEndsEditing)
{
    ASSERT_TRUE(text_->IsEditing());
    EXPECT_EQ(TKGetFocus(), editor_);
    // The control now differs from the label, so a cancel that stored the text would show.
    TKEditSetText(editor_, "typed", 0);
    End(0);
    EXPECT_STREQ(text_->GetLabel(), "before");
    EXPECT_FALSE(text_->IsEditing());
    EXPECT_EQ(text_->Editor(), editor_) << "the editor stays, hidden";
    EXPECT_FALSE(editor_->style & kTKStyleVisible);
}

TEST_F(TextEditingTest, ACommitSetsTheEditedTextAsOneUndoStep)
{
    // Steps are compared by address: the same newest step after the commit means that none was
    // added.
    TKUndoStep* before = TKUndoNewestStep();
    End(1);
    EXPECT_EQ(TKUndoNewestStep(), before) << "an unchanged text makes no step";
    EXPECT_FALSE(text_->IsEditing());
    // The first commit ended the editing, so it is started again on the same editor before a new
    // text is put in.
    text_->SetEditing(true);
    TKEditSetText(editor_, "after", 0);
    End(1);
    EXPECT_STREQ(text_->GetLabel(), "after");
    EXPECT_NE(TKUndoNewestStep(), before);
    TKUndoPerform(nullptr);
    EXPECT_STREQ(text_->GetLabel(), "before");
}

}  // namespace
