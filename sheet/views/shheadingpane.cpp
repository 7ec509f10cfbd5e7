// The heading pane: construction for each kind, its styles and their renewal when the system
// colours change, the frame lines at its right and bottom edges, and the band panes.
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shheadingmouse.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcontrol.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/wsm.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewdata.h"
#include "shell/vrdmenus.h"

namespace {

constexpr uint16_t kFrameBase = 0x1001;
constexpr uint16_t kCellBase = 0x2000;
constexpr uint32_t kFrameLineColour = 241;
constexpr uint32_t kTextColour = 243;
constexpr uint32_t kCentred = 3, kMiddle = 2;

// A range test that relies on columns, rows and corner being the consecutive kinds 1 to 3; the
// following kinds and the single cell, 7 to 9, fall outside.
bool Labelled(int32_t kind) { return kind >= kSHHeadingColumns && kind <= kSHHeadingCorner; }

// The style manager the pane's styles live in: its context's, else the worksheet's graphics
// port, which the context then takes so that the ids resolve where the pane draws.
WSMHANDLE StyleManager(SHcHeadingPane* pane)
{
    if (!pane->context) return 0;
    WSMHANDLE manager = WGLGetStyleMgr(pane->context);
    if (manager) return manager;
    SHcMVDS* ws = pane->Worksheet();
    // With neither a manager in the context nor a worksheet the result is 0, and callers then skip
    // their style settings and keep the starting ids.
    manager = ws ? SHGetGraphicsPort(ws) : 0;
    if (manager) WGLSetStyleMgr(pane->context, manager);
    return manager;
}

void Measure(SHcHeadingPane* pane)
{
    if (!pane->context) return;
    pane->standardUnit = SHMapStdUnit(pane->Worksheet(), pane->context);
    pane->digitHeight = TKGetDigitHeight(pane->context, WSM_TEXT_DEFAULT);
}

}  // namespace

void* SHcHeadingListener::CastTo(TKClassId id)
{
    return id == kTKTraitListenIface ? this : TKcListenIface::CastTo(id);
}

TKcObject* SHcHeadingListener::GetNamedObject() { return pane_; }

uint32_t SHcHeadingListener::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t)
{
    if (code == kTKNoticeSystemColors) pane_->Restyle();
    return 0;
}

// The base receives the mode with kTKModeBase added, while TKConstructed at the end gets the mode
// as passed in. A derived class adds the flag in the same way, which marks this constructor as an
// inner step of its own.
SHcHeadingPane::SHcHeadingPane(SHPaneOwner* paneOwner, uint32_t windowStyle, TKcWindow* parentWindow,
                               int32_t px, int32_t py, int32_t w, int32_t h, TKcViewData* viewData,
                               uint32_t column, uint32_t row, uint32_t columnMax, uint32_t rowMax,
                               uint16_t mode, int32_t paneKind)
    : SHcPane(paneOwner, windowStyle, parentWindow, px, py, w, h, viewData, column, row, columnMax, rowMax,
              mode | kTKModeBase)
{
    kind = paneKind;
    WGLPOINT size{w, h};
    // The size arrives in window units and is kept in the context's logical units; without a
    // context it is kept unconverted.
    if (context) WGLMapRelPoint(context, &size, 1, WGL_MAP_TO_LOGICAL);
    ownWidth = size.x;
    ownHeight = size.y;
    if (Labelled(kind))
        Measure(this);
    else
        selectionShown = 0;
    WSMHANDLE manager = StyleManager(this);
    if (kind == kSHHeadingColumns || kind == kSHHeadingRows) {
        // The style call takes the id by address, so what is stored afterwards is the id it leaves
        // there, not necessarily the base id.
        WSMID frame = kFrameBase;
        const WSMELEMVALUE lines[] = {{kWsmLineWidth, 0}, {kWsmLineColor, kFrameLineColour}, {WSM_END, 0}};
        if (manager) WSMElemSetMulti(manager, &frame, lines, 0);
        frameStyle = frame;
        autoScrollEnabled = 1;
        SHPaneSetGridMode(this, kind == kSHHeadingColumns ? kSHGridColumns : kSHGridRows);
    } else {
        pointerShown = 0;
        gridMode = kSHGridNone;
    }
    cursor = SHCursorTable()[0];
    // Only the kinds that select or resize with the mouse get a machine; the pane owns it and
    // deletes it in the destructor.
    if (kind == kSHHeadingColumns || kind == kSHHeadingRows || kind == kSHHeadingCorner)
        machine = new (kTKAllocUnmanaged, kTKGeneralPool) SHcHeadingMachine(this);
    Restyle();
    TKAppListen(&listener, kTKNoticeSystemColors);
    TKConstructed(this, mode);
}

SHcHeadingPane::~SHcHeadingPane()
{
    delete machine;
    // The listener is a member of the pane, so it must leave the application's list before the
    // pane's storage goes.
    TKAppUnlisten(&listener, kTKNoticeSystemColors);
}

void* SHcHeadingPane::CastTo(TKClassId id)
{
    // The listener trait yields the address of the member, not of the pane; GetNamedObject leads
    // from there back to the pane.
    return id == kTKTraitListenIface ? static_cast<void*>(&listener) : SHcPane::CastTo(id);
}

SHcMVDS* SHcHeadingPane::Worksheet() const
{
    TKcViewData* data = viewPart ? viewPart->owner : nullptr;
    auto* view = TKCastTo<SHViewDataBase>(data, kSHcViewDataId);
    return view ? view->Worksheet() : nullptr;
}

