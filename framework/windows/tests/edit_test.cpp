// The edit control under the framework: typed text, selection and the clipboard part, Enter
// and Escape as notices to its owner, the field's notifications, texts sent in chunks, the
// application's edit-focus flag, and the wrapper's operations (selections in characters, the
// text read, handed out and set, insertion, sizing to the text).
#include "testsupport/windows/wintest.h"

#include <string>
#include <tuple>

namespace {

using Owner = NoticeOwner;

// The edit lies in host but reports to owner, a separate window that collects notices. The tests
// can thus check what the control tells its owner apart from where it is shown.
class Edit : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 300, 100);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool)
            Owner("owner", 0u, nullptr, nullptr, nullptr, uint16_t(0), 0, 0, 10, 10);
        edit = new (kTKAllocUnmanaged, kTKGeneralPool) TKcEdit(
            kTKStyleVisible, kTKEditKeepCaret, host, owner, nullptr, 5, 10, 10, 200, 24, kTKAllocUnmanaged);
        TKSetFocus(edit, 0);
        W32TestPump();
        // Setting the focus and pumping may already have produced notices. They are dropped so
        // that each test counts only its own.
        owner->notices.clear();
    }
    void TearDown() override
    {
        // One test destroys the edit itself and leaves the pointer null, so this call has to
        // accept null.
        TKWindowDestroy(edit, 0);
        TKWindowDestroy(owner, 0);
        TKWindowDestroy(host, 0);
        // The clipboard is shared beyond this fixture, so text copied by one test is removed
        // before the next one can paste it.
        if (OpenClipboard(0)) {
            EmptyClipboard();
            CloseClipboard();
        }
        WindowTest::TearDown();
    }
    std::string Text()
    {
        char buffer[4096] = {};
        TKEditGetText(edit, buffer, sizeof buffer);
        return buffer;
    }
    void Type(const char* text)
    {
        // The input is only queued here. Pumping delivers it, so the text and the notices can be
        // checked as soon as this returns.
        W32InputText(text);
        W32TestPump();
    }
    void Stroke(int key, UINT modifiers = 0)
    {
        W32TestStroke(key, modifiers);
        W32TestPump();
    }
    TestHost* host = nullptr;
    Owner* owner = nullptr;
    TKcEdit* edit = nullptr;
};

TEST_F(Edit, TypingSelectionAndTheClipboard)
{
    EXPECT_EQ(GetFocus(), edit->nativeWindow);
    // The flag has the negative sense: it is set while no edit has the focus and clear while one
    // has.
    EXPECT_FALSE(TKGetWindowApp()->flags & kTKAppNoEditFocus) << "menus and accelerators are off in an edit";
    Type("hello");
    EXPECT_EQ(Text(), "hello");
    EXPECT_EQ(owner->Of(0x100).size(), 5u) << "one change notice a character";
    TKEditSelect(edit, 0, 5, 0);
    edit->clipboard.Copy();
    // Start and end are equal, which leaves a bare caret behind the text. With the five characters
    // still selected, the paste would replace them instead of adding to them.
    TKEditSelect(edit, 5, 5, 0);
    edit->clipboard.Paste();
    EXPECT_EQ(Text(), "hellohello");
    TKEditSelect(edit, 0, 5, 0);
    edit->clipboard.Cut();
    EXPECT_EQ(Text(), "hello");
    // The end is exclusive: 1 to 3 covers "el", and typing over it turns "hello" into "hElo".
    TKEditSelect(edit, 1, 3, 0);
    Type("E");
    EXPECT_EQ(Text(), "hElo");
    // An end far past the text selects up to its last character.
    TKEditSelect(edit, 0, 0xFFFF, 0);
    edit->clipboard.Clear();
    EXPECT_EQ(Text(), "");
}

