// Tool buttons: bar elements over a native bar control that show their command's state,
// disabled when the command's menu item is unavailable, hidden or not allowed in the states
// in progress, pressed when its value is on; and the pressed test of a bar's element by name.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwframestate.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcItem;

// Messages of the native bar controls (both parameters 0 unless stated).
enum : uint32_t {
    kTKBarQueryState = 0x100D,  // answer: kTKBarDisabledBit, kTKBarPressedBit
    kTKBarElementState = 0x1029,  // first parameter the element's index; answer kTKBarElementPressedBit
    kTKBarPress = 0x1046,
    kTKBarRelease = 0x1047,
    kTKBarDisable = 0x1056,
    kTKBarEnable = 0x1057,
};
enum : uint32_t { kTKBarPressedBit = 0x02, kTKBarDisabledBit = 0x10, kTKBarElementPressedBit = 0x20 };

// The application's context object: its states are ORed into the states in progress.
class TKcContextObject {
public:
    virtual uint32_t ContextMask() = 0;

protected:
    ~TKcContextObject() = default;
};

// The state of the property a button is bound to: flag bits 1 and 3 (2, 8) or a kind byte with
// 0x04, 0x10, 0x20 or 0x40 disable it; the value presses it.
struct TKToolPropertyState {
    uint32_t flags = 0;
    uint8_t kind = 0;
    uint32_t value = 0;
};

class TKcToolButton : public TKcBar {
public:
    // A button of the command at an index of the control; a name of at most 31 bytes.
    TKcToolButton(const TKBarCreation& creation, HWND control, uint16_t index, uint32_t commandId,
                  const char* name, uint16_t mode);
    // The button follows its command's item; one bound to a property follows the property too.
    void Refresh() override;

    TKcItem* MenuItem();  // the item of its command in the menu owner's bar, or null
    HWND control;
    uint16_t index;
    bool boundToProperty = false;
    TKToolPropertyState propertyState;  // of a bound button, as last read
    char name[32] = {};
};

// Sets the control's disabled and pressed looks where they differ from the command's state.
void TKToolButtonUpdate(TKcToolButton* button, const TKToolPropertyState* property);
// 1 when the element of that name (in the interface code page) shows pressed, 0 when it does
// not or there is none; 1 when the question raises.
uint32_t TKBarElementPressed(TKcFrameState* container, const char* name);
