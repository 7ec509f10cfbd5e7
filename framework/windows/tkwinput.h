// Event records built from window messages: the application's input state machine that sorts
// messages into classes and runs one builder a class, the keyboard codes (modifiers, key
// codes, accelerator codes), the payloads of key, mouse, frame-change and activation events,
// delivery to the capture, focus or addressed window, and the senders of frame changes.
#pragma once

#include "framework/kernel/tkstatemachine.h"
#include "framework/windows/tkwevent.h"

#include <cstdint>

class TKcWindow;
class TKcTask;
struct TKWindowApp;

// Message classes (a window's refused kinds hold the classes it refuses).
enum : uint32_t {
    kTKClassKeyDown = 0x1,
    kTKClassKeyUp = 0x2,
    kTKClassChar = 0x3,
    kTKClassButtonDown = 0x4,
    kTKClassButtonUp = 0x8,
    kTKClassMouseMove = 0x10,
    kTKClassDoubleClick = 0x20,
    kTKClassActivate = 0x40,
    kTKClassFrame = 0x100,
    kTKClassSetFocus = 0x200,
    kTKClassCommand = 0x400,
    kTKClassSystem = 0x800,
    kTKClassPaint = 0x1000,
    kTKClassHitTest = 0xBC,
    kTKClassPosition = ~uint32_t(0x3),  // WM_NCCALCSIZE and WM_WINDOWPOSCHANGED
};

// The status text of a typed character that the code page has no place for (%1: its code point).
inline constexpr uint32_t kTKTextCharRefused = 0x3F0150;

// The application's input state machine: group 0 the normal map, group 1 the compose map.
class TKcInputStateMachine : public TKcStateMachine {
public:
    TKcInputStateMachine(TKWindowApp* app, uint16_t mode);  // started in group 0
    ~TKcInputStateMachine() override;

    TKWindowApp* app;
    TKcTask* currentTask = nullptr;  // TKWindowSetTask, TKWindowClearTask
    uint16_t leadByte = 0;  // a held double-byte lead byte
    uint8_t composed[2] = {};  // the characters of a compose sequence so far
    uint8_t composedCount = 0;
    uint16_t composedChar = 0;  // the result of a finished compose, until the next character
};

TKcInputStateMachine* TKInputStateMachineCtor(TKWindowApp* app);

// --- Keyboard codes ---
uint16_t TKGetModifierState();
uint32_t TKKeyEventCode(const TKEventRecord* event);  // 0x1800.. + key, or 0
uint32_t TKKeyEventCtrlLetter(const TKEventRecord* event);  // 'A'..'Z' for characters 1..26, else 0
uint32_t TKKeyAcceleratorCode(const TKEventRecord* event);
uint32_t TKKeyIsCommand(const TKEventRecord* event);  // keys that also go to accelerators and menus

// --- Payloads from messages (the record's kind is set already) ---
// Key payload; the focus window becomes the target when it differs from the message's.
void TKKeyEventCtor(TKEventRecord* event, TKcWindow* window, TKMessageRecord* message);
// The same, with the character converted from one code-page index into another.
void TKKeyEventCtorConverted(TKEventRecord* event, TKcWindow* window, TKMessageRecord* message,
                             uint16_t sourceCp, uint16_t targetCp);
// Mouse payload; a capture window sharing the message's native window becomes the target.
void TKMouseEventCtor(TKEventRecord* event, TKcWindow* window, TKMessageRecord* message);
// Frame-change payload of WM_MOVE, WM_SIZE, WM_ENABLE and WM_SHOWWINDOW; false when the
// message gives no event.
bool TKStateEventCtor(TKEventRecord* event, TKcWindow* window, TKMessageRecord* message);
void TKActivateEventCtor(TKEventRecord* event, TKcWindow* window, TKMessageRecord* message);

// Frame-change events from made-up messages, delivered at once.
void TKSendStateEvent(TKcWindow* window, int32_t x, int32_t y);
void TKSendShowEvent(TKcWindow* window, uint32_t shown);
void TKSendEnableEvent(TKcWindow* window, uint32_t enabled);
// TKWindowSendSizeEvent: the size message of the Win32 layer (restored, the size in 16 bits each).
void TKWindowSendSizeEvent(TKcWindow* window, uint16_t width, uint16_t height);

// Delivers an event built from a message; 1 when the message counts as handled.
uint32_t TKDeliverEvent(TKMessageRecord* message, TKEventRecord* event, uintptr_t* result);
// DefWindowProcA, or DefFrameProcA for a framework window with an MDI client.
LRESULT TKDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- The machine's steps (for the window procedure and the key-down routine) ---
uint16_t TKInputCharSteps(TKcInputStateMachine* machine, TKMessageRecord* message, TKEventRecord* event,
                          uintptr_t* result);
// The frame-state step: keeps a system window's stored position, size, order and visible and
// disabled bits in line with its native window.
void TKWindowFollowNative(TKcWindow* window, const TKMessageRecord* message);
