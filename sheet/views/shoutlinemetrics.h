// The outline interface: everything an outline bar asks of a worksheet's outline, the level
// of each row and column, collapsed groups and folded-away lines, the side the summaries lie
// on, the symbol pixmaps, the level grid of the bars and the outline commands. SHOutlineMetrics
// is the stand-alone form, an outline without levels over a uniform grid; the worksheet's own
// (shsheetoutline.h) answers from its lists. Loading the symbols, the symbol of a bar cell and
// the search dispatch are the same for every form.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

class TKcLinkIface;

// Directions: the row bar and the column bar (an outline bar passes its pane kind).
enum : uint32_t { kSHOutlineRowBar = 4, kSHOutlineColumnBar = 5 };
// Entries of the symbol set.
enum : uint32_t {
    kSHSymbolExpanded = 0,
    kSHSymbolCollapsed = 1,
    kSHSymbolLine = 2,
    kSHSymbolRowExpanded = 3,
    kSHSymbolRowCollapsed = 4,
    kSHSymbolColumnExpanded = 5,
    kSHSymbolColumnCollapsed = 6,
};
inline constexpr size_t kSHOutlineSymbols = 7;
inline constexpr size_t kSHOutlinePositions = 50;
inline constexpr int32_t kSHOutlineDefaultLevelSize = 14;

class SHOutlineMetrics {
public:
    SHOutlineMetrics();  // 14 by 14 levels, both position tables, no symbols
    virtual ~SHOutlineMetrics() = default;
    SHOutlineMetrics(const SHOutlineMetrics&) = delete;
    SHOutlineMetrics& operator=(const SHOutlineMetrics&) = delete;

    // Load symbols: marks the set initialised and takes the expanded and collapsed pixmaps of
    // the direction (the column ones for 5, the row ones otherwise) for its summary setting.
    void LoadSymbols(uint32_t direction);

    // --- Rows (the row bar) ---
    virtual uint32_t RowLevel(uint32_t row);
    // The commands on the group at a row; the owner part is the bar's link part that asks.
    virtual void CollapseRows(uint32_t row, TKcLinkIface* owner);
    virtual void ExpandRows(uint32_t row, TKcLinkIface* owner);
    // Levels added to (subtracted from) rows first..first + count - 1: 1 when they changed.
    virtual uint32_t AddRowLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface* owner);
    virtual uint32_t SubtractRowLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface* owner);
    virtual void MoveRowGroup(uint32_t from, uint32_t to, uint32_t count, uint32_t toLevel,
                              uint32_t fromLevel, TKcLinkIface* owner);
    virtual uint32_t RowShown(uint32_t row);  // 1 unless a collapsed group folds the row away
    virtual uint32_t RowCollapsed(uint32_t row);  // 1 when the row heads a collapsed group
    // Fills the seven entries of a symbol set.
    virtual void FillSymbolSet(std::array<WGLHPIXMAP, kSHOutlineSymbols>& out);
    // The button pixmaps of a direction: expanded or collapsed, for summaries first or last
    // (the eight direction pixmaps).
    virtual WGLHPIXMAP DirectionPixmap(uint32_t direction, bool collapsed, bool summaryFirst);

    // --- Columns (the column bar) ---
    virtual uint32_t ColumnLevel(uint32_t column);
    virtual void CollapseColumns(uint32_t column, TKcLinkIface* owner);
    virtual void ExpandColumns(uint32_t column, TKcLinkIface* owner);
    virtual uint32_t AddColumnLevels(uint32_t first, uint32_t count, uint32_t levels, TKcLinkIface* owner);
    virtual uint32_t SubtractColumnLevels(uint32_t first, uint32_t count, uint32_t levels,
                                          TKcLinkIface* owner);
    virtual void MoveColumnGroup(uint32_t from, uint32_t to, uint32_t count, uint32_t toLevel,
                                 uint32_t fromLevel, TKcLinkIface* owner);
    virtual uint32_t ColumnShown(uint32_t column);
    virtual uint32_t ColumnCollapsed(uint32_t column);

    // Non-zero when the direction's summary lines come before their detail.
    virtual uint32_t SummarySetting(uint32_t direction);
    // The selected whole-column (whole-row) block that holds the column (row): its first into
    // the in/out index and its last into last; both left alone when there is none.
    virtual void SelectedColumnBand(uint32_t* column, uint32_t* last);
    virtual void SelectedRowBand(uint32_t* row, uint32_t* last);

    // Search: the next bar cell holding a symbol from (x, y) toward the target, horizontally
    // for kinds of move 0 and 1 (on line y), else vertically (in column x); 1 when found.
    uint32_t Search(uint32_t x, uint32_t y, uint32_t kind, uint32_t target, uint32_t* outX, uint32_t* outY,
                    uint32_t* outFlag, uint32_t direction);
    // Symbol at: the pixmap of the bar cell (x, y), 0 for none. The row bar's cells are (level,
    // row), the column bar's (column, level).
    WGLHPIXMAP SymbolAt(uint32_t x, uint32_t y, uint32_t direction);
    // The searches along a line of the grid and down a column of it: 1 and the cell found.
    virtual uint32_t HorizontalSearch(uint32_t x, uint32_t y, uint32_t toX, uint32_t* outX, uint32_t* outFlag,
                                      uint32_t direction);
    virtual uint32_t VerticalSearch(uint32_t x, uint32_t y, uint32_t toY, uint32_t* outY, uint32_t* outFlag,
                                    uint32_t direction);
    // The right (bottom) edges of levels 0, 1, 2 and on, and in count how many levels fit in
    // the width (height), at most the 49 edges the table holds; the first argument is not used.
    virtual const int32_t* HorizontalLevelEdges(uint32_t first, int32_t width, uint32_t* count);
    virtual const int32_t* VerticalLevelEdges(uint32_t first, int32_t height, uint32_t* count);

    // The level of a line of the direction's bar, and whether it heads a collapsed group.
    uint32_t LineLevel(uint32_t direction, uint32_t line);
    uint32_t LineCollapsed(uint32_t direction, uint32_t line);

    int32_t levelHeight = kSHOutlineDefaultLevelSize;  // one level band of the column bar
    int32_t levelWidth = kSHOutlineDefaultLevelSize;  // one level band of the row bar
    std::array<int32_t, kSHOutlinePositions> verticalPositions{};  // k x level height
    std::array<int32_t, kSHOutlinePositions> horizontalPositions{};  // k x level width
    std::array<WGLHPIXMAP, kSHOutlineSymbols> symbols{};
    uint32_t initialised = 0;

private:
    void Recompute();
    friend void SHOutlineSetLevelWidth(SHOutlineMetrics* metrics, int32_t width);
    friend void SHOutlineSetLevelHeight(SHOutlineMetrics* metrics, int32_t height);
};

// The level sizes: a new value is stored and both position tables computed again; the same
// value changes nothing.
void SHOutlineSetLevelWidth(SHOutlineMetrics* metrics, int32_t width);
void SHOutlineSetLevelHeight(SHOutlineMetrics* metrics, int32_t height);
