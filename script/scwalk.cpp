// Collection walks, item lookup and the collection members of handles.
#include "script/scwalk.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwcollholder.h"
#include "script/scerror.h"
#include "script/vhandle.h"

#include <iterator>
#include <string>

namespace {

// The error is reported before the throw. Since this never returns, callers need no return after
// it and may use what they have just tested.
[[noreturn]] void Raise(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// Null for a missing handle, a handle without a target, or a target that is not such a holder.
// Callers try this first and ObjectsOf second, so a target that offers both is walked by its
// names.
TKcCollectionHolder* RangesOf(VHandle* handle)
{
    TKcObject* target = handle ? VHGetTarget(handle) : nullptr;
    return target ? static_cast<TKcCollectionHolder*>(
                        static_cast<TKcObject*>(target->CastTo(kTKScriptCollectionClass)))
                  : nullptr;
}

TKcEnumIface* ObjectsOf(VHandle* handle)
{
    TKcObject* target = handle ? VHGetTarget(handle) : nullptr;
    return target ? static_cast<TKcEnumIface*>(target->CastTo(kTKTraitEnumIface)) : nullptr;
}

// A holder without a collection counts as empty. An index below this count therefore also proves
// that the collection exists, which SetText relies on.
uint32_t CountOf(const TKcCollectionHolder* ranges)
{
    return ranges->collection ? ranges->collection->Count() : 0;
}

// An iteration or lookup can end with null or with the TKEnumEnd marker. The marker is not null,
// so a plain null test would hand it to SetObject as if it were an item.
bool IsEnd(const TKcObject* object) { return !object || object == TKEnumEnd; }

void SetText(SCcBridge* bridge, const TKcCollectionHolder* ranges, uint32_t index, SCValue* out)
{
    const char* text = TKCollectionGetName(ranges->collection, int32_t(index));
    *out = SCValue{};
    out->type = kSCString;
    out->payload = bridge->instance->MakeString(text ? text : "", -1);
}

// An object as a new handle.
void SetObject(SCcBridge* bridge, TKcObject* object, SCValue* out)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, reinterpret_cast<uintptr_t>(object), kTKValObject);
    SCValueToScript(bridge, &value, out);
    TKValueClear(&value);
}

// The walk owns its iterator, which is deleted through the object it names. Walks over names have
// none, and setting the pointer to null makes a second call do nothing.
void GiveBack(SCWalk& walk)
{
    if (walk.iterator) delete walk.iterator->GetNamedObject();
    walk.iterator = nullptr;
}

// The live walk of that state on the handle, or null.
SCWalk* LiveWalk(SCcBridge* bridge, VHandle* handle, uint32_t state)
{
    // The state number alone is not enough: the walk must also have been begun on this handle, so
    // one handle cannot advance or end the walk of another.
    auto found = bridge->walks.find(state);
    return found != bridge->walks.end() && handle && found->second.handle == handle->serial ? &found->second
                                                                                            : nullptr;
}

void EndWalk(SCcBridge* bridge, uint32_t state)
{
    auto found = bridge->walks.find(state);
    if (found == bridge->walks.end()) return;
    // The iterator must go before the map entry, which holds the only pointer to it.
    GiveBack(found->second);
    bridge->walks.erase(found);
}

}  // namespace

int16_t SCIterFirst(SCcBridge* bridge, VHandle* handle, SCWalkParams* p)
{
    p->value = SCValue{};
    p->found = 0;
    p->state = 0;
    // The walk stays local until its first item is known. An empty object collection gives its
    // iterator back and leaves state at 0, whereas an empty collection of names still gets a state
    // with found at 0.
    SCWalk walk{handle ? handle->serial : 0, nullptr, 0};
    if (TKcCollectionHolder* ranges = RangesOf(handle)) {
        // The cursor lives until the walk ends, also over an empty collection.
        if (CountOf(ranges)) {
            SetText(bridge, ranges, 0, &p->value);
            p->found = 1;
        }
    } else if (TKcEnumIface* objects = ObjectsOf(handle)) {
        walk.iterator = objects->NewIterator();
        TKcObject* first = walk.iterator ? walk.iterator->First() : nullptr;
        if (IsEnd(first)) {
            GiveBack(walk);
            return kSCDone;
        }
        SetObject(bridge, first, &p->value);
        p->found = 1;
    } else {
        Raise(kTKErrNoCollection);
    }
    p->state = ++bridge->lastWalk;
    bridge->walks[p->state] = walk;
    return kSCDone;
}

int16_t SCIterNext(SCcBridge* bridge, VHandle* handle, SCWalkParams* p)
{
    p->value = SCValue{};
    p->found = 0;
    SCWalk* walk = LiveWalk(bridge, handle, p->state);
    if (!walk) Raise(kSCErrNoWalk);
    if (walk->iterator) {
        TKcObject* next = walk->iterator->Next();
        if (IsEnd(next)) {
            // This erases the map entry that walk points to, so walk must not be used afterwards.
            // Another step with the same state raises kSCErrNoWalk.
            EndWalk(bridge, p->state);
        } else {
            SetObject(bridge, next, &p->value);
            p->found = 1;
        }
    } else {
        TKcCollectionHolder* ranges = RangesOf(handle);
        // SCIterFirst already gave index 0, so the cursor moves before it is compared. With three
        // names the steps give 1 and 2, then 3 fails the test and ends the walk. The count is read
        // afresh each time, so a collection that has shrunk ends the walk early.
        if (ranges && ++walk->cursor < CountOf(ranges)) {
            SetText(bridge, ranges, walk->cursor, &p->value);
            p->found = 1;
        } else {
            EndWalk(bridge, p->state);
        }
    }
    // The handle cannot be null here, as LiveWalk has matched it. From 0, kVHUndoSteps calls only
    // count; the next one flushes the undo and starts again. The step that ends a walk counts too.
    if (handle->steps >= kVHUndoSteps) {
        TKUndoFlush();
        handle->steps = 0;
    } else {
        ++handle->steps;
    }
    return kSCDone;
}

