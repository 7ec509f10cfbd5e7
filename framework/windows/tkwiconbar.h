// The icon bar (TKcSMIL): rows of command icons in named icon sets over the icon library's
// native control (component 900, window class "MgrTVS72_C"), which draws, places and
// customises them. The bar creates and sets up the control, shows and hides sets, keeps every
// icon's enabled and checked state in line with its command, runs a clicked icon's command or
// action text, and answers the control's notifications. Also the messages the control takes,
// the records passed with them and our icon library's registration.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwframestate.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKCollection;
class TKcSMIL;
class TKcTipTask;

inline constexpr uint16_t kTKIconComponent = 900;
inline constexpr uint16_t kTKIconEntry = 100;
inline constexpr const char* kTKIconControlClass = "MgrTVS72_C";
// Properties of the frame's top-level object that the bar reads and writes.
inline constexpr uint32_t kTKIconBarCommand = 32952;  // the bar's menu item
inline constexpr uint32_t kTKIconSetCommand = 32951;  // the item of the set named by 0x3F010A
enum : uint32_t { kTKIconSmall = 256, kTKIconLarge = 257 };
// Commands the bar runs: a set the user showed or hid, by its name.
inline constexpr uint32_t kTKIconFirstMessageId = 1216;

// Messages to the control (mp1, mp2).
// clang-format off
#define TK_ICON_MESSAGES(X)                                                                   \
    X(kTKIconInit, 0x1001) X(kTKIconShowSet, 0x1003) X(kTKIconHideSet, 0x1004)                \
    X(kTKIconSetBlock, 0x1005) X(kTKIconSetAdded, 0x1006) X(kTKIconLoadSize, 0x1007)          \
    X(kTKIconRefresh, 0x1008) X(kTKIconDirectory, 0x1009) X(kTKIconSetSelected, 0x100B)       \
    X(kTKIconRefreshDue, 0x100C) X(kTKIconState, 0x100D) X(kTKIconValue, 0x100E)              \
    X(kTKIconDirectory2, 0x100F) X(kTKIconSelect, 0x1010) X(kTKIconFirstSet, 0x1014)          \
    X(kTKIconNextSet, 0x1015) X(kTKIconSetName, 0x1016) X(kTKIconSelectSetByName, 0x1017)     \
    X(kTKIconSetOfClient, 0x101E) X(kTKIconActionText, 0x1023) X(kTKIconSetsDirectory, 0x1027) \
    X(kTKIconSetState, 0x1029) X(kTKIconGiveBlock, 0x102A) X(kTKIconSetSide, 0x102B)          \
    X(kTKIconEnableSet, 0x102C) X(kTKIconDisableSet, 0x102D) X(kTKIconSelectSet, 0x1035)      \
    X(kTKIconSetup, 0x1042) X(kTKIconCheck, 0x1046) X(kTKIconUncheck, 0x1047)                 \
    X(kTKIconBarVisible, 0x104E) X(kTKIconBarHidden, 0x104F) X(kTKIconIsVisible, 0x1053)      \
    X(kTKIconDisable, 0x1056) X(kTKIconEnable, 0x1057) X(kTKIconOwner, 0x105A)                \
    X(kTKIconSetNumber, 0x105B) X(kTKIconBarRect, 0x105C) X(kTKIconCount, 0x105D)             \
    X(kTKIconIds, 0x105E) X(kTKIconSetShownState, 0x1060) X(kTKIconLanguage, 0x1063)          \
    X(kTKIconBarHiding, 0x1065) X(kTKIconSetNumberOf, 0x106A) X(kTKIconSetupEnd, 0x106F)      \
    X(kTKIconSetup1, 0x1070) X(kTKIconSetup2, 0x1071) X(kTKIconSetup4, 0x1072)                \
    X(kTKIconSetup3, 0x1073)
