// The range dialogs of a range field: the dialog-link part that holds the dialog opened for the
// field, and the application's dialog command that opens the range dialog and the collapsed one.
#include "framework/windows/tkwrgedit.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

TKcRangeDialogLink::~TKcRangeDialogLink()
{
    Release();
    SetObject(nullptr);
}

void TKcRangeDialogLink::Hold(UIMScDialog* d)
{
    Release();
    dialog = d;
    if (d) d->holder = &dialog;
}

void TKcRangeDialogLink::Release()
{
    if (dialog && dialog->holder == &dialog) dialog->holder = nullptr;
    dialog = nullptr;
}

void TKcRangeDialogLink::Finish()
{
    UIMScDialog* held = dialog;
    Release();
    if (held) held->EndDialog(0);
}

void TKcRangeDialogLink::SetObject(TKcObject* o)
{
    if (o == object) return;
    if (auto* counted = dynamic_cast<TKcRefCountObj*>(o)) counted->AddRef(0);
    if (auto* counted = dynamic_cast<TKcRefCountObj*>(object)) counted->Release(0);
    object = o;
}

void TKcRangeDialogLink::EndOfEdit() { Release(); }
void TKcRangeDialogLink::OpenRangeDialog(TKcWindow* window) { TKShowRangeDialog(this, window); }
TKcObject* TKcRangeDialogLink::DocumentView() { return object; }

UIMScDialog* TKRunDialogCommand(TKcRangeDialogLink* link, uint32_t dialogId, TKcWindow* window,
                                TKcObject* document, const char* text, uint32_t value5, uint32_t value6)
{
    TKcAppl* app = TKGetApp();
    if (!app) return nullptr;
    TKArgList args(7);
    args.SetLong(0, int32_t(dialogId));
    args.SetObject(1, window);
    args.SetObject(2, document);
    args.SetText(3, text ? text : "");
    args.SetLong(4, int32_t(value5));
    args.SetLong(5, int32_t(value6));
    app->ExecuteCommand(app, nullptr, kTKCmdLaunchModeless, args.Records(), args.Count(), 0);
    const TKValue& answer = args[6];
    const bool object = answer.type == kTKValObject || answer.type == kTKValIdentity;
    auto* made = object ? reinterpret_cast<TKcObject*>(answer.payload) : nullptr;
    auto* dialog = TKCastTo<UIMScDialog>(made, kUIMScDialogId);
    if (dialog) link->Hold(dialog);
    return dialog;
}

void TKOpenRangeDialogFor(TKcRangeDialogLink* link, TKcWindow* window, uint32_t dialogId)
{
    // The current document, else the one the window belongs to (its top-level window).
    TKcObject* document = TKGetActiveView();
    link->SetObject(document);
    if (!document) document = TKGetTopLevelWindow(window);
    TKRunDialogCommand(link, dialogId, window, document, nullptr, 0xFFFFFFFF, 0xFFFFFFFF);
    TKCollapsedDialogNotify(link);
}

void TKShowRangeDialog(TKcRangeDialogLink* link, TKcWindow* window)
{
    TKOpenRangeDialogFor(link, window, kTKRangeDialog);
    TKcWindow* active = TKGetActiveChild();
    if (active && active->Visible()) {
        TKSetFocus(active, 0);
    } else if (TKcWindow* child = active ? TKObjectActiveChild(active) : nullptr) {
        if (child->Visible()) TKSetFocus(child, 0);
    }
}

void TKShowCollapsedRangeDialog(TKcRangeDialogLink* link, TKcWindow* window)
{
    TKOpenRangeDialogFor(link, window, kTKCollapsedRangeDialog);
    if (TKcWindow* child = window ? TKObjectActiveChild(window) : nullptr) TKSetFocus(child, 0);
}

void TKCollapsedDialogNotify(TKcRangeDialogLink* link)
{
    if (link->dialog) link->dialog->iface.TextChanged(nullptr);
}
