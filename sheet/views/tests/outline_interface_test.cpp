// The outline interface: the stand-alone form answers an outline without levels over a grid
// of 14 units; the worksheet's answers its current sheet's levels and marks, puts the button
// on the summary side, searches the bar, and runs the range's outline methods for the bars.
#include "sheet/range/sheetrange.h"
#include "testsupport/views/sheetview_fixture.h"

#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"

#include <array>
#include <climits>
#include <string>

#include <unistd.h>

namespace {

class OutlineInterface : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        SHRangeRegisterMembers();
    }
    void TearDown() override
    {
        SHRangeUnregisterMembers();
        ViewsTest::TearDown();
    }
    void SetLevels(bool rows, const std::string& digits)
    {
        SHDimensionList* list = rows ? ws_->rowList : ws_->columnList;
        Command([&] {
            for (uint32_t i = 0; i < digits.size(); ++i) {
                uint32_t level = uint32_t(digits[i] - '0');
                list->BandApply(0, i, 0, i, {0x8FFFF, level ? 0x80000 | level : 0u, 0, 0}, false);
            }
        });
    }
    std::string RowLevels(SHOutlineMetrics* o, uint32_t n)
    {
        std::string out;
        for (uint32_t r = 0; r < n; ++r) {
            out += std::to_string(o->RowLevel(r));
            if (!o->RowShown(r)) out += 'h';
            if (o->RowCollapsed(r)) out += 'c';
            out += ' ';
        }
        return out;
    }
    // Distinct handles for the seven entries, so that the answers tell them apart.
    static constexpr std::array<WGLHPIXMAP, kSHOutlineSymbols> kMarks{100, 101, 102, 103, 104, 105, 106};
};

TEST_F(OutlineInterface, TheStandAloneFormHasNoLevelsAndAUniformGrid)
{
    SHOutlineMetrics o;
    o.symbols = kMarks;
    for (uint32_t line : {0u, 1u, 300u}) {
        EXPECT_EQ(o.RowLevel(line), 0u);
        EXPECT_EQ(o.ColumnLevel(line), 0u);
        EXPECT_EQ(o.RowShown(line), 1u);
        EXPECT_EQ(o.ColumnCollapsed(line), 0u);
    }
    EXPECT_EQ(o.SummarySetting(kSHOutlineRowBar), 1u);
    // Level 0 of every line shows the line mark, and no cell a button.
    EXPECT_EQ(o.SymbolAt(0, 7, kSHOutlineRowBar), 102u);
    EXPECT_EQ(o.SymbolAt(1, 7, kSHOutlineRowBar), 0u);
    uint32_t n = 0;
    const int32_t* edges = o.HorizontalLevelEdges(0, 45, &n);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(edges[0], 14);
    EXPECT_EQ(edges[2], 42);
    o.VerticalLevelEdges(0, 100000, &n);
    EXPECT_EQ(n, kSHOutlinePositions - 1) << "never more edges than the table holds";

    // The same size leaves the tables alone; a new one computes both again.
    o.horizontalPositions[3] = -1;
    SHOutlineSetLevelWidth(&o, 14);
    EXPECT_EQ(o.horizontalPositions[3], -1);
    SHOutlineSetLevelWidth(&o, 20);
    EXPECT_EQ(o.horizontalPositions[3], 60);
    EXPECT_EQ(o.verticalPositions[3], 42);
}

