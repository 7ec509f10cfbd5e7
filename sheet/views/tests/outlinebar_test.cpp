// The outline bars over a small outline of their own: symbol cells and the presses on them,
// the level axis scrolling on its own and the line axis with the worksheet, the summary line
// taken along when a block is invalidated, and the bracket lines and symbols as painted.
#include "framework/windows/tkwapp.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32window.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shoutlinemetrics.h"
#include "sheet/views/shoutlinepane.h"
#include "testsupport/views/pane_fixture.h"

#include <unistd.h>
#include <array>
#include <climits>
#include <map>
#include <set>
#include <string>

namespace {

// An outline of given levels and collapsed lines that records the commands it is asked for,
// with the symbols of the language module.
class Outline final : public SHOutlineMetrics {
public:
    uint32_t RowLevel(uint32_t row) override { return Of(rows, row); }
    uint32_t ColumnLevel(uint32_t column) override { return Of(columns, column); }
    uint32_t RowCollapsed(uint32_t row) override { return collapsedRows.count(row); }
    uint32_t ColumnCollapsed(uint32_t column) override { return collapsedColumns.count(column); }
    uint32_t SummarySetting(uint32_t) override { return summaryFirst; }
    void CollapseRows(uint32_t row, TKcLinkIface*) override { commands.push_back("collapse row " + S(row)); }
    void ExpandRows(uint32_t row, TKcLinkIface*) override { commands.push_back("expand row " + S(row)); }
    void CollapseColumns(uint32_t c, TKcLinkIface*) override
    {
        commands.push_back("collapse column " + S(c));
    }
    void ExpandColumns(uint32_t c, TKcLinkIface*) override { commands.push_back("expand column " + S(c)); }
    void FillSymbolSet(std::array<WGLHPIXMAP, kSHOutlineSymbols>& out) override
    {
        out[kSHSymbolExpanded] = out[kSHSymbolCollapsed] = 0;
        out[kSHSymbolLine] = Load(1425);
        out[kSHSymbolRowExpanded] = DirectionPixmap(kSHOutlineRowBar, false, summaryFirst);
        out[kSHSymbolRowCollapsed] = DirectionPixmap(kSHOutlineRowBar, true, summaryFirst);
        out[kSHSymbolColumnExpanded] = DirectionPixmap(kSHOutlineColumnBar, false, summaryFirst);
        out[kSHSymbolColumnCollapsed] = DirectionPixmap(kSHOutlineColumnBar, true, summaryFirst);
    }
    // The language module's button pixmaps, as the worksheet's outline hands them out.
    WGLHPIXMAP DirectionPixmap(uint32_t direction, bool collapsed, bool first) override
    {
        if (direction == kSHOutlineColumnBar)
            return Load(collapsed ? (first ? 1442 : 1441) : (first ? 1438 : 1437));
        return Load(collapsed ? (first ? 1444 : 1443) : (first ? 1440 : 1439));
    }
    // Levels of a run of lines.
    static void Set(std::map<uint32_t, uint32_t>& levels, uint32_t first, uint32_t last, uint32_t level)
    {
        for (uint32_t i = first; i <= last; ++i) levels[i] = level;
    }