TEST_F(Edit, EnterAndEscapeEndAsNoticesAndDoNotReachTheField)
{
    Type("ab");
    Stroke(VK_RETURN);
    Stroke(VK_ESCAPE);
    using N = std::tuple<uint16_t, uint32_t, uintptr_t>;
    // Both keys send the same notice, and the last value tells them apart: 1 for Enter, 0 for
    // Escape.
    EXPECT_EQ(owner->Of(kTKNoticeEnd), (std::vector<N>{{2, 16, 1}, {2, 16, 0}}));
    EXPECT_EQ(Text(), "ab");
    Stroke(VK_TAB);
    Stroke(VK_TAB, kTestShift);
    Stroke(VK_LEFT);
    // The last value is the key: 9 for Tab, 128 for Tab with Shift, and the virtual key code for
    // an arrow.
    EXPECT_EQ(owner->Of(kTKNoticeMove), (std::vector<N>{{2, 32, 9}, {2, 32, 128}, {2, 32, VK_LEFT}}));
    // Left has moved the caret from behind "ab" to between the two letters, so "c" lands there.
    // The two Tabs have put nothing into the text.
    Type("c");
    EXPECT_EQ(Text(), "acb") << "a navigation key still moves the caret";
}

// Counts the messages that set the field's text.
struct SetTextCounter {
    // A WH_CALLWNDPROC hook sees each sent message before the window procedure does, with lParam
    // pointing to a CWPSTRUCT. It only looks, and then passes the call on to the next hook.
    static LRESULT Hook(INT code, WPARAM w, LPARAM l)
    {
        auto* c = reinterpret_cast<CWPSTRUCT*>(l);
        if (c->message == KVEM_SETTEXT || c->message == KVEM_CLEARTEXT || c->message == KVEM_APPENDTEXT)
            seen.push_back(c->message);
        // The appended text is in two-byte characters ending with a zero, so the count is in
        // characters, not in bytes.
        if (c->message == KVEM_APPENDTEXT) {
            size_t n = 0;
            for (auto* p = reinterpret_cast<const uint16_t*>(c->lParam); *p; p++) n++;
            appended.push_back(n);
        }
        return CallNextHookEx(0, code, w, l);
    }
    // The hook is a plain callback without an object, so its records are static and stay until a
    // test clears them.
    static inline std::vector<UINT> seen;
    static inline std::vector<size_t> appended;
};

TEST_F(Edit, LongTextsGoInChunksOf1024Characters)
{
    // With no module and the current thread's id, the hook covers only messages sent to windows of
    // this thread. It has to be removed at the end of the test.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, SetTextCounter::Hook, 0, GetCurrentThreadId());
    // 1024 characters still fit in one message. One more changes the method: the field is cleared,
    // then gets 1024 characters and the remaining 1 as two appended pieces.
    std::string exact(1024, 'x');
    TKEditSetText(edit, exact.c_str(), 0);
    EXPECT_EQ(SetTextCounter::seen, (std::vector<UINT>{KVEM_SETTEXT}));
    EXPECT_EQ(Text(), exact);
    SetTextCounter::seen.clear();
    std::string longer(1025, 'y');
    TKEditSetText(edit, longer.c_str(), 1);
    EXPECT_EQ(SetTextCounter::seen, (std::vector<UINT>{KVEM_CLEARTEXT, KVEM_APPENDTEXT, KVEM_APPENDTEXT}));
    EXPECT_EQ(SetTextCounter::appended, (std::vector<size_t>{1024, 1}));
    EXPECT_EQ(Text(), longer);
    UnhookWindowsHookEx(hook);
}

TEST_F(Edit, TheEditFocusFlagFollowsTheFocus)
{
    TKWindowApp* app = TKGetWindowApp();
    EXPECT_TRUE(edit->editStyle & kTKEditHasFocus);
    TKSetFocus(host, 0);
    EXPECT_FALSE(edit->editStyle & kTKEditHasFocus);
    EXPECT_TRUE(app->flags & kTKAppNoEditFocus);
    // The focus comes back first because host's turn has already set the flag. Only an edit
    // destroyed while it has the focus shows that its destruction sets it.
    TKSetFocus(edit, 0);
    TKWindowDestroy(edit, 0);
    // TearDown would otherwise destroy the same window a second time.
    edit = nullptr;
    EXPECT_TRUE(app->flags & kTKAppNoEditFocus) << "a destroyed edit gives the menus back";
}

