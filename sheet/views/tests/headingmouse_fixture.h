// A worksheet view with row and column headings over the tool's texts and cursors, and mouse
// events handed to a pane as the window layer gives them.
#pragma once

#include "sheet/model/shgeometry.h"
#include "sheet/model/shsizing.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shheadingmouse.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shtool.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/views/sheetview_fixture.h"

#include <string>

class HeadingMouse : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        // The size tip's words are the tool's texts.
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        SHFillCursorTable();
        ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
        columns_ = static_cast<SHcHeadingPane*>(sheetView_->FindPane(kSHPaneColumnHeadings));
        rows_ = static_cast<SHcHeadingPane*>(sheetView_->FindPane(kSHPaneRowHeadings));
        ASSERT_NE(columns_, nullptr);
        ASSERT_NE(rows_, nullptr);
        unit_ = SHMapStdUnit(ws_, sheetView_->context);
        SHPaneCalcLayout(columns_);
        SHPaneCalcLayout(rows_);
    }
    void TearDown() override
    {
        TKSetActiveView(nullptr);
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        TKSetMainModule(previousMain_);
        SheetView::TearDown();
    }
    static uint32_t Mouse(SHcPane* pane, uint32_t kind, int32_t x, int32_t y, uint16_t mods = 0)
    {
        TKEventRecord e(kind);
        e.target = pane;
        e.modifiers = mods;
        e.mouse.buttons = kind == kTKEventMouseUp ? 0 : kTKButtonLeft | (kind == kTKEventMouseDown ? 1 : 0);
        e.mouse.x = x;
        e.mouse.y = y;
        switch (kind) {
        case kTKEventMouseDown:
            return pane->OnMouseDown(&e);
        case kTKEventMouseUp:
            return pane->OnMouseUp(&e);
        case kTKEventDoubleClick:
            return pane->OnDoubleClick(&e);
        default:
            return pane->OnMouseMove(&e);
        }
    }
    // Where column c's right border lies in the column headings, and row r's bottom one.
    int32_t RightOf(uint32_t column)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(columns_, column, columns_->firstRow, &box));
        return box.x + box.width;
    }
    int32_t BottomOf(uint32_t row)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(rows_, rows_->firstColumn, row, &box));
        return box.y + box.height;
    }
    // A border dragged from one point to another along the pane's axis.
    void DragColumnBorder(int32_t from, int32_t to)
    {
        Mouse(columns_, kTKEventMouseDown, from, 5);
        Mouse(columns_, kTKEventMouseMove, to, 5);
        Mouse(columns_, kTKEventMouseUp, to, 5);
    }
    void DragRowBorder(int32_t from, int32_t to)
    {
        Mouse(rows_, kTKEventMouseDown, 5, from);
        Mouse(rows_, kTKEventMouseMove, 5, to);
        Mouse(rows_, kTKEventMouseUp, 5, to);
    }
    SHcHeadingMachine* MachineOf(SHcPane* pane) { return static_cast<SHcHeadingMachine*>(pane->machine); }

    SHcHeadingPane* columns_ = nullptr;
    SHcHeadingPane* rows_ = nullptr;
    int32_t unit_ = 0;
    uint32_t texts_ = 0, previousMain_ = 0;
};