// clang-format on
enum : uint32_t {
#define TK_ICON_MESSAGE_ENUM(name, value) name = value,
    TK_ICON_MESSAGES(TK_ICON_MESSAGE_ENUM)
#undef TK_ICON_MESSAGE_ENUM
};
// Answer bits of kTKIconState and kTKIconSetState.
enum : uint32_t {
    kTKIconHasAction = 0x01,
    kTKIconChecked = 0x02,
    kTKIconDisabled = 0x10,
    kTKIconSetIsShown = 0x20,
    kTKIconSetQuiet = 0x200,  // the user's showing and hiding of the set is not reported
};
// The state bits of the bar.
enum : uint8_t {
    kTKIconBarWasVisible = 0x01,  // when customising started
    kTKIconBarSetMode3 = 0x02,
    kTKIconBarDragging = 0x04,
    kTKIconBarChanging = 0x08,  // the framework changes the control: its notifications are ignored
    kTKIconBarContextHidden = 0x10,
    kTKIconBarContextShown = 0x20,
};
// Sides of a set.
enum : int32_t { kTKSideLeft = 1, kTKSideTop = 2, kTKSideRight = 3, kTKSideBottom = 4, kTKSideFloating = 5 };

// The callback table handed to the control with kTKIconInit: its memory and its notices.
struct TKIconCallbacks {
    HGLOBAL (*allocate)(uint32_t size) = nullptr;
    HGLOBAL (*reallocate)(HGLOBAL block, uint32_t size) = nullptr;
    void* (*lock)(HGLOBAL block) = nullptr;
    uint32_t (*unlock)(HGLOBAL block) = nullptr;
    uint32_t (*size)(HGLOBAL block) = nullptr;
    uint32_t (*release)(HGLOBAL block) = nullptr;
    // TKIconBarNotify: (control, value, second value, code); value is the answer place or the
    // record of the codes that take one.
    uint32_t (*notify)(HWND control, uintptr_t value, uintptr_t second, uint16_t code) = nullptr;
};
// The records of the notifications that carry one (in value).
struct TKIconPalette {  // 46: the colours handed to the control
    uint32_t count;
    const uint32_t* colours;
};
struct TKIconActionEdit {  // 49: the icon's action text after the edit, and the window to raise
    char text[256];
    HWND window;
};
// The record of the library's entry 100.
enum : uint32_t { kTKIconRequestVersion = 1, kTKIconRequestCount = 2 };
struct TKIconEntryRecord {
    HWND control;  // set by TKIconBarCallEntry
    uint32_t request;
    uint32_t answer;
};

// The bar's record of one icon set of the control.
class TKcIconSet : public TKcBasicObject {
public:
    // TKIconSetCtor: asks the control for the set's side and hands it the rectangle block.
    TKcIconSet(TKcSMIL* bar, uintptr_t handle, uint16_t mode);
    void* CastTo(TKClassId id) override;  // itself for 0

    TKcSMIL* bar;
    uintptr_t handle;
    int32_t block[5] = {};  // the rectangle (left, top, right, bottom) and side as last placed
    int32_t saved[5] = {};
    int32_t reportedSide = 0;
};

// The command state of an icon's command, as its target answers it.
struct TKIconCommandState {
    uint32_t word = 0;  // bits 2 and 8: not available
    uint8_t byte = 0;  // bits 0x04, 0x10, 0x20, 0x40: disabled
    bool checked = false;
    uint32_t status = 0;  // 64: no object serves the command
};

class TKcSMIL : public TKcBar {
public:
    // TKIconBarCtor: the bar part of the frame state with the bar's property, menu item and texts.
    TKcSMIL(TKcFrameState* state, TKcWindow* frame, uint16_t mode);
    ~TKcSMIL() override;  // the sets, the control, the library and the names
    void* CastTo(TKClassId id) override;

    // The bar part's operations.
    void ModeChanged(uint32_t mode, bool on) override;  // 12: follows the frame's readiness
    void SourceChanged(TKcWindow* frameWindow, TKcSafeObj* source) override;  // 13: takes it
    void Enable(uint32_t on) override;  // 14
    void Refresh() override;  // 15
    void UpdateStates(TKcObject* changed) override;  // 16
    void SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override;  // 18
    void MenuItemChanged(TKcObject* item, uint32_t id) override;  // 20
    void UpdateMenuItem() override;  // 21
    void ShowContext(uintptr_t on, uintptr_t extra) override;  // 23
    void FrameSized() override;  // the sets are placed again in the new client

