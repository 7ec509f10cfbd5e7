// Application view data: construction with its parts and destruction, the cast, the name and
// the entry in the application's index of view data, the last release, the placement and
// insets of its window, the members of its parts, the null variants, and the two indexes the
// application tool makes.
#include "shell/vrdviewdata.h"

#include "framework/ids/ids.h"
#include "shell/vrdappl.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdopendoc.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwshow.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kEventCurrent = 0x80F5;
constexpr uint32_t kEventOther = 0x80F6;
constexpr uint32_t kCaptionBytes = 780;

// Strings 0x3F0107 to 0x3F010F of the framework's texts.
constexpr uint32_t kIndexCaptions = 0x3F0107;
constexpr uint32_t kFileIndexCaptions = 0x3F0104;
constexpr uint32_t kNameBase = 0x3F010B;
constexpr uint32_t kNameMdi = 0x3F010C;
constexpr uint32_t kNameNull = 0x3F010E;
constexpr uint32_t kNameFluff = 0x3F010F;

// Keeps the low nine bits of the id, so a full id and a bare member number select the same case:
// an id ending in 0x3105 gives 0x105. Values from 0x100 up are the commands in the parts below,
// smaller ones the properties.
uint32_t Member(uint32_t id) { return id & 0x1FF; }
bool IsCommand(const TKMemberCall& call) { return call.reason == kTKCallCommand; }

void SetLong(TKValue* value, int32_t n)
{
    TKValueClear(value);
    TKValueSet(value, uint32_t(n), kTKValLong);
}

void SetBool(TKValue* value, bool on)
{
    TKValueClear(value);
    TKValueSet(value, on ? 1 : 0, kTKValBool);
}

// An argument that is absent, empty or marked missing reads as 0, so a caller can't tell it from a
// real 0. A move called with the single argument 300 therefore goes to x 300, y 0.
int32_t ArgLong(const TKMemberCall& call, uint32_t i)
{
    return i < call.count && !(call.args[i].flags & (kTKValEmpty | kTKValMissing))
               ? int32_t(call.args[i].payload)
               : 0;
}

TKcWindowAccessPart* AccessOf(TKcWindow* window)
{
    auto* view = dynamic_cast<TKcAppView*>(window);
    return view ? &view->access : nullptr;
}

}  // namespace

// --- The view interface ---

void* TKcAppViewIface::CastTo(TKClassId id)
{
    if (id == kTKIfaceView) return static_cast<TKcViewIface*>(this);
    return TKcViewIface::CastTo(id);
}

TKcObject* TKcAppViewIface::GetNamedObject() { return view->GetNamedObject(); }
TKcListenerPart* TKcAppViewIface::GetMenuOwner() { return &view->menuOwner; }

// --- The view data ---

TKcAppViewData::TKcAppViewData(TKcNRoot* owningModel, uint16_t mode)
    : TKcViewData(owningModel, mode | kTKModeBase), menuOwner(this, 0xFFFFFFFF, 0xFFFFFFFF)
{
    classTag = "AVDa";
    TKcSafeObj* shown = TKCastTo<TKcSafeObj>(owningModel, kTKcSafeObjId);
    viewIface.SetShownObject(shown, kTKUndoMode);
    // The sink is filled only when the owner is a model of this class with an event source;
    // otherwise its source stays null and both kinds stay 0.
    auto* model = TKCastTo<TKcMViewDSet>(owningModel, kTKcMViewDSetId);
    if (TKcObject* source = model ? model->GetEventSource() : nullptr) {
        TKPtrSet(&eventSink.source, TKCastTo<TKcSafeObj>(source, kTKcSafeObjId));
        eventSink.kinds[0] = kEventCurrent;
        eventSink.kinds[1] = kEventOther;
    }
    // The base constructor gets the mode with kTKModeBase added, while this call gets the mode as
    // it came in. When a derived class is built, the bit is already set here, and only the
    // outermost constructor passes the caller's own mode. A new variant must keep this pattern.
    TKConstructed(this, mode);
}

TKcAppViewData::~TKcAppViewData()
{
    // The window is found through the view data's first part, so this has to run before the base
    // destructor takes the parts down. The table is touched only while the window application
    // still exists.
    if (TKcWindow* window = TKViewDataWindow(this))
        if (TKGetWindowApp()) TKWindowTableRemove(window);
    // FindIndex is used instead of GetNameIndex, which would create an index merely to remove an
    // entry from it.
    if (TKcIndexHost* host = GetIndexHost())
        if (TKcNameIndexObj* index = host->FindIndex(kTKcAppViewDataIDXId))
            index->GetEntry(this, kTKEntryRemove, 0);
    delete framePart;
    framePart = nullptr;
    TKPtrFree(&eventSink.source, 0);
}

