// The icon bar: made for a frame state, loading the icon library and setting up its control,
// showing the bar and its sets by name, the set names, the icon size, refreshing, the current
// set number, the set records and the bar's destruction with its native side.
#include "framework/windows/tkwiconbar.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwiconbar_internal.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwpm.h"
#include "framework/windows/tkwstatusbar.h"
#include "framework/windows/tkwtip.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <cstdlib>
#include <cstring>

namespace {

// The texts for these four ids come from kOwnTexts further down, not from the string resources.
constexpr uint32_t kTextDirectory = 0x3F0103;
constexpr uint32_t kTextSetsFolder = 0x3F0102;
constexpr uint32_t kTextSmall = 0x3F0101;
constexpr uint32_t kTextLarge = 0x3F0100;
constexpr uint32_t kSizeMessage = 1502;
constexpr size_t kPathBytes = 260;
// Applies to the control's names and to the caller's wanted name alike; cutting only one side
// would keep a longer name from ever matching.
constexpr size_t kSetNameBytes = 31;
constexpr size_t kCallerNameBytes = 90;

// The control allocates through these functions, which it receives in the bar's callbacks record.
// The blocks are movable, so a handle has to be locked to get an address.
HGLOBAL Allocate(uint32_t size) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size); }
HGLOBAL Reallocate(HGLOBAL block, uint32_t size)
{
    // Zero filling concerns the bytes added when a block grows; the existing contents are kept.
    return GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
}
void* Lock(HGLOBAL block) { return GlobalLock(block); }
uint32_t Unlock(HGLOBAL block)
{
    // GlobalUnlock answers 0 when the last lock goes, which could be taken for a failure, so
    // success is reported separately.
    GlobalUnlock(block);
    return 1;
}
uint32_t Size(HGLOBAL block) { return uint32_t(GlobalSize(block)); }
uint32_t Release(HGLOBAL block)
{
    GlobalFree(block);
    return 1;
}

// Testing loaded alone would start a second load from within the first one, since TKIconBarLoad
// sets it only at the end, while the control's handle is stored early in the setup.
void Ensure(TKcSMIL* bar)
{
    // The control calls back while it is set up: the bar is loaded from then on.
    if (!bar->loaded && !bar->control) TKIconBarLoad(bar);
}

// The control's current set name, converted into the framework's code page and cut.
std::string CurrentSetName(TKcSMIL* bar, size_t size)
{
    return TKIconText(reinterpret_cast<const char*>(TKIconSend(bar, kTKIconSetName)), size);
}

// Ignores case; a null name matches nothing.
bool SameName(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

// The record whose set has the name (the control is asked each set's name).
TKcIconSet* RecordNamed(TKcSMIL* bar, const char* name)
{
    // Asking for a name requires selecting the set, so the control's current set changes during
    // the search. Callers that care about it remember it beforehand and select it again.
    for (uint32_t i = 0; i < bar->sets.Count(); ++i) {
        auto* s = static_cast<TKcIconSet*>(bar->sets.At(int32_t(i)));
        if (TKIconSend(bar, kTKIconSelectSet, s->handle) &&
            SameName(CurrentSetName(bar, kSetNameBytes), name))
            return s;
    }
    return nullptr;
}

// Walks the control's sets for the name; the walk leaves the found one current.
bool WalkTo(TKcSMIL* bar, const char* name)
{
    // Starts over at the first set and stops at the first match; without a match the walk has gone
    // through all the sets.
    for (LRESULT more = TKIconSend(bar, kTKIconFirstSet); more; more = TKIconSend(bar, kTKIconNextSet))
        if (SameName(CurrentSetName(bar, kSetNameBytes), name)) return true;
    return false;
}

HWND ClientWindow(TKcSMIL* bar)
{
    // Answers 0 as long as the frame or its native window does not exist.
    HWND frame = bar->frame ? bar->frame->nativeWindow : 0;
    return frame ? TKWinClient(frame) : 0;
}

std::string ProgramDir()
{
    char buffer[kTKPathBuffer] = "";
    TKGetProgramDir(buffer);
    return buffer;
}

}  // namespace

