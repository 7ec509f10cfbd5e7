// Sub-objects: the owner held through a watched cell, counts passed on to the owner, the
// deletion that a task carries out once the sub-object is unused, the proxy's calls by
// number, and the names scripts read.
#include "framework/kernel/tksubobject.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <string>
#include <vector>

namespace {

// Passes what a sub-object is asked on to its owner, along one chain of raw owner pointers that
// calls, containers and names climb. A watched cell holds the owner as well, and detaching empties
// that cell but leaves the raw pointer set. When mode 0 reports the last release, a one-shot task
// is queued that looks at the count again before it deletes. That task and the sub-object point at
// each other, so whichever goes first clears the other's pointer. A proxy adds a step in front: it
// turns a number into a member id and uses that id on the owner.
constexpr uint8_t kDeletePriority = 253;
constexpr uint8_t kNumberMissing = 0x40;
constexpr uint32_t kRequestName = 256;
constexpr uint32_t kRequestQualifiedName = 257;
constexpr uint32_t kRequestDocument = 260;

// "Delete SubObject": deletes the sub-object when nobody uses it by the time it runs.
class TKcDeleteSubObjectTask : public TKcTask {
public:
    explicit TKcDeleteSubObjectTask(TKcSubObject* target)
        : TKcTask("Delete SubObject", nullptr, kDeletePriority, 0, kTKTaskOneShot | kTKTaskReady,
                  kTKModeBase),
          object(target)
    {
        TKConstructed(this, kTKAllocUnmanaged);
    }
    void Run() override
    {
        // Both links are cut before the delete, so the destructor finds no task to destroy while
        // this one is running. Somebody may have taken a count since the request; the sub-object
        // then lives on, and with deletion null again a later last release can queue a new task.
        TKcSubObject* target = object;
        object = nullptr;
        if (!target) return;
        target->deletion = nullptr;
        if (target->useCount == 0) delete target;
    }
    TKcSubObject* object;
};

TKcRefCountObj* Counted(TKcObject* object) { return TKCastTo<TKcRefCountObj>(object, kTKcRefCountObjId); }

TKcSubObject* AsSubObject(TKcObject* object) { return TKCastTo<TKcSubObject>(object, kTKcSubObjectId); }

std::string DocumentName(TKcObject* outer)
{
    auto* root = TKCastTo<TKcNRoot>(outer, kTKcNRootId);
    TKcNRoot* document = root ? root->GetContainer() : nullptr;
    if (!document) return {};
    TKValue value;
    TKValueInitRecord(&value);
    std::string name;
    TKQuietSection quiet;
    TKCatch([&] {
        TKObjectCommonProperty(document, &value, kTKPropName, kTKModeRead);
        // The text is copied into name because the value that holds it is cleared below. If the
        // name does not arrive as text, the result stays empty, which callers treat as no document
        // name.
        if (value.type == kTKValText && value.payload) name = reinterpret_cast<const char*>(value.payload);
    });
    TKValueClear(&value);
    return name;
}

}  // namespace

void* TKcSubObjectNamePart::CastTo(TKClassId id) { return object->CastTo(id); }
TKcObject* TKcSubObjectNamePart::GetNamedObject() { return object; }
const char* TKcSubObjectNamePart::Name() { return TKSubObjectName(object); }

TKcSubObject::TKcSubObject(TKcObject* owning, uint32_t memberId) : owner(owning), member(memberId)
{
    classTag = "SubO";
    TKPtrCellInit(&ownerCell);
    if (owner) TKPtrAssign(&ownerCell, TKCastTo<TKcSafeObj>(owner, kTKcSafeObjId));
}

TKcSubObject::~TKcSubObject()
{
    TKSubObjectDetach(this, 0);
    // A task that is still queued points at this object, so its pointer is cleared before it is
    // destroyed. When the task's own Run deletes the object, deletion is already null and this is
    // skipped.
    if (auto* task = static_cast<TKcDeleteSubObjectTask*>(deletion)) {
        task->object = nullptr;
        TKTaskDestroy(task);
    }
    TKPtrHolderDtor(&ownerCell, 0);
}

void TKcSubObject::UndoableDelete()
{
    TKSubObjectDetach(this, kTKUndoMode);
    TKcTraitObj::UndoableDelete();
}

void* TKcSubObject::CastTo(TKClassId id)
{
    if (id == kTKcSubObjectId) return static_cast<TKcObject*>(this);
    // The answer is a bare void pointer, so the conversion to this second base must happen here; a
    // caller cannot adjust the address afterwards.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitSubObjectName) return &namePart;
    return TKcTraitObj::CastTo(id);
}

uint32_t TKcSubObject::GetNestMask() { return owner ? owner->GetNestMask() : 0; }

void TKcSubObject::Release(uint16_t mode)
{
    // Undoes the count that AddRef took on the owner. The two must stay paired with the same mode,
    // and an owner that is not reference counted is passed over in both.
    if (TKcRefCountObj* o = Counted(owner)) o->Release(mode);
    TKcTraitObj::Release(mode);
}

void TKcSubObject::AddRef(uint16_t mode)
{
    if (TKcRefCountObj* o = Counted(owner)) o->AddRef(mode);
    TKcTraitObj::AddRef(mode);
}