// A text of the user-interface code page from two-byte characters.
std::string Ui(const std::u16string& wide)
{
    char out[256] = {};
    uint32_t size = sizeof out;
    // The input length is in bytes, two for each character. The variable size goes in as the room
    // in the buffer and comes back as the length of the result.
    TKCharConvert(reinterpret_cast<const char*>(wide.c_str()), int32_t(2 * wide.size()), TKTwoByteCodePage(),
                  out, &size, 0x02, 1, nullptr);
    return std::string(out, std::min<size_t>(size, sizeof out - 1));
}

TEST_F(Edit, SelectionsCountCharactersWhereTheFieldCountsBytes)
{
    // Six characters, but more than six bytes where the code page needs two for an accented
    // letter. This is what makes character and byte positions differ.
    std::string text = Ui(u"h\u00E9\u00E9llo");
    TKEditSetText(edit, text.c_str(), 0);
    EXPECT_EQ(TKEditReadText(edit), 6);
    EXPECT_EQ(std::string(edit->textBuffer), text);
    EXPECT_GE(edit->textCapacity, 512u);
    TKEditSetSelection(edit, 1, 4);
    int32_t start = 0, end = 0;
    TKEditGetSelection(edit, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(TKEditSelectionLength(edit), 3);
    char selected[32] = {};
    EXPECT_EQ(TKEditGetSelectedText(edit, selected, sizeof selected), 3);
    EXPECT_EQ(std::string(selected), Ui(u"\u00E9\u00E9l"));
    TKEditGetSelectionRaw(edit, &start, &end);
    // The start is 1 in both counts because the single letter before it takes one byte. The end
    // moves further out if the accented letters take more than one byte each.
    EXPECT_EQ(start, 1);
    EXPECT_GE(end - start, 3) << "bytes of the system code page";
    // The insertion replaces the selected characters 1 to 4, which leaves "h", "X" and "lo".
    EXPECT_EQ(TKEditInsertText(edit, "X"), 1) << "the selection's start before";
    EXPECT_EQ(Text(), Ui(u"hXlo"));
    EXPECT_EQ(TKEditLineCount(edit), 1);
    TKEditSetSelection(edit, 0, 3);
    EXPECT_GT(LOWORD(TKEditQueryPosition(edit, true)), LOWORD(TKEditQueryPosition(edit, false)));
}

TEST_F(Edit, AnEmptyFieldReadsAsAnEmptyTextAndMeasuresTheHeightOfAZero)
{
    EXPECT_EQ(TKEditReadText(edit), 0);
    EXPECT_STREQ(edit->textBuffer, "");
    // Starting from -1 makes sure that the 0 checked below was really written by the call.
    int32_t w = -1, h = -1;
    TKEditTextExtent(edit, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_GT(h, 0);
    TKEditSetText(edit, "0", 0);
    int32_t zw = 0, zh = 0;
    TKEditTextExtent(edit, &zw, &zh);
    EXPECT_GT(zw, 0);
    // The field still holds "0", which measured wider than 0 just before, so the zeros come from
    // the missing style and not from an empty text.
    edit->textStyle = kTKNoStyle;
    TKEditTextExtent(edit, &w, &h);
    EXPECT_EQ(w, 0) << "no font: no measurements";
    EXPECT_EQ(h, 0);
}

TEST_F(Edit, DataIsSetAsTextOrNumberAndHandedOutAsABlock)
{
    TKEditSetData(edit, reinterpret_cast<uintptr_t>("abc"), kTKEditDataText);
    EXPECT_EQ(Text(), "abc");
    // For text the value is a pointer, so 0 means no text at all, which is different from an empty
    // string.
    TKEditSetData(edit, 0, kTKEditDataText);
    EXPECT_EQ(Text(), "abc") << "no text leaves it";
    // Going through uint32_t leaves the upper half of a 64-bit value empty, so the sign has to be
    // recovered from the lower 32 bits.
    TKEditSetData(edit, uintptr_t(uint32_t(-42)), kTKEditDataNumber);
    EXPECT_EQ(Text(), "-42");
    TKEditSetData(edit, 7, kTKEditDataWord);
    EXPECT_EQ(Text(), "7");
    // The block belongs to the caller, who frees it with TKMemFree. Asking for a number gives no
    // block.
    char* block = TKEditGetTextBlock(edit, kTKEditDataText);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "7");
    TKMemFree(block);
    EXPECT_EQ(TKEditGetTextBlock(edit, kTKEditDataNumber), nullptr);
}

TEST_F(Edit, APasteSizesAFieldThatFollowsItsTextAndLeavesAPlainOne)
{
    // This field starts empty and only 20 wide, too narrow for the pasted text, so it has to grow.
    auto* sizing = new (kTKAllocUnmanaged, kTKGeneralPool) TKcEdit(
        kTKStyleVisible, kTKEditFollowLines, host, owner, nullptr, 6, 10, 40, 20, 24, kTKAllocUnmanaged);
    std::string wide(30, 'w');
    TKEditSetText(edit, wide.c_str(), 0);
    TKEditSelect(edit, 0, 30, 0);
    edit->clipboard.Copy();
    TKEditSelect(edit, 30, 30, 0);
    // The plain field now holds 60 characters and is still 200 wide.
    edit->clipboard.Paste();
    EXPECT_EQ(edit->width, 200) << "a plain field keeps its size";
    sizing->clipboard.Paste();
    int32_t w = 0, h = 0;
    TKEditTextExtent(sizing, &w, &h);
    EXPECT_GT(sizing->width, w) << "the text and room for the caret";
    int32_t grown = sizing->width;
    // The insertion replaces all 30 characters with a single one, so the width must fall below the
    // one noted after the paste.
    TKEditSelect(sizing, 0, 30, 0);
    TKEditInsertText(sizing, "w");
    EXPECT_LT(sizing->width, grown) << "it shrinks with its text";
    TKWindowDestroy(sizing, 0);
}

}  // namespace

