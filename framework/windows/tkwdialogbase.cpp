// UIMScDialog: construction with its item values, registration with the component, the
// modal loop and its end code, showing, ending and the "DlgDelete" task, the system close,
// and the dialog's answers through its interface part.
#include "framework/windows/tkwdialog.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwrgedit.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"

#include <cstring>
#include <string>

namespace {

inline constexpr uint8_t kModalFrameMode = 3;
inline constexpr uint32_t kAcceptPointing = 0x80000000;

// The parent given, else the application's active child unless that is minimised.
TKcWindow* ParentFor(TKcWindow* given)
{
    if (given) return given;
    TKcWindow* child = TKGetActiveChild();
    if (child && child->nativeWindow && IsIconic(child->nativeWindow)) return nullptr;
    return child;
}

// "DlgDelete": closes the dialog at the scheduler's next turn.
class TKcDlgDeleteTask final : public TKcTask {
public:
    explicit TKcDlgDeleteTask(UIMScDialog* d) : TKcTask("DlgDelete", nullptr, 0, 0, 1, kTKModeBase), dialog(d)
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        UIMScDialog* d = dialog;
        dialog = nullptr;
        if (d) {
            d->deleteTask = nullptr;
            TKWindowDestroy(d, 0);
        }
        TKTaskDestroy(this);
    }
    UIMScDialog* dialog;
};

// Plays the test's queued modal actions into a modal dialog, the messages each one causes
// handled before the next; with none left while the dialog still runs, it waits for input that
// cannot come, so it is reported and cancelled.
class TKcHeadlessPlayer final : public TKcTask {
public:
    explicit TKcHeadlessPlayer(UIMScDialog* d)
        : TKcTask("DlgPlayer", nullptr, 254, 0, 1, kTKModeBase), dialog(d)
    {
        TKConstructed(this, 0);
    }
    void Run() override
    {
        for (;;) {
            MSG m;
            while (dialog->modalTask && PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) {
                    // The program ends: the quit is left for the loop that ends it.
                    PostQuitMessage(static_cast<INT>(m.wParam));
                    dialog->iface.SetEndCode(2);
                    dialog->iface.EndModal();
                    return;
                }
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            if (!dialog->modalTask) return;
            if (!W32RunQueuedModalAction(dialog->nativeWindow)) break;
            idleTurns = 0;
        }
        // Other tasks of the test may still act on the dialog: a few turns for them first.
        if (++idleTurns < kIdleTurns) {
            TKTaskActivate(this);
            return;
        }
        W32ReportUnexpectedPrompt("dialog " + std::to_string(dialog->iface.dialogId) + " waited for input");
        dialog->iface.SetEndCode(2);
        dialog->iface.EndModal();
    }
    static constexpr int kIdleTurns = 16;
    UIMScDialog* dialog;
    int idleTurns = 0;
};

void FillValue(TKValue* value, const TKDlgValueEntry& entry, const char* text)
{
    TKValueInitRecord(value);
    switch (entry.type) {
    case 1:
    case 11:
        TKValueSetString(value, text ? text : "", 0);
        break;
    case 2:
        TKValueSet(value, entry.value, 2);
        value->flags = 0;
        break;
    case 3:
    case 10:
    case 12:
        TKValueSet(value, entry.value & 0xFFFF, 3);
        value->flags = 0;
        break;
    case 5:
        TKValueSet(value, entry.value, 5);
        value->flags = 0;
        break;
    default:
        break;  // an empty value: flags 0x04, type 0
    }
}

}  // namespace

UIMScDialog::UIMScDialog(TKcWindow* p, TKcObject* target, uint16_t style, uint16_t mode)
    : TKcNewDialog(ParentFor(p), nullptr, "", 0, 0, 0, 0, 0, nullptr, style | 6, mode | kTKModeBase)
{
    Init(target, 0, 0, kTKFrameModeDefault);
    TKConstructed(this, mode);
}

UIMScDialog::UIMScDialog(TKcWindow* p, TKcObject* target, uintptr_t procedure, uint32_t dialogId,
                         const TKDlgValueTable& table, uint16_t style, uint16_t mode)
    : TKcNewDialog(ParentFor(p), nullptr, "", 0, 0, 0, 0, 0, nullptr, style | 6, mode | kTKModeBase)
{
    valueCount = uint32_t(table.count) + 1;
    values = static_cast<TKValue*>(
        TKMemAlloc(kTKGeneralPool, uint32_t(valueCount * sizeof(TKValue)), kTKMemZeroFill, kTKCleanupKeep));
    TKValueInitRecord(&values[0]);
    for (uint16_t i = 0; i < table.count; ++i)
        FillValue(&values[i + 1], table.entries[i], table.texts ? table.texts[i] : nullptr);
    if (table.ids) {
        valueIds.assign(1, 0);
        valueIds.insert(valueIds.end(), table.ids, table.ids + table.count);
    }
    flags |= kTKDlgOwnsValues;
    Init(target, procedure, dialogId, kTKFrameModeDefault);
    TKConstructed(this, mode);
}

