// The ANIM tool, its data set and the location object.
#include "draw/animtool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkweventpos.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwsys.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32thread.h"
#include "shell/vrdmenus.h"

#include <cstring>

namespace {

// Finds a window by the name of the object it shows, remembers it as the target and asks it where
// an element lies on the screen. SetTarget comes first: it sets or clears the target in the data
// set. GetLocation then sends that window a rectangle query and stores the answer in the set's
// single location object, which gives out its edges and window handle as readable members. Without
// a target or an answer, the location is all zeros.
constexpr size_t kNameBuffer = sizeof ANElementQuery::name;

class ANcAnimTool final : public TKcTool {
public:
    explicit ANcAnimTool(uint32_t module) : TKcTool(module, kTKModeBase)
    {
        classTag = "ANTl";
        TKConstructed(this, kTKAllocTracked);
    }
    // A data set for any class id.
    TKcObject* CreateObject(TKClassId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        return new (kTKAllocTracked, kTKGeneralPool)
            ANcDSet(this, TKCastTo<TKcNRoot>(owner, kTKcNRootId), mode);
    }
};

// The name of the object the window shows: its view data's.
bool NamedSo(TKcWindow* window, const char* name)
{
    auto* part = static_cast<TKcViewPart*>(window->CastTo(kTKTraitViewPart));
    if (!part || !part->owner) return false;
    // Filled with zeros, and the last byte is set to zero again after the call, so the comparison
    // ends within the buffer whatever GetName wrote. An object without a name matches nothing, not
    // even an empty search name.
    char own[kNameBuffer] = {};
    part->owner->GetName(own, sizeof own);
    own[kNameBuffer - 1] = 0;
    return own[0] && std::strcmp(own, name) == 0;
}

// Depth first among the windows from the first: each, its children, then its next sibling.
TKcWindow* FindAmong(TKcWindow* first, const char* name)
{
    for (TKcWindow* window = first; window; window = window->nextSibling) {
        if (NamedSo(window, name)) return window;
        if (TKcWindow* found = FindAmong(window->firstChild, name)) return found;
    }
    return nullptr;
}

TKcWindow* FindNamed(TKcWindow* start, const char* name)
{
    // The start window is tested apart from its children, because FindAmong would go on to its
    // siblings, which are outside the search.
    return NamedSo(start, name) ? start : FindAmong(start->firstChild, name);
}

// A lightweight window draws on its host's native window.
HWND SystemHandle(const TKcWindow* window)
{
    if (window->nativeWindow) return window->nativeWindow;
    return window->host ? window->host->nativeWindow : 0;
}

}  // namespace

ANcMouseLoc::ANcMouseLoc(TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner) { TKConstructed(this, mode); }

void* ANcMouseLoc::CastTo(TKClassId id)
{
    if (id == kANTraitMouseLoc) return static_cast<TKcMemberIface*>(&properties);
    return TKcNRoot::CastTo(id);
}

void ANcMouseLoc::Properties::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallGet || !call.value) return;
    const int32_t fields[] = {location_->left, location_->top, location_->right, location_->bottom,
                              int32_t(location_->handle)};
    // The member id less kANPropLeft is the index into fields, so the ids must stay consecutive
    // and in the order of that array. The range is checked before the value is cleared, so an
    // unknown id leaves the value alone.
    if (call.id < kANPropLeft || call.id > kANPropHandle) return;
    TKValueClear(call.value);
    TKValueSet(call.value, uint32_t(fields[call.id - kANPropLeft]), kTKValLong);
}

ANcDSet::ANcDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode)
    : TKcListDSet(reinterpret_cast<uintptr_t>(tool), owner, mode | kTKModeBase)
{
    TKConstructed(this, mode);
}

// The set owns the location it made on the first request; without one this deletes null, which
// does nothing.
ANcDSet::~ANcDSet() { delete location; }

void* ANcDSet::CastTo(TKClassId id)
{
    if (id == kANTraitAnim) return static_cast<ANAnimIface*>(&anim);
    return TKcListDSet::CastTo(id);
}

TKClassId ANcDSet::GetClassId() { return kANcDSetId; }