void TKcAppViewData::UndoableDelete()
{
    // The shown object is released first, while the view data is still whole; the deletion comes
    // last because nothing may use the object after it.
    viewIface.ReleaseUndoable();
    TKObjectDeleteWithUndo(this);
}

void* TKcAppViewData::CastTo(TKClassId id)
{
    // The answer travels as void*, so each case must first convert to the exact type the caller
    // will cast back to. With several base classes and member parts, returning plain this would
    // give a wrong address for most ids.
    switch (id) {
    case kTKcAppViewDataId:
        return static_cast<TKcObject*>(this);
    case kTKTraitListener:
        return &menuOwner;
    case kTKIfaceView:
        return static_cast<TKcViewIface*>(&viewIface);
    case kTKTraitClose:
        return static_cast<TKcMemberIface*>(&refreshPart);
    case kTKIfaceViewBars:
        return static_cast<TKcMemberIface*>(&barsPart);
    case kTKTraitLinkIface:
        return static_cast<TKcLinkIface*>(this);
    case kTKTraitWindow:
        return static_cast<TKcMemberIface*>(&windowPart);
    default:
        break;
    }
    // The view interface is asked before the base class, so for an id that both know its answer
    // wins.
    if (void* answer = viewIface.CastTo(id)) return answer;
    return TKcViewData::CastTo(id);
}

void* TKcAppViewData::QueryIface(TKClassId id)
{
    // CastTo answers for this object alone, while this climbs the owners until one of them
    // answers. Use CastTo to learn what the view data itself is.
    if (void* answer = CastTo(id)) return answer;
    return owner ? owner->QueryIface(id) : nullptr;
}

// The text is looked up through the virtual NameId, so a variant changes its name by overriding
// the id alone.
void TKcAppViewData::GetName(char* buffer, size_t size) { VRDShellText(NameId(), buffer, uint32_t(size)); }

uint32_t TKcAppViewData::NameId() { return kNameBase; }

TKcNameIndex* TKcAppViewData::GetNameIndex()
{
    TKcIndexHost* host = GetIndexHost();
    return host ? host->FindOrCreateIndex(kTKcAppViewDataIDXId, kTKViewDataIndexOrder, 0) : nullptr;
}

void TKcAppViewData::Hook()
{
    // The cast is unchecked: whatever the host makes for kTKcAppViewDataIDXId must derive from
    // TKcNameIndexObj. With no host there is no index, and the view data is simply not entered.
    if (auto* index = static_cast<TKcNameIndexObj*>(GetNameIndex())) index->GetEntry(this, kTKEntryAdd, 0);
}

void TKcAppViewData::SetFrameMode(uint32_t mode, bool on)
{
    if (mode >= kTKModeCount) return;
    if (TKcFrameState* state = TKFrameStateOf(TKViewDataWindow(this)))
        TKFrameStateSetMode(state, uint8_t(mode), on);
}

void TKcAppViewData::Departed(uint16_t mode)
{
    // The owner is told before DeleteChild, while the view data can still be examined, and nothing
    // touches this object afterwards. An owner without the interface is skipped and the deletion
    // still happens; an owner that is no TKcDSet gets neither step.
    if (auto* model = TKCastTo<TKcDSet>(owner, kTKcDSetId)) {
        if (auto* departing = dynamic_cast<TKcDepartingViews*>(
                static_cast<TKcMemberIface*>(owner->QueryIface(kVRDIfaceApplication))))
            departing->ViewDataDeparted(this);
        model->DeleteChild(this, mode);
    }
}

HMENU TKcAppViewData::GetMenuHandle() { return 0; }
TKcWindow* TKcAppViewData::GetFrameWindow() { return nullptr; }
bool TKcAppViewData::IsHidden() { return false; }
// The 0 makes PlaceWindow stay silent unless its flags contain 2.
uint32_t TKcAppViewData::MoveFrame(TKcWindow*, int32_t, int32_t, uint32_t) { return 0; }

