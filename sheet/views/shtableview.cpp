// The sheet table view: its panes and their layout against each other, the position caches,
// the size-change handler and the broadcasts and view messages to the panes.
#include "sheet/views/shtableview.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "platform/gfx/gfxregion.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shtimerscroll.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewpanes.h"

#include <algorithm>

namespace {

// Builds the pane container of a sheet: it keeps the panes in one array, re-lays them when one is
// added, removed or resized, and passes messages on to them. Edge queries refill one shared column
// cache or row cache, with line sizes taken from the view's virtual size methods. Changes to a
// pane's size go through SHTableSyncPanes, which gets the width and height gained or lost.
// Messages from the view data arrive through messagePart and end in OnViewMessage, which either
// handles them or calls the broadcast functions. CacheBytes adds room for capacity ends to a
// header that already holds one position, so a cache has capacity + 1 slots.
constexpr size_t CacheBytes(uint32_t capacity)
{
    return sizeof(SHPositionCache) + capacity * sizeof(int32_t);
}

// The untyped pointer must come from an SHTableView*, as it does in Edges, because the cast back
// does no check or adjustment. Negative sizes count as 0, so the cumulative ends never run
// backwards.
int32_t ColumnSize(void* view, uint32_t column)
{
    auto* v = static_cast<SHTableView*>(view);
    return std::max(0, v->ColumnWidthIn(v->context, column));
}
int32_t RowSize(void* view, uint32_t row)
{
    auto* v = static_cast<SHTableView*>(view);
    return std::max(0, v->RowHeightIn(v->context, row));
}

// Each call refills the cache, even for the same range. The result points into the cache block at
// the first end position, past the start, and holds until the next fill of that cache, which
// overwrites the block or may move it. With no lines it is null and the count is 0.
const int32_t* Edges(SHPositionCache** cache, uint32_t first, uint32_t last, int32_t size, SHLineSizeFn fn,
                     void* view, uint32_t* count)
{
    SHFillPositionCache(cache, first, last, size, fn, view);
    *count = (*cache)->count;
    return (*cache)->count ? &(*cache)->positions[1] : nullptr;
}

}  // namespace

SHPositionCache* SHNewPositionCache()
{
    auto* cache = static_cast<SHPositionCache*>(TKMemAlloc(
        kTKGeneralPool, uint32_t(CacheBytes(kSHCacheFirstCapacity)), kTKMemZeroFill, kTKCleanupKeep));
    *cache = SHPositionCache{};
    // The capacity must match the number of ends allocated above, since the fill relies on it to
    // know when to grow.
    cache->capacity = kSHCacheFirstCapacity;
    return cache;
}

void SHFillPositionCache(SHPositionCache** cache, uint32_t first, uint32_t last, int32_t limit,
                         SHLineSizeFn size, void* owner)
{
    SHPositionCache* c = *cache;
    // The fill begins at the stored start, which is 0 in a new cache, and the limit is a position
    // measured on the same scale, not a width counted from the start.
    int32_t at = c->start;
    c->positions[0] = at;
    uint32_t done = 0;
    // The limit is tested before a line is added, so the last end may lie beyond it. With start 0,
    // limit 100 and lines of 40, the ends are 40, 80 and 120 and the count is 3. A limit at or
    // below the start gives count 0, and lines of size 0 are counted too, with repeated ends.
    for (uint32_t line = first; line <= last && at < limit; ++line, ++done) {
        // Slot done + 1 is written next, so the block must grow once done equals the capacity:
        // with 64 ends, slots 0 to 64 are full and slot 65 needs the new block of 128. The
        // caller's pointer is replaced as well because the block may have moved.
        if (done == c->capacity) {
            c = static_cast<SHPositionCache*>(
                TKMemRealloc(c, uint32_t(CacheBytes(c->capacity * 2)), 0, kTKCleanupKeep));
            c->capacity *= 2;
            *cache = c;
        }
        c->positions[done + 1] = at += size(owner, line);
    }
    c->count = done;
    c->first = first;
    c->limit = limit;
    c->valid = 1;
}