// --- Shared with the bar's other files ---

LRESULT TKIconSend(TKcSMIL* bar, UINT message, WPARAM mp1, LPARAM mp2)
{
    // Without a control each message answers 0. Walks over the sets then end at once, and queries
    // give the value for "none".
    return bar->control ? SendMessageA(bar->control, message, mp1, mp2) : 0;
}

std::string TKIconText(const char* platformText, size_t size)
{
    if (!platformText) return {};
    char converted[256] = "";
    // In and out: the buffer's size goes in by pointer, and the terminated result is then cut to
    // the caller's limit in bytes, after the conversion.
    uint32_t room = sizeof converted;
    TKCharConvert(platformText, -1, 2, converted, &room, 0, 1, nullptr);  // platform to framework
    std::string text(converted);
    if (text.size() > size) text.resize(size);
    return text;
}

// The opposite direction of TKIconText, for texts sent to the control; a null text is treated as
// empty.
std::string TKIconPlatformText(const char* text, size_t size)
{
    char converted[kPathBytes + 1] = "";
    TKStrToSecondCodePage(text ? text : "", converted, uint16_t(sizeof converted));
    std::string out(converted);
    if (out.size() > size) out.resize(size);
    return out;
}

namespace {

// The main module's string blocks keep only an id's low bits, where these ids of the bar are
// the formula engine's names: the bar keeps their texts itself.
// X(id, text)
// clang-format off
#define TK_ICON_OWN_TEXTS(X)                                                                   \
    X(0x3F0100, "ICONS24") X(0x3F0101, "ICONS16") X(0x3F0102, "SETS") X(0x3F0103, "ICONS")     \
    X(0x3F010A, "Universal") X(0x3F010C, "Context") X(0x3F010D, "Range")                       \
    X(0x3F010E, "Range Extra") X(0x3F0300, "Set 1") X(0x3F0301, "Set 2") X(0x3F0302, "Set 3")  \
    X(0x3F0303, "Set 4") X(0x3F0304, "Set 5") X(0x3F0305, "Set 6") X(0x3F0306, "Set 7")        \
    X(0x3F0307, "Set 8") X(0x3F0308, "Set 9") X(0x3F0309, "Set 10")
// clang-format on

struct OwnText {
    uint32_t id;
    const char* text;
};
// Built from the list above, so an id and its text are entered in one place. TKIconResourceText
// and TKIconSetItemHelp both search it before they turn to the resources.
constexpr OwnText kOwnTexts[] = {
#define TK_ICON_OWN_TEXT_ROW(id, text) {id, text},
    TK_ICON_OWN_TEXTS(TK_ICON_OWN_TEXT_ROW)
#undef TK_ICON_OWN_TEXT_ROW
};

}  // namespace

std::string TKIconResourceText(uint32_t id)
{
    for (const OwnText& own : kOwnTexts)
        if (own.id == id) return own.text;
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    // Copied before the resource is released, as the loaded text is not to be used afterwards.
    std::string out(text ? text : "");
    if (text) TKResourceRelease(text);
    return out;
}

void TKIconSetItemHelp(TKcItem* item, uint32_t id)
{
    // Own texts are set directly as text; for other ids the item gets the resource id.
    for (const OwnText& own : kOwnTexts) {
        if (own.id != id) continue;
        TKItemSetHelpText(item, own.text, 0);
        return;
    }
    TKItemSetHelpRes(item, id, 0);
}

TKcObject* TKIconTopObject(TKcSMIL* bar) { return TKGetTopLevelWindow(bar->frame); }

TKcFrameState* TKIconFrameState(TKcSMIL* bar)
{
    return static_cast<TKcFrameState*>(static_cast<TKcObject*>(bar->state.object));
}

