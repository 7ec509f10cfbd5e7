// The editor of a module: a window with the module's source in its field; the text the user
// changed goes back to the module's source as the field is left, is compiled, and a syntax
// error is told with the module, line and column while the text stays as typed; the procedure
// the caret is in.
#include "script/engine/tests/engine_fixture.h"

#include "framework/windows/tkwedit.h"
#include "platform/win32/w32msgbox.h"
#include "script/engine/seeditor.h"
#include "shell/vrddocprops.h"

namespace {

class Editor : public EngineTest {
protected:
    SEcEditor* Open()
    {
        EXPECT_EQ(runtime->ShowEditor(word, 0), 0);
        SEModuleScripts* scripts = runtime->Scripts(word);
        return scripts ? scripts->editor.get() : nullptr;
    }
    void Type(SEcEditor* editor, const char* text) { TKEditSetText(editor->Field(), text, 1); }
};

TEST_F(Editor, TheEditorShowsTheSourceAndGivesBackWhatTheUserChanged)
{
    ASSERT_EQ(SetSource(u"Sub First\r\nEnd Sub\r\n"), 0);
    SEcEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Shown());
    EXPECT_NE(runtime->State(word) & 0xFF, 0u);
    EXPECT_EQ(editor->Text(), u"Sub First\r\nEnd Sub\r\n");
    EXPECT_EQ(SEActiveEditor(), editor);

    doc->flags &= ~kVRDDocFlagChanged;
    Type(editor, "Function Seven()\r\n    Seven = 7\r\nEnd Function\r\n");
    ASSERT_EQ(editor->Leave(), 0);
    EXPECT_TRUE(doc->flags & kVRDDocFlagChanged) << "the document holds a changed source";
    EXPECT_NE(Stream(kSESourcePart).find("Seven = 7"), std::string::npos);
    ASSERT_EQ(Drive(runtime->CallByName(word, 0, "Seven", 0, nullptr, 0)), 0);
    SCValue last;
    runtime->LastValue(&last);
    EXPECT_EQ(last.payload, 7u);

    runtime->Hide(word);
    EXPECT_FALSE(editor->Shown());
    EXPECT_EQ(runtime->State(word), 0u);
}

TEST_F(Editor, ASyntaxErrorIsShownWithItsPlaceAndTheTextStays)
{
    SEcEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    const char* typed = "Sub Broken\r\n    If Then\r\nEnd Sub\r\n";
    Type(editor, typed);
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDOK, "line 2, column");
    EXPECT_NE(editor->Leave(), 0);
    const std::vector<W32MessageBoxCall> boxes = W32TakeMessageBoxCalls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_EQ(SENarrowOf(editor->Text()), typed) << "the text stays as typed";
    EXPECT_NE(Stream(kSESourcePart).find("If Then"), std::string::npos) << "and is kept with the document";
    // Leaving again without a change tells nothing more.
    EXPECT_NE(editor->Leave(), 0);
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());
}

TEST_F(Editor, TheProcedureTheCaretIsIn)
{
    SEcEditor* editor = Open();
    ASSERT_NE(editor, nullptr);
    const std::string text = "Sub One\r\n    x = 1\r\nEnd Sub\r\nSub Two\r\n    x = 2\r\nEnd Sub\r\n";
    Type(editor, text.c_str());
    struct Case {
        std::string at;
        const char16_t* procedure;
    };
    const Case cases[] = {{"x = 1", u"One"}, {"x = 2", u"Two"}, {"Sub One", u"One"}};
    for (const Case& c : cases) {
        // Positions count characters; the text is plain ASCII here.
        const int32_t at = int32_t(text.find(c.at));
        TKEditSetSelection(editor->Field(), at, at);
        EXPECT_EQ(editor->CaretProcedure(), c.procedure) << c.at;
    }
}

}  // namespace
