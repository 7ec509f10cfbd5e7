// The names a person sees for workbooks: untitled ones are named by the unique-name rule in
// their windows and the Window menu and propose no file name to Save As, and a file opened
// again from the command line is captioned as it was saved, not in the command line's capitals.
#include "road_fixture.h"

#include "shell/base/vrdfilename.h"

namespace {

constexpr int kWindowMenu = 7;  // after File, Edit, Sheet, Range, Format, Data and Tools

std::string Caption(HWND window)
{
    char text[300] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The caption of the active document window.
std::string ActiveCaption(RoadApp& road)
{
    HWND client = GetWindow(road.MainWindow(), GW_CHILD);
    while (client && !SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) client = GetWindow(client, GW_HWNDNEXT);
    return client ? Caption(HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0))) : std::string();
}

TEST_F(RoadTest, UntitledWorkbooksAreNumberedAndProposeNoFileName)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(ActiveCaption(*this), "FILE");
    Stroke('N', false, true);
    EXPECT_EQ(ActiveCaption(*this), "FILE1");
    // Window > Cascade; the native menu shows what it showed when it opened.
    PickFromMenu('W', 'C');
    EXPECT_TRUE(MenuShows(kWindowMenu, "&1 FILE")) << "the Window menu";
    EXPECT_TRUE(MenuShows(kWindowMenu, "&2 FILE1")) << "the Window menu";

    W32TakeDialogCalls();
    W32DialogAnswer cancel;
    cancel.kind = W32DialogKind::Save;
    W32QueueDialogAnswer(cancel);
    PickFromMenu('F', 'A');
    const std::vector<W32DialogCall> calls = W32TakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].initialFile, "") << "Save As of an untitled workbook proposes its generated name";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, AFileOpenedAgainIsCaptionedAsItWasSaved)
{
    for (const char* file : {"Budget.vyn", "plan.vyn"}) {
        ASSERT_TRUE(Start());
        Click(MainWindow(), 300, 300);
        Enter("5");
        ASSERT_TRUE(SaveAs(file));
        const std::string saved = ActiveCaption(*this);
        Stop();
        DisplayStop();

        ASSERT_TRUE(Start(root + "/" + file));
        EXPECT_EQ(ActiveCaption(*this), saved) << file;
        ASSERT_EQ(Documents().size(), 1u);
        const std::string path = Documents()[0]->fileName->GetPath();
        EXPECT_NE(path.find(file), std::string::npos) << path;
        Stop();
        DisplayStop();
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    W32SetDrive('D', {});
}

}  // namespace
