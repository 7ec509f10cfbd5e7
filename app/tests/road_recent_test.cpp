// The recently used files at the bottom of the File menu: a workbook saved under a name is
// listed there, still listed when the application starts again, and opened by its number.
#include "road_fixture.h"

#include "platform/win32/w32path.h"
#include "shell/base/vrdfilename.h"

#include <string>
#include <vector>

namespace {

TEST_F(RoadTest, AWorkbookSavedOnceIsOfferedAtTheBottomOfFileInTheNextRunAndOpensFromThere)
{
    ASSERT_TRUE(Start());
    Enter("7");  // into A1, where the cell pointer starts
    ASSERT_TRUE(SaveAs("budget.vyn"));
    Stop();

    // The next run offers it before anything is opened; its number opens it.
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);  // the untitled workbook of the start
    PickFromMenu('F', '1');
    // The native menu shows what it showed when it opened.
    EXPECT_TRUE(MenuShows(0, "&1 D:\\budget.vyn"));
    VRDcCNVardle* opened = nullptr;
    for (VRDcCNVardle* doc : Documents())
        if (doc->fileName && std::string(doc->fileName->GetPath()) == "D:\\budget.vyn") opened = doc;
    ASSERT_NE(opened, nullptr);
    BKcMViewDSet* book = BKDocumentWorkbook(opened);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 7);
    const std::vector<std::string> prompts = W32TakeUnexpectedPrompts();
    EXPECT_TRUE(prompts.empty()) << (prompts.empty() ? "" : prompts[0]);
    W32SetDrive('D', {});
}

}  // namespace
