// Event delivery by kind, the state pre-check, automatic notices and notices to owners, and
// the walk over the window tree.
#include "framework/windows/tkwdispatch.h"

#include "framework/kernel/tklink.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwindow.h"

#include <algorithm>
#include <vector>

namespace {

// The automatic notice that follows an input event, to the owner and the listeners.
void AutomaticNotice(TKcWindow* window, uint32_t noticeClass, TKEventRecord* cause)
{
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(window, &notice, window, 1, noticeClass, reinterpret_cast<uintptr_t>(cause));
    TKWindowNotifyOwner(window, &notice);
    if (auto* link = static_cast<TKcLinkIface*>(window->CastTo(kTKTraitLinkIface)))
        link->PostNotice(1, reinterpret_cast<uintptr_t>(&notice));
}

}  // namespace

bool TKEventKindLookup(uint32_t kind, TKEventKindInfo* info)
{
    switch (kind) {
#define TK_EVENT_KIND_CASE(name, value, slot, notice, refused) \
    case value: \
        *info = {slot, notice, refused}; \
        return true;
        TK_EVENT_KINDS(TK_EVENT_KIND_CASE)
#undef TK_EVENT_KIND_CASE
    default:
        return false;
    }
}

bool TKAcceptsStates(uint32_t acceptance, uint32_t states)
{
    uint32_t consent = states & 0xF2000000;
    if (consent && (acceptance & 0xF2000000 & consent) != consent) return false;
    uint32_t excluded = states & 0x0DFFFFFF;
    return !(excluded && (acceptance & excluded));
}

uint32_t TKWindowAcceptsState(TKcWindow* window, uint32_t states)
{
    return TKAcceptsStates(window->StateAcceptance(), states) ? 1 : 0;
}

uint32_t TKWindowDispatchEvent(TKcWindow* w, TKEventRecord* e)
{
    if (!w || w->Closing()) return 0;
    e->target = w;
    uint32_t states = TKAppActiveStates();
    bool refused = states && !TKWindowAcceptsState(w, states);
    uint32_t noticeClass = 0;
    uint32_t result;
    // Input kinds answer 1 unhandled while refused, and no notice follows them then.
    auto input = [&](uint32_t cls, auto handler) {
        if (refused) return 1u;
        noticeClass = cls;
        return handler();
    };
    switch (e->kind) {
    case kTKEventKeyDown:
        result = input(1, [&] { return w->OnKeyDown(e); });
        break;
    case kTKEventKeyUp:
        result = input(1, [&] { return w->OnKeyUp(e); });
        break;
    case kTKEventChar:
        result = input(1, [&] { return w->OnKey(e); });
        break;
    case kTKEventMouseDown:
        result = input(8, [&] { return w->OnMouseDown(e); });
        break;
    case kTKEventMouseUp:
        result = input(8, [&] { return w->OnMouseUp(e); });
        break;
    case kTKEventMouseMove:
        result = input(0, [&] { return w->OnMouseMove(e); });
        break;
    case kTKEventDoubleClick:
        result = input(8, [&] { return w->OnDoubleClick(e); });
        break;
    case kTKEventActivate:
        noticeClass = 16;
        result = w->OnActivate(e);
        break;
    case kTKEventFrameChange:
        noticeClass = 2;
        result = w->OnFrameChange(e);
        break;
    case kTKEventFocus:
        noticeClass = 4;
        result = w->OnFocus(e);
        break;
    case kTKEventReserved:
        result = w->OnEvent1024(e);
        break;
    case kTKEventNotice:
        result = w->OnNotice(e);
        break;
    case kTKEventPaint:
        result = w->OnPaint(e);
        break;
    case kTKEventRectQuery:
        result = w->GetEventRect(e);
        break;
    case kTKEventDragEnter:
        result = w->OnDragEnter(e);
        break;
    case kTKEventDragOver:
        result = w->OnDragOver(e);
        break;
    case kTKEventDrop:
        result = w->OnDrop(e);
        break;
    case kTKEventDragLeave:
        result = w->OnDragLeave(e);
        break;
    case kTKEventFocusRequest:
        result = w->OnFocusRequest(e);
        break;
    case kTKEventFocusCommand:
        result = w->OnFocusCommand(e);
        break;
    default:
        result = 0;
        break;
    }
    if (noticeClass && !(w->noticeMask & noticeClass) && !w->Closing()) AutomaticNotice(w, noticeClass, e);
    if (result == 0) e->eventFlags |= kTKEventNotHandled;
    return result;
}

uint32_t TKWindowNotifyOwner(TKcWindow* window, TKEventRecord* event)
{
    TKcWindow* owner = window->owner;
    if (!owner || owner->Closing() || (owner->refusedKinds & kTKRefuseNotices)) return 0;
    return TKWindowDispatchEvent(owner, event);
}

uintptr_t TKNoticeFill(TKcWindow* window, TKEventRecord* notice, TKcWindow* sender, uint16_t value,
                       uint32_t classBit, uintptr_t data)
{
    notice->notice.sender = sender;
    notice->target = sender ? sender->owner : nullptr;
    notice->notice.senderId = window ? window->id : 0;
    notice->notice.value = value;
    notice->notice.classBit = classBit;
    notice->notice.data = data;
    return data;
}

void TKWindowSendEvent(TKcWindow* window, uint16_t value, uint32_t classBit, uintptr_t data)
{
    TKEventRecord notice(kTKEventNotice);
    if (window->noticeMask & classBit) return;
    TKNoticeFill(window, &notice, window, value, classBit, data);
    TKWindowNotifyOwner(window, &notice);
    if (auto* link = static_cast<TKcLinkIface*>(window->CastTo(kTKTraitLinkIface)))
        link->PostNotice(1, reinterpret_cast<uintptr_t>(&notice));
}

namespace {

// Depth first without recursion: children, then the next sibling, climbing back up; with
// siblings the start's following siblings come too.
uint32_t WalkFrom(TKcWindow* start, bool siblings,
                  uint32_t (*callback)(TKcWindow* window, uintptr_t argument), uintptr_t argument)
{
    TKcWindow* w = start;
    TKcWindow* top = start->parent;
    while (w) {
        if (uint32_t r = callback(w, argument)) return r;
        if (w->firstChild) {
            w = w->firstChild;
            continue;
        }
        while (w && w != top && !w->nextSibling && (siblings || w != start)) w = w->parent;
        if (!w || w == top || (!siblings && w == start)) break;
        w = w->nextSibling;
    }
    return 0;
}

}  // namespace

uint32_t TKWindowTreeForEach(uint32_t (*callback)(TKcWindow* window, uintptr_t argument), uintptr_t argument)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return 0;
    if (app->root) return WalkFrom(app->root, true, callback, argument);
    std::vector<TKcWindow*> tops = app->topLevels;  // a callback may close windows
    for (TKcWindow* top : tops) {
        if (std::find(app->topLevels.begin(), app->topLevels.end(), top) == app->topLevels.end()) continue;
        if (uint32_t r = WalkFrom(top, false, callback, argument)) return r;
    }
    return 0;
}