// False means that the caller should use its default: no top-level window, a failed call, or a
// value flagged as unreadable, unsupported or empty. The caller initialises the value and clears
// it in either case.
bool TKIconReadProperty(TKcSMIL* bar, uint32_t id, TKValue* value)
{
    TKcObject* top = TKIconTopObject(bar);
    if (!top) return false;
    TKCaught caught = TKCatch([&] { TKInvokeById(top, 0, id, value, 0); });
    // Only lack of memory is passed on; other errors count as a property that is not there.
    if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
    return !caught && !(value->flags & (kTKValUnreadable | kTKValUnsupported | kTKValEmpty));
}

void TKIconWriteProperty(TKcSMIL* bar, uint32_t id, uint32_t number)
{
    TKcObject* top = TKIconTopObject(bar);
    if (!top) return;
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, number, kTKValLong);
    TKCaught caught = TKCatch([&] { TKSetById(top, 0, id, &v, 0); });
    // Cleared before a possible raise, so the value is released on both paths.
    TKValueClear(&v);
    if (caught && caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
}

// Asks the control for the state of the sets that have a record; a set without one is not
// considered.
bool TKIconAnySetShown(TKcSMIL* bar)
{
    for (uint32_t i = 0; i < bar->sets.Count(); ++i) {
        auto* s = static_cast<TKcIconSet*>(bar->sets.At(int32_t(i)));
        if (TKIconSend(bar, kTKIconSetState, s->handle) & kTKIconSetIsShown) return true;
    }
    return false;
}

void TKIconEnableSets(TKcSMIL* bar, bool on)
{
    // Marks the bar as changing for the whole loop, so that code looking at the flag can tell
    // these changes from the user's.
    TKIconChanging changing(bar);
    for (uint32_t i = 0; i < bar->sets.Count(); ++i)
        TKIconSend(bar, on ? kTKIconEnableSet : kTKIconDisableSet,
                   static_cast<TKcIconSet*>(bar->sets.At(int32_t(i)))->handle);
}

void TKIconBarLayoutFrame(TKcSMIL* bar) { TKStatusBarLayout(bar->frame); }

// Remembers whether the flag was already set, so that guards can be nested. With two of them the
// inner one finds it set and leaves it; only the outer one clears it.
TKIconChanging::TKIconChanging(TKcSMIL* bar) : bar(bar), had(bar->bits & kTKIconBarChanging)
{
    bar->bits |= kTKIconBarChanging;
}

TKIconChanging::~TKIconChanging()
{
    if (!had) bar->bits &= ~kTKIconBarChanging;
}

// --- Set records ---

TKcIconSet::TKcIconSet(TKcSMIL* owner, uintptr_t setHandle, uint16_t mode)
    : TKcBasicObject(mode | kTKModeBase), bar(owner), handle(setHandle)
{
    classTag = "ISet";
    reportedSide = int32_t(TKIconSend(bar, kTKIconSetSide, handle));
    // Filled in before the next message, since the control is given the address of the block and
    // not a copy.
    block[4] = reportedSide;
    TKIconSend(bar, kTKIconGiveBlock, handle, reinterpret_cast<LPARAM>(block));
    TKConstructed(this, mode);
}

void* TKcIconSet::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

TKcIconSet* TKIconBarSetRecord(TKcSMIL* bar, uintptr_t handle, bool create)
{
    // Handle 0 stands for no set and never gets a record.
    if (!handle) return nullptr;
    for (uint32_t i = 0; i < bar->sets.Count(); ++i) {
        auto* s = static_cast<TKcIconSet*>(bar->sets.At(int32_t(i)));
        if (s->handle == handle) return s;
    }
    if (!create) return nullptr;
    // Reached only when the search found nothing, so a handle has at most one record. The list
    // takes it over, and the bar's destructor deletes it with the list.
    auto* s = new (kTKAllocUnmanaged, kTKGeneralPool) TKcIconSet(bar, handle, 0);
    bar->sets.Append(s, 0);
    return s;
}

// --- The bar ---