UIMScDialog::UIMScDialog(TKcWindow* p, TKcObject* target, uintptr_t procedure, uint32_t dialogId,
                         TKValue* shared, uint32_t count, uint16_t style, uint16_t mode)
    : TKcNewDialog(ParentFor(p), nullptr, "", 0, 0, 0, 0, 0, nullptr, style | 6, mode | kTKModeBase)
{
    values = shared;
    valueCount = count;
    Init(target, procedure, dialogId, kTKFrameModeDefault);
    TKConstructed(this, mode);
}

UIMScDialog::UIMScDialog(TKcWindow* p, TKcObject* target, uintptr_t procedure, uint32_t dialogId,
                         uint16_t style, uint8_t mode8, uint16_t mode)
    : TKcNewDialog(ParentFor(p), nullptr, "", 0, 0, 0, 0, 0, nullptr, style | 6, mode | kTKModeBase)
{
    Init(target, procedure, dialogId, mode8);
    TKConstructed(this, mode);
}

void UIMScDialog::Init(TKcObject* target, uintptr_t procedure, uint32_t dialogId, uint8_t mode8)
{
    classTag = "UDlg";
    frameMode = mode8 != kTKFrameModeDefault ? mode8 : (Modal() ? kModalFrameMode : kTKFrameModeNone);
    TKDlgSetTarget(&iface, target);
    if (dialogId) TKDlgRegister(this, procedure, dialogId);
}

UIMScDialog::~UIMScDialog()
{
    if (trialStep) TKUndoPerform(trialStep);
    trialStep = nullptr;
    if (undoStep) TKUndoEndStep();
    undoStep = nullptr;
    TKDlgSend(&iface, kTKQClose, &iface);
    if (Visible()) TKcNewDialog::Show(0);
    if (flags & kTKDlgOwnsValues) {
        for (uint32_t i = 0; i < valueCount; ++i) TKValueClear(&values[i]);
        TKMemFree(values);
    }
    values = nullptr;
    if (holder && *holder == this) *holder = nullptr;
    if (deleteTask) static_cast<TKcDlgDeleteTask*>(deleteTask)->dialog = nullptr;
    if (flags & kTKDlgFrameModeOn) TKFrameStatesSetMode(frameMode, false);
}

void* UIMScDialog::CastTo(TKClassId id)
{
    if (id == kUIMScDialogId) return this;
    if (id == kTKTraitDialogIface || id == kTKTraitDialogIface2 || id == kTKTraitListenIface) return &iface;
    return TKcNewDialog::CastTo(id);
}

TKValue* UIMScDialog::ItemValue(uint32_t id)
{
    if (!values || !id) return nullptr;
    if (valueIds.empty()) return id < valueCount ? &values[id] : nullptr;
    for (uint32_t i = 1; i < valueIds.size() && i < valueCount; ++i)
        if (valueIds[i] == id) return &values[i];
    return nullptr;
}

void UIMScDialog::Show(uint32_t on)
{
    if (on && !shown) {
        if (TKAppActiveStates() & 0xA0000000) acceptance |= kAcceptPointing;
        TKcWindow* top = TKGetTopLevelOf(this);
        TKcWindow* child = top ? TKFrameGetActiveChild(top) : nullptr;
        if (child && child->nativeWindow && IsIconic(child->nativeWindow) && nativeWindow)
            SetFocus(nativeWindow);
    }
    if (!on && frameMode != kTKFrameModeNone && (flags & kTKDlgFrameModeOn)) {
        TKFrameStatesSetMode(frameMode, false);
        flags &= ~kTKDlgFrameModeOn;
    }
    uint32_t first = !shown;
    if (on && first && iface.client) TKDialogPlace(this);
    TKcNewDialog::Show(on);
    if (on && first && iface.client) {  // shows the dialog's controls
        TKQShowRecord show{&iface, 1, 0, 0, 0};
        TKDlgSend(&iface, kTKQShow, &show);
    }
    shown = on;
    if (!on) {
        if (modalTask)
            iface.EndModal();
        else
            EndDialog(0);
    }
}

uint32_t UIMScDialog::OnFocus(TKEventRecord* event)
{
    if (event->focus.code != kTKFocusGained) return 0;
    HWND window = HWND(uintptr_t(TKDlgInfo(&iface, kTKQInfoWord)));
    if (window && IsWindow(window) && GetActiveWindow()) SetFocus(window);
    if (frameMode != kTKFrameModeNone && !(flags & kTKDlgFrameModeOn)) {
        TKFrameStatesSetMode(frameMode, true);
        flags |= kTKDlgFrameModeOn;
    }
    return 0;
}