    std::map<uint32_t, uint32_t> rows, columns;
    std::set<uint32_t> collapsedRows, collapsedColumns;
    uint32_t summaryFirst = 1;
    std::vector<std::string> commands;
    HMODULE module = 0;
    std::vector<WGLHPIXMAP> loaded;

private:
    static uint32_t Of(const std::map<uint32_t, uint32_t>& m, uint32_t n)
    {
        auto at = m.find(n);
        return at == m.end() ? 0 : at->second;
    }
    static std::string S(uint32_t n) { return std::to_string(n); }
    WGLHPIXMAP Load(uint32_t id)
    {
        WGLHPIXMAP p = WGLLoadResPixmap(id, HINSTANCE(uintptr_t(module)), 0);
        if (p) loaded.push_back(p);
        return p;
    }
};

constexpr int32_t kLevel = 14;  // the default level size
constexpr uint32_t kLevelLimit = 7;

class OutlineBars : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        ASSERT_TRUE(TKWindowsUp());
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        char exe[PATH_MAX] = {};
        ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
        std::string path = exe;
        path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
        outline_.module = W32RegisterModule("TKEN.DLL", nullptr, 0);
        ASSERT_TRUE(W32AttachModuleResources(outline_.module, path)) << path;
        frame_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcFrame(kTKStyleVisible, 0, nullptr, nullptr, 0, 20, 20, 600, 400, "Sheet", nullptr,
                     kTKAllocUnmanaged, false);
        view_ = NewViewData(ws_);
    }
    void TearDown() override
    {
        Drop();
        for (WGLHPIXMAP p : outline_.loaded) WGLDestroyPixmap(p, 0);
        delete view_;
        TKWindowDestroy(frame_, 0);
        W32UnregisterModule(outline_.module);
        DisplayStop();
        ViewsTest::TearDown();
    }
    // A bar of a kind at a place of the frame, three levels deep, with its symbols loaded.
    SHOutlineBarPane* Bar(int32_t kind, int32_t x = 0, int32_t y = 0, int32_t length = 200)
    {
        bool rows = kind == kSHOutlineRowBar;
        int32_t w = rows ? 3 * kLevel + 1 : length, h = rows ? length : 3 * kLevel + 1;
        bar_ = new (kTKAllocUnmanaged, kTKGeneralPool) SHOutlineBarPane(
            &owner_, kTKStyleVisible, frame_, x, y, w, h, view_, 0, 0, rows ? kLevelLimit : 255,
            rows ? 65535 : kLevelLimit, kTKAllocUnmanaged, &outline_, kind);
        outline_.LoadSymbols(uint32_t(kind));
        bar_->SetStyleManager(bar_->context ? WGLGetStyleMgr(bar_->context) : 0);
        owner_.primary = bar_;
        SHPaneCalcLayout(bar_);
        return bar_;
    }
    void Drop()
    {
        owner_.primary = nullptr;
        delete bar_;
        bar_ = nullptr;
    }
    uint32_t Press(int32_t x, int32_t y)
    {
        TKEventRecord e(kTKEventMouseDown);
        e.target = bar_;
        e.mouse = {kTKButtonLeft | kTKButtonPress, x, y};
        return bar_->OnMouseDown(&e);
    }
    // The middle of a cell of the row bar (level, row) or of the column bar (column, level).
    static int32_t Mid(int32_t index, int32_t size) { return index * size + size / 2; }
    ViewsPicture Capture()
    {
        ViewsPicture p;
        W32PaintPending();
        DisplayCapture(frame_->nativeWindow, &p.pixels, &p.width, &p.height);
        return p;
    }
    // A pixel at a point of the frame's client area.
    uint32_t At(const ViewsPicture& p, int32_t x, int32_t y)
    {
        RECT window{};
        POINT origin{0, 0};
        GetWindowRect(frame_->nativeWindow, &window);
        ClientToScreen(frame_->nativeWindow, &origin);
        x += origin.x - window.left;
        y += origin.y - window.top;
        return p.pixels[size_t(y * p.width + x)];
    }

    Owner owner_;
    Outline outline_;
    TKcFrame* frame_ = nullptr;
    SHcViewData* view_ = nullptr;
    SHOutlineBarPane* bar_ = nullptr;
};

TEST_F(OutlineBars, OnlyTheCellAtItsLinesLevelIsASymbolCell)
{
    Outline::Set(outline_.rows, 3, 5, 2);
    Bar(kSHOutlineRowBar);
    EXPECT_TRUE(bar_->SymbolCell(0, 2));
    EXPECT_TRUE(bar_->SymbolCell(2, 4));
    EXPECT_FALSE(bar_->SymbolCell(0, 4));
    EXPECT_FALSE(bar_->SymbolCell(1, 2));
    EXPECT_TRUE(bar_->BeyondLevel(1, 2));
    EXPECT_FALSE(bar_->BeyondLevel(2, 4));
    Drop();
    Outline::Set(outline_.columns, 1, 1, 1);
    Bar(kSHOutlineColumnBar);
    EXPECT_TRUE(bar_->SymbolCell(1, 1));
    EXPECT_FALSE(bar_->SymbolCell(1, 0));
    EXPECT_TRUE(bar_->SymbolCell(0, 0));
}

