// The workbook's zoom: the percentage under undo and the two scale factors it gives on the
// workbook's drawing port, handed to the views of every page's content.
#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bkpage.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwzoom.h"

namespace {

constexpr int32_t kMaxZoom = 400;
constexpr int32_t kMinZoom = 25;

struct ScalesRecord {
    BKcMViewDSet* book;
    double vertical;
    double horizontal;
};

void RestoreScales(void* payload)
{
    const auto& r = *static_cast<ScalesRecord*>(payload);
    BKApplyZoomScales(r.book, r.vertical, r.horizontal);
}

}  // namespace

void BKSetZoom(BKcMViewDSet* book, int32_t zoom)
{
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&book->zoom), kTKUndoMode);
    book->zoom = zoom;
    double vertical = book->verticalScale, horizontal = book->horizontalScale;
    if (WGLHCTX port = BKGetGraphicsPort(book)) CEMeasureScales(port, zoom, &horizontal, &vertical);
    if (!TKUndoIsSuspended()) {
        *static_cast<ScalesRecord*>(TKUndoAlloc(RestoreScales, nullptr, sizeof(ScalesRecord), true)) = {
            book, book->verticalScale, book->horizontalScale};
        TKUndoCommit();
    }
    BKApplyZoomScales(book, vertical, horizontal);
}

void BKZoomIn(BKcMViewDSet* book)
{
    if (book->zoom * 2 <= kMaxZoom) BKSetZoom(book, book->zoom * 2);
}

void BKZoomOut(BKcMViewDSet* book)
{
    if (book->zoom / 2 >= kMinZoom) BKSetZoom(book, book->zoom / 2);
}

void BKApplyZoomScales(BKcMViewDSet* book, double vertical, double horizontal)
{
    book->verticalScale = vertical;
    book->horizontalScale = horizontal;
    const double scales[2] = {vertical, horizontal};
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        void* model = book->pages[i]->content ? book->pages[i]->content->CastTo(kTKcMViewDSetId) : nullptr;
        if (!model) continue;
        TKcList& views = static_cast<TKcMViewDSet*>(static_cast<TKcObject*>(model))->views;
        for (TKListLink* l = views.First(); l != &views.sentinel; l = l->next)
            if (auto* view = static_cast<TKcViewData*>(l->object)) {
                TKSendToParts(0, view, kBKMsgZoomScales, reinterpret_cast<uintptr_t>(scales));
            }
    }
}
