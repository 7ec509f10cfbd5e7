// The worksheet view: the window that shows one worksheet in a frame through the panes of
// its table view. It owns the worksheet's keyboard machine and an entry controller, answers
// the line sizes from the worksheet with small caches, activates the worksheet's sheet, hands
// key and notice events to its machine, commits typed entries, and answers what the sheet
// edit windows ask of the view they edit for. The view data's CreateView makes it.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkweditconsole.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shviewscroll.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shviewscrollbars.h"

#include <cstdint>

class SHcHeadingPane;
class SHcKeyboardMachine;
class SHcSizeTip;
class SHViewDataBase;
class SHWorksheetViewBase;
class TKcEdit;
class TKcPtrArray;

inline constexpr uint32_t kSHViewType = 0x2007;
// The drawing commands the view passes to its main pane's drawing view.
inline constexpr uint32_t kSHDrawCommandCount = 512;
// Pane ids of a worksheet view.
enum : uint16_t {
    kSHPaneMain = 1,
    kSHPaneTitleLeft = 2,
    kSHPaneTitleTop = 3,
    kSHPaneTitleCorner = 4,
    kSHPaneRowHeadings = 5,
    kSHPaneColumnHeadings = 6,
    kSHPaneCornerBox = 7,
    kSHPaneRowOutline = 10,
    kSHPaneColumnOutline = 11,
};
// View display options that ask for headings.
enum : uint32_t { kSHViewRowHeadings = 0x20, kSHViewColumnHeadings = 0x40 };

// The proxy part (trait 0x1FC2400): the drag notices set the view's drag flag; an object
// change is passed on to the view's listeners; the worksheet's notices that are view
// messages go to the view's handler.
class SHcViewProxy final : public TKcListenIface {
public:
    explicit SHcViewProxy(SHWorksheetViewBase* view) : view_(view) {}
    void* CastTo(TKClassId id) override;  // the view's
    TKcObject* GetNamedObject() override;
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;  // always 0

private:
    SHWorksheetViewBase* view_;
};

// What a keyboard tracking calls back when it ends without keeping its cell (four zeros).
using SHTrackCallback = void (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t);

// A one-line cache of a line size in device units.
struct SHLineCache {
    uint32_t line = 0xFFFFFFFF;
    int32_t size = 0;
};
// The cached cell-pointer band.
struct SHBandCache {
    uint32_t valid = 0, first = 0, last = 0;
};

class SHWorksheetViewBase : public SHTableView, public TKSheetEditView {
public:
    // The view over the view data's worksheet: its entry controller, proxy part and keyboard
    // machine (started in group 0), the standard row step, view type 0x2007, shown at once,
    // the three pens; the drag flag from the first child part that serves drags.
    SHWorksheetViewBase(uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                        int32_t height, SHViewDataBase* viewData, uint16_t mode);
    // The close step in plain mode: the machine and the linked views go, the view stops being
    // the worksheet's active view.
    ~SHWorksheetViewBase() override;

    // The close step in undo mode (the view stops being active), then the undoable close.
    void UndoableDelete() override;
    // The base's; then 206 and 0x1FC4000 the entry controller, 0x1FC6800 its part, 0x1FC2400
    // the proxy part; else null.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }

    // 1: the base's, then the saved title limits become the current ones and the titles are
    // laid out again.
    void Resize(int32_t width, int32_t height, uint32_t flags) override;
    uint32_t Hook28(uintptr_t a, uintptr_t b, uintptr_t* out) override;  // 2: *out 0, answers 0
    // 5: the base's scale change; the three caches and the view data's first entries cleared.
    void SetScale(uint32_t flags, double x, double y) override;
    // 6: keys to the keyboard machine; handled when it answers 1.
    uint32_t OnKeyDown(TKEventRecord* event) override;
    uint32_t OnKeyUp(TKEventRecord* event) override;
    uint32_t OnKey(TKEventRecord* event) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;  // 7: a beep while tracking
    uint32_t OnActivate(TKEventRecord* event) override;  // 8
    // 9: size changes mark the cell panes for a new layout; moves go to the base.
    uint32_t OnFrameChange(TKEventRecord* event) override;
    // The base's scrolling of the panes; then the frame's scroll bars follow the primary pane.
    void ScrollPanesBy(SHcPane* pane, const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column,
                       uint32_t row) override;
    void ScrollPanesTo(uint32_t column, uint32_t row, bool repaint) override;
    // 10: losing the focus while the machine repeats a move cancels the tracking; 0.
    uint32_t OnFocus(TKEventRecord* event) override;
    // 11: the drawing commands, 0x803FC166 while the sheet does not show its drawing layer.
    uint32_t OnEvent1024(TKEventRecord* event) override;
    // 12: a notice with flag bit 6 and sub-kind 1 becomes the machine's cancel; others are fed.
    uint32_t OnNotice(TKEventRecord* event) override;
    // 13: the operation after AcceptsClass asks the next one with window flag 0x800; both 0.
    uint32_t TableHook(uintptr_t argument) override;
    uint32_t Hook74(uintptr_t argument) override;

    // 14: line sizes in device units, cached one line each; the standard sizes.
    int32_t ColumnWidthIn(WGLHCTX context, uint32_t column) override;
    int32_t RowHeightIn(WGLHCTX context, uint32_t row) override;
    int32_t StdColumnIn(WGLHCTX context) override;
    int32_t StdRowIn(WGLHCTX context) override;
    int32_t RowsHeight(uint32_t count) const { return int32_t(count) * rowStep; }
    // The first column (row) after the run that shares the line's hidden state: false when the
    // line lies in no such run before the sheet's end; its position written when true.
    bool NextVisibleColumn(uint32_t column, uint32_t* next, int32_t* position);
    bool NextVisibleRow(uint32_t row, uint32_t* next, int32_t* position);
    // A band of rows invalidated: the cached band is dropped when it meets it.
    void InvalidateBand(uint32_t first, uint32_t last);

