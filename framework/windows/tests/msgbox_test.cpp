// Message boxes: dialog 1001 run modally with a queued button press for every kind and
// position, the escape button, the platform box as fallback, the frames' mode while a box is
// up, and one error box at a time.
#include "testsupport/windows/wintest.h"

#include <cstring>

namespace {

class MessageBoxes : public WindowTest {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
        // Empties the log of calls, so that what one test left unread is not counted in the next.
        W32TakeMessageBoxCalls();
        WindowTest::TearDown();
    }
};

// A button of a kind and the result code it answers.
struct Press {
    uint8_t kind;
    int position;  // 0..3, or -1 for Escape
    uint8_t result;
};

// Each row is kind, position, result: {9, 3, 5} says that the fourth button of kind 9 answers 5,
// and {9, -1, 5} that Escape answers the same. Escape need not match a listed button: kind 10
// answers 2 and 3 for its buttons but 4 for Escape.
const Press kPresses[] = {
    {0, 0, 1},  {0, -1, 1}, {1, 0, 1}, {1, 1, 4},  {1, -1, 4}, {2, 0, 2},  {3, 0, 2},   {3, 1, 3},
    {3, -1, 3}, {4, 0, 2},  {4, 1, 3}, {4, 2, 4},  {4, -1, 4}, {5, 3, 6},  {5, -1, 4},  {6, 1, 8},
    {6, -1, 1}, {7, 0, 11}, {7, 1, 7}, {7, -1, 4}, {8, 0, 9},  {8, 1, 10}, {8, 2, 4},   {9, 0, 2},
    {9, 1, 6},  {9, 2, 3},  {9, 3, 5}, {9, -1, 5}, {10, 0, 2}, {10, 1, 3}, {10, -1, 4},
};

class EveryButton : public MessageBoxes, public ::testing::WithParamInterface<Press> {};

TEST_P(EveryButton, PressedInDialog1001AnswersItsResultCode)
{
    TestLanguage language;
    const Press& p = GetParam();
    std::string text;
    // The call that opens the box does not return until a button is pressed, so everything to be
    // done in the box is queued beforehand. This action only reads and leaves the box open for the
    // press queued after it.
    W32QueueModalAction([&](HWND box) {
        char buffer[200] = {};
        GetDlgItemTextA(box, kTKBoxText, buffer, sizeof buffer);
        text = buffer;
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(box, kTKBoxFirstIcon + kTKIconQuestion)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, kTKBoxFirstIcon)));
        // The help button is hidden because the first argument of the call is 0; the test that
        // passes 77 sees it.
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(box, kTKBoxHelp)));
    });
    if (p.position >= 0)
        W32QueueDialogPress(kTKBoxFirstButton + p.position);
    else
        W32QueueModalAction([](HWND box) { SendMessageA(box, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(TKMessageBoxText(0, "Save the changes?", "Book", kTKIconQuestion, p.kind, 1, -1, -1), p.result);
    EXPECT_EQ(text, "Save the changes?");
    // The platform box answers with the same result codes, so the right result alone would not
    // prove that the dialog was used.
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty()) << "the platform box was shown instead";
}

std::string PressName(const ::testing::TestParamInfo<Press>& info)
{
    // The test framework allows only letters, digits and underscores in these names and needs each
    // to be unique, so -1 is spelled out.
    return "kind" + std::to_string(info.param.kind) + "_" +
           (info.param.position < 0 ? std::string("escape")
                                    : "position" + std::to_string(info.param.position));
}

INSTANTIATE_TEST_SUITE_P(Table, EveryButton, ::testing::ValuesIn(kPresses), PressName);

TEST_F(MessageBoxes, QueuedMessageBoxAnswersPressTheButtonsOfTheBoxAndAnUnaskedBoxIsUnexpected)
{
    TestLanguage language;
    W32QueueMessageBoxAnswer(IDNO, "changes");
    EXPECT_EQ(
        TKMessageBoxText(0, "Save the changes?", nullptr, kTKIconQuestion, kTKBoxYesNoCancel, 1, -1, -1), 3);
    W32QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(TKMessageBoxText(0, "Keep both?", nullptr, kTKIconQuestion, 9, 1, -1, -1), 2);
    // Boxes answered through this queue are logged with their text and answer, unlike those closed
    // by a queued press.
    std::vector<W32MessageBoxCall> calls = W32TakeMessageBoxCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].answer, IDNO);
    EXPECT_EQ(calls[0].text, "Save the changes?");
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());

    // An answer the box has no button for is treated like no answer: the result is 0 and the box
    // counts as unexpected. Both are taken out below, as TearDown would fail on them.
    W32QueueMessageBoxAnswer(IDNO);  // an OK box cannot answer No
    EXPECT_EQ(TKMessageBoxText(0, "Done.", nullptr, kTKIconInformation, kTKBoxOk, 1, -1, -1), 0);
    EXPECT_EQ(TKMessageBoxText(0, "Nobody answers.", nullptr, kTKIconInformation, kTKBoxOk, 1, -1, -1), 0);
    EXPECT_EQ(W32TakeUnexpectedPrompts().size(), 2u);
}

