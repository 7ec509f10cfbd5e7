// Message boxes that a user answers on screen, by keys and by the mouse.
#include "platform/win32/tests/w32test_user.h"
#include "platform/win32/w32msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The id of the control that holds the message text; the buttons use their answer codes as ids.
constexpr INT kText = 0xFFFF;

class ShownMessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Each prompt becomes a failure of its own, so its text appears in the test's output.
        for (const std::string& line : W32TakeUnexpectedPrompts()) ADD_FAILURE() << line;
        W32TakeMessageBoxCalls();
    }
    W32TestUser user;
};

std::string TextOf(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

TEST_F(ShownMessageBoxTest, ShowsCaptionTextAndButtonsAndAnswersKeys)
{
    struct Case {
        UINT type;
        std::vector<int> keys;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, {'N'}, IDNO},  // a button's letter
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},  // Enter: the default button
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},  // Escape does nothing without a cancel button
        {MB_OK, {VK_ESCAPE}, IDOK},  // a box with OK alone takes Escape as OK
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, IDIGNORE},
        {MB_RETRYCANCEL, {VK_RETURN}, IDRETRY},
    };
    for (const Case& c : cases) {
        std::string caption, text;
        std::vector<int> buttons;
        // Queued ahead of the keys, so it reads the box while it is still open. It writes to
        // locals by reference, which holds because MessageBoxA returns before they go out of
        // scope.
        W32QueueModalAction([&](HWND box) {
            caption = TextOf(box);
            text = TextOf(GetDlgItem(box, kText));
            // The button ids from IDOK to IDNO are 1 to 7, so this loop finds each standard
            // button.
            for (int id = IDOK; id <= IDNO; ++id)
                if (GetDlgItem(box, id)) buttons.push_back(id);
        });
        // One action a key, run in order. The key is copied because the loop variable is gone when
        // the action runs.
        for (int key : c.keys) W32QueueModalAction([key](HWND) { W32UserKey(key); });
        EXPECT_EQ(MessageBoxA(0, "Save the changes to BUDGET.VYN?", "Vyn", c.type), c.answer) << c.type;
        EXPECT_EQ(caption, "Vyn");
        EXPECT_EQ(text, "Save the changes to BUDGET.VYN?");
        // Indexed by the button part of the type, with icon and default button masked off:
        // MB_YESNOCANCEL is 3 and expects 3 buttons, MB_OK is 0 and expects 1.
        const size_t expected[] = {1, 2, 3, 3, 2, 2};
        EXPECT_EQ(buttons.size(), expected[c.type & MB_TYPEMASK]) << c.type;
    }
    auto calls = W32TakeMessageBoxCalls();
    // Boxes answered on screen are recorded like those with queued answers, one call a case.
    ASSERT_EQ(calls.size(), std::size(cases));
    EXPECT_EQ(calls[0].answer, IDNO);
}

TEST_F(ShownMessageBoxTest, AnswersTheButtonClicked)
{
    W32QueueModalAction([](HWND box) { W32UserClick(GetDlgItem(box, IDNO), W32ControlMiddle(box, IDNO)); });
    EXPECT_EQ(MessageBoxA(0, "Replace the data in the target?", nullptr, MB_YESNO), IDNO);
    // A long text is wrapped inside the box, whose buttons stay under it.
    const std::string longText(600, 'x');
    RECT text{}, button{};
    W32QueueModalAction([&](HWND box) {
        GetWindowRect(GetDlgItem(box, kText), &text);
        GetWindowRect(GetDlgItem(box, IDOK), &button);
        W32UserClick(GetDlgItem(box, IDOK), W32ControlMiddle(box, IDOK));
    });
    EXPECT_EQ(MessageBoxA(0, (longText + " " + longText).c_str(), "Vyn", MB_OK), IDOK);
    // Two runs of 600 letters cannot fit one line, so the text control must have grown in height.
    EXPECT_GT(text.bottom - text.top, 20);
    // Both rectangles are in screen coordinates and can be compared directly.
    EXPECT_GE(button.top, text.bottom);
}

TEST_F(ShownMessageBoxTest, AQueuedAnswerStillAnswersInTests)
{
    // No modal action is queued, so the answer can only come from this queue, even with a user
    // present.
    W32QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(0, "Queued", "Vyn", MB_OKCANCEL), IDCANCEL);
}
