// The go-to dialog: the active workbook's named objects listed, the chosen one gone to and
// selected, the open files listed by name.
#include "dialogs/dlggotoobject.h"

#include "cellengine/cedoc.h"
#include "cellengine/cenamelist.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "sheet/range/shrange.h"

namespace {

// The factory's argument block (two records at least): the second record's number 1 asks for
// the hyperlink mode.
bool HyperlinkAsked(uintptr_t extra)
{
    // An extra of 0 becomes a null pointer and answers false. A non-null block is read at its
    // second record without a count check, so it must hold two records.
    const auto* records = reinterpret_cast<const TKArgRecord*>(extra);
    return records && records[1].type == kTKValLong && records[1].payload == 1;
}

}  // namespace

DLGcGoToObjectDlg::DLGcGoToObjectDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                     uintptr_t extra, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    // Set ahead of the template binding and TKConstructed, so an item request made during either
    // would already read the right mode for item 415.
    if (HyperlinkAsked(extra)) hyperlinkMode = 1;
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcGoToObjectDlg::~DLGcGoToObjectDlg()
{
    // Still null when nothing asked for the list, which delete accepts. The collection is handed
    // out by pointer only, so it has to last as long as the dialog.
    delete objectList;
    DLGFreeHolder(&files);
}

TKCollection* DLGcGoToObjectDlg::ObjectList()
{
    // Built on first use and kept, even when it stayed empty for want of an active document. Names
    // defined later do not appear while this dialog lives.
    if (objectList) return objectList;
    objectList = new TKCollection(0x8000, 0);
    CEDocument* doc = CEGetActiveDoc();
    if (!doc || !doc->folder) return objectList;
    CENameList names;
    CEListRangeNames(doc->folder, &names);
    for (uint32_t i = 0; i < names.Count(); ++i) {
        // Vector and collection grow in step, so entry value i is also the index into objects:
        // value 2 is objects[2].
        objects.emplace_back(names.At(i));
        TKCollectionAdd(objectList, names.At(i), int32_t(i), kTKItemOwnsName, kTKAllocUnmanaged);
    }
    // The first name is preselected, so OK without a click goes to it. With no names chosen stays
    // -1, which OnItemEvent refuses.
    if (!objects.empty()) chosen = 0;
    return objectList;
}

uint32_t DLGcGoToObjectDlg::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGGoToObjects:
        // Must come before chosen is read, since the first build moves it from -1 to 0.
        ObjectList();
        if (item->WantsList())
            DLGAnswerList(item, objectList);
        else
            DLGAnswerLong(this, item, chosen);
        return 1;
    case kDLGGoToFiles:
        DLGFillNameList(&files, 0);
        if (item->WantsList())
            DLGAnswerList(item, files.list);
        else
            DLGAnswerText(item, files.activeName ? files.activeName : "");
        return 1;
    case kDLGGoToHyperlinkMode:
        DLGAnswerLong(this, item, int32_t(hyperlinkMode));
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcGoToObjectDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGGoToObjects) return UIMScDialog::CommandItem(item);
    // Stored unchecked; OnItemEvent tests it against the size of objects before using it.
    chosen = int32_t(item->Integer());
    return 1;
}

void DLGcGoToObjectDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* action = event->Arg(0);
    if (!action || uint32_t(action->number) != kDLGGoToChosen) return;
    const DLGItemArg* noSelect = event->Arg(1);
    // Each TKThrow below ends in this catch and becomes one refusal at the end, so callers see a
    // status and not an exception.
    const TKCaught failed = TKCatch([&] {
        TKUndoSavepoint();
        ObjectList();
        if (chosen < 0 || size_t(chosen) >= objects.size()) TKThrow(kTKErrNotSupported);
        // The name's range in the active document: its document gone to, the range selected.
        CEDocument* doc = CEGetActiveDoc();
        if (!doc || !doc->folder) TKThrow(kTKErrNotSupported);
        char reference[kCERefTextRoom] = "";
        CENameText(doc->folder, objects[size_t(chosen)].c_str(), reference, sizeof reference);
        DLGItemEvent named;
        // The number 0 only fills place 0, so that the reference text sits at argument 1, the
        // index DLGGetItemRange is told to read. A refusal there marks this local event, hence the
        // throw that carries it to the outer one.
        named.args = {DLGNumberArg(0), DLGTextArg(reference)};
        DLGRangeRef range;
        if (DLGGetItemRange(&named, 1, nullptr, 1, &range)) TKThrow(kTKErrNotSupported);
        if (TKcNRoot* document = range.Get()->GetContainer())
            TKExecuteCommand(document, nullptr, kTKCmdGoto, nullptr, 0, 0, 0);
        if (noSelect && noSelect->number == 1) return;
        // The worksheet's own range over the same cells is what a view selects.
        uint16_t e[6];
        range.Get()->Extent(e, kRGFlagNormalised);
        SHcRange* shown = SHRangeOver(doc, e, 0);
        shown->AddRef(0);
        // Caught here so that Release runs on failure too; the code is then thrown again for the
        // outer catch.
        const TKCaught selectFailed =
            TKCatch([&] { TKExecuteCommand(shown, nullptr, kTKCmdSelect, nullptr, 0, 0, 0); });
        shown->Release(0);
        if (selectFailed) TKThrow(selectFailed.code);
    });
    if (failed) event->Refuse(kDLGStatusRefused, 2);
}

uint32_t DLGcGoToObjectDlg::CanEnd(TKValue*, uint16_t endCode)
{
    // Only end code 1 runs the action; other codes close at once. Argument 1 is 0 here, so the
    // range is selected as well as gone to.
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.args = {DLGNumberArg(kDLGGoToChosen), DLGNumberArg(0)};
    OnItemEvent(&event);
    return event.status ? 0 : 1;
}
