// Sheet tabs as a person uses them: a click on another sheet's tab changes no content, so
// Undo after it still takes back the last entry (and shows its sheet again).
#include "road_fixture.h"

#include <functional>

namespace {

TEST_F(RoadTest, UndoAfterATabClickTakesBackTheEntry)
{
    const struct {
        const char* way;
        std::function<void(RoadApp&)> undo;
    } cases[] = {
        {"Ctrl+Z", [](RoadApp& t) { t.Stroke('Z', false, true); }},
        {"Edit > Undo", [](RoadApp& t) { t.PickFromMenu('E', 'U'); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start()) << c.way;
        BKcMViewDSet* book = Workbook();
        ASSERT_NE(book, nullptr);
        Click(MainWindow(), 300, 300);
        PickFromMenu('S', 'I');
        Enter("55");
        ASSERT_EQ(CellNumber(book, 0, 0, 1), 55) << c.way;
        ASSERT_TRUE(ClickTab(book, 0)) << c.way;
        ASSERT_EQ(BKPageIndex(book, BookGetCurrentSheet(book->currentView)), 0u) << c.way;
        c.undo(*this);
        EXPECT_EQ(CellNumber(book, 0, 0, 1), -1) << c.way << ": the entry stays";
        EXPECT_EQ(BKPageIndex(book, BookGetCurrentSheet(book->currentView)), 1u) << c.way;
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
        Stop();
    }
}

}  // namespace
