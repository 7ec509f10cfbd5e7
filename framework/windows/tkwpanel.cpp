// Panels and popups with their interface parts: registration with the component, showing,
// the popup's placement beside its anchor rectangle, and the ends that tell the component.
#include "framework/windows/tkwpanel.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "platform/gfx/gfxcontext.h"

UIMScPanel::UIMScPanel(uint32_t windowStyle, TKcWindow* p, TKcWindow* o, uint16_t windowId, int32_t px,
                       int32_t py, int32_t w, int32_t h, TKcObject* target, uint16_t mode)
    : TKcSysWindow(windowStyle, p, o, nullptr, windowId, px, py, w, h, mode | kTKModeBase)
{
    classTag = "Panl";
    classIndex = 17;
    nativeStyle |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (p ? WS_CHILD : WS_POPUP);
    CreateContext();
    TKDlgSetTarget(&iface, target);
    TKConstructed(this, mode);
}

UIMScPanel::~UIMScPanel()
{
    if (iface.client) TKDlgSend(&iface, kTKQClose, &iface);
}

void* UIMScPanel::CastTo(TKClassId id)
{
    if (id == kUIMScPanelId) return this;
    if (id == kTKTraitDialogIface || id == kTKTraitDialogIface2 || id == kTKTraitListenIface) return &iface;
    return TKcSysWindow::CastTo(id);
}

void* UIMScPanel::Iface::Cast(TKClassId id) { return id == kUIMScPanelId ? panel : TKcDialogIface::Cast(id); }

void UIMScPanel::Register(uintptr_t procedure, uint32_t dialogId)
{
    iface.procedure = procedure;
    iface.dialogId = dialogId;
    TKQRegisterRecord record{dialogId, procedure, 0, nativeWindow, &iface, 0, 0x40000000, &iface};
    TKQandelSend(TKAppGetPanelManager(), kTKQRegister, &record, 1);
}

void UIMScPanel::Show(uint32_t on)
{
    shown = on;
    if (iface.client) {
        TKQShowRecord record{&iface, on, 0, 0, 0};
        TKDlgSend(&iface, kTKQShow, &record);
        shown = record.show;
    }
    TKcSysWindow::Show(on);
}

UIMScPopup::UIMScPopup(TKcWindow* a, TKcObject* target, const int32_t r[4], uint32_t mode32,
                       TKPopupOwnerLink* l, uint16_t mode)
    : anchor(a), placement(mode32), link(l), rect{r[0], r[1], r[2], r[3]}
{
    classTag = "Popu";
    if (link) link->popup = this;
    TKDlgSetTarget(&iface, target);
    TKConstructed(this, mode);
}

UIMScPopup::UIMScPopup(TKcWindow* a, TKcObject* target, uintptr_t procedure, uint32_t mode32,
                       const int32_t r[4], uint32_t dialogId, TKPopupOwnerLink* l, uint16_t mode,
                       uint32_t module)
    : anchor(a), placement(mode32), link(l), rect{r[0], r[1], r[2], r[3]}, templateModule(module)
{
    classTag = "Popu";
    if (link) link->popup = this;
    TKDlgSetTarget(&iface, target);
    iface.procedure = procedure;
    iface.dialogId = dialogId;
    Register();
    TKConstructed(this, mode);
}

UIMScPopup::~UIMScPopup()
{
    TKDlgSend(&iface, kTKQClose, &iface);
    if (link) {
        link->PopupLives(0);
        link->popup = nullptr;
    }
    TKNoticeHub()->PostNotice(TKNoticeRefresh, uintptr_t(this));
}

void* UIMScPopup::CastTo(TKClassId id)
{
    if (id == kUIMScPopupId) return this;
    if (id == kTKTraitDialogIface) return &iface;
    return TKcSafeObj::CastTo(id);
}

void* UIMScPopup::Iface::Cast(TKClassId id) { return id == kUIMScPopupId ? popup : TKcDialogIface::Cast(id); }

uint32_t UIMScPopup::NotifyItem(TKDlgItemRequest* item) { return TKDlgItemNotify(&iface, item); }

uint32_t UIMScPopup::CommandItem(TKDlgItemRequest* item) { return TKDlgItemCommand(&iface, item); }

void UIMScPopup::Register()
{
    TKcPanelManager* manager = TKAppGetPanelManager();
    if (!manager->started) TKQandelStart(manager);
    TKQRegisterRecord record{
        iface.dialogId, iface.procedure, 0, anchor ? anchor->nativeWindow : 0, &iface, 0, 2,
        &iface,         templateModule};
    TKQandelSend(manager, kTKQRegister, &record, 1);
    if (link) link->PopupLives(1);
    TKNoticeHub()->PostNotice(kTKNoticePopupMade, uintptr_t(this));
}

void TKPopupPosition(uint32_t placement, const int32_t r[4], int32_t w, int32_t h, int32_t screenW,
                     int32_t screenH, int32_t* x, int32_t* y)
{
    switch (placement) {
    case kTKPopupAbove:
        *x = r[0], *y = r[1] - h;
        break;
    case kTKPopupLeft:
        *x = r[0] - w, *y = r[1];
        break;
    case kTKPopupBelow:
        *x = r[0], *y = r[3];
        break;
    case kTKPopupRight:
        *x = r[2], *y = r[1];
        break;
    default:
        *x = *y = 0;
        break;
    }
    if (*x < 0)
        *x = r[2];
    else if (*x + w > screenW && w < r[0])
        *x = r[0] - w;
    if (*y < 0)
        *y = r[3];
    else if (*y + h > screenH && h < r[1])
        *y = r[1] - h;
}

void UIMScPopup::Place()
{
    int32_t w = int32_t(TKDlgInfo(&iface, kTKQInfoWidth)), h = int32_t(TKDlgInfo(&iface, kTKQInfoHeight));
    int32_t screenW = 0, screenH = 0;
    if (WGLHDC screen = WGLCreateDC(nullptr, 0, 257, 0, nullptr, 0)) {
        WGLHCTX ctx = WGLCreateContext(screen, 0, 0);
        screenW = WGLGetDeviceCaps(ctx, 8);
        screenH = WGLGetDeviceCaps(ctx, 10);
        WGLDestroyContext(ctx);
    }
    int32_t x = 0, y = 0;
    TKPopupPosition(placement, rect, w, h, screenW, screenH, &x, &y);
    TKQShowRecord record{&iface, 1, 2, x, y};
    TKDlgSend(&iface, kTKQShow, &record);
}

void UIMScPopup::ShowOrDelete(uint32_t show)
{
    if (show)
        Place();
    else
        delete this;
}
