// The recently used files at the bottom of the File menu: a workbook saved under a name is
// listed there, still listed when the application starts again, and opened by its number.
#include "road_fixture.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32path.h"
#include "shell/vrdfilename.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The File menu's items as the native menu shows them, without their shortcuts.
std::vector<std::string> FileItems(HWND frame)
{
    std::vector<std::string> texts;
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    for (INT i = 0; file && i < GetMenuItemCount(file); ++i) {
        char text[300] = {};
        GetMenuStringA(file, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (*text) texts.push_back(std::string(text).substr(0, std::string(text).find('\t')));
    }
    return texts;
}

bool Lists(const std::vector<std::string>& items, const std::string& text)
{
    return std::find(items.begin(), items.end(), text) != items.end();
}

// Alt+F and then the key of an item, as a person picks it.
void ChooseInFileMenu(RoadApp& road, char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
    road.Stroke('F', true);
}

double Number(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, column, row, 0, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueNumber ? v.payload.number : -1;
}

TEST_F(RoadTest, AWorkbookSavedOnceIsOfferedAtTheBottomOfFileInTheNextRunAndOpensFromThere)
{
    ASSERT_TRUE(Start());
    Enter("7");  // into A1, where the cell pointer starts
    ASSERT_TRUE(SaveAs("budget.vyn"));
    Stop();

    // The next run offers it before anything is opened; its number opens it.
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);  // the untitled workbook of the start
    ChooseInFileMenu(*this, '1');
    // The native menu shows what it showed when it opened.
    EXPECT_TRUE(Lists(FileItems(MainWindow()), "&1 D:\\budget.vyn"));
    VRDcCNVardle* opened = nullptr;
    for (VRDcCNVardle* doc : Documents())
        if (doc->fileName && std::string(doc->fileName->GetPath()) == "D:\\budget.vyn") opened = doc;
    ASSERT_NE(opened, nullptr);
    BKcMViewDSet* book = BKDocumentWorkbook(opened);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Number(book, 0, 0), 7);
    const std::vector<std::string> prompts = W32TakeUnexpectedPrompts();
    EXPECT_TRUE(prompts.empty()) << (prompts.empty() ? "" : prompts[0]);
    W32SetDrive('D', {});
}

}  // namespace
