// Panels and popups: the other hosts of the dialog component's controls. A panel is a system
// window that shows component controls inside another window; a popup shows a component
// popup beside a rectangle of an anchor window, placed so that it stays on the screen.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwdlgiface.h"
#include "framework/windows/tkwsys.h"

#include <cstdint>

class UIMScPanel : public TKcSysWindow {
public:
    UIMScPanel(uint32_t style, TKcWindow* parent, TKcWindow* owner, uint16_t id, int32_t x, int32_t y,
               int32_t width, int32_t height, TKcObject* target, uint16_t mode);
    ~UIMScPanel() override;  // tells the component first
    void* CastTo(TKClassId id) override;
    void Show(uint32_t on) override;  // UIMScPanel::Show
    // Registers the panel's controls (request 15).
    void Register(uintptr_t procedure, uint32_t dialogId);

    class Iface final : public TKcDialogIface {
    public:
        explicit Iface(UIMScPanel* panel) : panel(panel) {}
        void* Cast(TKClassId id) override;
        void ShowHost(uint32_t on) override { panel->Show(on); }
        TKcWindow* HostWindow() override { return panel; }
        uint32_t HostShown() override { return panel->shown; }
        UIMScPanel* panel;
    };
    Iface iface{this};
    uint32_t shown = 0;
};

// Placement modes of a popup.
enum : uint32_t { kTKPopupAbove = 1, kTKPopupLeft = 2, kTKPopupBelow = 3, kTKPopupRight = 4 };

// What holds a popup while it lives: its cell, and its operation 6 told 1 when the popup is
// registered and 0 when it goes.
class TKPopupOwnerLink {
public:
    virtual ~TKPopupOwnerLink() = default;
    virtual void PopupLives(uint32_t on) = 0;
    class UIMScPopup* popup = nullptr;
};

class UIMScPopup : public TKcSafeObj {
public:
    // UIMScPopup::UIMScPopup: the anchor rectangle {left, top, right, bottom} in screen points.
    UIMScPopup(TKcWindow* anchor, TKcObject* target, const int32_t rect[4], uint32_t placement,
               TKPopupOwnerLink* link, uint16_t mode);
    // CtorRegistered: with its procedure and dialog id, registered at once; its template in the
    // resource module (0: the main module).
    UIMScPopup(TKcWindow* anchor, TKcObject* target, uintptr_t procedure, uint32_t placement,
               const int32_t rect[4], uint32_t dialogId, TKPopupOwnerLink* link, uint16_t mode,
               uint32_t templateModule = 0);
    ~UIMScPopup() override;
    void* CastTo(TKClassId id) override;
    void Register();  // UIMScPopup::Register
    void Place();  // UIMScPopup::Place
    void ShowOrDelete(uint32_t show);
    // The item notification and item command: through the target's properties in the base;
    // the popup classes answer their own items first.
    virtual uint32_t NotifyItem(TKDlgItemRequest* item);
    virtual uint32_t CommandItem(TKDlgItemRequest* item);

    class Iface final : public TKcDialogIface {
    public:
        explicit Iface(UIMScPopup* popup) : popup(popup) {}
        void* Cast(TKClassId id) override;
        uint32_t ItemNotify(TKDlgItemRequest* item) override { return popup->NotifyItem(item); }
        uint32_t ItemCommand(TKDlgItemRequest* item) override { return popup->CommandItem(item); }
        void ShowHost(uint32_t on) override { popup->ShowOrDelete(on); }
        TKcWindow* HostWindow() override { return popup->anchor; }
        uint32_t HostShown() override { return client ? 1 : 0; }
        UIMScPopup* popup;
    };
    Iface iface{this};
    TKcWindow* anchor;
    uint32_t placement;
    TKPopupOwnerLink* link;
    int32_t rect[4];
    uint32_t templateModule = 0;
};

// Where a popup of the size goes beside the rectangle by the placement, flipped to the other
// side only when that side has room.
void TKPopupPosition(uint32_t placement, const int32_t rect[4], int32_t width, int32_t height,
                     int32_t screenWidth, int32_t screenHeight, int32_t* x, int32_t* y);
