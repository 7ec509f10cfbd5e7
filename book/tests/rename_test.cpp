// Renaming a page in place over its tab, typed by injected keys: what the editor starts with,
// Enter, Escape, the 15-character limit, a change of letter case, a name taken, and a book
// window that goes while its rename is open.
#include "book/tests/book_fixture.h"

#include "book/bkrename.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32process.h"

#include <string>
#include <vector>

namespace {

// A top-level window that holds the tab bar and stands for the book window.
class Host : public TKcSysWindow {
public:
    Host() : TKcSysWindow(kTKStyleVisible, nullptr, nullptr, nullptr, 0, 100, 100, 420, 40, kTKAllocUnmanaged)
    {
        // The style bits have to be in place before CreateContext, which makes the native window
        // from them; only then is there a nativeWindow to activate.
        nativeStyle |= WS_POPUP;
        state |= kTKStateOwnContext;
        CreateContext();
        SetActiveWindow(nativeWindow);
    }
};

// Each test opens a rename with Start, types through injected input and reads the outcome from the
// book's pages. The input helpers pump the message queue themselves, so a test can check the
// result on its next line.
class RenameTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        previous_ = TKSetErrorReportHook(TKQuietReportHook);
        // Empties the list of beeps, so that a test counts only its own.
        W32TakeBeeps();
        host_ = new (kTKAllocUnmanaged, kTKGeneralPool) Host;
        bar_ =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcTabMgr(kTKStyleVisible, host_, host_, 0, 0, 420, 0, 0);
        // One tab for each page in page order, so the tab number given to Start is also the page
        // number.
        for (uint16_t i = 0; i < book_->pageCount; ++i)
            TKTabMgrInsertTab(bar_, 1, 0, NameOf(Page(i)).c_str(), Page(i), nullptr, 0);
    }
    void TearDown() override
    {
        // A test may end with its rename still open, so the rename goes first, while the book, the
        // bar and the host it uses still exist.
        BKRenameHostDrop(book_, host_);
        delete bar_;
        delete host_;
        TKSetErrorReportHook(previous_);
        BookTest::TearDown();
    }
    // Runs until the queue is empty, which includes the character messages that TranslateMessage
    // posts for the key presses.
    static void Pump()
    {
        MSG m{};
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    static void Key(int key)
    {
        W32InputKey(key, true);
        W32InputKey(key, false);
        Pump();
    }
    static void Type(const char* text)
    {
        W32InputText(text);
        Pump();
    }
    // The tests compare several readings, so the two calls belong together: taking a reading must
    // leave the count as it was.
    static uint32_t ModalCount()
    {
        TKModalCount(0);
        return TKModalCount(1);
    }
    void Start(int32_t tab)
    {
        TKTabEventData data{};
        TKTabMgrRenameData(bar_, tab, &data);
        BKRenameStart(host_, &data);
        Pump();
    }
    // Null once the book has no rename host; Text does not check for this, so it needs a started
    // rename.
    BKRenameEditor* Editor() { return book_->renameHost ? book_->renameHost->editor : nullptr; }
    std::string Text()
    {
        // Far larger than the 15-character limit, so a name that grew too long would show up here
        // and not be cut by the buffer.
        char text[64] = {};
        TKEditGetText(Editor(), text, sizeof text);
        return text;
    }
    bool Open() { return Editor() && Editor()->open; }

    TKErrorReportHook previous_ = nullptr;
    Host* host_ = nullptr;
    TKcTabMgr* bar_ = nullptr;
};

TEST_F(RenameTest, TheEditorShowsTheNameSelectedButStartsEmptyForAColumnLetterName)
{
    const uint32_t modal = ModalCount();
    Start(0);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(), "Sales");
    EXPECT_EQ(ModalCount(), modal + 1);
    EXPECT_EQ(Editor()->textLimit, kBKRenameLimit);
    Type("Costs");
    EXPECT_EQ(Text(), "Costs");  // the whole name was selected
    Key(VK_ESCAPE);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ModalCount(), modal);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");

    // B is also a column letter, so the editor starts empty. This rename stays open until
    // TearDown.
    Start(1);
    EXPECT_EQ(Text(), "");
}

TEST_F(RenameTest, EnterGivesThePageTheTypedName)
{
    const uint32_t modal = ModalCount();
    Start(1);
    Type("Costs");
    Key(VK_RETURN);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ModalCount(), modal);
    EXPECT_EQ(Pages(), "Sales:1 Costs:2 C:3");
    Undo();
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
}

// The page's own name must not count as taken here, though names are compared without regard to
// case.
TEST_F(RenameTest, AChangeOfLetterCaseOnlyTakesEffect)
{
    Start(0);
    Type("SALES");
    Key(VK_RETURN);
    EXPECT_EQ(Pages(), "SALES:1 B:2 C:3");
}

TEST_F(RenameTest, ASixteenthCharacterCannotBeTyped)
{
    Start(1);
    Type("abcdefghijklmnopqrst");
    // Of the 20 letters typed, a to o are kept and p to t are dropped.
    EXPECT_EQ(Text(), "abcdefghijklmno");
    Key(VK_RETURN);
    EXPECT_EQ(NameOf(Page(1)), "abcdefghijklmno");
}

TEST_F(RenameTest, ANameTakenClosesTheRenameAndThePageKeepsItsName)
{
    const uint32_t modal = ModalCount();
    Start(1);
    // Differs from page 0's "Sales" only in case, which is enough to be refused.
    Type("sales");
    Key(VK_RETURN);
    EXPECT_FALSE(Open());
    EXPECT_EQ(ModalCount(), modal);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
}

TEST_F(RenameTest, ABookWindowThatGoesDuringARenameGivesBackTheFramesAndTheModalCount)
{
    const uint32_t modal = ModalCount();
    Start(0);
    Type("Draft");
    ASSERT_EQ(ModalCount(), modal + 1);
    // Draft was never entered, so it is discarded. TearDown drops the same host again, so a second
    // drop must do no harm.
    BKRenameHostDrop(book_, host_);
    EXPECT_EQ(book_->renameHost, nullptr);
    EXPECT_EQ(ModalCount(), modal);
    EXPECT_EQ(Pages(), "Sales:1 B:2 C:3");
}

TEST_F(RenameTest, TheFocusGoingElsewhereBeepsAndKeepsTheRenameOpen)
{
    Start(1);
    Type("Plan");
    TKSetFocus(bar_, 0);
    Pump();
    EXPECT_TRUE(Open());
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    // The editor needs the focus back for Enter to reach it; the text typed before is still there.
    TKSetFocus(Editor(), 0);
    Pump();
    Key(VK_RETURN);
    EXPECT_FALSE(Open());
    EXPECT_EQ(NameOf(Page(1)), "Plan");
}

}  // namespace