void TKcSubObject::LastRelease(uint16_t mode) { RequestDeletion(mode); }

void TKcSubObject::RequestDeletion(uint16_t mode)
{
    // Any mode but 0 is left to the base class, and no task is made.
    if (mode) {
        TKcTraitObj::LastRelease(mode);
        return;
    }
    // One waiting task is enough: a second request finds deletion set and does nothing, because
    // the task reads the use count when it runs. Its constructor puts it in the scheduler's list.
    if (!deletion) deletion = new (kTKAllocUnmanaged, kTKGeneralPool) TKcDeleteSubObjectTask(this);
}

TKcNRoot* TKcSubObject::GetContainer()
{
    // Nested sub-objects are skipped. For the font of a border of a frame, the walk goes from the
    // border to the frame, and the frame is asked for its container.
    TKcObject* at = owner;
    while (TKcSubObject* level = AsSubObject(at)) at = level->owner;
    auto* root = TKCastTo<TKcNRoot>(at, kTKcNRootId);
    return root ? root->GetContainer() : nullptr;
}

TKcSubObjectProxy::TKcSubObjectProxy(TKcObject* owning, uint32_t memberId, const Number* table, uint16_t mode)
    : TKcSubObject(owning, memberId)
{
    // The pairs are copied, so the table need not outlive the constructor. A null table leaves the
    // proxy without numbers.
    for (const Number* n = table; n && n->number; ++n) numbers.push_back(*n);
    TKConstructed(this, mode);
}

void* TKcSubObjectProxy::CastTo(TKClassId id)
{
    if (void* answer = TKcSubObject::CastTo(id)) return answer;
    // Clearing the low 9 bits of a member id leaves its class part, so an entry 0x01FE2005 answers
    // for class 0x01FE2000. An id of 0 is kept out, since an entry below 0x200 would match it.
    for (const Number& n : numbers)
        if (id && (n.id & ~0x1FFu) == id) return static_cast<TKcObject*>(this);
    return nullptr;
}

void TKcSubObjectProxy::Forward(uint32_t n, const TKSubObjectRequest& request, TKValue* value, uint32_t flags)
{
    if (n >= 1 && n <= kTKSubObjectForwarders) InvokeByNumber(request, value, n, flags);
}

void TKcSubObjectProxy::InvokeByNumber(const TKSubObjectRequest& request, TKValue* value, uint32_t number,
                                       uint32_t flags)
{
    uint32_t id = 0;
    // The loop does not stop at a match, so the last entry wins when a number occurs twice. An
    // entry whose id is 0 counts as missing.
    for (const Number& n : numbers)
        if (n.number == number) id = n.id;
    if (!id) {
        value->flags |= kNumberMissing;
        return;
    }
    // Of the three kinds just the set passes the flags on, with bit 0 added. A kind other than 16,
    // 32 or 64 leaves the value as it is.
    switch (request.kind) {
    case 16:
        TKInvokeById(owner, request.source, id, value, request.extra);
        break;
    case 32:
        TKSetById(owner, request.source, id, value, flags | 1);
        break;
    case 64:
        TKGetById(owner, request.source, id, value);
        break;
    default:
        break;
    }
}

TKcObject* TKSubObjectOwner(TKcSubObject* object) { return object->owner; }
void TKSubObjectSetOwner(TKcSubObject* object, TKcObject* owner) { object->owner = owner; }

void TKSubObjectDetach(TKcSubObject* object, uint16_t mode)
{
    if (!object->owner) return;
    if (mode == 0)
        TKPtrAssign(&object->ownerCell, nullptr);
    else if (mode == kTKUndoMode)
        TKPtrClearUndoable(&object->ownerCell);
}

const char* TKSubObjectName(TKcSubObject* object)
{
    // The name stays null unless the lookup inside the catch completes, so callers have to check
    // for null.
    const char* name = nullptr;
    TKQuietSection quiet;
    TKCatch([&] { name = TKMemberName(object->member); });
    return name;
}

void TKSubObjectFullName(TKcSubObject* object, uint32_t request, TKValue* value)
{
    if (request != kRequestName && request != kRequestQualifiedName && request != kRequestDocument) {
        // The part works on a copy of the value inside the record, and its result is copied back
        // afterwards.
        TKCaptionRecord record{request, *value};
        object->objectIface.GetCaption(&record);
        *value = record.value;
        return;
    }
    std::vector<std::string> levels;
    TKcObject* at = object;
    while (TKcSubObject* level = AsSubObject(at)) {
        const char* name = TKSubObjectName(level);
        // The walk goes from the inside out, so each level is put in front and the outermost ends
        // up first. A level without a name still takes its place as an empty string.
        levels.insert(levels.begin(), name ? name : "");
        at = level->owner;
    }
    std::string document = DocumentName(at);
    std::string text;
    if (request == kRequestDocument) {
        text = "[" + document + "]";
    } else {
        text = document;
        // With document Book1 and levels Range and Font, the text grows from Book1 to Book1.Range
        // to Book1.Range.Font. Without a document name the first level gets no dot in front.
        for (const std::string& level : levels) text += (text.empty() ? "" : ".") + level;
    }
    TKValueClear(value);
    TKValueSetString(value, text.c_str(), 0);
}