SHTableView::SHTableView(uint32_t style, TKcWindow* parent, int32_t x, int32_t y, int32_t w, int32_t h,
                         TKcViewData* viewData, uint16_t mode)
    : TKcView(style, parent, parent, nullptr, 0, x, y, w, h, viewData, kTKModeBase),
      columnCache(SHNewPositionCache()),
      rowCache(SHNewPositionCache())
{
    // The base constructor was given kTKModeBase, and the caller's mode is handed over at the end,
    // when the caches, regions and sizes are in place.
    classTag = "STbV";
    // From here on, messages of the view data reach the virtual OnViewMessage through messagePart.
    if (viewPart) viewPart->receiver = &messagePart;
    for (WGLHRGN& region : scrollRegions) region = WGLCreateRgn(context, nullptr);
    // These sizes are the starting point from which OnFrameChange works out the first growth.
    GetSize(&width, &height);
    TKConstructed(this, mode);
}

SHTableView::~SHTableView()
{
    // The receiver is unhooked first, so that the view data cannot send messages to a view whose
    // panes and caches are going away.
    if (viewPart) viewPart->receiver = nullptr;
    while (paneCount) {
        // The pane leaves the array before it is deleted, so code that walks the panes during the
        // delete meets just the ones still alive.
        SHcPane* pane = panes[--paneCount];
        panes[paneCount] = nullptr;
        delete pane;
    }
    TKMemFree(columnCache);
    TKMemFree(rowCache);
    for (WGLHRGN region : scrollRegions)
        if (region) WGLDestroyRgn(region);
}

// With these zero sizes a fill never gets nearer to its limit and runs on to the last line, so a
// derived view should answer real sizes before edges are asked for.
int32_t SHTableView::ColumnWidthIn(WGLHCTX, uint32_t) { return 0; }
int32_t SHTableView::RowHeightIn(WGLHCTX, uint32_t) { return 0; }
int32_t SHTableView::StdColumnIn(WGLHCTX) { return 0; }
int32_t SHTableView::StdRowIn(WGLHCTX) { return 0; }

TKcViewData* SHTableViewData(SHTableView* view, uint32_t* columnLimit, uint32_t* rowLimit)
{
    // The data is returned even when it is not an SHcViewData; in that case the limits are the
    // last column and row of a sheet.
    TKcViewData* data = view->viewPart ? view->viewPart->owner : nullptr;
    auto* own = TKCastTo<SHcViewData>(data, kSHcViewDataId);
    *columnLimit = own ? own->columnLimit : kSHLastColumn;
    *rowLimit = own ? own->rowLimit : kSHLastRow;
    return data;
}

SHcCellPane* SHTableView::CreateTitleCellPane(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h,
                                              uint32_t homeColumn, uint32_t homeRow, uint32_t firstColumn,
                                              uint32_t firstRow, uint16_t zone)
{
    return SHNewCellPane<SHcCellPane>(this, style, x, y, w, h, homeColumn, homeRow, firstColumn, firstRow,
                                      zone);
}

SHcCellPane* SHTableView::CreateMainCellPane(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h,
                                             uint32_t homeColumn, uint32_t homeRow, uint32_t firstColumn,
                                             uint32_t firstRow, uint16_t zone)
{
    return SHNewCellPane<SHcCellPane>(this, style, x, y, w, h, homeColumn, homeRow, firstColumn, firstRow,
                                      zone);
}

// Panes share this cache, so edges fetched for one pane are overwritten by the next call for
// another; use or copy them first.
const int32_t* SHTableView::ColumnEdges(SHcPane* pane, uint32_t first, int32_t w, uint32_t* count)
{
    return Edges(&columnCache, first, pane->columnLimit, w, ColumnSize, this, count);
}

const int32_t* SHTableView::RowEdges(SHcPane* pane, uint32_t first, int32_t h, uint32_t* count)
{
    return Edges(&rowCache, first, pane->rowLimit, h, RowSize, this, count);
}

SHcPane* SHTableView::FindPane(uint16_t paneId)
{
    // Adding and removing reorder the array, so the first match need not be the pane that was
    // added first.
    for (uint32_t i = 0; i < paneCount; ++i)
        if (panes[i]->id == paneId) return panes[i];
    return nullptr;
}

