// Tool buttons: their state from the menu item of their command (and from the property they
// are bound to), sent to the native bar control only where it changed, and the pressed test
// of a bar's element by name.
#include "framework/windows/tkwtoolbutton.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kPropertyDisablingFlags = 0x2 | 0x8;
constexpr uint8_t kPropertyDisablingKinds = 0x04 | 0x10 | 0x20 | 0x40;

uint32_t Send(HWND control, uint32_t message, WPARAM first = 0)
{
    return uint32_t(SendMessageA(control, message, first, 0));
}

// The states in progress, with the application's context object's.
uint32_t ContextMask()
{
    uint32_t mask = TKAppActiveStates();
    TKcAppl* app = TKGetApp();
    if (auto* context = app ? static_cast<TKcContextObject*>(app->QueryIface(kTKNestCountersTrait)) : nullptr)
        mask |= context->ContextMask();
    return mask;
}

}  // namespace

TKcToolButton::TKcToolButton(const TKBarCreation& creation, HWND controlWindow, uint16_t at, uint32_t command,
                             const char* text, uint16_t mode)
    : TKcBar(creation, kTKModeBase), control(controlWindow), index(at)
{
    commandId = command;
    if (text) std::snprintf(name, sizeof name, "%s", text);
    TKConstructed(this, mode);
}

TKcItem* TKcToolButton::MenuItem()
{
    auto* bar = menuOwner ? static_cast<TKcMenuBar*>(menuOwner->menuBar.object) : nullptr;
    if (!bar) {
        TKcMenuPart* part = TKMenuPartOf(frame);
        bar = part ? part->bar : nullptr;
    }
    return bar && commandId ? TKMenuGetItem(bar, commandId) : nullptr;
}

void TKcToolButton::Refresh()
{
    if (boundToProperty) {
        propertyState.flags = TKIsIdLocked(commandId) ? kPropertyDisablingFlags : 0;
        TKValue value{};
        TKCaught caught = TKCatch([&] { TKGetById(TKGetApp(), 0, commandId, &value); });
        if (caught) {
            if (caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
            propertyState.kind |= 0x20;
        } else {
            propertyState.kind = 0;
            propertyState.value = uint32_t(value.payload);
        }
        TKValueClear(&value);
    }
    TKToolButtonUpdate(this, boundToProperty ? &propertyState : nullptr);
}

void TKToolButtonUpdate(TKcToolButton* button, const TKToolPropertyState* property)
{
    bool disabled = false, pressed = false;
    TKcItem* item = button->MenuItem();
    if (button->boundToProperty && property) {
        if ((property->flags & kPropertyDisablingFlags) || (property->kind & kPropertyDisablingKinds)) {
            disabled = true;
        } else {
            TKcCmdRecord* record = item ? TKMenuItemCommand(item) : nullptr;
            TKValue* choice = record && record->count ? TKMenuItemArgument(item, 1) : nullptr;
            pressed = choice ? property->value == uint32_t(choice->payload) : property->value != 0;
        }
    }
    if (!disabled)
        disabled = !item || (item->itemFlags & (kTKItemUnavailable | kTKItemNotShown)) ||
                   !TKAcceptsStates(item->acceptance, ContextMask());
    uint32_t now = Send(button->control, kTKBarQueryState);
    if (disabled != bool(now & kTKBarDisabledBit))
        Send(button->control, disabled ? kTKBarDisable : kTKBarEnable);
    if (pressed != bool(now & kTKBarPressedBit)) Send(button->control, pressed ? kTKBarPress : kTKBarRelease);
}

uint32_t TKBarElementPressed(TKcFrameState* container, const char* name)
{
    uint32_t answer = 0;
    TKCaught caught = TKCatch([&] {
        // The caller's name, from the platform's code page into the interface's.
        std::string wanted(std::strlen(name) * 4 + 4, '\0');
        uint32_t room = uint32_t(wanted.size());
        if (TKCharConvert(name, -1, 2, wanted.data(), &room, 0x2, 1, nullptr) != kTKTextDone) return;
        for (TKListLink* l = container->bars.First(); l != &container->bars.sentinel; l = l->next) {
            auto* button = dynamic_cast<TKcToolButton*>(static_cast<TKcBar*>(l->object));
            if (!button || std::strncmp(button->name, wanted.c_str(), sizeof button->name - 1) != 0) continue;
            answer =
                (Send(button->control, kTKBarElementState, button->index) & kTKBarElementPressedBit) ? 1 : 0;
            return;
        }
    });
    return caught ? 1 : answer;
}
