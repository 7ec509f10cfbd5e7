// The Open and Save As dialogs as a person meets them: they list only the types this build
// opens or writes, a refused name leaves the dialog up with a message that names the format,
// a type chosen gives the name its extension, and the type list and the name field answer the
// keys, the wheel and the clicks a person uses.
#include "road_fixture.h"

#include "platform/win32/w32combobox.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32timer.h"

#include <fstream>
#include <functional>

namespace {

// The controls of the shown dialog.
constexpr INT kName = 258;
constexpr INT kTypes = 262;

// The dialog of the menu pick or key, answered in turn with the names of each answer (none is
// Cancel): what it was asked to show.
W32DialogCall DialogOf(RoadApp& road, W32DialogKind kind, const std::function<void()>& open,
                       const std::vector<std::vector<std::string>>& answers = {{}})
{
    W32TakeDialogCalls();
    for (const std::vector<std::string>& files : answers) {
        W32DialogAnswer answer;
        answer.kind = kind;
        answer.files = files;
        W32QueueDialogAnswer(answer);
    }
    open();
    road.Turn();
    const std::vector<W32DialogCall> calls = W32TakeDialogCalls();
    return calls.size() == 1 ? calls[0] : W32DialogCall{};
}

// The descriptions of a dialog's types, in list order.
std::vector<std::string> Types(const W32DialogCall& call)
{
    std::vector<std::string> shown;
    for (size_t i = 0; i < call.filter.size(); i += 2) shown.push_back(call.filter[i]);
    return shown;
}

TEST_F(RoadTest, TheFileDialogsListOnlyTheTypesThisBuildOpensOrWrites)
{
    ASSERT_TRUE(Start());
    const struct {
        const char* what;
        W32DialogKind kind;
        std::function<void()> open;
        std::vector<std::string> types;
        uint32_t selected;  // the default type: all files, the native workbook
    } cases[] = {
        {"Open",
         W32DialogKind::Open,
         [this] { Stroke('O', false, true); },
         {"All Files (*.*)", "dBASE Table (*.dbf)", "Vyn Files (*.vyn)"},
         1},
        {"Save As",
         W32DialogKind::Save,
         [this] { PickFromMenu('F', 'A'); },
         {"dBASE Table (*.dbf)", "Vyn Workbook (*.vyn)", "Vyn Files (*.vyn)", "WK4 Workbook (*.wk4)"},
         2},
    };
    for (const auto& c : cases) {
        const W32DialogCall call = DialogOf(*this, c.kind, c.open);
        EXPECT_EQ(Types(call), c.types) << c.what;
        EXPECT_EQ(call.filterIndex, c.selected) << c.what;
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, ARefusedNameLeavesTheDialogUpWithAMessageThatNamesTheFormat)
{
    ASSERT_TRUE(Start());
    W32SetDrive('D', root);
    std::ofstream(root + "/small.csv") << "1,2\n";
    Click(MainWindow(), 300, 300);
    Enter("5");
    const struct {
        const char* name;
        W32DialogKind kind;
        const char* message;
    } cases[] = {
        {"out.csv", W32DialogKind::Save,
         "The format Comma-Separated Text is not among the formats a workbook can be saved in."},
        {"out.wk3", W32DialogKind::Save, "The format WK3 Worksheet is not among the formats"},
        {"small.csv", W32DialogKind::Open, "small.csv is not of a format this dialog opens."},
    };
    for (const auto& c : cases) {
        W32TakeMessageBoxCalls();
        W32QueueMessageBoxAnswer(IDOK, c.message);
        // Refused, the same dialog takes the next answer: Cancel.
        const bool save = c.kind == W32DialogKind::Save;
        const W32DialogCall call =
            DialogOf(*this, c.kind, [&] { save ? PickFromMenu('F', 'A') : Stroke('O', false, true); },
                     {{std::string("D:\\") + c.name}, {}});
        EXPECT_EQ(call.result, FALSE) << c.name;
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u) << c.name;
        EXPECT_EQ(Documents().size(), 1u) << c.name;
        for (const std::string& prompt : W32TakeUnexpectedPrompts())
            ADD_FAILURE() << c.name << ": " << prompt;
    }
    EXPECT_FALSE(std::filesystem::exists(root + "/out.csv"));
    EXPECT_FALSE(std::filesystem::exists(root + "/out.wk3"));
    W32SetDrive('D', {});
}

// While it lives the dialogs are shown and wait for input, as on a screen. A dialog still up
// after five seconds is given up as headless (it ends as cancelled and is reported), so a
// test that misses its dialog fails instead of hanging.
class AtTheScreen {
public:
    AtTheScreen()
    {
        W32SetInteractiveInput(true);
        timer_ = SetTimer(0, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { W32SetInteractiveInput(false); });
    }
    ~AtTheScreen()
    {
        KillTimer(0, timer_);
        W32SetInteractiveInput(false);
    }
    AtTheScreen(const AtTheScreen&) = delete;
    AtTheScreen& operator=(const AtTheScreen&) = delete;

private:
    UINT_PTR timer_ = 0;
};

std::string Text(HWND dialog, INT id)
{
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// A key of the dialog pressed and released, with Control held when asked.
void Key(int key, bool control = false)
{
    if (control) W32InputKey(VK_CONTROL, true);
    W32InputKey(key, true);
    W32InputKey(key, false);
    if (control) W32InputKey(VK_CONTROL, false);
}

// A click at a point of a control of the dialog.
void ClickAt(HWND dialog, INT id, POINT at)
{
    ClientToScreen(GetDlgItem(dialog, id), &at);
    W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
}

// File > Save As picked from the menu bar, its dialog shown and worked by the steps in turn.
void SaveAsShown(RoadApp& road, const std::vector<std::function<void(HWND)>>& steps)
{
    AtTheScreen user;
    // The menu's loop takes the first action: the item's key.
    W32QueueModalAction([](HWND) { Key('A'); });
    for (const auto& step : steps) W32QueueModalAction(step);
    road.Stroke('F', true);
}

TEST_F(RoadTest, ChoosingATypeGivesTheNameTheExtensionOfTheType)
{
    ASSERT_TRUE(Start());
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"budget.vyn", "budget.WK4"},
        {"budget", "budget.WK4"},
        {"notes.txt", "notes.WK4"},
        {"my.report", "my.report.WK4"},
        {"D:\\sub\\plan.vyn", "D:\\sub\\plan.WK4"},
    };
    for (const auto& c : cases) {
        std::string shown;
        SaveAsShown(*this, {[&](HWND dialog) {
                                SetDlgItemTextA(dialog, kName, c.typed);
                                SetFocus(GetDlgItem(dialog, kTypes));
                                Key(VK_END);  // the last type, WK4 Workbook
                            },
                            [&](HWND dialog) {
                                shown = Text(dialog, kName);
                                SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                            }});
        EXPECT_EQ(shown, c.shown) << c.typed;
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, TheTypeListAndTheNameFieldAnswerEscapeTheWheelClicksAndCtrlA)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("5");
    ASSERT_TRUE(SaveAs("budget.vyn"));
    bool droppedAfterEscape = true, droppedAfterWheel = false, upAfterEscape = false;
    LRESULT typeBeforeWheel = -2, typeAfterWheel = -1, selectionAfterClick = -1, selectionAfterCtrlA = -1;
    std::string name;
    auto drop = [](HWND dialog) {
        RECT r{};
        GetClientRect(GetDlgItem(dialog, kTypes), &r);
        ClickAt(dialog, kTypes, POINT{r.right - 4, r.bottom / 2});
    };
    SaveAsShown(*this,
                {drop, [](HWND) { Key(VK_ESCAPE); },
                 [&](HWND dialog) {
                     droppedAfterEscape = SendDlgItemMessageA(dialog, kTypes, CB_GETDROPPEDSTATE, 0, 0) != 0;
                     upAfterEscape = IsWindowVisible(dialog);
                     drop(dialog);
                 },
                 [&](HWND dialog) {
                     typeBeforeWheel = SendDlgItemMessageA(dialog, kTypes, CB_GETCURSEL, 0, 0);
                     RECT list{};
                     SendDlgItemMessageA(dialog, kTypes, CB_GETDROPPEDCONTROLRECT, 0,
                                         reinterpret_cast<LPARAM>(&list));
                     W32InputMouseWheel(-120, (list.left + list.right) / 2, list.bottom - 8);
                 },
                 [&](HWND dialog) {
                     droppedAfterWheel = SendDlgItemMessageA(dialog, kTypes, CB_GETDROPPEDSTATE, 0, 0) != 0;
                     typeAfterWheel = SendDlgItemMessageA(dialog, kTypes, CB_GETCURSEL, 0, 0);
                     Key(VK_ESCAPE);
                 },
                 // The name is proposed selected whole; a click in its middle puts the caret there.
                 [&](HWND dialog) {
                     name = Text(dialog, kName);
                     const LRESULT at =
                         SendDlgItemMessageA(dialog, kName, EM_POSFROMCHAR, WPARAM(name.size() / 2), 0);
                     ClickAt(dialog, kName, POINT{int16_t(LOWORD(at)) + 1, int16_t(HIWORD(at)) + 3});
                 },
                 [&](HWND dialog) {
                     selectionAfterClick = SendDlgItemMessageA(dialog, kName, EM_GETSEL, 0, 0);
                     Key('A', true);
                 },
                 [&](HWND dialog) {
                     selectionAfterCtrlA = SendDlgItemMessageA(dialog, kName, EM_GETSEL, 0, 0);
                     SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                 }});
    EXPECT_FALSE(droppedAfterEscape) << "Escape leaves the type list open";
    EXPECT_TRUE(upAfterEscape) << "Escape on the open list closed the dialog";
    EXPECT_TRUE(droppedAfterWheel) << "the wheel closed the type list";
    EXPECT_EQ(typeAfterWheel, typeBeforeWheel) << "the wheel changed the type";
    ASSERT_EQ(name, "budget.vyn");
    const LRESULT middle = LRESULT(name.size() / 2);
    EXPECT_EQ(selectionAfterClick, MAKELONG(middle, middle)) << "the click does not place the caret";
    EXPECT_EQ(selectionAfterCtrlA, MAKELONG(0, name.size())) << "Ctrl+A does not select the whole name";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    W32SetDrive('D', {});
}

}  // namespace
