// What the dispatch's files share.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember_internal.h"
#include "framework/kernel/tkptrcell.h"

class TKcViewSetMembers;

const TKDispatchServices& TKDispatchHooks();
[[noreturn]] void TKDispatchRaise(uint32_t code);
// The interface that serves the id's class part, or null.
TKcMemberIface* TKServingIface(TKcObject* object, uint32_t id);
// The members of a collection that does not serve the id's class part itself (a named root
// that answers the view-set member part), or null: the call then goes to each member.
TKcViewSetMembers* TKCollectionOf(TKcObject* object, uint32_t id);
// Whether the object serves the id, itself or as a collection.
bool TKServes(TKcObject* object, uint32_t id);
// The undo kind of a call, computed behind a savepoint: a savepoint that runs out of memory
// leaves kind 0x0C (a new command, which flushes the log); other errors are raised again.
uint32_t TKUndoKindBehindSavepoint(uint32_t callFlags, uint32_t recordFlags);
// The availability conditions that hold now (bit 28: no notice before commands).
uint32_t TKDispatchConditions();
inline constexpr uint32_t kTKStateNoCommandNotice = 0x10000000;
// Refuses the call with the code of the first required condition that holds now.
void TKCheckConditions(TKcObject* object, uint32_t required);
// Tells the active view data of a change by the notification class.
void TKNoteActiveView(uint32_t noticeClass);
// Runs the queued script calls; an object the call returned is held meanwhile, and its
// deletion by them raises kTKErrResultReleased.
void TKRunQueuedScriptCalls(const TKValue* result);

// A counted reference on a collection while its members are called.
class TKCollectionHold {
public:
    explicit TKCollectionHold(TKcObject* collection);
    ~TKCollectionHold();
    TKCollectionHold(const TKCollectionHold&) = delete;
    TKCollectionHold& operator=(const TKCollectionHold&) = delete;

private:
    TKPtrCell cell_;
};
// Hands a command or a property set to the recorder as script text.
void TKRecordCommandCall(TKcObject* object, uint32_t id, const TKValue* args, uint32_t count);
void TKRecordPropertySet(TKcObject* object, uint32_t id, const TKValue* value);

// The command nesting count raised for a scope, lowered on every way out.
class TKNestingScope {
public:
    TKNestingScope() { ++TKRegistry().nesting; }
    ~TKNestingScope() { End(); }
    void End()
    {
        if (active_) --TKRegistry().nesting;
        active_ = false;
    }
    TKNestingScope(const TKNestingScope&) = delete;
    TKNestingScope& operator=(const TKNestingScope&) = delete;

private:
    bool active_ = true;
};

// The undo step of one call: a roll-back point on the current frame, then the step of the
// call's undo kind (none for kinds without a step). Close it on success; an error unwinding
// the frame rolls the step back.
class TKDispatchStep {
public:
    TKDispatchStep(uint32_t undoKind, uint32_t description);
    ~TKDispatchStep();  // a detached step that did not close ends its detached begin
    TKDispatchStep(const TKDispatchStep&) = delete;
    TKDispatchStep& operator=(const TKDispatchStep&) = delete;
    void Close();
    uint16_t UndoMode() const;  // what handlers pass to the undoable operations

private:
    uint16_t kind_;
    bool open_ = false;
};