uint32_t UIMScDialog::OnNotice(TKEventRecord* event)
{
    const TKNoticePayload& n = event->notice;
    if (n.value != kTKNoticeSystemClose || !(n.classBit & kTKNoticeClassSystem) ||
        n.data != reinterpret_cast<uintptr_t>(static_cast<TKcWindow*>(this)))
        return 0;
    if (modalTask) {
        iface.SetSelfEnding(1);
        Show(0);
    } else {
        EndDialog(0);
    }
    return 1;
}

void UIMScDialog::EndDialog(uint32_t deleteNow)
{
    if (attached) attached->Release(0);
    attached = nullptr;
    if (Visible()) TKcNewDialog::Show(0);
    shown = 0;
    if (deleteNow || (dialogStyle & kTKDlgDeleteAtOnce)) {
        delete this;
        return;
    }
    if (!deleteTask) deleteTask = new (kTKAllocUnmanaged, kTKGeneralPool) TKcDlgDeleteTask(this);
}

uint32_t UIMScDialog::CanEnd(TKValue*, uint16_t) { return 1; }

uint16_t UIMScDialogRunModal(UIMScDialog* dialog, uint16_t initialCode, uint32_t* selfEnded)
{
    dialog->iface.SetEndCode(initialCode);
    dialog->iface.ShowHost(1);
    TKcHeadlessPlayer* player =
        W32InteractiveInput() ? nullptr : new (kTKAllocUnmanaged, kTKGeneralPool) TKcHeadlessPlayer(dialog);
    TKRunModalEventTask(&dialog->modalTask);
    if (player) TKTaskDestroy(player);
    dialog->modalTask = nullptr;
    uint16_t code = dialog->endCode;
    uint32_t self = (dialog->flags & kTKDlgSelfEnding) ? 1 : 0;
    if (self) dialog->EndDialog(0);
    if (selfEnded) *selfEnded = self;
    return code;
}

uint16_t UIMScDialogRunUntilAccepted(UIMScDialog* dialog)
{
    for (;;) {
        uint32_t self = 0;
        uint16_t code = UIMScDialogRunModal(dialog, kTKEndCodeNone, &self);
        if (self) return code;
        if (dialog->CanEnd(dialog->values, code)) {
            delete dialog;
            return code;
        }
    }
}

void UIMScDialogSetText(UIMScDialog* dialog, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n >= sizeof dialog->text) n = sizeof dialog->text - 1;
    std::memcpy(dialog->text, text ? text : "", n);
    dialog->text[n] = '\0';
    dialog->flags |= kTKDlgHasText;
}

void UIMScDialogSetContextValues(UIMScDialog* dialog, uint32_t value1, uint32_t value2)
{
    dialog->context1 = value1;
    dialog->context2 = value2;
    dialog->flags |= kTKDlgContext1 | kTKDlgContext2;
}

void UIMScDialogStoreItemValue(UIMScDialog* dialog, TKDlgItemRequest* item)
{
    TKValue* value = dialog->ItemValue(item->ItemId());
    if (!value) return;
    if (value->type == 1 && item->ControlKind() != kTKCtlList) {
        const char* text = item->Buffer();
        TKValueClear(value);
        TKValueSetString(value, text ? text : "", 0);
    } else if (value->type == 2 || value->type == 3) {
        TKValueClear(value);
        TKValueSet(value, uint32_t(item->Integer()), 2);
        value->flags = 0;
    }
}

void TKDlgSetFrameMode(UIMScDialog* dialog)
{
    dialog->acceptance &= ~kAcceptPointing;
    if (dialog->frameMode != kTKFrameModeNone && !(dialog->flags & kTKDlgFrameModeOn)) {
        TKFrameStatesSetMode(dialog->frameMode, true);
        dialog->flags |= kTKDlgFrameModeOn;
    }
}

void TKDlgMarkBusy(UIMScDialog* dialog) { dialog->acceptance |= kAcceptPointing; }

// --- The dialog's interface part ---

void* UIMScDialog::Iface::Cast(TKClassId id)
{
    if (id == kUIMScDialogId || id == kTKcNewDialogId) return dialog;
    return TKcDialogIface::Cast(id);
}

void UIMScDialog::Iface::OnNotice(uint32_t notice, void* data)
{
    if (notice == kTKNoticeHostHide) dialog->Show(0);
    if (notice == kTKNoticeHostsDisable) dialog->Enable(0);
    if (notice == kTKNoticeHostsEnable) dialog->Enable(1);
    TKcDialogIface::OnNotice(notice, data);
}