TKcSMIL::TKcSMIL(TKcFrameState* state, TKcWindow* frameWindow, uint16_t mode)
    : TKcBar(TKBarCreation{state, frameWindow, frameWindow, 0}, mode | kTKModeBase),
      sets(10, 0x7FFFFFFF, 10, 0, 0, 0)
{
    classTag = "SMIL";
    // Property and command connect the bar with the services common to bars: Start reads its
    // visibility through TKBarPropertyValue, and the command id is the usual source id.
    propertyId = kTKPropIconBarVisible;
    commandId = kTKIconBarCommand;
    const uint32_t texts[4] = {0x3F012C, 0x3F0124, 0x3F0130, 0x3F0128};
    std::memcpy(textIds, texts, sizeof texts);
    // The memory functions and the notification go to the control as one record by address during
    // the setup, so the record lives in the bar itself.
    callbacks = {Allocate, Reallocate, Lock, Unlock, Size, Release, TKIconBarNotify};
    tip = new (kTKAllocUnmanaged, kTKGeneralPool) TKcTipTask(kTKAllocUnmanaged);
    TKConstructed(this, mode);
}

TKcSMIL::~TKcSMIL()
{
    delete tip;
    // The collection handed out by TKIconBarSetNames belongs to the bar, so a pointer obtained
    // from there ends here.
    if (names) {
        names->DeleteAll(0);
        delete names;
        names = nullptr;
    }
    TKMemFree(setNames);
    setNames = nullptr;
    sets.DeleteAll(0);
    // The control may still call back while it goes: it finds no bar then.
    if (TKcFrameState* s = TKIconFrameState(this); s && s->iconBar == this) s->iconBar = nullptr;
    if (HWND window = control) {
        // Set to 0 before the window is destroyed: messages sent from then on go nowhere, and
        // TKIconBarOfControl no longer finds this bar by the handle.
        control = 0;
        DestroyWindow(window);
    }
    loaded = 0;
    // Freed only after the control's window is gone, the reverse of loading, where the library
    // comes first and the window after it.
    if (module) FreeLibrary(module);
    module = 0;
    TKPtrHolderDtor(&sourcePart.source, 0);
}

uint32_t TKcSMIL::SourcePart::SourceId()
{
    // A current custom item takes precedence; the command id serves when there is none.
    uint32_t custom = TKAppCurrentCustomItem();
    return custom ? custom : commandId;
}

void* TKcSMIL::CastTo(TKClassId id)
{
    // Both ids answer the object base, so the void pointer can be cast back to TKcObject whatever
    // the class layout.
    if (id == kTKcSMILId || id == 0) return static_cast<TKcObject*>(this);
    if (id == kTKTraitSourcePart) return &sourcePart;
    return TKcBar::CastTo(id);
}

TKcSMIL* TKIconBarCreate(TKcFrameState* state)
{
    // A frame state has one bar; a second call answers the existing one.
    if (state->iconBar) return static_cast<TKcSMIL*>(state->iconBar);
    auto* bar = new (kTKAllocUnmanaged, kTKGeneralPool) TKcSMIL(state, state->frame, 0);
    state->iconBar = bar;
    return bar;
}

TKcSMIL* TKIconBarStart(TKcFrameState* state)
{
    TKcSMIL* bar = TKIconBarCreate(state);
    // A bar that cannot be shown is given up and null answered, so the frame can go on without it.
    // Lack of memory is the exception and is raised again.
    TKCaught caught = TKCatch([&] {
        TKQuietSection quiet;
        TKIconBarShow(bar, TKBarPropertyValue(bar));
    });
    if (!caught) return bar;
    if (caught.code == kTKErrOutOfMemory) TKThrow(caught.code);
    bar->Discard();  // leaves the frame state
    return nullptr;
}

// Brings in the library, then the entry point, then the control. If the window cannot be created,
// loaded and control both stay 0 and the next call through Ensure tries again.
void TKIconBarLoad(TKcSMIL* bar)
{
    if (bar->loaded) return;
    // A library kept from a failed attempt is used again instead of being loaded a second time.
    if (!bar->module) bar->module = TKLoadComponentLibrary(nullptr, kTKIconComponent, 0);
    bar->entry = TKGetProcByOrdinal(nullptr, bar->module, kTKIconEntry);
    TKIconBarSetup(bar);
    bar->loaded = 1;
}

