// The open-file choices: the open documents listed once by name, the chosen one kept, and for
// the file-and-range dialog the range checked in the document the name gives.
#include "dialogs/dlgfilechoice.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

namespace {

// The entry of a list whose value is the position, -1 for none.
int32_t EntryOf(const TKCollection* list, intptr_t value)
{
    // The position is the value stored with an entry, not its index in the list, hence the lookup.
    // A negative position means no choice and is not looked up.
    return list && value >= 0 ? TKCollectionIndexOfValue(list, int32_t(value)) : -1;
}

// The position of the document's entry, -1 when it is not listed.
int32_t PositionOf(const TKCollection* list, const TKcObject* doc)
{
    // Documents are compared by address through the entry's extra payload. The result is the
    // entry's value, the same kind of number that EntryOf takes.
    for (int32_t i = 0; list && doc && i < int32_t(list->Count()); ++i)
        if (reinterpret_cast<TKcObject*>(TKCollectionGetExtra(list, i)->payload) == doc)
            return TKCollectionGetValue(list, i);
    return -1;
}

}  // namespace

DLGcFileChoiceDlg::DLGcFileChoiceDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                     uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

// The holder filled by DLGFillNameList belongs to this dialog and is released with it.
DLGcFileChoiceDlg::~DLGcFileChoiceDlg() { DLGFreeHolder(&files); }

uint32_t DLGcFileChoiceDlg::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGFileChoiceList) return UIMScDialog::NotifyItem(item);
    // Every path that reads the holder calls this first, so notifications and commands may arrive
    // in any order.
    DLGFillNameList(&files, kDLGNamesAllWindows);
    if (item->WantsList())
        DLGAnswerList(item, files.list);
    else
        DLGAnswerLong(this, item, PositionOf(files.list, files.active));
    return 1;
}

uint32_t DLGcFileChoiceDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGFileChoiceList) return UIMScDialog::CommandItem(item);
    DLGFillNameList(&files, kDLGNamesAllWindows);
    const int32_t at = EntryOf(files.list, item->Integer());
    // A choice that matches no entry leaves the earlier document in place.
    if (at >= 0) files.active = reinterpret_cast<TKcObject*>(TKCollectionGetExtra(files.list, at)->payload);
    return 1;
}

DLGcFileRangeDlg::DLGcFileRangeDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                   uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcFileRangeDlg::~DLGcFileRangeDlg() { DLGFreeHolder(&files); }

uint32_t DLGcFileRangeDlg::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGFileRangeName:
        DLGFillNameList(&files, kDLGNamesAllWindows);
        if (item->WantsList())
            DLGAnswerList(item, files.list);
        else
            DLGAnswerText(item, fileName.empty() && files.activeName ? files.activeName : fileName.c_str());
        return 1;
    case kDLGFileRangeRange:
        DLGAnswerText(item, rangeText.c_str());
        return 1;
    default:
        return UIMScDialog::NotifyItem(item);
    }
}

uint32_t DLGcFileRangeDlg::CommandItem(TKDlgItemRequest* item)
{
    const char* text = item->Buffer();
    switch (item->ItemId()) {
    case kDLGFileRangeName: {
        DLGFillNameList(&files, kDLGNamesAllWindows);
        // Typed text wins over the list. Text "Budget" with position 3 stores "Budget"; empty text
        // with position 3 stores the name of that entry. Empty text without an entry clears the
        // name, which brings back the active document's, and a null text without an entry changes
        // nothing.
        const int32_t at = text && *text ? -1 : EntryOf(files.list, item->Integer());
        if (at >= 0)
            fileName = TKCollectionGetName(files.list, at);
        else if (text)
            fileName = text;
        return 1;
    }
    case kDLGFileRangeRange:
        rangeText = text ? text : "";
        return 1;
    default:
        return UIMScDialog::CommandItem(item);
    }
}

void DLGcFileRangeDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* name = event->Arg(1);
    VRDcAppl* app = VRDGetApp();
    uint32_t flag = 0;
    TKcObject* doc = nullptr;
    // A failed lookup is not raised: doc stays null, and the range check below then runs with a
    // null context.
    if (app && name && !name->text.empty())
        TKCatch([&] { doc = VRDFileIndexFindFile(VRDAppGetFileIndex(app), name->text.c_str(), 0, &flag); });
    // The range is read in the document's own cells, the root of its stream.
    auto* vardle = TKCastTo<VRDcCNVardle>(doc, kVRDcCNVardleId);
    // Argument 0 is the range text and argument 1 the file name. The result goes into the dialog's
    // own range, so it is still there after OK.
    DLGGetItemRange(event, 0, vardle ? vardle->streamObject : nullptr, 1, &range);
}

uint32_t DLGcFileRangeDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    // The fill must come before the name is chosen, since activeName is read from the holder.
    DLGFillNameList(&files, kDLGNamesAllWindows);
    const std::string name = fileName.empty() && files.activeName ? files.activeName : fileName;
    DLGItemEvent event;
    event.target = event.context = nullptr;
    // The order must match what OnItemEvent reads. Empty range text is passed on to the check too,
    // unlike in DLGcAnalysisRangesDlg, which skips empty entries.
    event.args = {DLGTextArg(rangeText.c_str()), DLGTextArg(name.c_str())};
    OnItemEvent(&event);
    return event.status ? 0 : 1;
}
