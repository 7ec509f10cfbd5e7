// The find and spell-check dialogs: the shown range and target, the range check, and the
// SPELLFIND data set driven by its commands over the range or the active document.
#include "dialogs/dlgfindspell.h"

#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwview.h"
#include "sheet/range/shrange.h"
#include "shell/vrdappl.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

namespace {

// Answers the range and target fields of the two dialogs and, at OK, checks the range and runs a
// spell data set over it or over the active document. NotifyItem records the text it shows,
// CommandItem stores what the field hands back, and comparing the two tells a typed range from an
// untouched one. CanEnd passes the chosen text through OnItemEvent, which fills the checked range,
// then picks the object with SearchObject and calls the derived Run. That order matters, as
// SearchObject returns the range of the last check. The data set is made once and kept until the
// dialog goes.
TKValue ObjectArg(TKcObject* object)
{
    TKValue arg;
    TKValueInitRecord(&arg);
    // The record only borrows the object: neither Run passes it to TKValueClear.
    arg.payload = reinterpret_cast<uintptr_t>(object);
    arg.type = kTKValObject;
    return arg;
}

}  // namespace

DLGcFindSpellDlg::DLGcFindSpellDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                   uint16_t mode, uint32_t rangeProperty, uint32_t targetProperty)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase),
      context(context),
      rangeProperty(rangeProperty),
      targetProperty(targetProperty)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

DLGcFindSpellDlg::~DLGcFindSpellDlg() { delete finder; }

bool DLGcFindSpellDlg::TargetIsSelection()
{
    // Without a range in the active view the item is not asked at all, and the search goes to the
    // document unless a range was typed.
    if (!SHRangeOf(TKGetActiveView())) return false;
    DLGRangeRef selection;
    return DLGApplyItem(context, 0, &selection) != 0;
}

uint32_t DLGcFindSpellDlg::NotifyItem(TKDlgItemRequest* item)
{
    const uint32_t id = item->ItemId();
    // The item the interface holds as current is left to the base class, so neither the range nor
    // the target answer below replaces it.
    if (iface.IsCurrentItem(id)) return UIMScDialog::NotifyItem(item);
    if (id == rangeProperty) {
        DLGRangeRef shown;
        DLGApplyItem(context, rangeProperty, &shown);
        // Kept on each query because Typed() compares against it. If the field shows X and hands
        // back X, rangeText equals shownText and nothing counts as typed.
        shownText = DLGRangeText(shown.Get());
        DLGAnswerText(item, Typed() ? rangeText.c_str() : shownText.c_str());
        return 1;
    }
    if (id == targetProperty && TargetIsSelection()) {
        DLGAnswerLong(this, item, int32_t(kDLGTargetSelection), 3);
        return 1;
    }
    return UIMScDialog::NotifyItem(item);
}

uint32_t DLGcFindSpellDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != rangeProperty) return UIMScDialog::CommandItem(item);
    const char* text = item->Buffer();
    // A missing buffer becomes an empty text, which Typed() takes as no typed range.
    rangeText = text ? text : "";
    return 1;
}

void DLGcFindSpellDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    const DLGItemArg* which = event->Arg(0);
    // An event for another property leaves the checked range as it was, though it still counts as
    // handled.
    if (which && uint32_t(which->number) == rangeProperty) DLGGetItemRange(event, 1, context, 1, &checked);
}

TKcObject* DLGcFindSpellDlg::SearchObject()
{
    // The checked range is used only when the user typed one or a selection is the target; the
    // check must have run first.
    if (Typed() || TargetIsSelection()) return checked.Get();
    // The whole document: the model of its sheets' pages, whose walk turns to the sheet of a match.
    VRDcAppl* app = VRDGetApp();
    TKcObject* doc = app ? TKAppGetActiveDocument(app) : nullptr;
    auto* vardle = TKCastTo<VRDcCNVardle>(doc, kVRDcCNVardleId);
    auto* folder = vardle ? TKCastTo<CLcFolder>(vardle->streamObject, kCLcFolderId) : nullptr;
    // Each failed cast ends in null, so the fallback is the document itself, and null when there
    // is no application.
    return folder && folder->model ? folder->model : doc;
}