TEST_F(MessageBoxes, AnOverLongTextIsCutToTheBoxNotDropped)
{
    TestLanguage language;
    std::string text(1000, 'x');
    text += " the end";
    size_t shown = 0;
    W32QueueModalAction([&](HWND box) {
        // Larger than the 1008 characters passed in, so any shortening seen here comes from the
        // box and not from this read.
        char buffer[1200] = {};
        GetDlgItemTextA(box, kTKBoxText, buffer, sizeof buffer);
        // The length counts only if the text is nothing but x and line breaks. Any part of " the
        // end" would make it 0 and fail the lower bound, so the cut must drop the tail.
        shown = std::string(buffer).find_first_not_of("x\n") == std::string::npos ? std::strlen(buffer) : 0;
        SendMessageA(box, WM_COMMAND, kTKBoxFirstButton, 0);
    });
    TKMessageBoxText(0, text.c_str(), nullptr, kTKIconInformation, kTKBoxOk, 1, -1, -1);
    EXPECT_GT(shown, 500u);
    EXPECT_LT(shown, 620u);
}

TEST_F(MessageBoxes, TheBoxShowsTheLabelsOfItsKindAndHidesTheOtherButtons)
{
    TestLanguage language;
    std::vector<std::string> labels;
    std::vector<bool> shown;
    W32QueueModalAction([&](HWND box) {
        for (int id = kTKBoxFirstButton; id < kTKBoxFirstButton + 4; ++id) {
            char buffer[64] = {};
            GetDlgItemTextA(box, id, buffer, sizeof buffer);
            labels.push_back(buffer);
            shown.push_back(IsWindowVisible(GetDlgItem(box, id)));
        }
        // A fifth value after the four buttons. The help button is visible here because the box is
        // opened with 77 and not 0.
        shown.push_back(IsWindowVisible(GetDlgItem(box, kTKBoxHelp)));
    });
    W32QueueDialogPress(kTKBoxFirstButton + 1);
    // The second button, labelled Add, answers 7, and the unused fourth one is hidden with an
    // empty label.
    EXPECT_EQ(TKMessageBoxText(77, "Replace it?", nullptr, kTKIconStop, 7, 1, -1, -1), 7);
    EXPECT_EQ(labels, (std::vector<std::string>{"&Replace", "&Add", "Cancel", ""}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true}));
}

TEST_F(MessageBoxes, WithoutItsDialogThePlatformBoxIsShownAndItsAnswerMapped)
{
    // No language module: dialog 1001 cannot be made.
    W32QueueMessageBoxAnswer(IDNO);
    // Kind 9 has four buttons, more than the platform box offers, so it is shown as Yes, No,
    // Cancel, and No gives 3 as the dialog's own button would.
    EXPECT_EQ(TKMessageBoxText(0, "Keep both?", nullptr, kTKIconQuestion, 9, 1, -1, -1), 3);
    W32QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(TKMessageBoxText(0, "Replace it?", nullptr, kTKIconExclamation, 7, 1, -1, -1), 11);
    W32QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(TKMessageBoxText(0, "Replace it?", nullptr, kTKIconExclamation, 7, 1, -1, -1), 4);
    std::vector<W32MessageBoxCall> calls = W32TakeMessageBoxCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].type, MB_ICONQUESTION | MB_YESNOCANCEL);
    // Replace, Add and Cancel shrink to OK and Cancel, where OK means Replace and answers 11. The
    // second button is the default, so pressing Enter cancels and does not replace.
    EXPECT_EQ(calls[1].type, MB_ICONEXCLAMATION | MB_OKCANCEL | MB_DEFBUTTON2);
    EXPECT_EQ(calls[1].text, "Replace it?");
}

