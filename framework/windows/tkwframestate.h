// The frame state: the view-state record of a top-level frame. It holds the 25 modes of the
// application as counters (mode 1 "Ready", the modes the status line shows, 3 for message
// boxes, 7 for error boxes, wait and busy modes), decides which mode is shown, switches the
// wait cursor, and owns the bars of the frame (icon bar, status line and others), which it
// tells about modes, readiness, the command source and changes. Also the bar base, the bars
// that wrap a window, and the scoped mode switch.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcBar;
class TKcFrameState;
class TKcListenerPart;
class TKcWindow;

inline constexpr uint32_t kTKModeCount = 25;
// Modes with a role of their own.
enum : uint8_t {
    kTKModeWait = 0,
    kTKModeReady = 1,
    kTKModeMessageBox = 3,
    kTKModeIdle5 = 5,  // the command source is not followed while it is set
    kTKModeErrorBox = 7,
    kTKModeBars = 12,  // counted: the bars follow the frame while it is positive
    kTKModeBusy = 15,  // counted; counts mode 12 the other way
    kTKModePointing = 23,
    kTKModeNone = 25,
};
// Bits of the state word.
enum : uint32_t {
    kTKStateSourceCommands = 0x01,  // the command source answers trait 0x01FC3200
    kTKStateDetached = 0x02,
    kTKStateUpdatePending = 0x04,
    kTKStateRegistered = 0x08,
};
// The data of a property notice of the preferences (0x2000008).
struct TKPropertyNotice {
    uint32_t id;
    uint32_t value;
};

class TKcFrameState : public TKcSafeObj, public TKViewState, public TKcListenIface {
public:
    // TKFrameStateCtor: the counters of the nearest owner's frame state, else modes 12 and 1;
    // the platform's wait cursor; registered with the application for its notices. The frame
    // holds the state (TKWindowSetFrameState).
    TKcFrameState(TKcWindow* frame, TKcObject* view, uint16_t mode);
    ~TKcFrameState() override;  // detaches the bars, frees the mode names

    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }
    bool Ready() override;  // TKStateIsReady
    bool ModeCounted(int mode) override;  // TKStateCountIsSet
    // The notices of the application, the frame's model and the preferences.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    TKcWindow* frame;  // the top-level window
    TKcObject* view;  // the frame manager
    TKPtrCell source;  // the command source the bars show
    TKcList bars;  // the bars of the frame, in the order they joined
    uint32_t bits = 0;
    int32_t barPositions[2] = {};
    HCURSOR waitCursor = 0;
    HCURSOR savedCursor = 0;
    struct {
        int32_t counter;
        char* name;  // cached text, loaded when first asked for
    } modes[kTKModeCount] = {};
    TKcBar* iconBar = nullptr;
    TKcBar* statusLine = nullptr;
    // TKStateRecInit: the frame's native window and rectangle, set once.
    HWND native = 0;
    int32_t rect[4] = {};
    bool initialised = false;
};

// The bar base: the interface of every bar of a frame (cast id 0x01FC5800).
struct TKBarCreation {
    TKcFrameState* state;
    TKcWindow* frame;
    TKcWindow* frameWindow;
    uint32_t value;
};

class TKcBar : public TKcBasicObject {
public:
    // TKBarCtor: joins the state's ring; shown 0, option 1.
    TKcBar(const TKBarCreation& creation, uint16_t mode);
    ~TKcBar() override;  // leaves the ring
    void* CastTo(TKClassId id) override;  // itself for 0x01FC5800 and 0

    virtual void SetShown(uint32_t value);  // 8: stores it, then UpdateMenuItem
    virtual uint32_t GetShown();  // 9
    virtual void SetOption(uint32_t value);  // 10
    virtual uint32_t GetOption();  // 11
    virtual void ModeChanged(uint32_t mode, bool on);  // 12: nothing here
    virtual void SourceChanged(TKcWindow* frameWindow, TKcSafeObj* source);  // 13: nothing here
    virtual void Enable(uint32_t on);  // 14: the disabled bit
    virtual void Refresh();  // 15: nothing
    virtual void UpdateStates(TKcObject* changed);  // 16: nothing
    virtual void SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);  // 18: all 0
    virtual void MenuItemChanged(TKcObject* item, uint32_t id);  // 20: nothing
    // 21: the item of the bar's command in the frame's menu gets the texts for the shown
    // value, and the shown value goes into the bar's property when it differs.
    virtual void UpdateMenuItem();
    virtual void ColoursChanged();  // 22: nothing
    virtual void ShowContext(uintptr_t a, uintptr_t b);  // 23: nothing
    virtual void PositionsReset();  // 24: nothing
    virtual void FrameSized();  // the frame's client changed size: nothing here
    // The state detaches: the bar lets go of it (it is discarded next).
    virtual void Detach(uint32_t value);
    // The state is done with the bar: deletes it; a bar that is a part of a window destroys
    // the window, which holds it.
    virtual void Discard();
    // The menu owner whose bar the frame shows: tool buttons read their items from it.
    virtual void SetMenuOwner(TKcListenerPart* owner) { menuOwner = owner; }

    TKListLink ring;  // in the state's ring; object: the bar
    TKPtrCell state;
    TKcWindow* frame;
    TKcWindow* frameWindow;
    uint32_t value;
    uint32_t shown = 0;
    uint32_t option = 1;
    uint32_t enableBits = 0;  // bit 0: disabled
    uint32_t propertyId = 0;
    uint32_t commandId = 0;
    uint32_t textIds[4] = {};  // item and status text while hidden, then while shown
    TKcListenerPart* menuOwner = nullptr;  // not counted: the frame manager holds its carrier
};

