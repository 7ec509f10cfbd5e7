// Entries as a person types them into the application: @functions take their names from the
// language module, although the cell engine's own module holds none.
#include "road_fixture.h"

namespace {

TEST_F(RoadTest, FormulasWithFunctionsAreStored)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12", 12}, {"30", 30}, {"@SUM(A1..A2)", 42}, {"@pi*0+@ABS(-2)", 2}, {"(1+2)*3", 9}};
    for (const auto& c : cases) {
        Enter(c.text);
        Stroke(VK_DOWN);
    }
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    for (uint16_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(CellNumber(book, 0, row), cases[row].value) << cases[row].text;
}

// Keys typed faster than the application takes them: the first key of an entry gives the
// focus to the entry field, and the keys queued behind it must follow it there.
TEST_F(RoadTest, KeysTypedAheadAreAllStored)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    for (int vk : {int('2'), int('0'), VK_DOWN, int('3'), int('4'), VK_DOWN}) {
        W32InputKey(vk, true);
        W32InputKey(vk, false);
    }
    Turn();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 20);
    EXPECT_EQ(CellNumber(book, 0, 1), 34);
}

}  // namespace