    // 15: the pane factories (heading panes of a kind; the cell panes are the base's).
    virtual SHcHeadingPane* CreateHeadingPane(uint32_t kind, int32_t x, int32_t y, int32_t width,
                                              int32_t height, uint16_t zone);
    // The panes the view shows at first: the main cell pane over the cell area, with the row
    // and column headings and their corner box when the view data's options ask for them.
    void CreatePanes(uint16_t zone);
    // The headings sized for the view's context (after a scale change) and the bars placed again.
    void SizeHeadings();
    // The cell area: the client rectangle less the row headings' width and the column
    // headings' height (missing panes count 0).
    void CellAreaOrigin(WGLRECT* rect);
    // SHViewOnModelMessage (shviewmessages.cpp): the messages of the view data's parts go to
    // the linked views first, then to the view's own handling of the messages of the worksheet,
    // its view data and the workbook (the worksheet's notices through the proxy part come
    // there directly: each linked view hears them itself); the rest go to the table view.
    uintptr_t OnViewMessage(uint32_t message, uintptr_t data) override;
    uintptr_t OnModelMessage(uint32_t message, uintptr_t data);
    // SHViewCommitEntry for the field's entry at the cell.
    uint32_t CommitEntry(TKcEdit* field, const SHCellTriple& cell);

    // What the sheet edit windows ask of their view.
    TKcWindow* ViewWindow() override { return this; }
    uint32_t EntryMode() override { return entryMode; }
    void BeginTracking() override;  // the machine enters its tracking state
    void TellViewsCurrentCell() override;
    void SetViewValue(uint32_t value) override { viewValue = value; }

    SHViewDataBase* ViewData() const;
    SHcMVDS* Sheet() const { return worksheet; }

    SHcEntryController controller{this};
    SHcViewProxy proxy{this};
    TKcList list;
    SHcKeyboardMachine* keyboard = nullptr;
    int32_t rowStep = 0;
    SHLineCache rowHeightCache, columnWidthCache;
    SHBandCache band;
    SHcMVDS* worksheet = nullptr;
    // The bounds the worksheet's moves keep to while this is the worksheet's view: no titles,
    // and the size of the pane the keys move in (kept by the key moves), so that a page is
    // what the pane shows.
    SHViewBounds moveBounds{0, 0, 0, 0, kSHLastColumn, kSHLastRow, 0, 0};
    // What the model reads of the view: its docking frame, worksheet and the cache of what
    // the frame's two scroll bars were last given.
    SHWorksheetViewFields modelFields;
    SHViewScrollPane scrollPane{this};  // the primary pane as the scroll bars read it
    WSMID styleElement = 0;
    uint32_t viewType = kSHViewType;
    uint32_t pointerOnSheet = 0;
    uint32_t sheetChange = 0;
    uint8_t inputBlocked = 0;  // bit 0: keys are not classified
    uint32_t originMoving = 0;
    int32_t columnPosition = 0, rowPosition = 0;
    uint32_t originSuppressed = 0;
    void* lastOrigin = nullptr;
    uint32_t viewDataSuppressed = 0;
    WSMID trackPens[2] = {};
    TKcPtrArray* linkedViews = nullptr;
    uint32_t trackingMode = 0;
    uint32_t pointTracking = 0;
    TKPtrCell tracked{};
    uint8_t trackedSpare[16] = {};
    uint32_t dragNotice = 0;
    SHCellTriple savedCell{};
    SHTrackCallback trackCallback = nullptr;
    uint32_t noReactivate = 0;
    SHcPane* titleHeadings[2] = {};
    uint32_t trackingCancelled = 0;
    // The size tip a heading resize shows (a child of the view, made on first use) and where
    // it was last placed.
    SHcSizeTip* sizeTip = nullptr;
    WGLRECT tipRect{};
    // What the window layer's edit windows read and set.
    uint32_t entryMode = 0;
    uint32_t viewValue = 0;
    uint32_t pointing = 0;  // range-pointing mode, counted (shviewpointing.h)

private:
    void CloseStep(uint16_t zone);
};

// The outer level, the class the view data makes: labelled headings and an SHcCellPaneAlt
// main pane.
class SHWorksheetView final : public SHWorksheetViewBase {
public:
    SHWorksheetView(uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                    SHViewDataBase* viewData, uint16_t mode);
    SHcHeadingPane* CreateHeadingPane(uint32_t kind, int32_t x, int32_t y, int32_t width, int32_t height,
                                      uint16_t zone) override;
    SHcCellPane* CreateMainCellPane(uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                                    uint32_t homeColumn, uint32_t homeRow, uint32_t firstColumn,
                                    uint32_t firstRow, uint16_t zone) override;
};

// The worksheet view of a window, or null.
SHWorksheetViewBase* SHWorksheetViewOf(TKcObject* object);
// SHViewHostView: the view three owner levels up when the worksheet is embedded in a host
// document's view, else the view itself.
TKcWindow* SHViewHostView(SHWorksheetViewBase* view);
// The views' start-up: the cell engine's questions about the rows the active view shows and
// its repaints of a row are answered by the worksheet views.
void SHViewsStartup();
void SHViewsShutdown();
