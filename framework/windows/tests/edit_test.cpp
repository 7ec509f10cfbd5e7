// The edit control under the framework: typed text, selection and the clipboard part, Enter
// and Escape as notices to its owner, the field's notifications, texts sent in chunks, and
// the application's edit-focus flag.
#include "framework/windows/tests/wintest.h"

#include <string>
#include <tuple>

namespace {

// The edit's owner: records every notice (value, class bit, data).
class Owner : public TestProbe<TKcWindow> {
public:
    using TestProbe<TKcWindow>::TestProbe;
    uint32_t OnNotice(TKEventRecord* e) override
    {
        notices.emplace_back(e->notice.value, e->notice.classBit, e->notice.data);
        return 1;
    }
    // Only the notices of one class bit.
    std::vector<std::tuple<uint16_t, uint32_t, uintptr_t>> Of(uint32_t classBit) const
    {
        std::vector<std::tuple<uint16_t, uint32_t, uintptr_t>> out;
        for (const auto& n : notices)
            if (std::get<1>(n) == classBit) out.push_back(n);
        return out;
    }
    std::vector<std::tuple<uint16_t, uint32_t, uintptr_t>> notices;
};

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
        owner->notices.clear();
    }
    void TearDown() override
    {
        TKWindowDestroy(edit, 0);
        TKWindowDestroy(owner, 0);
        TKWindowDestroy(host, 0);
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
    EXPECT_FALSE(TKGetWindowApp()->flags & kTKAppNoEditFocus) << "menus and accelerators are off in an edit";
    Type("hello");
    EXPECT_EQ(Text(), "hello");
    EXPECT_EQ(owner->Of(0x100).size(), 5u) << "one change notice a character";
    TKEditSelect(edit, 0, 5, 0);
    edit->clipboard.Copy();
    TKEditSelect(edit, 5, 5, 0);
    edit->clipboard.Paste();
    EXPECT_EQ(Text(), "hellohello");
    TKEditSelect(edit, 0, 5, 0);
    edit->clipboard.Cut();
    EXPECT_EQ(Text(), "hello");
    TKEditSelect(edit, 1, 3, 0);
    Type("E");
    EXPECT_EQ(Text(), "hElo");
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
    EXPECT_EQ(owner->Of(kTKNoticeEnd), (std::vector<N>{{2, 16, 1}, {2, 16, 0}}));
    EXPECT_EQ(Text(), "ab");
    Stroke(VK_TAB);
    Stroke(VK_TAB, kTestShift);
    Stroke(VK_LEFT);
    EXPECT_EQ(owner->Of(kTKNoticeMove), (std::vector<N>{{2, 32, 9}, {2, 32, 128}, {2, 32, VK_LEFT}}));
    Type("c");
    EXPECT_EQ(Text(), "acb") << "a navigation key still moves the caret";
}

// Counts the messages that set the field's text.
struct SetTextCounter {
    static LRESULT Hook(INT code, WPARAM w, LPARAM l)
    {
        auto* c = reinterpret_cast<CWPSTRUCT*>(l);
        if (c->message == KVEM_SETTEXT || c->message == KVEM_CLEARTEXT || c->message == KVEM_APPENDTEXT)
            seen.push_back(c->message);
        if (c->message == KVEM_APPENDTEXT) {
            size_t n = 0;
            for (auto* p = reinterpret_cast<const uint16_t*>(c->lParam); *p; p++) n++;
            appended.push_back(n);
        }
        return CallNextHookEx(0, code, w, l);
    }
    static inline std::vector<UINT> seen;
    static inline std::vector<size_t> appended;
};

TEST_F(Edit, LongTextsGoInChunksOf1024Characters)
{
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, SetTextCounter::Hook, 0, GetCurrentThreadId());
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
    TKSetFocus(edit, 0);
    TKWindowDestroy(edit, 0);
    edit = nullptr;
    EXPECT_TRUE(app->flags & kTKAppNoEditFocus) << "a destroyed edit gives the menus back";
}

}  // namespace
