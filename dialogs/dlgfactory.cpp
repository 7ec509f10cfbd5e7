// The dialog factory: the template search over the tools of the context and the dialog made
// by the table's row of the id.
#include "dialogs/dlgfactory.h"

#include "dialogs/dlganalysis.h"
#include "dialogs/dlgclearoptions.h"
#include "dialogs/dlgfilechoice.h"
#include "dialogs/dlgfindspell.h"
#include "dialogs/dlgfollowup.h"
#include "dialogs/dlgfunctions.h"
#include "dialogs/dlggotodocument.h"
#include "dialogs/dlggotoobject.h"
#include "dialogs/dlglabelrange.h"
#include "dialogs/dlglistchoice.h"
#include "dialogs/dlgmailsend.h"
#include "dialogs/dlgpasteoptions.h"
#include "dialogs/dlgpopups.h"
#include "dialogs/dlgpositive.h"
#include "dialogs/dlgprintfile.h"
#include "dialogs/dlgrangefill.h"
#include "dialogs/dlgrangename.h"
#include "dialogs/dlgrangeselector.h"
#include "dialogs/dlgsheetchoice.h"
#include "dialogs/dlgshortcutkey.h"
#include "dialogs/dlgsortkeys.h"
#include "dialogs/dlgtable.h"
#include "dialogs/dlgtworanges.h"
#include "dialogs/dlgzintstart.h"
#include "sheet/views/shentryfield.h"
#include "shell/vrdappl.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "framework/windows/tkwpanel.h"
#include "platform/win32/w32resource.h"

namespace {

constexpr uint16_t kPlainStyle = kTKDlgModal;
constexpr uint16_t kFrameModeStyle = kTKDlgNoMinimizeBox;

// The tool that made the object, or null.
TKcTool* ToolOf(TKcObject* object)
{
    TKToolRegistry* registry = TKAppToolRegistry();
    // A null object or a class id of 0, as DLGcDropText returns, means there is no tool to search.
    const TKClassId id = object ? object->GetClassId() : 0;
    if (!registry || !id) return nullptr;
    TKcTool* tool = nullptr;
    // An error in the lookup is dropped on purpose: the tool stays null and InTool reports that
    // nothing was found, so the search can go on to the next object.
    TKCatch([&] { tool = TKToolFromId(registry, TKToolIdOf(id)); });
    return tool;
}

bool Holds(uint32_t module, uint32_t dialogId)
{
    // Module 0 must be refused here, because FindResourceA takes a null module as the file that
    // started the process and could find a template there.
    return module &&
           FindResourceA(HMODULE(uintptr_t(module)), MAKEINTRESOURCEA(dialogId), MAKEINTRESOURCEA(RT_DIALOG));
}

bool InTool(TKcObject* object, uint32_t dialogId, uint32_t* module)
{
    TKcTool* tool = ToolOf(object);
    if (!tool) return false;
    // The output is written only on a hit, so a failed search of one object leaves nothing behind
    // for the next.
    for (uint32_t m : {tool->module, tool->resourceModule})
        if (Holds(m, dialogId)) {
            *module = m;
            return true;
        }
    return false;
}

TKcObject* OwnerOf(TKcObject* object)
{
    // An object that is not a TKcNRoot has no owner to offer; the null returned is passed over by
    // InTool.
    auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    return named ? named->owner : nullptr;
}

}  // namespace

bool DLGFindDialogTemplate(uint32_t dialogId, uint32_t contextCommand, TKcObject** context, uint32_t* module)
{
    VRDcAppl* app = VRDGetApp();
    // This test must come before the context is filled in below, or it could never see that the
    // caller gave none. Without a context, id 20799 goes on to the search and 20800 raises the
    // error.
    if (!*context && dialogId >= kDLGContextBlockStart) TKThrow(kTKErrListIndex);
    // The target is worked out even when the caller gave a context, because it is also a place to
    // search.
    TKcObject* target = contextCommand && app ? app->CommandTarget(contextCommand) : nullptr;
    // The caller's pointer is changed here, before the search, so it keeps the new context even
    // when no template is found.
    if (!*context) *context = target ? target : app;
    TKcObject* document = TKAppActiveObject();
    // The first object whose tool holds the template decides the module. Null entries are passed
    // over and an object listed twice is just searched again. The cast of app gives the list a
    // single element type.
    for (TKcObject* object : {*context, OwnerOf(*context), target, document, static_cast<TKcObject*>(app)})
        if (InTool(object, dialogId, module)) return true;
    *module = 0;
    // Here a result of true with module 0 means the main module. Callers must therefore go by the
    // return value and not by the module number.
    return Holds(TKGetMainModule(), dialogId);
}

