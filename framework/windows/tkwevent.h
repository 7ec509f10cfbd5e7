// Event records: what a window receives for every message, made on the sender's stack and
// handed to one handler per kind; the kinds with their handler slots and notice classes, and
// the payload of each kind.
#pragma once

#include "framework/kernel/tkobject.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcWindow;

// The Win32 message an event was made from; the input state machine's steps use the room
// after it (the message's class and the window object it is for).
struct TKMessageRecord {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    uint32_t messageClass = 0;
    TKcWindow* window = nullptr;
    uint32_t handled = 0;  // set by the adopting window's native-message hook
};

// X(name, kind, handler slot, notice class (0: none), refused while a state forbids input)
// clang-format off
#define TK_EVENT_KINDS(X)                                  \
    X(kTKEventKeyDown, 1, 48, 1, true)                     \
    X(kTKEventKeyUp, 2, 49, 1, true)                       \
    X(kTKEventChar, 3, 50, 1, true)                        \
    X(kTKEventMouseDown, 4, 51, 8, true)                   \
    X(kTKEventMouseUp, 8, 52, 8, true)                     \
    X(kTKEventMouseMove, 16, 53, 0, true)                  \
    X(kTKEventDoubleClick, 32, 54, 8, true)                \
    X(kTKEventActivate, 64, 55, 16, false)                 \
    X(kTKEventFrameChange, 256, 56, 2, false)              \
    X(kTKEventFocus, 512, 57, 4, false)                    \
    X(kTKEventReserved, 1024, 58, 0, false)                \
    X(kTKEventNotice, 2048, 59, 0, false)                  \
    X(kTKEventPaint, 4096, 60, 0, false)                   \
    X(kTKEventRectQuery, 0x8000, 61, 0, false)             \
    X(kTKEventDragEnter, 0x20000, 62, 0, false)            \
    X(kTKEventDragOver, 0x40000, 63, 0, false)             \
    X(kTKEventDrop, 0x80000, 64, 0, false)                 \
    X(kTKEventDragLeave, 0x100000, 65, 0, false)           \
    X(kTKEventFocusRequest, 0x200000, 68, 0, false)        \
    X(kTKEventFocusCommand, 0x400000, 67, 0, false)
// clang-format on

enum TKEventKind : uint32_t {
#define TK_EVENT_KIND_ENUM(name, kind, slot, notice, refused) name = kind,
    TK_EVENT_KINDS(TK_EVENT_KIND_ENUM)
#undef TK_EVENT_KIND_ENUM
};

// Bits of the flags word: 0x1 belongs to the dispatch, the others to the senders.
enum : uint16_t {
    kTKEventNotHandled = 0x1,
};

// Modifier bits (TKGetModifierState).
enum : uint16_t {
    kTKModShift = 0x01,
    kTKModAlt = 0x02,
    kTKModCtrl = 0x04,
    kTKModScrollLock = 0x08,
    kTKModCapsLock = 0x10,
    kTKModNumLock = 0x20,
    kTKModEscape = 0x100,
};

// Key payload flags.
enum : uint16_t { kTKKeyHasChar = 0x1, kTKKeyHasCode = 0x2 };

struct TKKeyPayload {
    uint16_t flags;
    uint16_t keyData;  // the repeat count (low half of lParam)
    uint16_t keyCode;  // virtual key
    uint16_t character;  // a double-byte character: lead byte low, trail byte high
    char converted[4];  // the character in the user-interface code page, when asked for
};

// Mouse buttons word: 0x1 is added in press records.
enum : uint32_t { kTKButtonPress = 0x1, kTKButtonLeft = 0x2, kTKButtonMiddle = 0x4, kTKButtonRight = 0x8 };

struct TKMousePayload {
    uint32_t buttons;
    int32_t x;  // in the coordinates of the target's native window
    int32_t y;
};

struct TKActivatePayload {
    uint32_t active;  // 1 being activated, 0 deactivated
    TKcWindow* other;
};

// Frame-change words.
enum : uint16_t {
    kTKChangeSized = 0x1,
    kTKChangeMoved = 0x2,
    kTKChangeShown = 0x8,
    kTKChangeHidden = 0x10,
    kTKChangeEnabled = 0x20,
    kTKChangeDisabled = 0x40,
    kTKChangeMinimised = 0x80,
    kTKChangeMaximised = 0x100,
    kTKChangeRescaled = 0x200,
    kTKChangeRestored = 0x400,
};

struct TKFramePayload {
    uint16_t change;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// Focus codes.
enum : uint16_t { kTKFocusLost = 0, kTKFocusGained = 1, kTKFocusAgain = 3 };

struct TKFocusPayload {
    TKcWindow* other;
    uint16_t code;
};

struct TKNoticePayload {
    TKcWindow* sender;
    uint16_t senderId;
    uint16_t value;
    uint32_t classBit;
    uintptr_t data;  // automatic notices: the event record that caused them
};

// A rectangle query: the request word (which part), the rectangle the handler fills and
// the data it adds.
struct TKRectPayload {
    uint32_t request;
    int32_t rect[4];
    uintptr_t data;
};

struct TKDragPayload {
    int32_t x;  // raw device points of the target's host
    int32_t y;
    uint32_t dropKind;  // drops: 1 copy, 2 move
};

struct TKFocusRequestPayload {
    uint32_t lParam;
    uint32_t flag;
};

struct TKFocusCommandPayload {
    uint32_t lParam;
    uint32_t wParam;
};

// An event record; senders make it on their stack (mode 0x1000) and destroy it after delivery.
class TKEventRecord : public TKcObject {
public:
    explicit TKEventRecord(uint32_t eventKind) : TKcObject(kTKModeNotNew), kind(eventKind), raw{} {}

    uint16_t modifiers = 0;
    uint32_t kind;
    TKcWindow* target = nullptr;
    TKMessageRecord* message = nullptr;  // null for synthetic events
    uint16_t eventFlags = 0;
    union {
        TKKeyPayload key;
        TKMousePayload mouse;
        TKActivatePayload activate;
        TKFramePayload frame;
        TKFocusPayload focus;
        TKNoticePayload notice;
        TKRectPayload rect;
        TKDragPayload drag;
        TKFocusRequestPayload request;
        TKFocusCommandPayload command;
        uint8_t raw[32];
    };
};

// The handler slot and notice class of a kind; false for a kind outside the table.
struct TKEventKindInfo {
    uint8_t slot;
    uint8_t noticeClass;
    bool refusedWhenBlocked;
};
bool TKEventKindLookup(uint32_t kind, TKEventKindInfo* info);
static_assert(sizeof(TKRectPayload) <= 32 && sizeof(TKNoticePayload) <= 32);
