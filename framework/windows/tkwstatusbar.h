// The status bar (TKcStatusBar): the bar along the bottom of a frame over the status-bar
// component's control (component 0). One section a entry of the frame's status-bar popup,
// showing the command source's value for its command; the indicator section shows the
// names of the frame's modes, and the message section the status text. Also the component's
// entries by ordinal and the records they exchange.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwsys.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TKcItem;
class TKcStatusBar;
class TKcStatusSection;

inline constexpr uint16_t kTKStatusComponent = 0;
inline constexpr uint32_t kTKStatusBarCommand = 32953;
inline constexpr uint32_t kTKMessageShareId = 0x3F0321;
// Sections with a role of their own; the indicator of modes 3, 24 and 1 is the registry's
// kVRDItemStatusModes.
enum : uint32_t {
    kTKSectionExtra = 0x801C,  // shown by mode 19
    kTKSectionExtraAnchor = 0x801D,
    kTKSectionMode18 = 0x802E,
    kTKSectionMode20 = 0x802F,
    kTKSectionWide = 0x8029,  // left out on narrow screens
};

// Entries of the component, by ordinal.
enum : uint16_t {
    kTKStatusExit = 1,
    kTKStatusCreate = 2,
    kTKStatusMetrics = 6,
    kTKStatusLayout = 7,
    kTKStatusTextWidth = 8,
    kTKStatusHeight = 10,
    kTKStatusNewSection = 11,
    kTKStatusSetState = 12,
    kTKStatusSetText = 13,
    kTKStatusDestroySection = 14,
    kTKStatusEnable = 15,
    kTKStatusSetBitmap = 16,
    kTKStatusGetText = 19,
    kTKStatusRect = 21,
    kTKStatusSetValue = 22,
    kTKStatusNotify = 27,
    kTKStatusEntryCount = 28,
};
// The call-backs the component makes, each with the section's command id and the bar.
struct TKStatusCallbacks {
    uint32_t (*setState)(uint32_t id, TKcStatusBar* bar, uint32_t state) = nullptr;  // 1 up, 2 down
    uint32_t (*setValue)(uint32_t id, TKcStatusBar* bar, int32_t index, const char* value) = nullptr;
    uint32_t (*listText)(uint32_t id, TKcStatusBar* bar, int32_t n, char* buffer, uint32_t size) = nullptr;
    uint32_t (*listSelection)(uint32_t id, TKcStatusBar* bar, int32_t* selected) = nullptr;  // the count
    uint32_t (*run)(uint32_t id, TKcStatusBar* bar) = nullptr;
    TKcStatusBar* bar;
};
// A rectangle request of the component: kind 1536, the control, the section, the answer.
struct TKStatusRectRecord {
    uint32_t kind;
    uint32_t subKind;
    uintptr_t control;
    uintptr_t section;
    int32_t rect[4];
};
// The section style bits from the item's flags.
uint32_t TKSectionStyle(uint32_t itemFlags);

// The state record of one exchange with the command source.
struct TKSectionState {
    TKcStatusSection* section;
    TKcObject* source;
    uint32_t answered;
    TKValue value;
    uint8_t flags;  // the kTKSection* bits below
    uint8_t kind;
};
enum : uint8_t {
    kTKSectionIndeterminate = 0x04,
    kTKSectionNotAvailable = 0x10,
    kTKSectionNoValue = 0x20,
    kTKSectionDisabled = 0x40,
};

class TKcStatusSection : public TKcBasicObject {
public:
    TKcStatusSection(TKcStatusBar* bar, uint32_t commandId, TKcItem* item, uint16_t mode);
    ~TKcStatusSection() override;  // destroys the native section

    virtual uint32_t TakeState(TKSectionState* state);  // 14: whether anything changed
    virtual void Update(bool force);  // 15: from the command source
    virtual void CreateNative(uintptr_t before, int32_t width);  // 16
    virtual void DestroyNative();  // 17
    virtual void Text(char* buffer, uint32_t size);  // 19: empty when not available
    void ShowText();  // hands the text to the native section
    virtual uint32_t Run();  // 20
    virtual uint32_t SetFromLibrary(const char* value);  // 21
    virtual uint32_t Step(uint32_t state);  // 22: +1 (1) or -1 (2)
    virtual int32_t ListSelection(int32_t* count);  // 23: -1 none
    virtual bool Available();  // 25
    virtual bool Shown();  // 26
    void SetShownValue(bool on);

    TKcStatusBar* bar;
    uint32_t commandId;  // the entry's id
    uint32_t property;  // what it reads and runs: the item's command id, else its own
    uintptr_t native = 0;
    uint32_t style;
    uint16_t itemFlags;
    TKcItem* item;
    uint32_t bitmapId = 0;
    char text[129] = "";  // what the section shows, in the user-interface code page
    uint8_t stateFlags = kTKSectionNotAvailable;
    bool shownValue = true;
};

class TKcIndicatorSection : public TKcStatusSection {
public:
    using TKcStatusSection::TKcStatusSection;
    void Update(bool force) override;  // the names of the frame's modes of its indicator id
    // Adds or removes a mode's name; clear empties the text first.
    void SetMode(uint32_t mode, bool on, bool clear);
    std::vector<uint32_t> modes;  // the modes whose names it shows, in the order they came
    char separator[4] = " ";
};

