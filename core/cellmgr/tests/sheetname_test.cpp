// Sheet names of the store: the list of a file's sheets, lookups by letters and by name, and
// clearing a name that is not there.
#include "testsupport/store/store_fixture.h"

#include "core/cellmgr/cmstore_internal.h"

#include "core/cellmgr/cmsheetname.h"

namespace {

class SheetNameTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_EQ(CMFileAddSheets(4, 2, -1, 0, &other_), 0u);
        char* name = CMPoolDupString(CMDataHeap(), "Sales");
        ASSERT_NE(name, nullptr);
        ASSERT_EQ(CMReplaceSheetName(1, 0, name), 0u);
    }
    static std::string Name(uint32_t sheet, int32_t file)
    {
        const char* n = CMSheetName(sheet, uint32_t(file));
        return n ? n : "(none)";
    }
    int32_t other_ = -1;  // a second file of two sheets, global sheets 4 and 5
};

TEST_F(SheetNameTest, TheListOfAFileAndItsLookups)
{
    CMSheetNameList list;
    CMFileSheetNames(int16_t(other_), &list);
    EXPECT_EQ(list.first, &CMStore().table[4]);
    EXPECT_EQ(list.last, 1);
    CMFileSheetNames(-1, &list);
    EXPECT_EQ(list.last, 5);
    EXPECT_EQ(CMFindSheetName("SALES", &list), 1);
    EXPECT_EQ(CMFindSheetName("Sale", &list), -1);
    CMFileSheetNames(-3, &list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(CMFindSheetName("Sales", &list), -1);

    struct Case {
        const char* text;
        uint32_t letters;
    };
    const Case cases[] = {{"A", 1},  {"z", 1},  {"AA", 1},  {"iv", 1}, {"IW", 0},
                          {"ZZ", 0}, {"A1", 0}, {"ABC", 0}, {"", 0},   {"1", 0}};
    for (const Case& c : cases) EXPECT_EQ(CMIsSheetLetters(c.text), c.letters) << c.text;
}

TEST_F(SheetNameTest, ClearingANameThatIsNotThereDoesNothing)
{
    EXPECT_EQ(CMRemoveSheetName(3, 0), 0u);
    EXPECT_EQ(CMRemoveSheetNameAt(9, 0), 0u);
    EXPECT_EQ(CMRemoveSheetNameAt(1, 0), 0u);
    EXPECT_EQ(Name(1, 0), "(none)");
}

}  // namespace