void SHTableAddPane(SHTableView* view, SHcPane* pane, uint32_t flags, bool redraw)
{
    // When the array is full the call returns without taking the pane or setting its placement.
    if (view->paneCount >= kSHMaxPanes) return;
    pane->placement = flags;
    bool both = (flags & (kSHFollowX | kSHFollowY)) == (kSHFollowX | kSHFollowY);
    SHcPane* old = view->primary;
    // The new pane goes to the end for now. If it follows one axis, the loop below then puts the
    // primary pane back behind it: A, P plus B becomes A, P, B and then A, B, P.
    view->panes[view->paneCount++] = pane;
    if (both && !old) {
        view->focus = view->primary = pane;
        return;
    }
    if (both) view->focus = view->primary = pane;
    // Without an earlier primary pane there is nothing to lay the new one out against, so its
    // position and size stay as they are.
    if (!old) return;
    int32_t w = 0, h = 0;
    pane->GetSize(&w, &h);
    // A pane that has just arrived counts as one that grew from nothing, so its whole size is
    // passed.
    SHTableSyncPanes(view, pane, w, h, redraw);
    // The primary pane stays the last entry.
    for (uint32_t at = 0; at + 1 < view->paneCount; ++at)
        if (view->panes[at] == old) std::swap(view->panes[at], view->panes[view->paneCount - 1]);
}

void SHTableRemovePane(SHTableView* view, SHcPane* pane, bool redraw)
{
    // The focus is dropped before the search, so this happens even for a pane the view does not
    // hold.
    if (view->focus == pane) view->focus = nullptr;
    uint32_t at = 0;
    while (at < view->paneCount && view->panes[at] != pane) ++at;
    if (at == view->paneCount) return;
    uint32_t last = view->paneCount - 1;
    // Keeps the primary pane last while closing the gap. Removing A from A, B, C, P moves C into
    // the first slot and P into the third, which gives C, B, P.
    if (view->panes[last] == view->primary && at != last && last > 0) {
        view->panes[at] = view->panes[last - 1];
        view->panes[last - 1] = view->primary;
    } else {
        view->panes[at] = view->panes[last];
    }
    view->panes[last] = nullptr;
    view->paneCount = last;
    int32_t w = 0, h = 0;
    pane->GetSize(&w, &h);
    // The pane is already out of the array but still exists, as it is not deleted here; its
    // negative size gives its room back to the others.
    SHTableSyncPanes(view, pane, -w, -h, redraw);
}

void SHTableResizePane(SHTableView* view, SHcPane* pane, int32_t w, int32_t h, bool redraw)
{
    int32_t oldW = 0, oldH = 0;
    // The old size must be read before the resize, since the differences passed on and the moves
    // below depend on it.
    pane->GetSize(&oldW, &oldH);
    pane->Resize(w, h, redraw ? 0 : 2);
    SHTableSyncPanes(view, pane, w - oldW, h - oldH, redraw);
    SHcPane* primary = view->primary;
    if (!primary || primary == pane) return;
    // A pane beyond the primary one keeps its far edge: at y 100, growing from height 20 to 30, it
    // moves to 90 and still ends at 120. The horizontal case below works the same way.
    if ((pane->placement & kSHFollowX) && primary->y < pane->y)
        pane->Move(pane->x, pane->y + oldH - h, redraw ? 0 : 2);
    if ((pane->placement & kSHFollowY) && primary->x < pane->x)
        pane->Move(pane->x + oldW - w, pane->y, redraw ? 0 : 2);
}

void SHTableSetFocusPane(SHTableView* view, SHcPane* pane)
{
    if (pane == view->focus) return;
    // The old pane's cursor is hidden before the new one is shown, and each pane's layout is
    // computed before its cursor is touched. The focus field changes last, and a null pane just
    // clears it.
    if (SHcPane* old = view->focus) {
        SHPaneCalcLayout(old);
        SHPaneShowCursor(old, 0, true);
    }
    if (pane) {
        SHPaneCalcLayout(pane);
        SHPaneShowCursor(pane, 1, true);
    }
    view->focus = pane;
}

uint32_t SHTableView::OnFrameChange(TKEventRecord* event)
{
    if (!(event->frame.change & kTKChangeSized)) return 1;
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    if (primary) {
        // The others are synced with the opposite sign of the growth that the primary pane takes
        // afterwards: from width 400 to 500, the sync gets -100 and the primary pane is widened by
        // 100. Its size is read after the sync, and the stored size is updated last because both
        // steps need the old one.
        SHTableSyncPanes(this, primary, width - w, height - h, true);
        int32_t pw = 0, ph = 0;
        primary->GetSize(&pw, &ph);
        primary->Resize(pw + w - width, ph + h - height, 0);
    }
    width = w;
    height = h;
    return 1;
}

void SHSetTrackingFlag(SHTableView* view, uint32_t on)
{
    // Just the change from on to off stops the scrolling. The flag is cleared first, so no mouse
    // move can start a new task after that.
    const bool ended = view->tracking && !on;
    view->tracking = on;
    if (ended)
        for (uint32_t i = 0; i < view->paneCount; ++i) SHPaneStopTimerScroll(view->panes[i]);
}