TEST_F(OutlineInterface, TheButtonSitsOnTheSummarySide)
{
    SHOutlineMetrics* o = SHWorksheetOutline(ws_);
    ASSERT_EQ(o, SHWorksheetOutline(ws_));
    EXPECT_NE(o, SHWorksheetOutline(sheets_[1]));
    SetLevels(true, "023320");
    o->symbols = kMarks;

    // Not initialised: as with summaries first, from entries 0 and 1.
    EXPECT_EQ(o->SymbolAt(2, 1, kSHOutlineRowBar), 100u);
    o->initialised = 1;
    Command([&] { SHSetRowSummarySide(ws_, 1); });
    EXPECT_EQ(o->SymbolAt(2, 1, kSHOutlineRowBar), 103u) << "row 2 at level 2 heads the deeper rows";
    EXPECT_EQ(o->SymbolAt(2, 4, kSHOutlineRowBar), 102u);
    EXPECT_EQ(o->SymbolAt(3, 1, kSHOutlineRowBar), 0u) << "not the row's level";
    Command([&] { SHSetRowSummarySide(ws_, 0); });
    EXPECT_EQ(o->SymbolAt(2, 1, kSHOutlineRowBar), 102u);
    EXPECT_EQ(o->SymbolAt(2, 4, kSHOutlineRowBar), 103u) << "the row after the deeper block";
    Command([&] { SHOutlineCollapse(ws_->rowList, 0, 4, 0); });
    EXPECT_EQ(o->SymbolAt(2, 4, kSHOutlineRowBar), 104u);

    // The column bar: columns across, levels down.
    SetLevels(false, "0110");
    Command([&] { SHSetColumnSummarySide(ws_, 0); });
    EXPECT_EQ(o->SymbolAt(3, 0, kSHOutlineColumnBar), 105u);
    EXPECT_EQ(o->SymbolAt(1, 1, kSHOutlineColumnBar), 102u);
}

TEST_F(OutlineInterface, TheBarsCommandsRunTheRangesOutlineMethods)
{
    SHOutlineMetrics* o = SHWorksheetOutline(ws_);
    SetLevels(true, "01110");  // summary after: row 4
    o->CollapseRows(4, nullptr);
    EXPECT_EQ(RowLevels(o, 5), "0 1h 1h 1h 0c ");
    o->ExpandRows(4, nullptr);
    EXPECT_EQ(RowLevels(o, 5), "0 1 1 1 0 ");
    // Subtracting levels demotes (levels rise); adding promotes.
    EXPECT_EQ(o->SubtractRowLevels(1, 3, 1, nullptr), 1u);
    EXPECT_EQ(RowLevels(o, 5), "0 2 2 2 0 ");
    EXPECT_EQ(o->AddRowLevels(1, 3, 2, nullptr), 1u);
    EXPECT_EQ(RowLevels(o, 5), "0 0 0 0 0 ");
    EXPECT_EQ(o->AddRowLevels(1, 3, 1, nullptr), 0u) << "nothing left to promote";

    EXPECT_EQ(o->SubtractColumnLevels(2, 2, 1, nullptr), 1u);
    EXPECT_EQ(o->ColumnLevel(2), 1u);
    EXPECT_EQ(o->ColumnLevel(4), 0u);
    o->CollapseColumns(4, nullptr);
    EXPECT_EQ(o->ColumnShown(3), 0u);
    EXPECT_EQ(o->ColumnCollapsed(4), 1u);
    o->ExpandColumns(4, nullptr);
    EXPECT_EQ(o->ColumnShown(3), 1u);
    // Lines past the sheet's last have no level.
    EXPECT_EQ(o->ColumnLevel(256), 0u);
    EXPECT_EQ(o->RowLevel(70000), 0u);
}

