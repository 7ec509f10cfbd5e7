// The document's changed state as a person meets it at File > Exit: after a saved workbook is
// changed in a way its file keeps (a width, hidden columns, the zoom, a split, a new sheet), Exit
// asks whether to save; saved again, it asks nothing; moving about, copying and arranging
// windows change nothing and it asks nothing.
#include "road_fixture.h"

#include "platform/win32/w32path.h"
#include "shell/vrdopendoc.h"

#include <functional>

namespace {

class RoadChanged : public RoadTest {
public:
    // File > Exit with the save question's answer queued: whether the question was asked.
    bool ExitAsks(int answer)
    {
        W32TakeMessageBoxCalls();
        W32QueueMessageBoxAnswer(answer, "Save the changes to");
        PickFromMenu('F', 'X');
        const std::vector<W32MessageBoxCall> calls = W32TakeMessageBoxCalls();
        if (calls.empty()) W32TakeUnexpectedPrompts();
        return !calls.empty();
    }
    bool Changed() { return Documents().size() == 1 && VRDDocIsChanged(Documents()[0]); }
    bool Quitting() { return (app->runState & kVRDRunQuitting) != 0; }
    // A started workbook with a wide label in A1, saved under a name: nothing left to ask about.
    void StartSaved(const std::string& file = "changed.vyn")
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(Workbook(), nullptr);
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        Enter("'a label much wider than its column");
        Stroke(VK_UP);
        ASSERT_TRUE(SaveAs(file));
        ASSERT_FALSE(Changed()) << "saved";
    }
    // The menu's mnemonic with Alt, then one key in each popup as it opens.
    void Pick(const char* keys)
    {
        for (const char* k = keys + 1; *k; ++k)
            W32QueueModalAction([key = *k](HWND) {
                W32InputKey(key, true);
                W32InputKey(key, false);
            });
        Stroke(keys[0], true);
    }
};

TEST_F(RoadChanged, AChangeTheFileKeepsAsksAtExitAndASaveEndsTheQuestion)
{
    const struct {
        const char* what;
        std::function<void(RoadChanged&)> change;
    } cases[] = {
        {"Format > Column Width > Fit Column Width", [](RoadChanged& t) { t.Pick("OCF"); }},
        {"Format > Column Width > Hide Columns", [](RoadChanged& t) { t.Pick("OCH"); }},
        {"Sheet > Zoom In", [](RoadChanged& t) { t.Pick("SZ"); }},
        {"Sheet > Split Window", [](RoadChanged& t) { t.Pick("SW"); }},
        {"Edit > Insert Sheet", [](RoadChanged& t) { t.Pick("EI"); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartSaved("changed" + std::to_string(++n) + ".vyn");
        c.change(*this);
        EXPECT_TRUE(Changed()) << "the change leaves the document unchanged";
        EXPECT_TRUE(ExitAsks(IDCANCEL)) << "Exit does not ask";
        EXPECT_FALSE(Quitting());
        ASSERT_EQ(Documents().size(), 1u);
        Stroke('S', false, true);
        EXPECT_FALSE(Changed()) << "Ctrl+S leaves the document changed";
        EXPECT_FALSE(ExitAsks(IDCANCEL)) << "Exit asks after Ctrl+S";
        EXPECT_TRUE(Quitting());
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
        Stop();
        DisplayStop();
    }
    W32SetDrive('D', {});
}

TEST_F(RoadChanged, MovingCopyingAndArrangingAskNothing)
{
    StartSaved();
    const struct {
        const char* what;
        std::function<void(RoadChanged&)> act;
    } acts[] = {
        {"the arrow keys",
         [](RoadChanged& t) {
             t.Stroke(VK_DOWN);
             t.Stroke(VK_RIGHT);
         }},
        {"Ctrl+Home", [](RoadChanged& t) { t.Stroke(VK_HOME, false, true); }},
        {"a click on a cell", [](RoadChanged& t) { t.Click(t.MainWindow(), 300, 320); }},
        {"Ctrl+C", [](RoadChanged& t) { t.Stroke('C', false, true); }},
        {"Window > Cascade", [](RoadChanged& t) { t.Pick("WC"); }},
    };
    for (const auto& a : acts) {
        a.act(*this);
        EXPECT_FALSE(Changed()) << a.what << " marks the document changed";
    }
    EXPECT_FALSE(ExitAsks(IDCANCEL));
    EXPECT_TRUE(Quitting());
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    W32SetDrive('D', {});
}

}  // namespace