void SHTableSetPanesActive(SHTableView* view, uint32_t on)
{
    for (uint32_t i = 0; i < view->paneCount; ++i) SHPaneSetActive(view->panes[i], on);
}

void SHTableMoveHighlight(SHTableView* view, uint32_t on, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    // The old range is copied, because the loop may change the primary pane's own range while
    // later panes still need the old one.
    std::array<uint32_t, 4> from = view->primary ? view->primary->highlighted : std::array<uint32_t, 4>{};
    for (uint32_t i = 0; i < view->paneCount; ++i) {
        SHcPane* pane = view->panes[i];
        if (on) {
            pane->MoveHighlight(from[0], from[1], from[2], from[3], c1, r1, c2, r2);
        } else {
            // When off, the panes just record the range as drawn; MoveHighlight is not called.
            pane->highlightDrawn = 1;
            pane->highlighted = {c1, r1, c2, r2};
        }
    }
}

void SHTableShowSelection(SHTableView* view, uint32_t value, uint32_t redraw)
{
    if (view->selectionLocked) return;
    for (uint32_t i = 0; i < view->paneCount; ++i) view->panes[i]->SetSelectionShown(value, redraw);
}

void SHTableShowHighlight(SHTableView* view, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    for (uint32_t i = 0; i < view->paneCount; ++i) view->panes[i]->ShowHighlight(c1, r1, c2, r2);
}

void SHTableCopyFocusHighlight(SHTableView* view)
{
    SHcPane* focus = view->focus;
    SHcPane* primary = view->primary;
    if (!focus || !primary || focus == primary) return;
    // Takes over the first cell alone, so a focus range of 2, 5, 4, 9 becomes 2, 5, 2, 5 in the
    // primary pane.
    primary->highlighted = {focus->highlighted[0], focus->highlighted[1], focus->highlighted[0],
                            focus->highlighted[1]};
}

uintptr_t SHTableView::OnViewMessage(uint32_t message, uintptr_t data)
{
    // Both pointers view the same data, and each is read just in the cases whose message carries
    // that record.
    auto* lines = reinterpret_cast<const SHLinesMessage*>(data);
    auto* range = reinterpret_cast<const SHRangeMessage*>(data);
    switch (message) {
    case kSHMsgColumnsChanged:
        SHTableColumnsChanged(this, lines->first, lines->last - lines->first + 1, lines->oldSize,
                              lines->newSize, lines->flag);
        break;
    case kSHMsgRowsChanged:
        SHTableRowsChanged(this, lines->first, lines->last - lines->first + 1, lines->oldSize, lines->newSize,
                           lines->flag);
        break;
    case kSHMsgScroll: {
        auto* r = reinterpret_cast<const SHScrollRequest*>(data);
        SHTableScrollRequest(this, r);
        break;
    }
    case kSHMsgRepaintNow:
        UpdateNow();
        break;
    case kSHMsgRemoveHighlight:
        for (uint32_t i = 0; i < paneCount; ++i) SHPaneRemoveHighlight(panes[i]);
        break;
    case kSHMsgCopyFocusHighlight:
        SHTableCopyFocusHighlight(this);
        break;
    case kSHMsgMoveHighlight:
        SHTableMoveHighlight(this, range->word, range->firstColumn, range->firstRow, range->lastColumn,
                             range->lastRow);
        break;
    case kSHMsgSetHighlighted:
        if (primary)
            primary->highlighted = {range->firstColumn, range->firstRow, range->lastColumn, range->lastRow};
        break;
    case kSHMsgInvalidateRange:
        for (uint32_t i = 0; i < paneCount; ++i)
            SHPaneInvalidateRange(panes[i], range->firstColumn, range->firstRow, range->lastColumn,
                                  range->lastRow);
        break;
    case kSHMsgClearHighlight:
        for (uint32_t i = 0; i < paneCount; ++i) panes[i]->highlightDrawn = 0;
        break;
    case kSHMsgPanesActive:
        SHTableSetPanesActive(this, range->word);
        break;
    case kSHMsgRepaintCells:
        for (uint32_t i = 0; i < paneCount; ++i) SHPanePaintAll(panes[i]);
        break;
    default:
        break;
    }
    // The reply is the view itself, for unknown messages too.
    return reinterpret_cast<uintptr_t>(this);
}
