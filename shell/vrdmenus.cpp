// Menu items shown, hidden and grayed by command id in a menu owner's bar, the modes of the
// application's frames, the active view and document, the pinned document and the file
// index, children by class id, the digit height and the local date, and the end of the
// application's tasks.
#include "shell/vrdmenus.h"

#include "shell/base/vrdappmode.h"
#include "shell/vrdappl.h"
#include "shell/vrdtasks.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkindexhost.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "platform/gfx/gfxtext.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32window.h"

#include <unistd.h>

namespace {

// Flag bit 2 alone picks the mode: flags 0x6 give 19, flags 0x3 give 18.
constexpr uint32_t kModeByFlagSet = 19;
constexpr uint32_t kModeByFlagClear = 18;
constexpr uint32_t kFileIndexOrder = 10100;

// The cast is unchecked, so whatever an owner keeps in menuBar has to be a TKcMenuBar. A null
// owner or an empty slot gives null, which callers treat as no item.
TKcMenuBar* BarOf(TKcListenerPart* owner)
{
    return owner ? static_cast<TKcMenuBar*>(owner->menuBar.object) : nullptr;
}

// The document a view belongs to: the first of its named owners that is a container.
TKcObject* DocumentOfView(TKcObject* view)
{
    auto* named = TKCastTo<TKcNRoot>(view, kTKcNRootId);
    // The walk starts at the owner, so a view that is itself a container is not its own document.
    for (TKcNRoot* at = named ? named->owner : nullptr; at; at = at->owner)
        if (at->CastTo(kTKcCONTAINERId)) return at;
    return nullptr;
}

}  // namespace

uint32_t TKMenuEnableItem(TKcListenerPart* owner, uint32_t id, uint32_t state)
{
    TKcMenuBar* bar = BarOf(owner);
    TKcItem* item = bar ? TKMenuFindItem(bar, id) : nullptr;
    // A missing item and one already in the wanted state both answer 0, and neither schedules a
    // refresh.
    if (!item || !TKItemEnable(item, state != 0, 0)) return 0;
    TKMenuRefreshFor(0, id, item);
    return 1;
}

TKcItem* TKMenuGrayItem(TKcListenerPart* owner, uint32_t id, uint32_t b)
{
    TKcMenuBar* bar = BarOf(owner);
    TKcItem* item = bar ? TKMenuFindItem(bar, id) : nullptr;
    if (!item) return nullptr;
    bool unavailable = item->itemFlags & kTKItemUnavailable;
    // With b 0 an available item passes and gets the disabled flag; with b 0 an already
    // unavailable one is returned untouched. A non-null result therefore does not mean that
    // something changed.
    if (unavailable != (b != 0)) return item;
    TKItemSetFlags(item, kTKItemDisabled, b == 0, kTKUndoMode);
    TKMenuRefreshFor(0, id, item);
    return item;
}

void TKAppSetModeByFlag(uint32_t flags)
{
    TKAppSetMode((flags & 0x4) ? kModeByFlagSet : kModeByFlagClear, true);
}

TKcWindow* TKWindowActiveChild(TKcWindow* window)
{
    TKcWindow* top = TKGetTopLevelWindow(window);
    return top ? TKFrameGetActiveChild(top) : nullptr;
}

HWND TKSetFocusIfActive(TKcWindow* window)
{
    HWND active = GetActiveWindow();
    DWORD process = 0;
    if (!window || !window->nativeWindow || !active) return 0;
    GetWindowThreadProcessId(active, &process);
    // The active window may belong to another process; taking the focus then is refused. The 0
    // returned here looks the same as having had no previous focus.
    if (process != DWORD(getpid())) return 0;
    return SetFocus(window->nativeWindow);
}

TKcObject* TKAppGetActiveDocument(VRDcAppl* app)
{
    // The pin outranks the active view, so VRDCreateDocument can make its new document the active
    // one while it is still being set up, before any view of it exists.
    if (app->pinned.object) return app->pinned.object;
    if (TKcObject* document = DocumentOfView(TKGetActiveView())) return document;
    TKListLink* first = app->objects.First();
    // In an empty list First() answers the sentinel itself, which stands for no document.
    return first != &app->objects.sentinel ? first->object : nullptr;
}

void VRDPinDocument(VRDcAppl* app, TKcObject* document)
{
    TKPtrAssign(&app->pinned, TKCastTo<TKcSafeObj>(document, kTKcSafeObjId));
}

TKcNameIndexObj* VRDAppGetFileIndex(VRDcAppl* app)
{
    return app->indexHost.FindOrCreateIndex(kVRDcFileIDXId, kFileIndexOrder, 0);
}

TKcObject* TKFindChildById(TKcObject* object, uint32_t id)
{
    auto* set = object && id ? TKCastTo<TKcDSet>(object, kTKcDSetId) : nullptr;
    TKcDSetChildIter* it = set ? set->NewChildIterator(0) : nullptr;
    if (!it) return nullptr;
    TKcObject* found = nullptr;
    for (TKcObject* child = it->First(); child && !found; child = it->Next())
        if (child->GetClassId() == id) found = child;
    // The iterator is owned here and is released whether or not a child matched.
    delete it;
    return found;
}

int32_t TKGetDigitHeight(uintptr_t context, uintptr_t font)
{
    int32_t width = 0, height = 0;
    WGLGetTextExtentPoint(WGLHCTX(context), "0", 1, uint32_t(font), &width, &height);
    return height;
}

void VRDGetLocalDate(VRDLocalDate* date)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The year counts from 1900, so 2024 is stored as 124, while month and day stay as the system
    // gives them, January being 1.
    date->year = uint16_t(now.wYear - 1900);
    date->month = now.wMonth;
    date->day = now.wDay;
}

void VRDDestroyAppTasks(VRDcAppl* app)
{
    if (app->shutdownTask) TKTaskDestroy(app->shutdownTask);
    if (app->quitTask) TKTaskDestroy(app->quitTask);
    // Clearing both pointers makes a second call do nothing instead of destroying the same tasks
    // again.
    app->shutdownTask = nullptr;
    app->quitTask = nullptr;
}