int16_t SCIterEnd(SCcBridge* bridge, VHandle* handle, SCWalkParams* p)
{
    // A walk that has already run out is no error here, so a loop may call this after its last
    // step. The flush and the reset of the step count happen either way.
    if (LiveWalk(bridge, handle, p->state)) EndWalk(bridge, p->state);
    TKUndoFlush();
    if (handle) handle->steps = 0;
    return kSCDone;
}

int16_t SCIterItem(SCcBridge* bridge, VHandle* handle, SCItemParams* p)
{
    p->found = 0;
    *p->value = SCValue{};
    TKValue key;
    TKValueInitRecord(&key);
    SCValueFromScript(bridge, &key, p->key, 0);
    // Only a long key is taken as a position. Other types leave -1, which the tests below refuse,
    // as they do a negative key.
    bool number = key.type == kTKValLong;
    int32_t position = number ? int32_t(uint32_t(key.payload)) : -1;
    // The text is copied because the key record is cleared before the lookup, and byName below
    // points into this copy.
    std::string text = key.type == kTKValText && TKValueText(&key) ? TKValueText(&key) : "";
    bool isText = key.type == kTKValText;
    TKValueClear(&key);
    if (TKcCollectionHolder* ranges = RangesOf(handle)) {
        // Positions start at 0: with three names 0 to 2 are found, and 3 leaves found at 0. A text
        // key finds nothing in this kind of collection.
        if (number && position >= 0 && uint32_t(position) < CountOf(ranges)) {
            SetText(bridge, ranges, uint32_t(position), p->value);
            p->found = 1;
        }
    } else if (TKcEnumIface* objects = ObjectsOf(handle)) {
        TKcObject* item = nullptr;
        if (isText) {
            // The second field tells FindItem how to read the first: 1 for a name, 2 for a
            // position.
            TKEnumKey byName{reinterpret_cast<uintptr_t>(text.c_str()), 1};
            item = objects->FindItem(&byName);
        } else if (number && position >= 0) {
            TKEnumKey byPosition{uintptr_t(position), 2};
            item = objects->FindItem(&byPosition);
        }
        if (!IsEnd(item)) {
            SetObject(bridge, item, p->value);
            p->found = 1;
        }
    } else {
        Raise(kTKErrNoCollection);
    }
    return kSCDone;
}

int16_t SCCollectionMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, uint16_t count,
                           SCValue* arguments)
{
    SCValue ignored;
    // The result goes into the first argument. When the caller passes none, it goes into a local
    // value and is dropped.
    SCValue* slot = count && arguments ? &arguments[0] : &ignored;
    switch (memberId) {
    case kSCPropCount: {
        uint32_t items = 0;
        if (TKcCollectionHolder* ranges = RangesOf(handle))
            items = CountOf(ranges);
        else if (TKcEnumIface* objects = ObjectsOf(handle))
            items = objects->Count();
        else
            Raise(kTKErrNoCollection);
        *slot = SCValue{items, 0, kSCLong};
        return kSCDone;
    }
    case kSCCmdFirstItem: {
        // A handle has one member walk at a time, so a repeated first-item call ends the earlier
        // walk before its state number is overwritten.
        auto previous = bridge->memberWalks.find(handle->serial);
        if (previous != bridge->memberWalks.end()) {
            EndWalk(bridge, previous->second);
            bridge->memberWalks.erase(previous);
        }
        SCWalkParams walk{};
        SCIterFirst(bridge, handle, &walk);
        // State 0 means that no walk was kept, so nothing is stored and a following next-item call
        // raises kSCErrNoWalk.
        if (walk.state) bridge->memberWalks[handle->serial] = walk.state;
        *slot = walk.value;
        return kSCDone;
    }
    case kSCCmdNextItem: {
        auto own = bridge->memberWalks.find(handle->serial);
        if (own == bridge->memberWalks.end()) Raise(kSCErrNoWalk);
        SCWalkParams walk{};
        walk.state = own->second;
        SCIterNext(bridge, handle, &walk);
        // SCIterNext has already ended the walk at this point. Dropping its number makes the next
        // call fail at the lookup above.
        if (!walk.found) bridge->memberWalks.erase(handle->serial);
        *slot = walk.value;
        return kSCDone;
    }
    case kSCCmdItem: {
        SCValue none{};
        // The key is the second argument and the result replaces the first. Without a second
        // argument an empty value serves as the key.
        SCItemParams item{slot, count > 1 ? &arguments[1] : &none, 0};
        SCIterItem(bridge, handle, &item);
        // SCIterItem only reports a missing item through found; as a member call it becomes an
        // error.
        if (!item.found) Raise(kSCErrNoItem);
        return kSCDone;
    }
    default:
        Raise(kTKErrBadCommand);
    }
}

// A serial of 0 ends every walk of the bridge, another value only those of that handle.
void SCEndWalks(SCcBridge* bridge, uint32_t handleSerial)
{
    for (auto walk = bridge->walks.begin(); walk != bridge->walks.end();) {
        if (handleSerial && walk->second.handle != handleSerial) {
            ++walk;
            continue;
        }
        GiveBack(walk->second);
        walk = bridge->walks.erase(walk);
    }
    // The member walks are dropped by the same rule, so none keeps the state number of a walk that
    // was just ended.
    for (auto own = bridge->memberWalks.begin(); own != bridge->memberWalks.end();)
        own = !handleSerial || own->first == handleSerial ? bridge->memberWalks.erase(own) : std::next(own);
}