TKcObject* DLGcFindSpellDlg::Finder()
{
    // Created on first use and reused by later runs; the destructor deletes it.
    if (!finder)
        finder = TKCreateObject(VRDGetApp(), kSPcSpellFindDSetId, nullptr, nullptr, kTKAllocUnmanaged, true);
    return finder;
}

uint32_t DLGcFindSpellDlg::CanEnd(TKValue*, uint16_t endCode)
{
    // An end code other than 1 closes the dialog with no check and no run.
    if (endCode != 1) return 1;
    DLGRangeRef shown;
    DLGApplyItem(context, rangeProperty, &shown);
    // An untyped range is read again here rather than taken from shownText, so the check sees the
    // range as it stands at OK.
    const std::string text = Typed() ? rangeText : DLGRangeText(shown.Get());
    DLGItemEvent event;
    event.target = context;
    event.context = context;
    event.args = {DLGNumberArg(rangeProperty), DLGTextArg(text.c_str())};
    OnItemEvent(&event);
    // A nonzero status is a refused range: 0 keeps the dialog open and no search starts.
    if (event.status) return 0;
    // Null skips the run. Finder() is called in the condition because Run uses the finder member
    // without testing it.
    TKcObject* object = SearchObject();
    // The data set reports what it did not find; the dialog ends either way.
    if (object && Finder()) TKCatch([&] { Run(object); });
    return 1;
}

DLGcFindDlg::DLGcFindDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                         uint16_t mode)
    : DLGcFindSpellDlg(owner, context, module, dialogId, mode, kDLGFindRange, kVRDFindTarget)
{
}

void DLGcFindDlg::Run(TKcObject* object)
{
    TKValue args[2] = {ObjectArg(object), {}};
    TKValueInitRecord(&args[1]);
    TKValueSet(&args[1], 1, kTKValBool);
    TKValue result;
    TKValueInitRecord(&result);
    TKExecuteCommand(finder, &result, kTKSpellCmdFirst, args, 2, 0, 0);
    // The payload is read before the record is cleared.
    found = result.payload != 0;
    TKValueClear(&result);
}

DLGcSpellCheckDlg::DLGcSpellCheckDlg(TKcWindow* owner, TKcObject* context, uint32_t module, uint32_t dialogId,
                                     uint16_t mode)
    : DLGcFindSpellDlg(owner, context, module, dialogId, mode, kDLGSpellRange, kVRDSpellTarget)
{
}

DLGcSpellCheckDlg::~DLGcSpellCheckDlg()
{
    // Runs before the base destructor deletes the data set, so the command still has its target.
    // TKCatch keeps an error from leaving the destructor.
    if (closingRequest && finder)
        TKCatch([&] { TKExecuteCommand(finder, nullptr, kSPCmdShutdownSpelling, nullptr, 0, 0, 0); });
    delete words;
}

uint32_t DLGcSpellCheckDlg::NotifyItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGSpellWords || iface.IsCurrentItem(kDLGSpellWords))
        return DLGcFindSpellDlg::NotifyItem(item);
    if (item->WantsList()) {
        // The list is made on the first request and kept as a member, so later requests get the
        // same collection.
        if (!words) words = new TKCollection(0, 0);
        DLGAnswerList(item, words);
    } else {
        item->NoData();
    }
    return 1;
}

uint32_t DLGcSpellCheckDlg::CommandItem(TKDlgItemRequest* item)
{
    if (item->ItemId() != kDLGSpellClosing) return DLGcFindSpellDlg::CommandItem(item);
    closingRequest = uint32_t(item->Integer());
    return 1;
}

void DLGcSpellCheckDlg::Run(TKcObject* object)
{
    // The speller is initialised before the text command on every run.
    TKExecuteCommand(finder, nullptr, kSPCmdInitializeSpelling, nullptr, 0, 0, 0);
    TKValue arg = ObjectArg(object);
    TKValue result;
    TKValueInitRecord(&result);
    TKExecuteCommand(finder, &result, kTKSpellCmdText, &arg, 1, 0, 0);
    // The word is copied into the string while the result still holds it; a result that is not
    // text, or has no payload, gives an empty word and so found stays false.
    misspelt = result.type == kTKValText && result.payload ? TKValueText(&result) : "";
    found = !misspelt.empty();
    TKValueClear(&result);
}
