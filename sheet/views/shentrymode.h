// The entry mode machine of a cell-entry edit field: for every key, mouse and focus event that
// reaches the field it decides whether an entry begins and in which mode (LABEL, VALUE or
// EDIT), which keys edit, point, commit, cancel or call a function, and how the entry ends.
// Its state table is constant data over the kernel's state machine; the actions leave their
// result flags for the field's dispatch.
#pragma once

#include "framework/kernel/tkstatemachine.h"
#include "sheet/views/shentryfield.h"

#include <cstdint>

class SheetToolBase;

// State groups.
enum : uint8_t { kSHEntryReady = 0, kSHEntryEdit = 1, kSHEntryValue = 2, kSHEntryLabel = 3 };
// States: group in the high byte.
enum : uint16_t {
    kSHEntryStateReady = 0x0001,
    kSHEntryStateEdit = 0x0102,
    kSHEntryStateCommit = 0x0103,
    kSHEntryStateBack = 0x0104,
    kSHEntryStateEnd = 0x0105,
    kSHEntryStateValue = 0x0202,
    kSHEntryStateLabel = 0x0302,
};
// Event classes.
enum : int32_t {
    kSHEntryCommit = 0,
    kSHEntryF2 = 1,  // F2, a double click, and in ready a press too (14)
    kSHEntryF1 = 2,
    kSHEntryF3 = 3,
    kSHEntryF4 = 4,
    kSHEntryF5 = 5,
    kSHEntryF9 = 6,
    kSHEntryRecall = 7,
    kSHEntryLabelChar = 8,
    kSHEntryValueChar = 9,
    kSHEntryPointKey = 10,
    kSHEntryFirstChar = 11,
    kSHEntryFirstF2 = 12,
    kSHEntryCancel = 13,
    kSHEntryPress = 14,
    kSHEntryPointFocus = 15,
    kSHEntryFocusEnd = 16,
};
// Result flags for the field's dispatch.
enum : uintptr_t { kSHEntryPassOn = 0x1, kSHEntryEnded = 0x2, kSHEntryGoTo = 0x4 };
inline constexpr uint32_t kSHNoDialog = uint32_t(-1);
inline constexpr uint32_t kSHEntryGroupCount = 4;

class TDcEntryMachine final : public TKcStateMachine {
public:
    // Four groups over the entry table, owned by the field; stopped until the field starts it.
    explicit TDcEntryMachine(TDcEntryField* field);

    // Stops a running machine and starts it in ready.
    void Restart();
    uint8_t Group() const { return uint8_t(current >> 8); }
    // The typed text: the characters of the key that started the entry.
    void KeepTyped(const TKEventRecord* event);
    void ClearTyped();

    TDcEntryField* field;
    SheetToolBase* tool = nullptr;
    char typed[kSHEntryTextLimit + 1] = {};
    uint16_t typedLength = 0;
    uint32_t pendingDialog = kSHNoDialog;
    int32_t eventClass = 0;
};

// The character a key event carries, 0 for none (a virtual key).
char SHEntryEventChar(const TKEventRecord* event);
