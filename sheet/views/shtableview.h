// The sheet table view (SHTableView): the window that holds up to twenty panes (cell panes of
// a split window, headings, corner, outline bars), lays them out against each other, shares
// the column and row position caches they take their edges from, answers the view messages of
// its view data and worksheet, and moves the panes that follow an axis together when one
// scrolls. The worksheet view derives from it and answers the line sizes.
#pragma once

#include "framework/ids/ids.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shviewdata.h"

#include <array>
#include <cstdint>

class SHcCellPane;

inline constexpr uint32_t kSHMaxPanes = 20;
inline constexpr uint32_t kSHCacheFirstCapacity = 64;

// Placement flags of a pane in its table view.
enum : uint32_t {
    kSHFollowX = 0x1,
    kSHFollowY = 0x2,
    kSHShowsColumns = 0x4,
    kSHShowsRows = 0x8,
};
// The record of kSHMsgColumnsChanged and kSHMsgRowsChanged: the lines, the old and new
// total size of them, and a last word.
struct SHLinesMessage {
    uint32_t first, last;
    int32_t oldSize, newSize;
    uint32_t flag;
};
// The record of the highlight messages: a range and a word (the on flag, the active flag).
struct SHRangeMessage {
    uint32_t firstColumn, firstRow, lastColumn, lastRow;
    uint32_t word;
};

// A column or row position cache: the start position and the cumulative end positions of the
// lines from a first one on, up to a position limit.
struct SHPositionCache {
    uint32_t valid, first, count;
    int32_t limit, start;
    uint32_t uniform;
    int32_t uniformSize;
    uint32_t uniformStart, uniformEnd, capacity;
    int32_t positions[1];  // start, then capacity end positions
};
using SHLineSizeFn = int32_t (*)(void* owner, uint32_t line);
SHPositionCache* SHNewPositionCache();
// SHFillPositionCache: the ends of first..last until the limit is reached (the block grows
// twice as large when it is full; *cache may move).
void SHFillPositionCache(SHPositionCache** cache, uint32_t first, uint32_t last, int32_t limit,
                         SHLineSizeFn size, void* owner);

class SHTableView : public TKcView, public SHPaneOwner {
public:
    SHTableView(uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                TKcViewData* viewData, uint16_t mode);
    ~SHTableView() override;  // the panes still held, the caches, the scratch regions