// A bar that holds another window object and its native window.
class TKcWindowBar : public TKcBar {
public:
    TKcWindowBar(const TKBarCreation& creation, TKcWindow* wrapped, uint16_t mode);
    uint32_t GetShown() override;  // whether the wrapped window shows
    void ModeChanged(uint32_t mode, bool on) override;
    void SourceChanged(TKcWindow* frameWindow, TKcSafeObj* source) override;
    void Enable(uint32_t on) override;  // only while the frame is ready or busy

    TKcWindow* wrapped;
    bool wrappedEnabled = true;
    TKcSafeObj* wrappedSource = nullptr;  // the command source the wrapped window follows
    TKClassId wrappedSourceClass = 0;
};

// The sheet bar enables its window through the window's enable operation.
class TKcSheetBar : public TKcBar {
public:
    TKcSheetBar(const TKBarCreation& creation, TKcWindow* window, uint16_t mode);
    void Enable(uint32_t on) override;
    TKcWindow* window;
};

// --- Modes ---
// Sets or clears one mode of the state (counting, bars, command source, wait cursor, notices).
void TKFrameStateSetMode(TKcFrameState* state, uint8_t mode, bool on);
// Applies a mode change to every frame state of the application, in the order they came
// (the kernel's TKSetFrameMode reaches them through the application's view data).
void TKFrameStatesSetMode(uint8_t mode, bool on);
bool TKStateCountIsSet(const TKcFrameState* state, uint32_t mode);
uint32_t TKStateShownMode(const TKcFrameState* state);  // 1 when none
bool TKStateIsReady(const TKcFrameState* state);
uint32_t TKStateStatusMode(const TKcFrameState* state);  // 24 reads as 3; 99 when none
uint32_t TKStateShownName(const TKcFrameState* state);
// The text of the mode with the name string id, loaded once; null when no mode has the id.
const char* TKStateModeName(TKcFrameState* state, uint32_t nameId);
uint32_t TKModeIndicator(uint32_t mode);
uint32_t TKModeNameId(uint32_t mode);
uint32_t TKModeProperty(uint32_t mode);
bool TKModeCanShow(uint32_t mode);
// 1 when the state belongs to the active top-level frame and that window lacks style 0x80000.
bool TKStateIsActiveFrame(const TKcFrameState* state);
// Takes the frame's command source again (active frame only); true when it changed.
bool TKStateTakeCommandSource(TKcFrameState* state);
// Another view became active: the active frame takes its command source again and its bars
// show the new one.
void TKStatesActiveViewChanged();

// --- Bars ---
void TKStateBarsSpace(TKcFrameState* state, int32_t sums[4]);  // left, top, right, bottom
// Every bar fits itself to the frame's new size, errors handled as in TKBarRefresh.
void TKStateBarsFrameSized(TKcFrameState* state);
// Every bar's context operation with (a, b) (the broadcast), errors handled as in TKBarRefresh.
void TKStateBarsContext(TKcFrameState* state, uintptr_t a, uintptr_t b);
void TKStateRefreshIconBar(TKcFrameState* state);
// Every shown bar with its option on updates its states (mode 12 set only).
void TKStateRefreshBars(TKcFrameState* state, TKcObject* changed);
// The bar's property on the frame's top-level object, 1 when it cannot be read.
uint32_t TKBarPropertyValue(TKcBar* bar);
// The frame's bars follow a new menu owner: for the active frame while mode 12 is counted,
// the command source is taken again and, unless mode 5 is set, every bar gets the owner and
// refreshes. A bar's error is swallowed except out of memory, which passes on.
void TKBarRefresh(TKcFrameState* state, TKcListenerPart* owner);
// The window's frame shows the owner's menu bar and its bars follow the owner; errors of the
// bars stay here (out of memory also clears the application's update-pending mark).
void TKFrameShowMenuOwner(TKcListenerPart* owner, TKcObject* window);
// The window list of the active frame's window menu is brought up to date.
void TKMenuOwnerRefreshWindowList(TKcListenerPart* owner);
// Registers (on) or withdraws the two above as the kernel's frame update services.
void TKFrameOwnerServicesRegister(bool on);

// The frame state of an object's top-level window, or null.
TKcFrameState* TKFrameStateOf(TKcObject* object);
TKcFrameState* TKActiveFrameStateRecord();  // of the active frame, or null

// A scoped mode switch for every frame: a mode that can be shown, or mode 12.
class TKcModeScope : public TKcBasicObject {
public:
    TKcModeScope();  // nothing switched
    TKcModeScope(uint8_t mode, TKcWindow* window, bool on);  // TKModeScopeCtor
    ~TKcModeScope() override;  // ends the switch
    void* CastTo(TKClassId id) override;  // itself for 0 only
    void Switch(uint8_t mode, TKcWindow* window, bool on);  // ends a previous switch first
    void End();

    TKPtrCell state;
    uint8_t savedShown = kTKModeReady;
    uint8_t mode = kTKModeNone;
    bool wanted = false;
};
