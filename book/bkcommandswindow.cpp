// The workbook's second window (the book command NewWindow): a copy of the view, shown in a new
// window of the workbook's document, whose frame takes the view that has no window yet.
#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkview.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkviewdata.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdispctx.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"

namespace {

VRDcCNVardle* DocumentOf(BKcMViewDSet* book)
{
    for (TKcNRoot* at = book; at; at = at->owner)
        if (auto* doc = TKCastTo<VRDcCNVardle>(at, kVRDcCNVardleId)) return doc;
    return nullptr;
}

// A new view of the document with its window opened; the view's frame, or null.
TKcWindow* OpenDocumentWindow(VRDcCNVardle* doc)
{
    VRDcAppl* app = VRDGetApp();
    TKcViewData* view = doc && app ? TKDSetNewView(doc, doc, 0, true) : nullptr;
    if (!view) return nullptr;
    app->OpenViewWindow(view);
    auto* own = TKCastTo<VRDcCNVDS>(view, kVRDcCNVDSId);
    return own ? own->frame : nullptr;
}

// The views scroll their tabs to a sheet group the display database holds.
void ShowGroup(BKcMViewDSet* book)
{
    SHcCADB* cadb = book->folder ? SHCadbOf(book->folder->displayDatabase) : nullptr;
    const SHSheetGroup* group = cadb && cadb->displayContext ? &cadb->displayContext->group : nullptr;
    if (!group || !group->on) return;
    BKGroupRecord record{BKGetPageEntry(book, uint16_t(group->first)), group->last, 1};
    book->SendToViews(kBKMsgGroupChanged, reinterpret_cast<uintptr_t>(&record));
}

}  // namespace

TKcWindow* BKCmdNewWindow(BKcMViewDSet* book)
{
    BKcViewDSet* view = book->currentView;
    if (!view && !book->views.Empty())
        view = static_cast<BKcViewDSet*>(book->views.First()->object->CastTo(kBKcViewDSetId));
    TKcWindow* frame = nullptr;
    if (view) {
        BKcViewDSet* copy = BKCloneViewData(view);
        frame = copy ? OpenDocumentWindow(DocumentOf(book)) : nullptr;
        if (frame) TKSendToParts(0, copy, kBKMsgRefreshCurrent, 0);
        ShowGroup(book);
    }
    VRDcCNVardle* doc = DocumentOf(book);
    if (auto* link = doc ? static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface)) : nullptr)
        link->PostNotice(kBKNoticeNewWindow, reinterpret_cast<uintptr_t>(book));
    return frame;
}
