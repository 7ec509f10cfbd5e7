// The cell pane mouse machine's fixture: a worksheet view with headings whose main cell pane
// is fed mouse events at the middle of its cells or at its points, with the cell pointer, the
// selection and the highlight as cell names.
#pragma once

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/services/svcmemory.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewpanes.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/views/sheetview_fixture.h"

#include <string>

inline std::string CellName(uint32_t column, uint32_t row)
{
    return std::string(1, char('A' + column)) + std::to_string(row + 1);
}

class CellPaneMouse : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        BeforeOpen();
        ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
        pane_ = dynamic_cast<SHcCellPane*>(sheetView_->primary);
        ASSERT_NE(pane_, nullptr);
        machine_ = static_cast<SHcCellPaneMouse*>(pane_->machine);
        ASSERT_NE(machine_, nullptr);
        SHSetCursorCell(ws_, 0, 0);
        SHPaneSetCellPointer(pane_, 0, 0, false);
        SHPaneCalcLayout(pane_);
    }
    void TearDown() override
    {
        TKSetCaptureWindow(nullptr);
        SheetView::TearDown();
    }
    virtual void BeforeOpen() {}
    // A mouse event at the middle of a cell of the pane, in device points.
    uint32_t Mouse(uint32_t kind, uint32_t column, uint32_t row, uint16_t mods = 0,
                   uint32_t buttons = kTKButtonLeft, uint16_t flags = 0)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(pane_, column, row, &box)) << CellName(column, row);
        return MouseAt(kind, box.x + box.width / 2, box.y + box.height / 2, mods, buttons, flags);
    }
    // A mouse event at a point of the pane in its units.
    uint32_t MouseAt(uint32_t kind, int32_t x, int32_t y, uint16_t mods = 0, uint32_t buttons = kTKButtonLeft,
                     uint16_t flags = 0)
    {
        // In the pane's window: the device point less that of the window's origin.
        WGLPOINT p{x, y}, origin{0, 0};
        WGLMapPoint(pane_->context, &origin, WGL_MAP_WINDOW_TO_LOGICAL);
        WGLMapPoint(pane_->context, &origin, WGL_MAP_TO_DEVICE);
        WGLMapPoint(pane_->context, &p, WGL_MAP_TO_DEVICE);
        p = {p.x - origin.x, p.y - origin.y};
        TKEventRecord e(kind);
        e.target = pane_;
        e.modifiers = mods;
        e.eventFlags = flags;
        e.mouse = {buttons | (kind == kTKEventMouseDown ? kTKButtonPress : 0u), p.x, p.y};
        switch (kind) {
        case kTKEventMouseDown:
            return pane_->OnMouseDown(&e);
        case kTKEventMouseUp:
            return pane_->OnMouseUp(&e);
        case kTKEventDoubleClick:
            return pane_->OnDoubleClick(&e);
        default:
            return pane_->OnMouseMove(&e);
        }
    }
    void Click(uint32_t column, uint32_t row, uint16_t mods = 0)
    {
        Mouse(kTKEventMouseDown, column, row, mods);
        Mouse(kTKEventMouseUp, column, row, mods);
    }
    std::string Pointer() { return CellName(ws_->cellPointer.firstColumn, ws_->cellPointer.firstRow); }
    std::string Selection()
    {
        TDcRange* range = SHGetActiveRange(ws_, true);
        if (!range) return "none";
        uint16_t e[6] = {};
        SHGetRangeExtentEx(range, e);
        return CellName(e[0], e[1]) + ":" + CellName(e[3], e[4]);
    }
    std::string Highlight()
    {
        const auto& h = pane_->highlighted;
        return CellName(h[0], h[1]) + ":" + CellName(h[2], h[3]);
    }

    SHcCellPane* pane_ = nullptr;
    SHcCellPaneMouse* machine_ = nullptr;
};