void TKcAppViewData::PlaceWindow(TKcWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    if (!placeable) return;
    // MoveFrame runs whatever the flags are, since it stands first in the condition. Its result
    // and bit 2 only decide about the notice: with flags 1 and a result of 0 nothing is posted,
    // with flags 3 the notice goes out even then.
    if (!MoveFrame(window, width, height, flags) && !(flags & 2)) return;
    if (auto* link = window ? static_cast<TKcLinkIface*>(window->CastTo(kTKTraitLinkIface)) : nullptr)
        link->PostNotice(kTKNoticeViewPlaced, 0);
}

// --- The parts' members ---

void TKcAppViewRefreshPart::Invoke(TKMemberCall& call)
{
    TKcWindow* window = TKViewDataWindow(view);
    if (!IsCommand(call)) {
        // Without a window the answer is false. Reads of other members, and sets, leave the call's
        // value untouched.
        if (call.reason == kTKCallGet && Member(call.id) == 0)
            SetBool(call.value, window && (window->style & kTKStyleFocusChain));
        return;
    }
    if (Member(call.id) == 0x100) {
        // The close of the view: the application's Quit for the view data (its caller's
        // object), which closes the documents shown in its window.
        TKValue empty;
        TKValueInitRecord(&empty);
        // The command runs inside TKCatch so that the argument value is cleared on both paths; an
        // error is thrown again only after that.
        TKCaught caught = TKCatch([&] {
            TKExecuteCommand(view, nullptr, kVRDCmdQuit, &empty, 1, 0,
                             reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(view)));
        });
        TKValueClear(&empty);
        if (caught) TKThrow(caught.code);
    } else if (Member(call.id) == 0x101 && window) {
        window->Refresh();
    }
}

// Only reads are answered; sets and commands pass without effect.
void TKcAppViewBarsPart::Invoke(TKMemberCall& call)
{
    // The bars are elements of the frame part; without one there is nothing to show or hide.
    if (call.reason == kTKCallGet) SetBool(call.value, false);
}

void TKcAppViewWindowPart::Invoke(TKMemberCall& call)
{
    TKcWindow* window = TKViewDataWindow(view);
    uint32_t member = Member(call.id);
    if (!IsCommand(call)) {
        // Each reason that is neither a command nor a read is handled as a set, so call.value must
        // then point to a value whose payload is the new setting.
        bool get = call.reason == kTKCallGet;
        if (!window) {
            // With no window, a read of any member yields the long 0, even where a boolean or a
            // string is the usual answer, and a set is dropped.
            if (get) SetLong(call.value, 0);
            return;
        }
        int32_t v = get ? 0 : int32_t(call.value->payload);
        switch (member) {
        case 0:
            if (get)
                SetBool(call.value, window->Visible());
            else
                TKWindowShowUndoable(window, v != 0, kTKUndoMode);
            break;
        // A set changes one coordinate and passes the current value of the other. With the window
        // at (40, 25), setting member 1 to 100 moves it to (100, 25).
        case 1:
        case 2:
            if (get)
                SetLong(call.value, member == 1 ? window->x : window->y);
            else
                TKWindowMoveUndoable(window, member == 1 ? v : window->x, member == 2 ? v : window->y,
                                     kTKUndoMode, 0);
            break;
        // Member 3 is the height and member 4 the width, while the sizing call takes the width
        // first. For a window 640 wide and 480 high, setting member 3 to 300 asks for 640 by 300.
        case 3:
        case 4:
            if (get)
                SetLong(call.value, member == 3 ? window->height : window->width);
            else
                TKWindowSizeUndoable(window, member == 4 ? v : window->width,
                                     member == 3 ? v : window->height, kTKUndoMode, 0);
            break;
        case 5:
            if (get) {
                // The buffer starts zeroed, so a window without a native handle reports an empty
                // caption. GetWindowTextA cuts longer text to 779 bytes and the terminator.
                char caption[kCaptionBytes] = {};
                if (window->nativeWindow) GetWindowTextA(window->nativeWindow, caption, sizeof caption);
                TKValueClear(call.value);
                TKValueSetString(call.value, caption, 0);
            }
            break;
        default:
            break;
        }
        return;
    }
    // This also stops command 0x105, although that one never uses the window.
    if (!window) return;
    // Null when the window is no TKcAppView; maximise, minimise and restore then do nothing, while
    // move and resize still work.
    TKcWindowAccessPart* access = AccessOf(window);
    switch (member) {
    case 0x100:
        if (access) TKWindowMaximize(access);
        break;
    case 0x101:
        if (access) TKWindowMinimize(access);
        break;
    case 0x102:
        TKWindowMoveUndoable(window, ArgLong(call, 0), ArgLong(call, 1), kTKUndoMode, 0);
        break;
    case 0x103:
        TKWindowSizeUndoable(window, ArgLong(call, 0), ArgLong(call, 1), kTKUndoMode, 0);
        break;
    case 0x104:
        if (access) TKWindowRestore(access);
        break;
    case 0x105: {
        // The bars preference: read, then switched to 1, or to 0 when it was set.
        TKValue value;
        TKValueInitRecord(&value);
        TKCaught caught = TKCatch([&] {
            TKInvokeById(view, 0, kTKPropBarsSwitch, &value, 0);
            // The old setting is taken out before the value is cleared and reused for the new one.
            // Any nonzero payload counts as set and becomes 0; 0 becomes 1.
            bool set = value.payload != 0;
            TKValueClear(&value);
            TKValueSet(&value, set ? 0 : 1, kTKValBool);
            TKSetById(view, 0, kTKPropBarsSwitch, &value, 0);
        });
        TKValueClear(&value);
        if (caught) TKThrow(caught.code);
        break;
    }
    default:
        break;
    }
}

