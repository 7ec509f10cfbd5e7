// TKcButton: a button on the control window base. It keeps an on state that a click toggles
// (unless it does not latch) and a pressed look while the mouse button or the Space key holds
// it; it tells its owner and listeners of presses and clicks, and of the drag events over it.
#pragma once

#include "framework/windows/tkwcontrol.h"

#include <cstdint>

// Button state bits.
enum : uint32_t {
    kTKButtonStateOn = 0x1,  // the latched state
    kTKButtonStateLook = 0x2,  // the pressed look
    kTKButtonStateCaptured = 0x8,  // the button holds the mouse capture
    kTKButtonStateNonLatching = 0x40,  // a click leaves state and look alone
    kTKButtonStateCommand = 0x100,  // a command value is set
};

// The notices of a button (notice value kTKNoticeButton): the class bits.
inline constexpr uint16_t kTKNoticeButton = 4;
enum : uint32_t {
    kTKNoticeButtonClicked = 256,
    kTKNoticeButtonPressed = 2048,
    kTKNoticeButtonDragEnter = 4096,
    kTKNoticeButtonDragOver = 0x4000,
    kTKNoticeButtonDrop = 0x8000,
    kTKNoticeButtonDragLeave = 8192,
};
// The kind of value that GetValue and SetValue read and set: the on state.
inline constexpr uint16_t kTKButtonValueOn = 2;

class TKcButton : public TKcControlWindow {
public:
    // The control window with the focus mark option added; firstState: the state bits.
    TKcButton(uint32_t style, TKcWindow* parent, TKcWindow* owner, TKcWindow* after, uint16_t id, int32_t x,
              int32_t y, int32_t width, int32_t height, uint32_t options, uint32_t firstState,
              const char* text, uint16_t mode);

    uint32_t OnKeyDown(TKEventRecord* event) override;  // TKButtonOnKeyDown
    uint32_t OnKeyUp(TKEventRecord* event) override;  // TKButtonOnKeyUp
    uint32_t OnMouseDown(TKEventRecord* event) override;  // TKButtonOnMouseDown
    uint32_t OnMouseUp(TKEventRecord* event) override;  // TKButtonOnMouseUp
    uint32_t OnMouseMove(TKEventRecord* event) override;  // TKButtonOnMouseMove
    uint32_t OnDoubleClick(TKEventRecord* event) override;  // TKButtonOnDoubleClick
    uint32_t OnDragEnter(TKEventRecord* event) override;  // TKButtonOnEvent20000
    uint32_t OnDragOver(TKEventRecord* event) override;  // TKButtonOnEvent40000
    uint32_t OnDrop(TKEventRecord* event) override;  // TKButtonOnEvent80000
    uint32_t OnDragLeave(TKEventRecord* event) override;  // TKButtonOnEvent100000
    void Enable(uint32_t on) override;  // TKButtonEnable
    uint32_t AcceptsClass(TKClassId id) override;  // 1
    void PaintBackground(WGLHCTX context) override;  // face, label, edge and focus mark

    virtual void SetValue(uintptr_t value, uint16_t kind);  // TKButtonSetValue
    virtual uintptr_t GetValue(uint16_t kind);  // TKButtonGetValue
    virtual void SetCommandValue(uintptr_t value);  // TKButtonSetCommandValue
    virtual uint32_t Accepts(TKEventRecord* event);  // TKButtonAccepts: 1

    uint32_t buttonState;
    TKcWindow* previousCapture = nullptr;  // who held the capture before the button took it
    uintptr_t commandValue = 0;
};

// The pressed look and the on state; both repaint the button.
void TKButtonSetLook(TKcButton* button, bool on);
void TKButtonSetOn(TKcButton* button, bool on);
// Sets an element of the style *style in the style manager of the window's context; *style
// becomes the id of the changed style, its subscription moved along.
void TKWindowSetStyleElement(TKcWindow* window, WSMID* style, uint16_t element, intptr_t value);