void UIMScDialog::Iface::PointingStarted(void*, uint32_t) { TKDlgMarkBusy(dialog); }
void UIMScDialog::Iface::PointingEnded(void*, uint32_t) { TKDlgSetFrameMode(dialog); }

uint32_t UIMScDialog::Iface::TextChanged(TKcWindow* edit)
{
    if (!edit) return 0;  // a range dialog's own notice that its field changed
    auto* field = dynamic_cast<TKcRgEditProxy*>(edit);
    TKDlgTakeEditValue(this, edit, field ? field->itemId : (edit ? edit->id : 0));
    return 1;
}

void UIMScDialog::Iface::EndOfEdit(uint32_t on)
{
    auto* parentDialog = TKCastTo<UIMScDialog>(dialog->parent, kUIMScDialogId);
    if (dialogId == 9282 && parentDialog) parentDialog->iface.ShowHost(on);
    // Hidden, a modal dialog would end its loop and lose what the user entered: it stays.
    if (!on && dialog->modalTask) return;
    if (!on || !dialog->shown) dialog->Show(on);
    dialog->shown = on;
}

uint32_t UIMScDialog::Iface::ItemNotify(TKDlgItemRequest* item) { return dialog->NotifyItem(item); }
uint32_t UIMScDialog::Iface::ItemCommand(TKDlgItemRequest* item) { return dialog->CommandItem(item); }
uint32_t UIMScDialog::MoveEntry(TKDlgMoveRecord*) { return 1; }

uint32_t UIMScDialog::NotifyItem(TKDlgItemRequest* item)
{
    uint32_t id = item->ItemId();
    if (id > kTKDlgLocalIdLimit || iface.IsCurrentItem(id)) return TKDlgItemNotify(&iface, item);
    TKValue* value = ItemValue(id);
    if (!value) {
        item->DefaultHandling();
        return 0;
    }
    if (value->type == 1) {
        const char* text = TKValueText(value);
        uint32_t size = uint32_t(text ? std::strlen(text) : 0) + 1;
        char* buffer = item->Buffer();
        if (!buffer || item->Capacity() < size) {
            item->SetNeededSize(size);
            if (buffer) item->BufferTooSmall();
            return 1;
        }
        std::memcpy(buffer, text ? text : "", size);
        return 1;
    }
    if (value->type == 2 || value->type == 3 || value->type == 5) {
        TKDlgPutItemValue(&iface, item, value);
        return 1;
    }
    item->NoData();
    return 1;
}

uint32_t UIMScDialog::CommandItem(TKDlgItemRequest* item)
{
    uint32_t id = item->ItemId();
    if (id == 0) {
        item->DefaultHandling();
    } else if (id > kTKDlgLocalIdLimit) {
        TKDlgItemCommand(&iface, item);
    } else if (values) {
        UIMScDialogStoreItemValue(this, item);
    } else {
        item->DefaultHandling();
    }
    return 1;
}

void UIMScDialog::Iface::ShowHost(uint32_t on) { dialog->Show(on); }

void UIMScDialog::Iface::EndModal()
{
    TKcEventTask* task = dialog->modalTask;
    dialog->modalTask = nullptr;
    if (task) TKTaskDestroy(task);
}

void UIMScDialog::Iface::SetEndCode(uint16_t code) { dialog->endCode = code; }

void UIMScDialog::Iface::SetSelfEnding(uint32_t on)
{
    if (on)
        dialog->flags |= kTKDlgSelfEnding;
    else
        dialog->flags &= ~kTKDlgSelfEnding;
}

TKcWindow* UIMScDialog::Iface::HostWindow() { return dialog; }
uint32_t UIMScDialog::Iface::HostShown() { return dialog->shown; }

void UIMScDialogBindTemplate(UIMScDialog* dialog, uint32_t module, uint32_t dialogId)
{
    dialog->templateModule = module;
    TKDlgRegister(dialog, 0, dialogId);
}

void TKDlgRegister(UIMScDialog* dialog, uintptr_t procedure, uint32_t dialogId)
{
    TKcModeScope busy(0, dialog, true);
    TKcDialogIface* part = &dialog->iface;
    part->procedure = procedure;
    part->dialogId = dialogId;
    TKcPanelManager* manager = TKAppGetPanelManager();
    if (!manager->started) TKQandelStart(manager);
    TKQRegisterRecord record{dialogId, procedure,  0,    dialog->nativeWindow,  part,
                             0,        0x40000000, part, dialog->templateModule};
    TKQandelSend(manager, kTKQRegister, &record, 1);
    if (!dialog->Modal()) {
        TKNoticeHub()->PostNotice(kTKNoticeHostsEnable, uintptr_t(part));
        TKNoticeHub()->PostNotice(kTKNoticeHostsDisable, uintptr_t(part));
    }
}