// --- The null variants ---

TKcNullAppViewData::TKcNullAppViewData(TKcNRoot* owningModel, uint16_t mode)
    : TKcAppViewData(owningModel, mode | kTKModeBase)
{
    TKConstructed(this, mode);
}

void* TKcNullAppViewData::CastTo(TKClassId id)
{
    // Other ids go to the base, so a null view data still answers as a TKcAppViewData. Code that
    // must tell them apart has to compare GetClassId, as TKGetAppViewData does.
    if (id == kTKcNullAppViewDataId) return static_cast<TKcObject*>(this);
    return TKcAppViewData::CastTo(id);
}

uint32_t TKcNullAppViewData::NameId() { return kNameNull; }

TKcFluffNullAppViewData::TKcFluffNullAppViewData(TKcNRoot* owningModel, uint16_t mode)
    : TKcNullAppViewData(owningModel, mode | kTKModeBase)
{
    TKConstructed(this, mode);
}

uint32_t TKcFluffNullAppViewData::NameId() { return kNameFluff; }

void TKcFluffNullAppViewData::Departed(uint16_t mode)
{
    if (auto* model = TKCastTo<TKcDSet>(owner, kTKcDSetId)) model->DeleteChild(this, mode);
}

uint32_t TKcAppMDIViewData::NameId() { return kNameMdi; }

// --- Indexes ---

TKcAppViewDataIDX::TKcAppViewDataIDX(TKcNRoot* owningScope, uint16_t mode)
    : TKcNameIndexObj(owningScope, mode | kTKModeBase)
{
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

TKcAppViewDataIDX::~TKcAppViewDataIDX()
{
    // The strings are this index's own copies, made by GetEntryName. Slots never asked for are
    // still null and are passed on as well.
    for (char* name : names) TKMemFree(name);
}

void* TKcAppViewDataIDX::CastTo(TKClassId id)
{
    if (id == kTKcAppViewDataIDXId) return static_cast<TKcObject*>(static_cast<TKcNRoot*>(this));
    return TKcNameIndexObj::CastTo(id);
}

const char* TKcAppViewDataIDX::GetEntryName(int which)
{
    // A caption is loaded at its first request and then kept, so the returned pointer stays valid
    // as long as the index lives and callers must not free it. Caption 2 comes from string
    // 0x3F0107 + 2 = 0x3F0109.
    if (which < 0 || which > 2) return nullptr;
    if (!names[which]) {
        char text[kTKNameBytes] = {};
        VRDShellText(kIndexCaptions + uint32_t(which), text, sizeof text);
        names[which] = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, text);
    }
    return names[which];
}

VRDcFileIDX::VRDcFileIDX(TKcNRoot* owningScope, uint16_t mode)
    : TKcNameIndexObj(owningScope, mode | kTKModeBase)
{
    TKConstructed(static_cast<TKcNRoot*>(this), mode);
}

void* VRDcFileIDX::CastTo(TKClassId id)
{
    if (id == kVRDcFileIDXId) return static_cast<TKcObject*>(static_cast<TKcNRoot*>(this));
    return TKcNameIndexObj::CastTo(id);
}

