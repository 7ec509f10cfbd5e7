// A pane that paints with the cell pane's background, grid-line, border and selection passes
// over the fixture worksheet's display database, with setters for borders, fills and hidden
// rows, and pixel reads of the captured frame in the pane's coordinates.
#pragma once

#include "platform/gfx/gfxcontext.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shcollector.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/views/shcellgrid.h"
#include "testsupport/views/pane_fixture.h"

class GridPane final : public SHcPane {
public:
    GridPane(SHcMVDS* ws, Owner* owner, TKcWindow* parent, SHcViewData* view)
        : SHcPane(owner, kTKStyleVisible, parent, 0, 0, 400, 200, view, 0, 0, 255, 65535, kTKAllocUnmanaged),
          ws_(ws)
    {
    }
    bool PaintCell(uint32_t, uint32_t, const WGLRECT*, WGLHCTX) override { return false; }
    void PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                             uint32_t r2, uint32_t mode) override
    {
        SHCellPaintBackground(this, Sources(), context, rect, c1, r1, c2, r2, uint16_t(mode));
    }
    void PaintGridLines(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                        uint32_t r2, uint32_t flag) override
    {
        SHCellPaintGridLines(this, Sources(), context, rect, c1, r1, c2, r2, flag);
    }
    void PaintSelection(WGLHCTX context, const WGLRECT* rect, uint32_t whole, uint16_t edges) override
    {
        SHCellPaintSelection(this, context, rect, whole, edges);
    }
    SHCellPaintSources Sources()
    {
        return {ws_,
                ws_->CurrentSheet(),
                ws_->cadb->styleLayer,
                ws_->cadb->borderLayer,
                &styleRuns,
                &edgeRuns,
                &columnRuns,
                &pen,
                showMarkA,
                showMarkB};
    }

    SHcCadbRunCollector styleRuns{kTKModeNotNew}, edgeRuns{kTKModeNotNew}, columnRuns{kTKModeNotNew};
    SHEdgePen pen;
    uint32_t showMarkA = 1, showMarkB = 1;

private:
    SHcMVDS* ws_;
};

class GridTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        delete pane_;
        pane_ = nullptr;
        grid_ = new (kTKAllocUnmanaged, kTKGeneralPool) GridPane(ws_, &owner_, frame_, view_);
        WGLSetStyleMgr(grid_->context, cadb_->manager);  // cell styles are the document's
        owner_.primary = grid_;
    }
    void TearDown() override
    {
        delete grid_;
        PaneTest::TearDown();
    }
    // The top (left) edge of a block of cells of sheet 0: a style byte and a colour.
    void Top(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t style, uint32_t colour)
    {
        cadb_->borderLayer->SetByKind(SHBlock(0, int32_t(c1), int32_t(r1), 0, int32_t(c2), int32_t(r2)),
                                      {0x0000FFFF, kSHBorderWordKind, style << 8 | colour, 0}, true, false);
    }
    void Left(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t style, uint32_t colour)
    {
        cadb_->borderLayer->SetByKind(SHBlock(0, int32_t(c1), int32_t(r1), 0, int32_t(c2), int32_t(r2)),
                                      {0xFFFF0000, kSHBorderWordKind, style << 24 | colour << 16, 0}, true,
                                      false);
    }
    // A box of one style around a block (each edge belonging to the cells inside).
    void Box(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t code, uint32_t colour)
    {
        Top(c1, r1, c2, r1, code | kSHEdgeAfter, colour);
        Top(c1, r2 + 1, c2, r2 + 1, code | kSHEdgeBefore, colour);
        Left(c1, r1, c1, r2, code | kSHEdgeAfter, colour);
        Left(c2 + 1, r1, c2 + 1, r2, code | kSHEdgeBefore, colour);
    }
    void Fill(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, intptr_t colour)
    {
        SHTextChange change{kSHTextSetElement,
                            cadb_->manager,
                            kWsmFillColor,
                            &colour,
                            cadb_->styleLayer->SheetDefaultStyle(0),
                            0};
        cadb_->styleLayer->SetBlock(0, int32_t(c1), int32_t(r1), 0, int32_t(c2), int32_t(r2), &change, true,
                                    false, false);
    }
    // Rows hidden in the worksheet and in the fixed layout alike.
    void HideRows(uint32_t first, uint32_t last)
    {
        ws_->rowList->BandApply(0, first, 0, last, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
        for (uint32_t r = first; r <= last; ++r) owner_.rows[r] = 0;
    }
    // The pane's whole picture painted afresh.
    ViewsPicture Paint()
    {
        grid_->InvalidateRect(nullptr, 0);
        return Capture();
    }
    static uint32_t At(const ViewsPicture& p, int32_t x, int32_t y)
    {
        return p.pixels[size_t((y + kTop) * p.width + x + kLeft)];
    }
    static constexpr int32_t kLeft = 3, kTop = 22;  // the pane's origin in the frame's picture

    GridPane* grid_ = nullptr;
};
