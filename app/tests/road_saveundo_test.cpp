// A save takes nothing away from Undo: after File > Save As, Ctrl+S or File > Save, Ctrl+Z
// takes back the entry made before it, and the file keeps what was saved.
#include "road_fixture.h"

#include "platform/win32/w32path.h"
#include "shell/vrdopendoc.h"

#include <filesystem>
#include <functional>

namespace {

TEST_F(RoadTest, AfterASaveCtrlZTakesBackTheLastEntry)
{
    const struct {
        const char* what;
        bool savedBefore;  // the workbook has its own file before the entry
        std::function<void(RoadTest&)> save;
    } cases[] = {
        {"Save As to a new file", false, [](RoadTest& t) { ASSERT_TRUE(t.SaveAs("first.vyn")); }},
        {"Ctrl+S to its own file", true, [](RoadTest& t) { t.Stroke('S', false, true); }},
        {"File > Save to its own file", true, [](RoadTest& t) { t.PickFromMenu('F', 'S'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start());
        BKcMViewDSet* book = Workbook();
        ASSERT_NE(book, nullptr);
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        if (c.savedBefore) {
            ASSERT_TRUE(SaveAs("own.vyn"));
        }
        Enter("42");
        ASSERT_EQ(CellNumber(book, 0, 0), 42);
        c.save(*this);
        ASSERT_FALSE(VRDDocIsChanged(Documents()[0])) << "saved";
        Stroke('Z', false, true);
        EXPECT_EQ(CellNumber(book, 0, 0), -1) << "Ctrl+Z does not take the entry back";
        EXPECT_TRUE(VRDDocIsChanged(Documents()[0])) << "the entry taken back differs from the file";
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
        Stop();
        DisplayStop();
        const std::string file = root + (c.savedBefore ? "/own.vyn" : "/first.vyn");
        ASSERT_TRUE(Start(file));
        ASSERT_NE(Workbook(), nullptr);
        EXPECT_EQ(CellNumber(Workbook(), 0, 0), 42) << "the file keeps the saved entry";
        Stop();
        DisplayStop();
        std::filesystem::remove(file);
    }
}

}  // namespace
