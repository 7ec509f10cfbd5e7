// The shortcut-key dialog: the key and the name checked before the dialog ends.
#include "dialogs/dlgshortcutkey.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwmsgbox.h"
#include "shell/vrddesktop.h"

#include <cstring>

namespace {

constexpr TKCodePage kInterfaceCp = 1;

// The first character of the text mapped (upper or lower case), as its bytes.
std::string FirstMapped(const std::string& text, uint32_t flags)
{
    // The mapping may give more than one byte, so all of its bytes are returned; the size passed
    // leaves one byte of the buffer spare. If the mapping fails or gives nothing, the first byte
    // of the text is used unmapped.
    char out[8] = {};
    TKCopyMappedRecord r{text.c_str(), 1, out, sizeof out - 1, flags, kInterfaceCp};
    if (TKStrCopyMapped(&r) != 0 || r.targetSize == 0) return text.substr(0, 1);
    return std::string(out, r.targetSize < sizeof out ? r.targetSize : sizeof out - 1);
}

// An argument that is absent, marked omitted or empty counts the same, so callers may pass the
// result of Arg without testing it for null.
bool Missing(const DLGItemArg* arg) { return !arg || arg->omitted || arg->text.empty(); }

void RefuseMissing(DLGItemEvent* event, uint32_t index)
{
    TKReportError(kDLGErrShortcutTextMissing, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    event->Refuse(kDLGStatusRefused, index);
}

}  // namespace

DLGcShortcutKeyDlg::DLGcShortcutKeyDlg(TKcWindow* owner, TKcObject* context, uint32_t module,
                                       uint32_t dialogId, uint16_t mode)
    : UIMScDialog(owner, context, kTKDlgModal, kTKModeBase), context(context)
{
    UIMScDialogBindTemplate(this, module, dialogId);
    TKConstructed(this, mode);
}

uint32_t DLGcShortcutKeyDlg::CommandItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kDLGShortcutKeyText:
        key = item->Buffer() ? item->Buffer() : "";
        return 1;
    case kDLGShortcutNameText:
        name = item->Buffer() ? item->Buffer() : "";
        return 1;
    case kDLGShortcutUseKey:
        useKey = int32_t(item->Integer());
        return 1;
    case kDLGShortcutUseName:
        useName = int32_t(item->Integer());
        return 1;
    default:
        return UIMScDialog::CommandItem(item);
    }
}

void DLGcShortcutKeyDlg::OnItemEvent(DLGItemEvent* event)
{
    event->handled = 1;
    // The locals here hide the fields of the same names: the checks use the event's arguments, so
    // they also hold for an event not built by CanEnd. The name is checked first, because it is
    // required even when no key is used.
    const DLGItemArg* useName = event->Arg(3);
    if (useName && useName->number != 0 && Missing(event->Arg(2))) return RefuseMissing(event, 3);
    const DLGItemArg* useKey = event->Arg(1);
    if (!useKey || useKey->number == 0) return;
    const DLGItemArg* key = event->Arg(0);
    if (Missing(key)) return RefuseMissing(event, 1);
    // Only the first character counts. Scriptable objects hold no key of the menus' table, so
    // a key the menus run belongs to another target.
    const std::string upper = FirstMapped(key->text, kTKMapUpper | kTKMapWidth | kTKMapBaseLetters);
    // The cast keeps bytes above 127 positive; a signed char would turn 0xE9 into -23 and give a
    // wrong code. A typed "k" becomes "K", which gives 75 plus kDLGShortcutCtrl.
    const uint32_t code = uint8_t(upper[0]) + kDLGShortcutCtrl;
    bool taken = TKAppFindShortcut(code) != 0xFFFFFFFF;
    if (!taken) {
        // The documents are searched only if the menus do not have the key. For "K" the name
        // looked up is <<?>>\k, in lower case, unlike the menu code. A failed lookup leaves found
        // null and counts as not taken, as does a document without the macro trait.
        const std::string macro =
            "<<?>>\\" + FirstMapped(key->text, kTKMapLower | kTKMapWidth | kTKMapBaseLetters);
        TKcObject* found = nullptr;
        TKCatch([&] { found = VRDFindDocumentByName(event->context, macro.c_str(), nullptr); });
        taken = found && found->QueryIface(kSHTraitMacro);
    }
    if (!taken) return;
    // A key already in use is a question and not an error: only Cancel refuses the event, and any
    // other answer lets the dialog end.
    if (TKMessageBox(kDLGAskShortcutTaken, 0, kTKBoxOkCancel, upper.c_str(), nullptr, nullptr, 0, 0,
                     kTKIconQuestion) == kTKResultCancel)
        event->Refuse(kDLGStatusRefused, 0);
}

uint32_t DLGcShortcutKeyDlg::CanEnd(TKValue*, uint16_t endCode)
{
    if (endCode != 1) return 1;
    DLGItemEvent event;
    event.target = event.context = context;
    // The order is fixed by OnItemEvent: key text, use key, name text, use name, at 0 to 3.
    event.args = {DLGTextArg(key.c_str()), DLGNumberArg(useKey), DLGTextArg(name.c_str()),
                  DLGNumberArg(useName)};
    // The condition covers both tests, so an error thrown during the checks keeps the dialog open
    // just as a refusal does.
    return TKCatch([&] { OnItemEvent(&event); }) || event.status ? 0 : 1;
}