TKcWindow* ANcDSet::Part::SetTarget(HWND handle, int32_t kind, const char* name)
{
    // The old target is dropped first, so a failed search or an unknown kind leaves no target
    // instead of the previous one.
    set_->target = nullptr;
    if (kind == kANTargetPanel) {
        // This kind ignores the handle and the name and takes its window from the application.
        TKcAppl* app = TKGetApp();
        set_->target = app ? TKCastTo<TKcWindow>(TKAppGetQandel(app), kTKcWindowId) : nullptr;
        return set_->target;
    }
    TKcWindow* start = handle ? TKWindowActiveChild(TKWindowFromHandle(handle)) : nullptr;
    TKcWindow* found = start && name ? FindNamed(start, name) : nullptr;
    if (!found) return nullptr;
    switch (kind) {
    case kANTargetGrandparent:
        // The focus goes to the window that was found, while the target is its ancestor. A window
        // too near the top for one gives a null target.
        TKFocusWindow(found);
        set_->target = found->parent ? found->parent->parent : nullptr;
        break;
    case kANTargetParent:
        TKFocusWindow(found);
        set_->target = found->parent;
        break;
    case kANTargetFound:
        found->Refresh();
        set_->target = found;
        break;
    default:
        break;
    }
    return set_->target;
}

void ANcDSet::Part::GetLocation(TKValue args[6])
{
    // One object serves each call on this set, so a later call overwrites the numbers an earlier
    // caller still reads through it.
    if (!set_->location) set_->location = new (kTKAllocUnmanaged, kTKGeneralPool) ANcMouseLoc(set_, 0);
    ANcMouseLoc* loc = set_->location;
    loc->left = loc->top = loc->right = loc->bottom = 0;
    loc->handle = 0;
    if (TKcWindow* target = set_->target) {
        // Arguments 1 to 4 fill the query with a name and three numbers; argument 0 is the request
        // and argument 5 takes the result. The query starts as zeros and at most one byte less
        // than the buffer is copied, so a long name is cut but still terminated.
        ANElementQuery query{};
        if (const char* name = TKValueText(&args[1])) std::strncpy(query.name, name, kNameBuffer - 1);
        for (int i = 0; i < 3; ++i) query.values[i] = TKValueLong(&args[2 + i]);
        TKEventRecord e(kTKEventRectQuery);
        e.target = target;
        e.rect.request = uint32_t(TKValueLong(&args[0]));
        e.rect.data = reinterpret_cast<uintptr_t>(&query);
        if (TKWindowDispatchEvent(target, &e)) {
            // A window that answers for another part of it names itself; else the target answered.
            auto* answered = e.rect.data != reinterpret_cast<uintptr_t>(&query)
                                 ? reinterpret_cast<TKcWindow*>(e.rect.data)
                                 : target;
            // The rectangle is left, top, width and height: 10, 20, 30, 40 gives the corners (10,
            // 20) and (40, 60), each mapped to the screen separately.
            const int32_t* r = e.rect.rect;
            TKMapPoint(answered, r[0], r[1], &loc->left, &loc->top, WGL_MAP_TO_SCREEN);
            TKMapPoint(answered, r[0] + r[2], r[1] + r[3], &loc->right, &loc->bottom, WGL_MAP_TO_SCREEN);
            loc->handle = uint32_t(uintptr_t(SystemHandle(answered)));
        }
    }
    TKValueClear(&args[5]);
    TKValueSet(&args[5], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(loc)), kTKValObject);
}

uint32_t ANcDSet::Part::GetValue(uintptr_t) { return 0; }

uint32_t ANcDSet::Part::Delay(uint16_t milliseconds)
{
    // Started at 0xFFFFFFF0, a count of 0x10 gives a difference of 0x20, so 32 milliseconds have
    // passed. A delay of 0 returns at once, and the result is the tick count at the end, not the
    // time waited.
    const DWORD start = GetTickCount();
    DWORD now = start;
    // Unsigned differences stay right across the counter's wrap.
    while (DWORD(now - start) < milliseconds) {
        Sleep(1);
        now = GetTickCount();
    }
    return now;
}

TKcTool* ANIMToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) ANcAnimTool(module); }
