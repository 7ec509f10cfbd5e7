// The log's global state, its life, its queries and the Undo menu item.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"

#include <cstring>

namespace {

// Holds the one global log and carries it from its blank state through creation to termination,
// which makes it blank again. TKUndoState links the ring's sentinel to itself before handing the
// log out, while simple queries read the variable directly. The menu refresh passes the newest
// undoable step's text to the registered hook.
TKUndoLog MakeLog()
{
    TKUndoLog log{};
    log.ring.prev = log.ring.next = nullptr;
    log.ring.flags = kTKUndoSentinel;
    log.savepointCounter = 1;
    log.maxSteps = 1;
    return log;
}

TKUndoLog gLog = MakeLog();

void LinkSentinel(TKUndoLog& log)
{
    // A sentinel linked inside MakeLog could end up pointing at the local log, so the links stay
    // null until the log is in its final place.
    if (!log.ring.next) log.ring.prev = log.ring.next = &log.ring;
}

TKUndoStep* NewestUndoable()
{
    for (TKUndoStep* s = gLog.newest; s; s = s->prev) {
        if (TKUndoStepIsUndoable(s)) return s;
    }
    return nullptr;
}

// Descriptions of 32 bytes or more are not shown.
constexpr size_t kMaxDescription = 32;

}  // namespace

TKUndoLog& TKUndoState()
{
    LinkSentinel(gLog);
    return gLog;
}

void TKUndoCreate()
{
    TKUndoLog& log = TKUndoState();
    if (log.created) return;
    log.pool = TKPoolCreate(0, 0, "Undo", 0);
    log.created = true;
    TKUndoHold();
    TKUndoAddBlock(kTKUndoBlockBytes, true);
    log.flushEnabled = true;
    log.maxSteps = 1;
    log.savepointsEnabled = true;
}

void TKUndoTerminate()
{
    TKUndoLog& log = TKUndoState();
    if (!log.created) return;
    TKUndoFlush();
    TKUndoReleaseBlocks();
    // The blocks' data areas come from this pool, so it is destroyed after they are freed.
    TKPoolDestroy(log.pool);
    // The reset below clears the whole state, so the hooks are set aside to stay registered.
    const TKUndoUiHooks* hooks = log.hooks;
    log = MakeLog();
    LinkSentinel(log);
    log.hooks = hooks;
}

void TKUndoSetUiHooks(const TKUndoUiHooks* hooks) { TKUndoState().hooks = hooks; }

bool TKUndoIsSuspended() { return gLog.suspended || !gLog.created; }
bool TKUndoIsDiscarding() { return gLog.discarding; }
bool TKUndoCanUndo() { return NewestUndoable() != nullptr; }
bool TKUndoStepIsUndoable(const TKUndoStep* step)
{
    return step->level == 0 && (step->flags & kTKStepUndoable);
}
TKUndoStep* TKUndoNewestStep() { return gLog.newest; }

void TKUndoSetOwner(TKcObject* owner)
{
    if (owner != gLog.owner) TKUndoFlush();
    gLog.owner = owner;
}

void TKUndoRefreshMenu(bool withText)
{
    const TKUndoUiHooks* hooks = gLog.hooks;
    if (!hooks || !hooks->undoItem) return;
    TKUndoStep* step = NewestUndoable();
    if (!withText) {
        hooks->undoItem(step != nullptr, nullptr);
        return;
    }
    const char* text = nullptr;
    const char* loaded = nullptr;
    if (step && (step->flags & kTKStepDescriptionId)) {
        uint16_t length = 0;
        text = loaded = TKLoadString(uint32_t(step->description), &length);
    } else if (step) {
        text = reinterpret_cast<const char*>(step->description);
    }
    // A step without a description, or with one of 32 bytes, passes an empty text; 31 bytes still
    // go through.
    hooks->undoItem(step != nullptr, text && std::strlen(text) < kMaxDescription ? text : "");
    // Released only after the hook has run, since the text passed to it may be this loaded string.
    if (loaded) TKResourceRelease(loaded);
}