TEST_F(OutlineBars, APressOnAButtonCollapsesOrExpandsExactlyThatGroup)
{
    Outline::Set(outline_.rows, 3, 5, 1);
    Bar(kSHOutlineRowBar);
    ASSERT_NE(outline_.symbols[3], 0u) << "the outline symbols are in the language module";
    EXPECT_EQ(Press(Mid(0, kLevel), Mid(2, 20)), 1u);
    outline_.collapsedRows.insert(2);
    EXPECT_EQ(Press(Mid(0, kLevel), Mid(2, 20)), 1u);
    // The line symbol of a detail row and a cell beside the level do nothing, consumed.
    EXPECT_EQ(Press(Mid(1, kLevel), Mid(4, 20)), 1u);
    EXPECT_EQ(Press(Mid(2, kLevel), Mid(4, 20)), 1u);
    EXPECT_EQ(outline_.commands, (std::vector<std::string>{"collapse row 2", "expand row 2"}));
}

TEST_F(OutlineBars, WithSummaryLinesLastTheButtonIsOnTheLineAfterTheDetail)
{
    outline_.summaryFirst = 0;
    Outline::Set(outline_.columns, 1, 2, 1);
    Bar(kSHOutlineColumnBar);
    EXPECT_EQ(Press(Mid(0, 50), Mid(0, kLevel)), 1u);
    EXPECT_EQ(Press(Mid(3, 50), Mid(0, kLevel)), 1u);
    EXPECT_EQ(outline_.commands, (std::vector<std::string>{"collapse column 3"}));
}

TEST_F(OutlineBars, APressWhileAnEntryRunsIsConsumedWithoutACommand)
{
    Outline::Set(outline_.rows, 1, 2, 1);
    Bar(kSHOutlineRowBar);
    TKAppBeginState(kSHAppEntryFlag);
    EXPECT_EQ(Press(Mid(0, kLevel), Mid(0, 20)), 1u);
    TKAppEndState(kSHAppEntryFlag);
    EXPECT_TRUE(outline_.commands.empty());
    EXPECT_EQ(Press(Mid(0, kLevel), Mid(0, 20)), 1u);
    EXPECT_EQ(outline_.commands.size(), 1u);
}

TEST_F(OutlineBars, WithoutLevelsNoPressDoesAnything)
{
    Bar(kSHOutlineRowBar);
    for (int32_t level = 0; level < 3; ++level) EXPECT_EQ(Press(Mid(level, kLevel), Mid(1, 20)), 1u);
    EXPECT_TRUE(outline_.commands.empty());
}

TEST_F(OutlineBars, TheRowBarScrollsItsLevelsAloneAndItsRowsWithTheWorksheet)
{
    Bar(kSHOutlineRowBar);
    SHPaneScrollStep(bar_, 1, 2);  // two levels on
    EXPECT_EQ(bar_->firstColumn, 2u);
    EXPECT_TRUE(owner_.scrolls.empty());
    bar_->RequestScrollTo(kLevelLimit + 3, bar_->firstRow);  // beyond the limit stops there
    EXPECT_EQ(bar_->firstColumn, kLevelLimit);
    EXPECT_TRUE(owner_.scrolls.empty());
    SHPaneScrollStep(bar_, 3, 1);  // a row on goes to the worksheet
    ASSERT_EQ(owner_.scrolls.size(), 1u);
    EXPECT_EQ(owner_.scrolls[0], (Owner::Scroll{false, 0, -20, kLevelLimit, 1}));
    bar_->RequestScrollTo(kLevelLimit, 9);
    ASSERT_EQ(owner_.scrolls.size(), 2u);
    EXPECT_EQ(owner_.scrolls[1], (Owner::Scroll{true, 0, 0, kLevelLimit, 9}));
}

TEST_F(OutlineBars, TheColumnBarScrollsItsColumnsWithTheWorksheet)
{
    Bar(kSHOutlineColumnBar);
    SHPaneScrollStep(bar_, 1, 1);
    ASSERT_EQ(owner_.scrolls.size(), 1u);
    EXPECT_EQ(owner_.scrolls[0], (Owner::Scroll{false, -50, 0, 1, 0}));
    SHPaneScrollStep(bar_, 3, 1);
    EXPECT_EQ(bar_->firstRow, 1u);
    EXPECT_EQ(owner_.scrolls.size(), 1u);
}