// The field is handed the text style's font and does not own it: each font made for it goes
// when the next one comes and when the field goes, so restyling a field leaves no font behind.
TEST_F(Edit, AFontMadeForTheTextStyleGoesWithTheNextStyleAndWithTheField)
{
    auto font = [](TKcEdit* e) { return HFONT(SendMessageA(e->nativeWindow, WM_GETFONT, 0, 0)); };
    LOGFONTA lf{};
    edit->SetStyles(edit->context, edit->textStyle, kTKNoStyle);
    const HFONT first = font(edit);
    ASSERT_NE(first, HFONT(0));
    // Setting the same style again still makes a new font, so the handle changes even though
    // nothing looks different.
    edit->SetStyles(edit->context, edit->textStyle, kTKNoStyle);
    const HFONT second = font(edit);
    EXPECT_NE(second, first);
    // GetObjectA returns 0 for a handle that no longer names an object, which is how the test sees
    // that the font was deleted.
    EXPECT_EQ(GetObjectA(first, sizeof lf, &lf), 0) << "the font the field showed before is gone";
    EXPECT_NE(GetObjectA(second, sizeof lf, &lf), 0);

    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcEdit(kTKStyleVisible, 0, host, owner, nullptr, 6, 10, 40, 200, 24, kTKAllocUnmanaged);
    other->SetStyles(other->context, other->textStyle, kTKNoStyle);
    // The handle is kept beforehand because the field cannot be asked for it once it is destroyed.
    const HFONT its = font(other);
    ASSERT_NE(its, HFONT(0));
    TKWindowDestroy(other, 0);
    EXPECT_EQ(GetObjectA(its, sizeof lf, &lf), 0) << "the field's font goes with it";
}