TEST_F(MessageBoxes, AMessageIdIsFormattedWithItsInsertsAndAMissingOneShowsItsCode)
{
    TestLanguage language;
    std::string text;
    auto read = [&](HWND box) {
        char buffer[300] = {};
        GetDlgItemTextA(box, kTKBoxText, buffer, sizeof buffer);
        text = buffer;
        // The reader also has to press the button, as the call waiting on the box would not return
        // otherwise.
        SendMessageA(box, WM_COMMAND, kTKBoxFirstButton, 0);
    };
    W32QueueModalAction(read);
    EXPECT_EQ(TKMessageBox(kTKErrLibraryLoad, 0, kTKBoxOk, "SPELL.DLL", nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(text, "The library SPELL.DLL cannot be loaded.");
    W32QueueModalAction(read);
    // An id without a text of its own still gives a usable box: the code is shown in lower-case
    // hex.
    EXPECT_EQ(TKMessageBox(0x803FC1FE, 0, kTKBoxOk, nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(text, "0x803fc1fe");
}

// A top-level frame with a frame state: the application's active frame.
struct ActiveFrame {
    ActiveFrame()
    {
        view = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(view, nullptr, kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = view;
    }
    ~ActiveFrame()
    {
        // The state refers to the view and so is deleted before it.
        delete state;
        TKWindowDestroy(view, 0);
    }
    TKcAppMDIView* view;
    TKcFrameState* state;
};

TEST_F(MessageBoxes, TheFramesShowModeThreeWhileABoxIsUpAndModeSevenForAnErrorBox)
{
    TestLanguage language;
    ActiveFrame frame;
    uint32_t during = 0;
    W32QueueModalAction([&](HWND box) {
        // Read from inside the box, since the earlier mode is back by the time the call returns.
        during = TKStateShownMode(frame.state);
        SendMessageA(box, WM_COMMAND, kTKBoxFirstButton, 0);
    });
    TKMessageBox(kTKErrLibraryLoad, 0, kTKBoxOk, "A", nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(during, 3u);
    EXPECT_EQ(TKStateShownMode(frame.state), 1u);
    EXPECT_TRUE(TKStateIsReady(frame.state));

    int nested = 0;
    W32QueueModalAction([&](HWND box) {
        during = TKStateShownMode(frame.state);
        TKMessageBoxOnce("again");  // a second error box while the first is up shows nothing
        nested = int(W32TakeMessageBoxCalls().size());
        SendMessageA(box, WM_COMMAND, kTKBoxFirstButton, 0);
    });
    // An error box shows mode 7 where an ordinary one shows 3, and mode 1 returns after both.
    TKShowErrorBox("Out of memory.", kTKErrOutOfMemory);
    EXPECT_EQ(during, 7u);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(TKStateShownMode(frame.state), 1u);
}

TEST_F(MessageBoxes, ABoxInsideABoxTakesTheNextRecord)
{
    TestLanguage language;
    uint8_t inner = 0;
    W32QueueModalAction([&](HWND box) {
        // Queued only once the outer box is up, so the press goes to the inner one. The two boxes
        // are given different buttons, 3 for the inner and 2 for the outer, so results that got
        // mixed up would be noticed.
        W32QueueDialogPress(kTKBoxFirstButton + 1);
        inner = TKMessageBox(kTKErrLibraryLoad, 0, kTKBoxYesNo, "B", nullptr, nullptr, 0, 0, 0);
        SendMessageA(box, WM_COMMAND, kTKBoxFirstButton, 0);
    });
    EXPECT_EQ(TKMessageBox(kTKErrLibraryLoad, 0, kTKBoxYesNo, "A", nullptr, nullptr, 0, 0, 0), 2);
    EXPECT_EQ(inner, 3);
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());
}

}  // namespace