TEST_F(OutlineBars, ADragFindsTheNextSymbolCell)
{
    Outline::Set(outline_.rows, 4, 6, 2);
    Bar(kSHOutlineRowBar);
    uint32_t x = 0, y = 0, flag = 9;
    EXPECT_TRUE(bar_->FindSymbolCell(2, 5, 2, 9, &x, &y, &flag));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(2u, 5u));
    EXPECT_EQ(flag, 0u);
    // Down level 2 from row 0: the first row at that level.
    EXPECT_TRUE(bar_->FindSymbolCell(2, 0, 2, 9, &x, &y, &flag));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(2u, 4u));
    // Along row 5 from level 0 to 1: its level 2 lies beyond.
    EXPECT_FALSE(bar_->FindSymbolCell(0, 5, 0, 1, &x, &y, &flag));
}

// Where the frame's update region reaches after a block of rows is invalidated.
TEST_F(OutlineBars, InvalidatingABlockTakesTheSummaryLineAlong)
{
    for (uint32_t first : {1u, 0u}) {
        outline_.summaryFirst = first;
        Bar(kSHOutlineRowBar);
        W32PaintPending();
        bar_->InvalidateRangeFrame(0, 5, 2, 6);
        RECT r{};
        ASSERT_TRUE(GetUpdateRect(frame_->nativeWindow, &r, FALSE));
        if (first) {
            EXPECT_LE(r.top, 4 * 20);
            EXPECT_LT(r.bottom, 8 * 20);
        } else {
            EXPECT_GT(r.top, 4 * 20);
            EXPECT_GE(r.bottom, 8 * 20);
        }
        Drop();
    }
}

TEST_F(OutlineBars, MoreThanABatchOfRowsGetsOneUnbrokenLine)
{
    std::fill(owner_.rows.begin(), owner_.rows.end(), 5);
    Outline::Set(outline_.rows, 1, 40, 1);
    Bar(kSHOutlineRowBar, 0, 0, 300);
    ViewsPicture p = Capture();
    uint32_t line = At(p, kLevel, 10);
    EXPECT_NE(line, At(p, kLevel + 5, 10));
    for (int32_t y = 6; y < 41 * 5 - 1; ++y) ASSERT_EQ(At(p, kLevel, y), line) << "y " << y;
    EXPECT_NE(At(p, kLevel, 41 * 5 + 2), line);
}

TEST_F(OutlineBars, AGroupEndingInHiddenRowsGetsItsTickOnce)
{
    Outline::Set(outline_.rows, 1, 5, 1);
    owner_.rows[4] = owner_.rows[5] = 0;
    Bar(kSHOutlineRowBar);
    ViewsPicture p = Capture();
    uint32_t background = At(p, 3, 2 * 20 + 10);
    // The tick of the group's end lies at the bottom of row 3, the last one shown.
    EXPECT_NE(At(p, 3, 4 * 20 - 1), background);
    for (int32_t y = 20; y < 4 * 20 - 2; ++y) ASSERT_EQ(At(p, 3, y), background) << "y " << y;
}

TEST_F(OutlineBars, PictureOfBothBarsWithLevels)
{
    // Rows: a group with a group inside, then a collapsed group; columns: a group with a
    // group inside, then a single column.
    Outline::Set(outline_.rows, 2, 7, 1);
    Outline::Set(outline_.rows, 4, 5, 2);
    Outline::Set(outline_.rows, 10, 11, 1);
    outline_.collapsedRows.insert(9);
    owner_.rows[10] = owner_.rows[11] = 0;
    Outline::Set(outline_.columns, 1, 3, 1);
    Outline::Set(outline_.columns, 2, 3, 2);
    Outline::Set(outline_.columns, 5, 5, 1);
    Bar(kSHOutlineRowBar, 0, 3 * kLevel + 1, 200);
    SHOutlineBarPane* rows = bar_;
    bar_ = nullptr;
    Bar(kSHOutlineColumnBar, 3 * kLevel + 1, 0, 300);
    SHOutlineBarPane* columns = bar_;
    bar_ = rows;
    EXPECT_EQ(ViewsCompareReference(Capture(), "outline_bars"), "");
    owner_.primary = nullptr;
    delete columns;
}

}  // namespace
