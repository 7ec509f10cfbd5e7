// The application's property panel object (TKcInfo): the framework side of the component's
// property panel, made together with the panel manager. It carries a dialog interface part
// like every host of the component's controls, and keeps the window the panel serves.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/windows/tkwdlgiface.h"

#include <cstdint>

class TKcAppl;

// The record of the component's panel information request (34).
struct TKQPanelInfoRecord {
    uint8_t kind;  // 3: the information word
    uint32_t answer;
};
inline constexpr uint8_t kTKQPanelInfoWord = 3;

class TKcInfo final : public TKcSafeObj {
public:
    explicit TKcInfo(uint16_t mode);
    void* CastTo(TKClassId id) override;  // itself for 0x01FE4000, the part for its traits

    class Iface final : public TKcDialogIface {
    public:
        explicit Iface(TKcInfo* info) : info(info) {}
        void* Cast(TKClassId id) override;
        // 35: the cached word, else request 34 through the manager, without starting the
        // component and not before the panel is registered.
        uint32_t ComponentInfo() override;
        uint32_t HostShown() override { return info->shown; }
        TKcInfo* info;
    };
    Iface iface{this};
    HWND served = 0;  // the window the panel serves (the views tell it when they activate)
    uint32_t shown = 0;  // the panel part's shown state
};

// The property panel object of the application's panel manager, or null without a manager.
TKcInfo* TKAppGetQandel(TKcAppl* app);
TKcInfo* TKFrameActiveView(TKcAppl* app);  // the same, through the manager