    void Save(TKArchiveRecord*) override {}
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }
    uint32_t OnFrameChange(TKEventRecord* event) override;  // the primary pane takes the growth

    // 8 to 11: the line sizes in a context; 0 here (the worksheet view answers them).
    virtual int32_t ColumnWidthIn(WGLHCTX context, uint32_t column);
    virtual int32_t RowHeightIn(WGLHCTX context, uint32_t row);
    virtual int32_t StdColumnIn(WGLHCTX context);
    virtual int32_t StdRowIn(WGLHCTX context);
    // The cell-pane factories: a title cell pane and the main cell pane, a child of the view
    // over its view data within the view data's limits, showing from the first cell; both
    // are cell panes here (the outer worksheet level makes its main pane an SHcCellPaneAlt).
    virtual SHcCellPane* CreateTitleCellPane(uint32_t style, int32_t x, int32_t y, int32_t width,
                                             int32_t height, uint32_t homeColumn, uint32_t homeRow,
                                             uint32_t firstColumn, uint32_t firstRow, uint16_t zone);
    virtual SHcCellPane* CreateMainCellPane(uint32_t style, int32_t x, int32_t y, int32_t width,
                                            int32_t height, uint32_t homeColumn, uint32_t homeRow,
                                            uint32_t firstColumn, uint32_t firstRow, uint16_t zone);
    // 16, 17: scrolling the panes (SHTableScrollBy, SHTableScrollTo).
    void ScrollPanesBy(SHcPane* pane, const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column,
                       uint32_t row) override;
    void ScrollPanesTo(uint32_t column, uint32_t row, bool repaint) override;

    // The panes' layout: edges from the position caches, sizes through 8 to 11.
    const int32_t* ColumnEdges(SHcPane* pane, uint32_t first, int32_t width, uint32_t* count) override;
    const int32_t* RowEdges(SHcPane* pane, uint32_t first, int32_t height, uint32_t* count) override;
    int32_t ColumnWidth(SHcPane* pane, uint32_t column) override
    {
        return ColumnWidthIn(pane->context, column);
    }
    int32_t RowHeight(SHcPane* pane, uint32_t row) override { return RowHeightIn(pane->context, row); }
    int32_t StdColumnWidth() override { return StdColumnIn(context); }
    int32_t StdRowHeight() override { return StdRowIn(context); }
    SHcPane* PrimaryPane() override { return primary; }
    SHcPane* FindPane(uint16_t id) override;  // the first pane with the window id
    bool Tracking() override { return tracking != 0; }

    // View messages of the view data and the worksheet.
    virtual uintptr_t OnViewMessage(uint32_t message, uintptr_t data);

    struct MessagePart final : TKcViewMessageIface {
        explicit MessagePart(SHTableView* view) : view(view) {}
        uintptr_t OnViewMessage(uint32_t message, uintptr_t data) override
        {
            return view->OnViewMessage(message, data);
        }
        SHTableView* view;
    } messagePart{this};
    SHPositionCache* columnCache;
    SHPositionCache* rowCache;
    SHcPane* focus = nullptr;
    SHcPane* primary = nullptr;
    std::array<SHcPane*, kSHMaxPanes> panes{};
    uint32_t paneCount = 0;
    int32_t width = 0, height = 0;
    std::array<WGLHRGN, 2> scrollRegions{};
    uint32_t repaintAll = 1;
    int32_t lastStepX = 0, lastStepY = 0;
    uint32_t selectionLocked = 0;
    uint32_t obscuredChecked = 0;
    uint32_t tracking = 0;
    uint32_t options = 0;  // kSHViewEdgeZone: the panes have an edge zone while the mouse drags
};

// Panes in their view: added (a pane that follows both axes becomes the focus and primary
// pane and stays last), removed (the last one takes its place), resized with the others re-placed.
void SHTableAddPane(SHTableView* view, SHcPane* pane, uint32_t flags, bool redraw);
void SHTableRemovePane(SHTableView* view, SHcPane* pane, bool redraw);
void SHTableResizePane(SHTableView* view, SHcPane* pane, int32_t width, int32_t height, bool redraw);
void SHTableSetFocusPane(SHTableView* view, SHcPane* pane);
// The tracking flag; clearing it stops the automatic scrolling of every pane.
void SHSetTrackingFlag(SHTableView* view, uint32_t on);
void SHTableSetPanesActive(SHTableView* view, uint32_t on);
// SHTableSyncPanes: the other panes moved and resized so that the layout holds after pane
// grew by (dx, dy) or came or went with that size.
void SHTableSyncPanes(SHTableView* view, SHcPane* pane, int32_t dx, int32_t dy, bool redraw);
// Lines changed size: the picture after them shifted where that is safe, the changed lines
// painted anew.
void SHTableColumnsChanged(SHTableView* view, uint32_t first, uint32_t count, int32_t oldSize,
                           int32_t newSize, uint32_t flag);
void SHTableRowsChanged(SHTableView* view, uint32_t first, uint32_t count, int32_t oldSize, int32_t newSize,
                        uint32_t flag);
// A scroll request of the view data (kSHMsgScroll).
void SHTableScrollRequest(SHTableView* view, const SHScrollRequest* request);
// Whether the view's window may be clipped by the screen or its ancestors (checked once until
// lines change).
bool SHTableIsClipped(SHTableView* view);
// Broadcasts of the highlight.
void SHTableMoveHighlight(SHTableView* view, uint32_t on, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
void SHTableShowSelection(SHTableView* view, uint32_t value, uint32_t redraw);
void SHTableShowHighlight(SHTableView* view, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2);
void SHTableCopyFocusHighlight(SHTableView* view);