// Can run repeatedly: each run starts again from the fixed base ids, stores the resulting styles
// and invalidates the whole pane.
void SHcHeadingPane::Restyle()
{
    // The view data keeps no styles of its own for the headings: they draw their divider and
    // grid lines in the dark outline.
    headingLineStyle = WGL_STYLE_OUTLINE_DARK;
    gridStyle = WGL_STYLE_OUTLINE_DARK;
    WSMHANDLE manager = StyleManager(this);
    uint32_t defaults[6];
    TKDefaultStyleValues(defaults);
    WSMID cell = kCellBase;
    // A pane with ownOptions does not get the system fill colour and keeps the base cell style.
    if (manager && !ownOptions) WSMElemSet(manager, &cell, kWsmFillColor, intptr_t(defaults[0]), 0);
    cellStyle = cell;
    WSMID text = WSM_TEXT_DEFAULT;
    const WSMELEMVALUE values[] = {
        {kWsmTextColor, intptr_t(kTextColour)}, {kWsmAlign, kCentred}, {kWsmVAlign, kMiddle}, {WSM_END, 0}};
    if (manager) WSMElemSetMulti(manager, &text, values, 0);
    textStyle = text;
    InvalidateRect(nullptr, invalidation);
}

void SHcHeadingPane::SetSelectionShown(uint32_t value, uint32_t)
{
    if (kind == kSHHeadingCell) return;
    // The caller's redraw argument is dropped; the base always gets 1.
    SHcPane::SetSelectionShown(value, 1);
}

uint32_t SHcHeadingPane::OnFrameChange(TKEventRecord* event)
{
    // A move without a change of size leaves the layout alone.
    if (!(event->frame.change & kTKChangeSized)) return 0;
    WGLPOINT size{event->frame.width, event->frame.height};
    if (context) WGLMapRelPoint(context, &size, 1, WGL_MAP_TO_LOGICAL);
    ownWidth = size.x;
    ownHeight = size.y;
    // Must come after the own size is stored, because the layout takes the pane's single band from
    // it.
    SHPaneSizeChanged(this);
    return 0;
}

void SHcHeadingPane::SetScale(uint32_t flags, double x, double y)
{
    SHcPane::SetScale(flags, x, y);
    // Measured after the base has applied the scale, so that the unit and digit height match the
    // new one.
    if (Labelled(kind)) Measure(this);
}

namespace {

void SetFrameLine(SHcPane* pane, bool right, uint32_t on)
{
    pane->frameLines[right ? 3 : 1] = on;
    if (right) {
        // The cell area ends one unit earlier while the line is on: a pane 100 wide with client.x1
        // at 0 gets 99, and 100 again when it goes off. The last strip is invalidated both ways,
        // to draw the line or to clear it.
        pane->cellArea.x2 = pane->client.x1 + pane->width - (on ? 1 : 0);
        WGLRECT strip{pane->width - 1, 0, pane->width, pane->height};
        pane->InvalidateRect(&strip, pane->invalidation);
    } else {
        pane->cellArea.y2 = pane->client.y1 + pane->height - (on ? 1 : 0);
        WGLRECT strip{0, pane->height - 1, pane->width, pane->height};
        pane->InvalidateRect(&strip, pane->invalidation);
    }
}

}  // namespace

void SHPaneSetRightLine(SHcPane* pane, uint32_t on) { SetFrameLine(pane, true, on); }
void SHPaneSetBottomLine(SHcPane* pane, uint32_t on) { SetFrameLine(pane, false, on); }

SHcBandPane::SHcBandPane(SHPaneOwner* paneOwner, uint32_t windowStyle, TKcWindow* parentWindow, int32_t px,
                         int32_t py, int32_t w, int32_t h, TKcViewData* viewData, uint32_t column,
                         uint32_t row, uint32_t columnMax, uint32_t rowMax, uint16_t mode, int32_t paneKind)
    : SHcHeadingPane(paneOwner, windowStyle, parentWindow, px, py, w, h, viewData, column, row, columnMax,
                     rowMax, mode | kTKModeBase, paneKind)
{
    // The heading constructor clears this flag only for kinds outside 1 to 3, so it is cleared
    // here for a band pane of any kind.
    selectionShown = 0;
    TKConstructed(this, mode);
}

// Finds the line under the point and passes its index to the worksheet's command. Returns 1 once
// the command has been run, and 0 without a worksheet.
uint32_t SHcBandPane::OnMouseDown(TKEventRecord* event)
{
    int32_t px = 0, py = 0;
    TKEventGetPoint(event, &px, &py);
    // The hit test works on the laid-out edges, so the layout is brought up to date first.
    SHPaneCalcLayout(this);
    uint32_t column = 0, row = 0;
    SHPaneHitTest(this, px, py, &column, &row, false);
    SHcMVDS* ws = Worksheet();
    if (!ws) return 0;
    // The window id, not the kind, decides the direction: id 12 sends the column, any other id the
    // row.
    bool columns = id == kSHPaneIdColumnBand;
    TKValue line{};
    TKValueInitRecord(&line);
    TKValueSet(&line, columns ? column : row, kTKValShort);
    TKExecuteCommand(ws, nullptr, columns ? kSHCmdBandColumn : kSHCmdBandRow, &line, 1, 0,
                     reinterpret_cast<uintptr_t>(TKcWindow::owner));
    // The value is cleared only after the command has returned, since the command is given its
    // address.
    TKValueClear(&line);
    return 1;
}