uint32_t VRDcFileIDX::GetOleClassTag() { return kVRDFileIndexOleTag; }

bool VRDcFileIDX::AcceptsId(uint32_t kindId) { return kindId == kVRDPropDocuments; }

VRDcFileIDX::~VRDcFileIDX()
{
    for (char* n : names) TKMemFree(n);
}

const char* VRDcFileIDX::GetEntryName(int which)
{
    // Works as in the other index, with its own strings: caption 1 is 0x3F0104 + 1 = 0x3F0105. The
    // range check also protects the three-slot array.
    if (which < 0 || which > 2) return nullptr;
    if (!names[which]) {
        char text[kTKNameBytes] = {};
        VRDShellText(kFileIndexCaptions + uint32_t(which), text, sizeof text);
        names[which] = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, text);
    }
    return names[which];
}

TKcObjNode* VRDcFileIDX::GetEntry(TKcObject* object, uint16_t kind, uint16_t mode)
{
    // Membership has to be checked before the removal, because afterwards the object can't be
    // found. Removing an object that isn't in the index thus posts nothing. The qualified call
    // goes to the base directly and so doesn't re-enter this override.
    const bool leaving = kind == kTKEntryRemove && object && TKcNameIndexObj::GetEntry(object, 0, 0);
    TKcObjNode* node = TKcNameIndexObj::GetEntry(object, kind, mode);
    auto* owningApp = static_cast<TKcLinkIface*>(TKGetApp());
    // The notices follow the removal, so a listener that looks at the index no longer finds the
    // object there. The object hears first, then the application, which receives the object's
    // address as the argument.
    if (leaving) {
        if (auto* link = static_cast<TKcLinkIface*>(object->CastTo(kTKTraitLinkIface)))
            link->PostNotice(kVRDNoticeDocLeftIndex, 0);
        if (owningApp) owningApp->PostNotice(kVRDNoticeLeftIndex, reinterpret_cast<uintptr_t>(object));
    }
    if (kind == kTKEntryAdd && owningApp)
        owningApp->PostNotice(kVRDNoticeEnteredIndex, reinterpret_cast<uintptr_t>(object));
    return node;
}

// --- Helpers ---

TKcWindow* TKViewDataWindow(TKcViewData* view)
{
    TKcViewPart* part = view ? view->parts[0] : nullptr;
    return TKCastTo<TKcWindow>(part, kTKcWindowId);
}

TKcAppViewData* TKGetAppViewData(TKcWindow* window)
{
    // The search starts at the window itself and climbs by parent; a view data that is passed over
    // doesn't end it, so an outer window can still supply the answer.
    for (TKcWindow* w = window; w; w = w->parent) {
        auto* part = static_cast<TKcViewPart*>(w->CastTo(kTKTraitViewPart));
        TKcViewData* data = part ? part->owner : nullptr;
        auto* view = TKCastTo<TKcAppViewData>(data, kTKcAppViewDataId);
        // Two tests are needed: the plain null variant isn't hidden and is recognised by its class
        // id, while the fluff variant has a different class id and is caught by IsHidden.
        if (view && !view->IsHidden() && view->GetClassId() != kTKcNullAppViewDataId) return view;
    }
    return nullptr;
}

void TKAppViewDataInsetArea(TKcAppViewData* view, int32_t rect[4])
{
    // The array holds left, top, right and bottom edges, not a width and height. Insets 10, 20,
    // 30, 40 turn 0, 0, 800, 600 into 10, 20, 770, 560. Nothing stops large insets from crossing
    // the edges over.
    rect[0] += view->insets[0];
    rect[1] += view->insets[1];
    rect[2] -= view->insets[2];
    rect[3] -= view->insets[3];
}

void TKAppViewDataSetInsets(TKcAppViewData* view, const int32_t insets[4])
{
    // The caller must supply four values, since the whole array is copied. They are stored even
    // when there is no window yet.
    std::memcpy(view->insets, insets, sizeof view->insets);
    // The size is passed unchanged, as only the area inside has altered. Flags 3 include bit 2, so
    // the placed notice is posted even if MoveFrame returns 0, provided the view data is
    // placeable.
    if (TKcWindow* window = TKViewDataWindow(view))
        view->PlaceWindow(window, window->width, window->height, 3);
}

void TKAppViewDataClearInsets(TKcAppViewData* view)
{
    const int32_t none[4] = {};
    TKAppViewDataSetInsets(view, none);
}
