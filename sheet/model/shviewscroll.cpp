// The scroll bars of a worksheet view kept in step with its current pane, through a cache of
// what each bar was last given, so that a native bar is touched only for a changed value.
#include "sheet/model/shviewscroll.h"

#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwornament.h"
#include "sheet/model/shworksheet.h"

namespace {

constexpr uint32_t kSideRight = 1, kSideBottom = 2;

TKcScrollBar* BarOfSide(TKcWindow* frame, uint32_t side)
{
    auto* area = dynamic_cast<TKcOrnamentArea*>(frame);
    return area ? dynamic_cast<TKcScrollBar*>(TKFramePartFindNotify(area, side, 0, 1)) : nullptr;
}

void Refresh(SHScrollBarCache* cache, TKcWindow* frame, uint32_t side)
{
    cache->bar = BarOfSide(frame, side);
    if (!cache->bar) return;
    TKScrollBarGetRange(cache->bar, &cache->low, &cache->high);
    cache->position = TKScrollBarGetPos(cache->bar);
}

uint32_t AtLeast(uint32_t v, uint32_t floor) { return v < floor ? floor : v; }

// What one bar is to be given.
struct Decision {
    bool range = false, position = false;
};

// While the user has scrolled, a range only shrinks back; a thumb at the end of its range
// stays there.
void ScrolledRule(Decision* d, const SHScrollBarCache& c, uint32_t target)
{
    if (d->range) {
        if (c.high == c.position)
            d->range = false;
        else
            d->position = true;
    } else {
        d->position = c.high != c.position && target != c.position;
    }
}

void Apply(SHScrollBarCache* c, const Decision& d, uint32_t low, uint32_t high, uint32_t position)
{
    if (!c->bar) return;  // a side without a part has no bar to follow
    if (d.range) {
        TKScrollBarSetRange(c->bar, low, high);
        c->low = low;
        c->high = high;
    }
    if (d.position) {
        TKScrollBarSetPos(c->bar, position);
        c->position = position;
    }
}

}  // namespace

void SHViewSyncScrollBars(SHWorksheetViewFields* view, uint32_t column, uint32_t row, uint32_t usePane)
{
    SHViewPane* pane = view->currentPane;
    if (!pane) return;
    if (usePane) {
        column = pane->firstColumn;
        row = pane->firstRow;
    }
    const uint32_t lowColumn = pane->lowColumn, lowRow = pane->lowRow;
    if (!view->dockingFrame) return;
    if (!view->vertical.bar || !view->horizontal.bar || TKUndoIsSuspended()) {
        Refresh(&view->horizontal, view->dockingFrame, kSideBottom);
        Refresh(&view->vertical, view->dockingFrame, kSideRight);
    }
    const SHScrollBarCache& h = view->horizontal;
    const SHScrollBarCache& v = view->vertical;
    Decision dh, dv;
    uint32_t uc = column, ur = row;
    SHcMVDS* ws = view->worksheet;
    if (ws && ws->embeddedMode) {
        dh.position = column != h.position;
        dv.position = row != v.position;
    } else {
        uc = AtLeast(column, pane->cursorColumn);
        ur = AtLeast(row, pane->cursorRow);
        auto raise = [&] {
            uint32_t ec = 0, er = 0;
            pane->ContentExtent(&ec, &er);
            uc = AtLeast(uc, AtLeast(ec, kSHScrollLeastColumns));
            ur = AtLeast(ur, AtLeast(er, kSHScrollLeastRows));
        };
        if (!ws || !ws->scrolled) {
            raise();
            dh.range = uc != h.high || lowColumn != h.low;
            dv.range = ur != v.high || lowRow != v.low;
            dh.position = dh.range || column != h.position;
            dv.position = dv.range || row != v.position;
        } else {
            if (uc < h.high || ur < v.high) {
                raise();
                dh.range = uc < h.high || lowColumn > h.low;
                dv.range = ur < v.high || lowRow > v.low;
            }
            ScrolledRule(&dh, h, column);
            ScrolledRule(&dv, v, row);
        }
    }
    Apply(&view->horizontal, dh, lowColumn, uc, column);
    Apply(&view->vertical, dv, lowRow, ur, row);
}