void TKIconBarSetup(TKcSMIL* bar)
{
    HWND frame = bar->frame ? bar->frame->nativeWindow : 0;
    // Stored straight into the bar because the messages below go through TKIconSend, which needs
    // the handle, and because Ensure recognises a setup in progress by it.
    bar->control = CreateWindowExA(0, kTKIconControlClass, "", 0, 0, 0, 0, 0, frame, 0, 0, nullptr);
    if (!bar->control) TKThrow(kTKErrCreateWindow);
    SetWindowPos(bar->control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The first message after creation, so that the control has its memory functions and its
    // notification before any of the settings below.
    TKIconSend(bar, kTKIconInit, 0, reinterpret_cast<LPARAM>(&bar->callbacks));

    TKValue v;
    TKValueInitRecord(&v);
    std::string directory;
    // The property counts only as a text that is not empty. Otherwise the directory is the
    // program's own with "ICONS" added: "C:\App\" gives "C:\App\ICONS".
    if (TKIconReadProperty(bar, kTKPropIconDirectory, &v) && v.type == kTKValText && TKValueText(&v) &&
        *TKValueText(&v))
        directory = TKIconPlatformText(TKValueText(&v), kPathBytes);
    else
        directory =
            TKIconPlatformText((ProgramDir() + TKIconResourceText(kTextDirectory)).c_str(), kPathBytes);
    TKValueClear(&v);
    // A closing backslash is dropped because the next path adds one: "D:\Icons\" leads to
    // "D:\Icons\SETS" and not to a doubled separator.
    if (!directory.empty() && directory.back() == '\\') directory.pop_back();
    // SendMessage returns only when the control has handled the message, so the string's buffer is
    // valid for as long as the call lasts.
    TKIconSend(bar, kTKIconDirectory, 3, reinterpret_cast<LPARAM>(directory.c_str()));
    TKIconSend(bar, kTKIconDirectory2, 0, reinterpret_cast<LPARAM>(directory.c_str()));
    std::string sets = directory + "\\" + TKIconResourceText(kTextSetsFolder);
    TKIconSend(bar, kTKIconSetsDirectory, 0, reinterpret_cast<LPARAM>(sets.c_str()));

    TKIconSend(bar, kTKIconOwner, 0, LPARAM(ClientWindow(bar)));
    TKIconSend(bar, kTKIconSetup);
    TKIconSend(bar, kTKIconLanguage, 0, reinterpret_cast<LPARAM>(TKRegGetLanguageCode()));
    // The record was cleared after the directory was read and is prepared again for its second
    // use.
    TKValueInitRecord(&v);
    // A property that cannot be read counts as hidden.
    bool visible = TKIconReadProperty(bar, kTKPropIconBarShown, &v) && TKValueLong(&v) != 0;
    TKValueClear(&v);
    TKIconSend(bar, visible ? kTKIconBarVisible : kTKIconBarHidden);
    for (UINT m : {kTKIconSetup1, kTKIconSetup2, kTKIconSetup3, kTKIconSetup4}) TKIconSend(bar, m);
    TKIconSend(bar, kTKIconSetupEnd, 1);
}

void TKIconBarShow(TKcSMIL* bar, uint32_t on)
{
    Ensure(bar);
    // Read before anything changes, since both tests below depend on the former state.
    bool visible = bar->GetShown() != 0;
    // Going from hidden to visible, the set number may be out of date, so it is taken from the
    // menu again before the control shows its sets.
    if (on && !visible) TKIconBarSyncSetNumber(bar);
    {
        TKIconChanging changing(bar);
        if (!on && visible) TKIconSend(bar, kTKIconBarHiding, 0x08);
        // The control shows its sets only while the bar is visible.
        TKIconSend(bar, on ? kTKIconBarVisible : kTKIconBarHidden);
    }
    // Comes after the guarded block, so the changing flag is back to its former state by then. The
    // layout follows last because it has to see the new visibility.
    bar->SetShown(on ? 1 : 0);
    TKIconBarLayoutFrame(bar);
}

// Answers 1 when the set was found and may be shown or hidden under the current set number,
// otherwise 0. In both cases the control's former set is selected again and the bar laid out.
uint32_t TKIconBarShowSet(TKcSMIL* bar, const char* name, uint32_t on)
{
    Ensure(bar);
    // Taken first, because both searches below change the control's current set.
    std::string remembered = CurrentSetName(bar, 255);
    std::string wanted = TKIconPlatformText(name, kSetNameBytes);
    uint32_t result = 0;
    TKcIconSet* record = RecordNamed(bar, wanted.c_str());
    // A set that has no record yet can still be known to the control. The walk finds it, and it
    // gets a record so that the next call finds it directly.
    if (!record && WalkTo(bar, wanted.c_str())) {
        uintptr_t handle = uintptr_t(TKIconSend(bar, kTKIconSetOfClient, 0, LPARAM(ClientWindow(bar))));
        if (handle) {
            TKIconSend(bar, kTKIconSelectSetByName, 0, reinterpret_cast<LPARAM>(wanted.c_str()));
            TKIconSend(bar, kTKIconSetSelected, handle);
            record = TKIconBarSetRecord(bar, handle, true);
        }
    }
    if (record) {
        uint32_t number = uint32_t(TKIconSend(bar, kTKIconSetNumberOf, record->handle));
        // Number 0 belongs to every choice; another number counts only while it is the current
        // one. With the bar at 2, a set numbered 3 is left alone and the answer is 0.
        if (number == 0 || number == bar->setNumber) {
            TKIconChanging changing(bar);
            TKIconSend(bar, kTKIconSetShownState, record->handle, on ? 1 : 0);
            TKIconSend(bar, on ? kTKIconShowSet : kTKIconHideSet, record->handle);
            result = 1;
        }
    }
    TKIconSend(bar, kTKIconSelectSetByName, 0, reinterpret_cast<LPARAM>(remembered.c_str()));
    if (result) TKIconBarUpdateStates(bar, 0);
    // The bar counts as shown while at least one recorded set is, so hiding the last one hides the
    // bar as well.
    bar->SetShown(TKIconAnySetShown(bar) ? 1 : 0);
    TKIconBarLayoutFrame(bar);
    return result;
}

uintptr_t TKIconBarFindSet(TKcSMIL* bar, const char* name)
{
    Ensure(bar);
    std::string wanted = TKIconPlatformText(name, kSetNameBytes);
    // The walk leaves the control's current set as it found it.
    std::string remembered = CurrentSetName(bar, 255);
    // Stays 0 when no set has the name, which callers can tell from a real handle.
    uintptr_t handle = 0;
    if (WalkTo(bar, wanted.c_str()))
        handle = uintptr_t(TKIconSend(bar, kTKIconSetOfClient, 0, LPARAM(ClientWindow(bar))));
    TKIconSend(bar, kTKIconSelectSetByName, 0, reinterpret_cast<LPARAM>(remembered.c_str()));
    return handle;
}

TKCollection* TKIconBarSetNames(TKcSMIL* bar)
{
    Ensure(bar);
    std::string remembered = CurrentSetName(bar, 255);
    // One collection is used again for each call, so names from an earlier call are gone after the
    // next one; the caller does not delete it.
    if (bar->names)
        bar->names->DeleteAll(0);
    else
        bar->names = new TKCollection(0, 0);
    for (LRESULT more = TKIconSend(bar, kTKIconFirstSet); more; more = TKIconSend(bar, kTKIconNextSet))
        TKCollectionAdd(bar->names, CurrentSetName(bar, kCallerNameBytes).c_str(), 0, kTKItemOwnsName, 0);
    TKIconSend(bar, kTKIconSelectSetByName, 0, reinterpret_cast<LPARAM>(remembered.c_str()));
    return bar->names;
}

uint32_t TKIconBarIconSize(TKcSMIL* bar)
{
    TKValue v;
    TKValueInitRecord(&v);
    // Large is the default for an unreadable property, and the return below maps every value other
    // than small to large.
    uint32_t size = TKIconReadProperty(bar, kTKPropIconSize, &v) ? uint32_t(TKValueLong(&v)) : kTKIconLarge;
    TKValueClear(&v);
    return size == kTKIconSmall ? kTKIconSmall : kTKIconLarge;
}

void TKIconBarSetIconSize(TKcSMIL* bar, uint32_t size)
{
    Ensure(bar);
    // Brought to one of the two valid values first, so the comparison with the current size is
    // between like values.
    size = size == kTKIconSmall ? kTKIconSmall : kTKIconLarge;
    if (TKIconBarIconSize(bar) == size) return;
    TKIconWriteProperty(bar, kTKPropIconSize, size);
    // With the language code "EN" the small icons are looked for in "ICONS16EN.DLL", directly in
    // the program's directory.
    std::string file = ProgramDir() + TKIconResourceText(size == kTKIconSmall ? kTextSmall : kTextLarge) +
                       TKRegGetLanguageCode() + ".DLL";
    std::string platform = TKIconPlatformText(file.c_str(), kPathBytes);
    // Only the low 16 bits of the answer tell success; the upper half is masked off before the
    // test.
    if (TKIconSend(bar, kTKIconLoadSize, kSizeMessage, reinterpret_cast<LPARAM>(platform.c_str())) & 0xFFFF)
        return;
    // Icons of the other size are no reason to end the program: the report is shown, the
    // bar keeps the icons it has.
    TKReportError(kTKErrNoIconSize, file.c_str(), nullptr, nullptr, 0,
                  kTKReportSetSeverity | (2 << 1) | kTKReportReturn);
}

void TKIconBarRefresh(TKcSMIL* bar)
{
    Ensure(bar);
    // The refresh may take the activation away, so the active window is remembered and activated
    // again only if it has changed.
    HWND active = GetActiveWindow();
    if (TKIconSend(bar, kTKIconRefreshDue)) TKIconSend(bar, kTKIconRefresh);
    if (active && GetActiveWindow() != active) SetActiveWindow(active);
}

void TKIconBarSyncSetNumber(TKcSMIL* bar)
{
    Ensure(bar);
    // Stays 0 when there is no menu part, no menu bar, no source id or no such item.
    uint32_t number = 0;
    TKcMenuPart* part = TKMenuPartOf(bar->frame);
    uint32_t id = bar->sourcePart.SourceId();
    if (TKcItem* item = part && part->bar && id ? TKMenuGetItem(part->bar, id) : nullptr) {
        char text[64] = "";
        TKItemGetText(item, text, sizeof text);
        // At most the first three bytes of the item's text are read as a number: "12 Sales" gives
        // 12, "1234" gives 123, and a text that starts with a letter gives 0.
        number = uint32_t(std::atoi(TKIconPlatformText(text, 3).c_str()));
    }
    // Stored before the control is told, so that a notification arriving in the meantime already
    // finds the new number.
    bar->setNumber = number;
    {
        TKIconChanging changing(bar);
        TKIconSend(bar, kTKIconSetNumber, number);
    }
    // Runs after the guard has gone, so this update is not marked as part of the change.
    bar->UpdateStates(nullptr);
}

uint16_t TKIconBarCallEntry(TKcSMIL* bar, TKIconEntryRecord* record)
{
    Ensure(bar);
    // The entry point may be missing even after loading; 0 is answered then, as for a null record.
    if (!bar->entry || !record) return 0;
    // The control's handle is filled in here, whatever the caller put there.
    record->control = bar->control;
    // The address comes untyped from the library, so this signature has to agree with the exported
    // function.
    auto entry = reinterpret_cast<uint16_t (*)(uintptr_t, TKIconEntryRecord*)>(bar->entry);
    return entry(reinterpret_cast<uintptr_t>(TKIconTopObject(bar)), record);
}

TKcSMIL* TKIconBarOfControl(HWND control)
{
    // A bar that is not loaded has the handle 0, so a null handle would otherwise match the first
    // such bar.
    if (!control) return nullptr;
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return nullptr;
    for (TKcFrameState* s : app->frameStates)
        if (auto* bar = static_cast<TKcSMIL*>(s->iconBar); bar && bar->control == control) return bar;
    return nullptr;
}