    // The command-target part: runs the commands of icons.
    class Target {
    public:
        explicit Target(TKcSMIL* bar) : bar(bar) {}
        virtual ~Target() = default;
        // 0: the command's state: whether an object serves its class, its menu item's flags.
        virtual void CommandState(uint32_t id, TKcItem* item, TKIconCommandState* state);
        virtual void Execute(uint32_t id, uint16_t messageId);  // 8: runs it, then the icon's state
        virtual void RunText(const char* text);  // 30: a command text through the application
        TKcObject* ServingObject(uint32_t id);
        TKcSMIL* bar;
    } target{this};
    // The trait part (0x01FC3E00): the current command source and its command id.
    struct SourcePart {
        // 6: the application's current custom item when there is one, else the part's id.
        uint32_t SourceId();
        TKPtrCell source;
        uint32_t commandId = 0;
    } sourcePart;

    HMODULE module = 0;
    uint32_t loaded = 0;
    HWND control = 0;
    char* setNames = nullptr;  // 10 entries of 32 bytes: a name of at most 30, its 16-bit index
    struct {
        uint16_t messageId;
        uint32_t commandId;
        TKcItem* item;
    } current{};
    uint32_t setNumber = 0;
    uint8_t bits = 0;
    TKcPtrArray sets;  // TKcIconSet
    TKIconCallbacks callbacks{};
    TKCollection* names = nullptr;
    void* entry = nullptr;  // the library's entry 100
    uint32_t helpContext = 0;
    TKcTipTask* tip;  // the hint about the icons under the pointer
};

// --- Operations (each loads the bar first when it is not loaded) ---
TKcSMIL* TKIconBarCreate(TKcFrameState* state);  // made and attached when the state has none
// The frame's bar at its making: shown as the bar's visible property says; null, and no bar,
// when the icon library cannot be loaded or its control made.
TKcSMIL* TKIconBarStart(TKcFrameState* state);
void TKIconBarLoad(TKcSMIL* bar);
void TKIconBarSetup(TKcSMIL* bar);  // the control window and its set-up sequence
void TKIconBarShow(TKcSMIL* bar, uint32_t on);
uint32_t TKIconBarShowSet(TKcSMIL* bar, const char* name, uint32_t on);  // 1 on success
uintptr_t TKIconBarFindSet(TKcSMIL* bar, const char* name);  // the control's handle, or 0
TKCollection* TKIconBarSetNames(TKcSMIL* bar);  // the bar's; every set the control knows
void TKIconBarSetIconSize(TKcSMIL* bar, uint32_t size);  // kTKIconSmall or kTKIconLarge
uint32_t TKIconBarIconSize(TKcSMIL* bar);  // from the size property
void TKIconBarRefresh(TKcSMIL* bar);
void TKIconBarSyncSetNumber(TKcSMIL* bar);
void TKIconBarUpdateStates(TKcSMIL* bar, uint32_t commandClass);  // 0: every icon
void TKIconBarSetChanged(TKcSMIL* bar, uintptr_t set);
void TKIconBarRunAction(TKcSMIL* bar, const char* action);
uint32_t TKIconBarNotify(HWND control, uintptr_t value, uintptr_t second, uint16_t code);
uint16_t TKIconBarCallEntry(TKcSMIL* bar, TKIconEntryRecord* record);
// The set record of a control handle (made and appended when create is set), or null.
TKcIconSet* TKIconBarSetRecord(TKcSMIL* bar, uintptr_t handle, bool create);
// The icon bar whose control is the window, among the frames of the application; or null.
TKcSMIL* TKIconBarOfControl(HWND control);
// The command of an icon's message id in the frame's bars and the bars they are made from, or 0.
uint32_t TKIconCommandOf(TKcSMIL* bar, uint16_t messageId);
// The frame's icon-state routine: the state that the command's state gives the current icon,
// sent to the control (0x1056/0x1057, 0x1046/0x1047) only where it changed.
void TKIconBarApplyState(TKcSMIL* bar, const TKIconCommandState& state, TKcItem* item);

// An action text: plain (a command text, kind M) or coded: ESC, 'A', the kind letter, four
// digits of the name part's length, the name part and the text part.
struct TKIconAction {
    char format = 0;
    char kind = 'M';
    char* name = nullptr;
    char* text = nullptr;
    char* whole = nullptr;
};
void TKIconActionParse(const char* action, TKIconAction* out);  // general pool copies
void TKIconActionFree(TKIconAction* action);

// Our icon library "MOKRES65.DLL" with its window class and entry 100, registered by the
// window layer's start-up.
void TKIconLibraryRegister();