// A section whose item opens a popup: its entries are the choices its command lists on the
// source (each a name and the value it stands for), else the popup's own entries.
class TKcListSection : public TKcStatusSection {
public:
    using TKcStatusSection::TKcStatusSection;
    // Takes the source's choices too; a number value shows the name of its choice (none when
    // the selection's values differ or no choice has it).
    uint32_t TakeState(TKSectionState* state) override;
    uint32_t Run() override;  // the drop-down of the entries at the section; the one picked is set
    uint32_t SetFromLibrary(const char* value) override;  // a choice's name sets the choice's value
    int32_t ListSelection(int32_t* count) override;  // the entry whose text is the value's
    uint32_t ListText(int32_t n, char* buffer, uint32_t size);
    std::vector<std::pair<std::string, int32_t>> choices;  // as the source last listed them
};

class TKcMessageSection : public TKcStatusSection {
public:
    TKcMessageSection(TKcStatusBar* bar, uint16_t mode);
    void Update(bool force) override;  // the status text
    void CreateNative(uintptr_t before, int32_t width) override;  // outer and inner sections
    void DestroyNative() override;
    uintptr_t inner = 0;
    uint32_t share = 30;  // percent of the bar the text may take
};

// The bar part of the status bar in the frame state's ring.
class TKcStatusBarPart : public TKcBar {
public:
    TKcStatusBarPart(const TKBarCreation& creation, TKcStatusBar* bar);
    void ModeChanged(uint32_t mode, bool on) override;  // 12
    void SourceChanged(TKcWindow* frameWindow, TKcSafeObj* source) override;  // 13
    void Enable(uint32_t on) override;  // 14
    void Refresh() override;  // 15: the control across the frame's width at its bottom
    void UpdateStates(TKcObject* changed) override;  // 16
    void SpaceUsed(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) override;  // 18
    void MenuItemChanged(TKcObject* item, uint32_t id) override;  // 20
    void ColoursChanged() override;  // 22
    void PositionsReset() override;  // 24
    void FrameSized() override;  // refreshes
    void Discard() override;  // destroys the bar's window, which deletes the part
    TKcStatusBar* statusBar;
};

class TKcStatusBar : public TKcSysWindow {
public:
    // TKStatusBarCtor: a child of the frame's window, window class 11, the status text copied.
    TKcStatusBar(TKcFrameState* state, TKcWindow* frame, uint16_t mode);
    ~TKcStatusBar() override;

    void* CastTo(TKClassId id) override;
    void Show(uint32_t on) override;  // TKStatusBarShow

    // What the bar holds and joined: the destructor's work, and a failing constructor's.
    void Release();

    TKcStatusBarPart* part;
    TKPtrCell source;  // the command source the sections show
    uint32_t sourceId = 0;  // the popup of the sections
    uint32_t module = 0;  // the component library
    TKStatusCallbacks callbacks{};
    void* entries[kTKStatusEntryCount] = {};
    uintptr_t control = 0;
    int32_t barHeight = 0;
    TKcPtrArray* sections = nullptr;
    TKcStatusSection* special[3] = {};  // 0x801C, 0x802E, 0x802F
    bool initialised = false;
    bool updating = false;  // the sections read the source: a new source waits until they are done
    bool rebuildPending = false;
    char* statusText = nullptr;
    TKcMessageSection* message = nullptr;
};

// --- Operations ---
// Made when there is none; null when its component cannot load.
TKcStatusBar* TKStatusBarCreate(TKcFrameState* state, TKcWindow* frame);
void TKStatusBarInit(TKcStatusBar* bar);  // loads the component, the control, the message section
void TKStatusBarBuild(TKcStatusBar* bar);  // the sections from the popup's entries
void TKStatusBarUpdate(TKcStatusBar* bar, bool force, uint32_t commandClass);
void TKStatusBarShowExtra(TKcStatusBar* bar, const bool* shown, bool notify);
TKcStatusSection* TKStatusBarFindSection(TKcStatusBar* bar, uint32_t commandId);
void TKStatusBarSetSource(TKcStatusBar* bar, TKcSafeObj* source, uint32_t id);
void TKStatusBarLayout(TKcWindow* frame);
uint32_t TKStatusBarQueryRect(TKcStatusBar* bar, TKStatusRectRecord* record);
// The message section's text (null clears it).
void TKStatusBarSetMessage(TKcStatusBar* bar, const char* text);
// The status bar of the window's frame shows the text as its message; false without one.
bool TKStatusBarSay(TKcObject* window, const char* text);
// The entry of the component by ordinal, or null before the bar was initialised.
template <typename F>
F TKStatusEntry(TKcStatusBar* bar, uint16_t ordinal)
{
    return reinterpret_cast<F>(bar->entries[ordinal]);
}
// Screen width below which the wide sections are left out (cached once asked).
int32_t TKStatusScreenWidth();
void TKStatusScreenWidthForget();

// The built-in status-bar component "DEKRA84.DLL", registered by the window layer's start-up.
void TKStatusComponentRegister();