UIMScDialog* DLGCreateDialog(TKcWindow* owner, uint32_t dialogId, TKcObject* context, uintptr_t extra,
                             uint32_t* hasClass)
{
    // A local stands in when the caller does not want the flag, so the code below can write it
    // without a test.
    uint32_t own = 1;
    if (!hasClass) hasClass = &own;
    *hasClass = 1;
    const DLGTableRow* row = DLGTableRowOf(dialogId);
    // An id without a row is treated as Plain and ends in the default case.
    const DLGMaker maker = row ? row->maker : DLGMaker::Plain;
    // This leaves before the template search, so such an id needs neither a template nor a
    // context. The flag stays 1 although no dialog is returned.
    if (maker == DLGMaker::NoObject) return nullptr;
    uint32_t module = 0;
    // The search may replace a null context, and the constructors below receive the context it
    // settled on. The report raises an error, so the switch is reached only with a template found.
    if (!DLGFindDialogTemplate(dialogId, row ? row->contextCommand : 0, &context, &module))
        TKReportError(kTKErrNoDialogTemplate, nullptr, nullptr, nullptr, 0, 0);
    UIMScDialog* dialog = nullptr;
    // Each case passes the same allocation mode to operator new and to the constructor. The
    // meaning of extra depends on the case, so the caller must pass what the id's row calls for;
    // cases that do not use it ignore it without notice.
    switch (maker) {
    case DLGMaker::ZintStart:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcZintMasterStart(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::SortKeys:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcSortKeysDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::RangeFill:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcRangeFillDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::FileChoice:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcFileChoiceDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::FileRange:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcFileRangeDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::Find:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcFindDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::SpellCheck:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcSpellCheckDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::RangeName:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcRangeNameDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::GoToObject:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcGoToObjectDlg(owner, context, module, dialogId, extra, kTKAllocUnmanaged);
        break;
    case DLGMaker::GoToDocument:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcGoToDocumentDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::PasteOptions:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcPasteOptionsDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::ClearOptions:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcClearOptionsDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::FunctionList:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcFunctionListDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::PasteFunction:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcPasteFunctionDlg(owner, context, module, dialogId, extra, kTKAllocUnmanaged);
        break;
    case DLGMaker::PositiveNumber:
        // Only the low 32 bits of extra reach this dialog.
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcPositiveNumberDlg(owner, context, module, dialogId, uint32_t(extra), kTKAllocUnmanaged);
        break;
    case DLGMaker::ShortcutKey:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcShortcutKeyDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::FollowUp:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcOpenFollowUpDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::AnalysisRanges:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcAnalysisRangesDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::MailSend:
        // Here extra is taken as a pointer to a DLGMailSendRecord, with no check of what it really
        // points to.
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool) DLGcMailSendDlg(
            owner, context, module, dialogId, reinterpret_cast<DLGMailSendRecord*>(extra), kTKAllocUnmanaged);
        break;
    case DLGMaker::RangeSelector:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcRangeSelectorDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::TwoRanges:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcTwoRangeConfirmDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::ListChoice:
        // Here extra is the address of a TKArgList, passed on as it is, even when it is 0.
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool) DLGcListChoiceDlg(
            owner, context, module, dialogId, reinterpret_cast<TKArgList*>(extra), kTKAllocUnmanaged);
        break;
    case DLGMaker::PrintFile:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcPrintFileDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::ShowSheets:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcShowSheetsDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::SheetRange:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcSheetRangeDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::TwoSheets:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcTwoSheetsDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    case DLGMaker::LabelRange:
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcLabelRangeDlg(owner, context, module, dialogId, kTKAllocUnmanaged);
        break;
    // The flag does two jobs: it tells the caller that this is a plain UIMScDialog, and it makes
    // the code after the switch bind the template.
    case DLGMaker::Items: {
        *hasClass = 0;
        // An extra of 0 means no item values. The empty table is static, so its address stays
        // valid after this call returns.
        static const TKDlgValueTable kNone{0, nullptr, nullptr};
        const auto* table = extra ? reinterpret_cast<const TKDlgValueTable*>(extra) : &kNone;
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            UIMScDialog(owner, context, 0, 0, *table, kPlainStyle, kTKAllocUnmanaged);
        break;
    }
    // This differs from the default case in two arguments, the style and the frame mode.
    case DLGMaker::FrameModeNone:
        *hasClass = 0;
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            UIMScDialog(owner, context, 0, 0, kFrameModeStyle, kTKFrameModeNone, kTKAllocUnmanaged);
        break;
    // This serves Plain and any maker without a case of its own, so a maker added to the table but
    // not to this switch yields a plain dialog instead of an error.
    default:
        *hasClass = 0;
        dialog = new (kTKAllocUnmanaged, kTKGeneralPool)
            UIMScDialog(owner, context, 0, 0, kPlainStyle, kTKFrameModeDefault, kTKAllocUnmanaged);
        break;
    }
    // The dialog classes get module and id to bind the template themselves, as
    // DLGcAnalysisRangesDlg does in its constructor. A plain UIMScDialog does not, so a new case
    // that makes one must set the flag to 0 or its template stays unbound.
    if (!*hasClass) UIMScDialogBindTemplate(dialog, module, dialogId);
    return dialog;
}

UIMScPopup* DLGCreatePopup(TKcWindow* owner, uint32_t dialogId, TKcObject* context, const int32_t rect[4],
                           uint32_t value, TKPopupOwnerLink* host)
{
    uint32_t module = 0;
    // With command 0 there is no command target, so a null context becomes the application. Ids
    // from 20800 on still raise an error without a context.
    if (!DLGFindDialogTemplate(dialogId, 0, &context, &module))
        TKReportError(kTKErrNoDialogTemplate, nullptr, nullptr, nullptr, 0, 0);
    // Three ids have a popup class of their own; every other id falls through to the plain
    // UIMScPopup at the end.
    if (dialogId == kSHPopupNames)
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcNamePopup(owner, context, rect, value, host, module, dialogId, kTKAllocUnmanaged);
    if (dialogId == kSHPopupFunctions)
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcFunctionPopup(owner, context, rect, value, host, module, dialogId, kTKAllocUnmanaged);
    if (dialogId == kDLGRangeSelectorPopup)
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            DLGcRangeSelectorPopup(owner, context, rect, value, host, module, dialogId, kTKAllocUnmanaged);
    // The plain popup takes its arguments in another order than the three classes: the id comes
    // before the host and the module comes last.
    return new (kTKAllocUnmanaged, kTKGeneralPool)
        UIMScPopup(owner, context, 0, value, rect, dialogId, host, kTKAllocUnmanaged, module);
}
