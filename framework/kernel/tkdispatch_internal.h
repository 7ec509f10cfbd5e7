// What the dispatch's files share.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember_internal.h"

const TKDispatchServices& TKDispatchHooks();
[[noreturn]] void TKDispatchRaise(uint32_t code);
// The interface that serves the id's class part, or null.
TKcMemberIface* TKServingIface(TKcObject* object, uint32_t id);
// Refuses the call with the code of the first required condition that holds now.
void TKCheckConditions(TKcObject* object, uint32_t required);
// Tells the active view data of a change by the notification class.
void TKNoteActiveView(uint32_t noticeClass);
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