TEST_F(OutlineInterface, SearchesFindTheNextSymbolCell)
{
    SHOutlineMetrics* o = SHWorksheetOutline(ws_);
    SetLevels(true, "0122");
    uint32_t x = 0, y = 0, flag = 7;
    // Along row 1 from level 0 to 3: its one symbol, at level 1.
    EXPECT_EQ(o->Search(0, 1, 0, 3, &x, &y, &flag, kSHOutlineRowBar), 1u);
    EXPECT_EQ(x, 1u);
    EXPECT_EQ(y, 1u);
    EXPECT_EQ(flag, 0u);
    // Row 3 reaches level 1 with its level 2: the target is the answer at once.
    EXPECT_EQ(o->Search(0, 3, 1, 1, &x, &y, &flag, kSHOutlineRowBar), 1u);
    EXPECT_EQ(x, 1u);
    // Down level column 2 from row 0 to row 3: row 2 is the first at level 2.
    EXPECT_EQ(o->Search(2, 0, 2, 1, &x, &y, &flag, kSHOutlineRowBar), 0u);
    EXPECT_EQ(y, 1u);
    EXPECT_EQ(o->Search(2, 0, 2, 3, &x, &y, &flag, kSHOutlineRowBar), 1u);
    EXPECT_EQ(x, 2u);
    EXPECT_EQ(y, 3u);

    // The stand-alone form searches without the direct answer.
    SHOutlineMetrics plain;
    EXPECT_EQ(plain.Search(1, 5, 0, 0, &x, &y, &flag, kSHOutlineRowBar), 1u);
    EXPECT_EQ(x, 0u);
    EXPECT_EQ(plain.Search(0, 5, 0, 0, &x, &y, &flag, kSHOutlineRowBar), 0u) << "no move, nothing found";
    EXPECT_EQ(plain.Search(3, 0, 2, 2, &x, &y, &flag, kSHOutlineColumnBar), 0u)
        << "a column's one symbol is at level 0, the start itself";
    EXPECT_EQ(plain.Search(3, 2, 2, 0, &x, &y, &flag, kSHOutlineColumnBar), 1u);
    EXPECT_EQ(y, 0u);
}

TEST_F(OutlineInterface, ACellEngineDocumentNoticeLoadsTheSymbolsOfTheBarsShown)
{
    SHOutlineMetrics* o = SHWorksheetOutline(ws_);
    const uint32_t group[4] = {0, 2, 1, 0};
    SHSheetOnNotice(ws_, nullptr, kSHNoticeGroup, reinterpret_cast<uintptr_t>(group));
    EXPECT_EQ(o->initialised, 0u) << "no bar shown";
    Command([&] { SHSetRowOutlineFrame(ws_, 1); });
    SHSheetOnNotice(ws_, nullptr, kSHNoticeGroup, reinterpret_cast<uintptr_t>(group));
    EXPECT_EQ(o->initialised, 1u);
}

// With the SHEET tool in the application's registry and the built language module as the
// framework's resources: the tool's outline pixmaps, loaded on demand.
class OutlineSymbols : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        char exe[PATH_MAX] = {};
        ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
        std::string path = exe;
        path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
        module_ = W32RegisterModule("TKEN.DLL", nullptr, 0);
        ASSERT_TRUE(W32AttachModuleResources(module_, path)) << path;
        TKSetMainModule(module_);
    }
    void TearDown() override
    {
        TKSetMainModule(0);
        TKResourceTerm();
        W32UnregisterModule(module_);
        SheetView::TearDown();
    }
    HMODULE module_ = 0;
};

TEST_F(OutlineSymbols, TheWorksheetsSymbolsAreTheToolsPixmaps)
{
    SHOutlineMetrics* o = SHWorksheetOutline(ws_);
    std::array<WGLHPIXMAP, kSHOutlineSymbols> set{};
    o->FillSymbolSet(set);
    EXPECT_EQ(set[kSHSymbolExpanded], 0u);
    EXPECT_EQ(set[kSHSymbolCollapsed], 0u);
    for (uint32_t i = kSHSymbolLine; i < kSHOutlineSymbols; ++i) EXPECT_NE(set[i], 0u) << i;
    EXPECT_EQ(set[kSHSymbolLine], sheetTool_->pixmaps[8]);
    // Summaries after their detail by default: the buttons of setting off.
    EXPECT_EQ(set[kSHSymbolRowCollapsed], sheetTool_->pixmaps[7]);
    EXPECT_EQ(o->DirectionPixmap(kSHOutlineColumnBar, true, true), sheetTool_->pixmaps[2]);
    WGLPIXMAPINFO info{};
    WGLGetPixmapInfo(set[kSHSymbolRowExpanded], &info);
    EXPECT_EQ(info.width, 9);
}

}  // namespace
