// The workbook's zoom: its zoom part (the property and the commands by id), the percentage
// under undo and the two scale factors it gives on the workbook's drawing port, handed to the
// engine document and to the views of every page's content.
#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bkdocument.h"
#include "book/bkpage.h"
#include "book/bkview.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwzoom.h"
#include "shell/vrdfileprefs.h"
#include "shell/vrdframeworktool.h"

namespace {

constexpr uint32_t kFirstSlot = 6;
constexpr uint16_t kRead = 16;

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

bool InBounds(int32_t zoom) { return zoom >= kBKLeastZoom && zoom <= kBKMostZoom; }

// Command 0x01140703 on the workbook's current view, quiet: the caller's is the recorded one.
void RunSetZoom(BKcMViewDSet* book, int32_t zoom)
{
    TKArgRecord arg;
    TKValueInitRecord(&arg);
    TKValueSet(&arg, uint32_t(zoom), kTKValLong);
    TKExecuteCommand(book, nullptr, kBKCmdSetZoom, &arg, 1, kTKCallQuiet,
                     reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(book->currentView)));
    TKValueClear(&arg);
}

// The new zoom stored with undo, then set through the command.
void StoreAndRun(BKcMViewDSet* book, int32_t zoom)
{
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&book->zoom), kTKUndoMode);
    book->zoom = zoom;
    RunSetZoom(book, zoom);
}

// The document's default zoom (its file preferences, 0x01740607), or 0 when it has none.
int32_t DefaultZoom(BKcMViewDSet* book)
{
    TKcObject* doc = BKWorkbookDocument(book);
    if (!doc || !doc->QueryIface(kPREFIfaceView)) return 0;
    TKValue value;
    TKValueInitRecord(&value);
    TKGetById(doc, 0, kPREFPropZoom, &value);
    const int32_t zoom = (value.flags & kTKValEmpty) ? 0 : TKValueLong(&value);
    TKValueClear(&value);
    return zoom;
}

void SetZoomCommand(BKcMViewDSet* book, TKMemberCall& call)
{
    TKValue* arg = call.count ? &call.args[0] : nullptr;
    const int32_t zoom = arg ? TKValueLong(arg) : 0;
    if (!InBounds(zoom)) {
        if (arg) arg->flags |= kTKValOutOfRange;
        TKReportError(kTKErrOutOfBounds, "25", "400", nullptr, 0, 0);
    }
    BKSetZoom(book, zoom);
}

}  // namespace

void BKcZoomPart::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) {
        BKZoomProperty(book, call.argument, call.value, call.id, call.reason == kTKCallGet ? kRead : 0);
        return;
    }
    switch ((call.id & 0xFF) + kFirstSlot) {
    case 6:
        BKZoomIn(book);
        break;
    case 7:
        BKZoomOut(book);
        break;
    case 8:
        BKZoomReset(book);
        break;
    case 9:
        SetZoomCommand(book, call);
        break;
    case 10:
        if (call.value) {
            TKValueClear(call.value);
            TKValueSet(call.value, BKZoomRange(), kTKValLong);
        }
        break;
    default:
        break;
    }
}

void BKZoomProperty(BKcMViewDSet* book, uintptr_t, TKValue* value, uint32_t id, uint16_t mode)
{
    if (id != kBKPropZoom || !value) return;
    if (mode == kRead) {
        TKValueClear(value);
        TKValueSet(value, uint32_t(book->zoom), kTKValLong);
        return;
    }
    RunSetZoom(book, TKValueLong(value));
}

void BKZoomIn(BKcMViewDSet* book)
{
    if (book->zoom * 2 <= kBKMostZoom) StoreAndRun(book, book->zoom * 2);
}

void BKZoomOut(BKcMViewDSet* book)
{
    if (book->zoom / 2 >= kBKLeastZoom) StoreAndRun(book, book->zoom / 2);
}

void BKZoomReset(BKcMViewDSet* book)
{
    const int32_t zoom = DefaultZoom(book);
    if (InBounds(zoom)) StoreAndRun(book, zoom);
}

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

// The kernel's type tables keep bounds per type index, shared by every member of that type:
// the zoom's own bounds stand for them.
uint32_t BKZoomRange() { return uint32_t(kBKMostZoom) << 16 | uint32_t(kBKLeastZoom); }

void BKApplyZoomScales(BKcMViewDSet* book, double vertical, double horizontal)
{
    book->verticalScale = vertical;
    book->horizontalScale = horizontal;
    if (book->folder) CESetDisplayScales(book->folder, vertical, horizontal);
    // The views show the actual size at scale 1: they take the factors relative to those of 100%.
    double actualVertical = 1.0, actualHorizontal = 1.0;
    if (WGLHCTX port = BKGetGraphicsPort(book))
        CEMeasureScales(port, 100, &actualHorizontal, &actualVertical);
    if (actualVertical <= 0 || actualHorizontal <= 0) actualVertical = actualHorizontal = 1.0;
    const double scales[2] = {vertical / actualVertical, horizontal / actualHorizontal};
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        auto* model = TKCastTo<TKcMViewDSet>(book->pages[i]->content, kTKcMViewDSetId);
        if (!model) continue;
        TKcList& views = model->views;
        for (TKListLink* l = views.First(); l != &views.sentinel; l = l->next)
            if (auto* view = static_cast<TKcViewData*>(l->object)) {
                TKSendToParts(0, view, kBKMsgZoomScales, reinterpret_cast<uintptr_t>(scales));
            }
    }
}
