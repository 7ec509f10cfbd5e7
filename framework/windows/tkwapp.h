// The application's share of the window layer: the root of the window tree, the focus,
// capture and cursor windows, the window table, the input state machine, the state flags
// that block input, the states in progress, the accelerator map and the key table. The
// window layer's start-up makes it; TKGetWindowApp answers null before and after.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tknest.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwpointing.h"
#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TKcWindow;
class TKcObject;
class TKcTask;
class TKEventRecord;
class TKcStateMachine;
class TKcFrameState;
struct TKMessageBoxRecord;

// Bits of the flags word.
enum : uint32_t {
    kTKAppModal = 0x1,
    kTKAppOpenMaximised = 0x20,
    kTKAppNoEditFocus = 0x80,  // accelerators and menu keys work; cleared while an edit has the focus
    kTKAppErrorInMessage = 0x400,
    kTKAppDrawingPause = 0x800,
    kTKAppDrawingPaused = 0x1000,
    kTKAppSessionEndRefused = 0x4000,
    kTKAppBusy = 0x8000,
};

// Bits of the application preferences' option word.
enum : uint32_t { kTKPrefTabDrag = 0x10 };  // sheet tabs may be dragged

// What receives focus and activation events in place of the windows while it is set.
class TKFocusInterceptor {
public:
    virtual uint32_t OnEvent(TKEventRecord* event) = 0;

protected:
    ~TKFocusInterceptor() = default;
};

// An accelerator: the function a code runs and its argument; non-zero: the key is consumed.
struct TKAccelerator {
    uint32_t (*function)(uintptr_t argument);
    uintptr_t argument;
};

// An entry of the key table: a code and whether it is switched on.
struct TKKeyTableEntry {
    uint32_t code;
    uint32_t on;
};

// The application's nesting counters: beginning and ending a state tell the listeners.
class TKAppStates : public TKNestCounters {
public:
    void Add(uint32_t bits) override;  // then kTKNoticeNestAdded with the bits
    void Release(uint32_t bits) override;  // then kTKNoticeNestReleased with the bits
};

// The saved placement of the MDI window (preference 216): the normal rectangle (left, top,
// right, bottom), the minimised and the maximised position; four zeros: none saved.
struct TKSavedPlacement {
    int32_t rect[4];
    int32_t minimised[2];
    int32_t maximised[2];
};
static_assert(sizeof(TKSavedPlacement) == 32);

struct TKWindowApp {
    TKcWindow* root = nullptr;  // the root of the window tree, once the application has one
    std::vector<TKcWindow*> topLevels;  // windows without a parent, oldest first
    TKcWindow* focus = nullptr;  // kTKFocusChanging while a focus change runs
    TKcWindow* capture = nullptr;
    TKcWindow* underMouse = nullptr;  // cleared on WM_NCMOUSEMOVE
    TKcWindow* dragOver = nullptr;  // the window a drag under way is over
    class TKcHoverTracker* hover = nullptr;  // the tracker that is tracking: it sees pointer events
    TKcWindow* cursorWindow = nullptr;  // whose cursor was set last
    HCURSOR defaultCursor = 0;
    HCURSOR waitCursor = 0;  // loaded once, for blocked windows
    HCURSOR noCursor = 0;
    uint32_t nativeFocusSuppressed = 0;  // non-zero: focus changes leave the native focus
    uint32_t flags = kTKAppNoEditFocus;
    uint32_t destroyNotify = 0;  // non-zero: destroyed windows are announced
    bool silentErrors = false;
    bool beep = true;  // the beep preference
    uint32_t prefOptions = kTKPrefTabDrag;  // the application preferences' option word
    uint32_t country = 0;  // the country code of the international settings
    std::vector<TKcWindow*> windowTable;
    TKcStateMachine* input = nullptr;  // the input state machine
    TKAppStates states;
    TKNestCounters* documentStates = nullptr;  // the active document's, or null
    TKcWindow* activeFrame = nullptr;  // the frame manager's active window
    TKcWindow* mainFrame = nullptr;
    TKcWindow* modalWindow = nullptr;  // the window of the active modal dialog
    TKcTask* focusTask = nullptr;  // the pending "Focus" task
    TKcWindow* focusTaskTarget = nullptr;
    TKFocusInterceptor* focusInterceptor = nullptr;
    std::unordered_map<uint32_t, TKAccelerator> accelerators;
    std::vector<TKKeyTableEntry> keyTable;
    std::vector<TKcFrameState*> frameStates;  // the frames' view-state records, oldest first
    TKMessageBoxRecord* messageBoxes = nullptr;  // the first record of the chain of boxes
    // Menus (the application's bar is the kernel's): the menu id whose changes rebuild every
    // frame's menus, the current script-made item, the pending refresh.
    uint32_t currentMenuId = 0;
    uint32_t currentCustomItem = 0;
    TKcTask* menuRefresh = nullptr;
    // Frames and views: the application's icon, its current document object, its active-view
    // word, the main frame's current view data (counted), the MDI window's saved placement.
    HICON icon = 0;
    TKcObject* currentDocument = nullptr;
    TKcObject* activeView = nullptr;
    TKPtrCell mainViewData{};
    TKSavedPlacement placement{};
    TKPointingFrame pointing;  // the frame's record of an entry that points at cells
    // The application's help: shows help for a context id over a window, and moves a
    // dialog's rectangle away from an open help window. Null until the shell gives them.
    void (*showHelp)(uint32_t context, HWND window) = nullptr;
    void (*moveForHelp)(RECT* rect) = nullptr;
};

// Marks a focus change in progress; reads as no focus window.
inline TKcWindow* const kTKFocusChanging = reinterpret_cast<TKcWindow*>(~uintptr_t(0));

TKWindowApp* TKGetWindowApp();  // null while the window layer is not up
TKWindowApp* TKWindowAppCreate();  // once; a second call answers the one there is
void TKWindowAppDestroy();

// The union of the application's states in progress and the active document's.
uint32_t TKAppActiveStates();
// Begin and end states: the counters of the bits, then the notices.
void TKAppBeginState(uint32_t bits);
void TKAppEndState(uint32_t bits);
// The accelerator entry of a code, or null.
const TKAccelerator* TKAppFindAccelerator(uint32_t code);
// 1 with index 0 when the code is the code of the key table's first entry, else 0 with 1.
uint32_t TKReservedKeyIndex(uint32_t code, uint32_t* index);
// Country sets of VRDIsAsianCountry.
enum : uint32_t { kTKCountryChina = 1, kTKCountryKorea = 2, kTKCountryTaiwan = 4, kTKCountryJapan = 8 };
// 1 when the country of the international settings is in the set.
uint32_t VRDIsAsianCountry(uint32_t set);
// Sets or clears the application's update-pending mark (TKAppSetUpdatePending of the
// application, when there is one).
void TKAppMarkUpdate(uint32_t on);
// The warning beep, when the beep preference is on.
void TKBeep();
// The window table: windows of style kTKStyleInTable enter it when their context is made;
// removal also clears the style bit.
void TKWindowTableAdd(TKcWindow* window);
// The windows without a parent, which the tree walk visits while there is no root.
void TKWindowTopLevelAdd(TKcWindow* window);
void TKWindowTopLevelRemove(TKcWindow* window);
void TKWindowTableRemove(TKcWindow* window);
