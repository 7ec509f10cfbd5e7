// View data sets: the member entries and their undoable changes, the set's view interface
// and script part, names made of the members' names, and saving and loading the members.
#include "framework/kernel/tkviewdset.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// The index is not checked here; callers stay below Count() or test it first, as At does.
TKcViewSetEntry* EntryAt(const TKcViewDSet* set, int32_t index)
{
    return static_cast<TKcViewSetEntry*>(set->entries->At(index));
}

TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

void ReleaseSet(void* payload) { (*static_cast<TKcViewDSet**>(payload))->Release(0); }

// A change in undo mode keeps the set alive until its record goes, however it goes.
void HoldForUndo(TKcViewDSet* set, uint16_t mode)
{
    // Without an undo record nothing would ever give the reference back, so none is taken outside
    // undo mode or while undo is suspended.
    if (mode != kTKUndoMode || TKUndoIsSuspended()) return;
    set->AddRef(0);
    // The payload stores the set's address, which is why ReleaseSet goes through a pointer to a
    // pointer. It serves as both handlers, so either way the record ends drops the reference.
    void* payload = TKUndoAlloc(ReleaseSet, ReleaseSet, sizeof(TKcViewDSet*), true);
    *static_cast<TKcViewDSet**>(payload) = set;
    TKUndoCommit();
}

// In undo mode the entry has to survive for the log to put it back; otherwise nobody else holds it
// once it is out of the array, and it is freed at once.
void Dispose(TKcViewSetEntry* entry, uint16_t mode)
{
    if (mode == kTKUndoMode)
        entry->UndoableDelete();
    else
        delete entry;
}

}  // namespace

TKcViewSetEntry::TKcViewSetEntry(TKcViewDSet* set, TKcSafeObj* view, uint16_t mode)
    : TKcBasicObject(kTKModeBase)
{
    // The set becomes the cell's target before a view goes in, so the cell never holds a view
    // without one.
    TKPtrSetTarget(&cell, set);
    TKPtrAssign(&cell, view);
    TKConstructed(this, mode);
}

TKcViewSetEntry::~TKcViewSetEntry() { TKPtrHolderDtor(&cell, 2); }

void TKcViewSetEntry::UndoableDelete()
{
    TKPtrDetachUndoable(&cell);
    TKUndoLogObject(this);
}

// Forwarding to the set lets a caller holding one part reach all the interfaces the set answers
// for.
void* TKcViewSetMemberPart::CastTo(TKClassId id) { return set->CastTo(id); }
TKcObject* TKcViewSetMemberPart::GetNamedObject() { return set; }

// Duplicates are not looked for: a view added twice has two entries, and Remove takes out the
// first of them.
void TKcViewSetMemberPart::Add(TKcSafeObj* view, uint16_t mode)
{
    HoldForUndo(set, mode);
    auto* entry = new (kTKAllocTracked, kTKGeneralPool) TKcViewSetEntry(set, view, 0);
    set->entries->Append(entry, mode);
}

void TKcViewSetMemberPart::Remove(TKcSafeObj* view, uint16_t mode)
{
    // The search comes before HoldForUndo, so removing a view that is not a member leaves no undo
    // record behind.
    int32_t index = IndexOf(view);
    if (index == kTKIndexNone) return;
    HoldForUndo(set, mode);
    auto* entry = static_cast<TKcViewSetEntry*>(set->entries->RemoveRange(index, 1, mode));
    Dispose(entry, mode);
}

// Takes no mode: the entry is deleted at once and cannot be brought back by undo.
void TKcViewSetMemberPart::RemoveAt(int32_t index)
{
    if (index < 0 || index >= Count()) return;
    delete static_cast<TKcViewSetEntry*>(set->entries->RemoveRange(index, 1, 0));
}

void TKcViewSetMemberPart::Replace(TKcSafeObj* view, TKcSafeObj* other, uint16_t mode)
{
    if (view == other) return;
    int32_t index = IndexOf(view);
    if (index == kTKIndexNone) return;
    HoldForUndo(set, mode);
    auto* entry = new (kTKAllocTracked, kTKGeneralPool) TKcViewSetEntry(set, other, 0);
    // Set puts the new entry at the same index and hands back the old one to dispose of. The other
    // members keep their places, so set->current still means the same position.
    Dispose(static_cast<TKcViewSetEntry*>(set->entries->Set(index, entry, mode)), mode);
}

TKcObject* TKcViewSetMemberPart::At(int32_t index)
{
    // Any index outside the members gives null. Callers that ask for member 0 of a possibly empty
    // set depend on this.
    TKcViewSetEntry* entry = index >= 0 && index < Count() ? EntryAt(set, index) : nullptr;
    return entry ? entry->cell.object : nullptr;
}

bool TKcViewSetMemberPart::Contains(TKcObject* view) { return IndexOf(view) != kTKIndexNone; }
// entries is null once UndoableDelete has detached the array; the set then counts as empty, which
// keeps the loops over members away from it.
int32_t TKcViewSetMemberPart::Count() { return set->entries ? int32_t(set->entries->Count()) : 0; }
int32_t TKcViewSetMemberPart::GetCurrent() { return set->current; }

void TKcViewSetMemberPart::SetCurrent(int32_t index, uint16_t mode)
{
    // The index is stored as given; GetShownObject compares it with the count when it uses it.
    HoldForUndo(set, mode);
    *TKUndoSaveWord(reinterpret_cast<uint32_t*>(&set->current), mode) = uint32_t(index);
}

int32_t TKcViewSetMemberPart::IndexOf(TKcObject* view)
{
    for (int32_t i = 0, n = Count(); i < n; ++i)
        if (EntryAt(set, i)->cell.object == view) return i;
    return kTKIndexNone;
}

uint32_t TKcViewSetMemberPart::GetFrozen() { return set->frozen; }
void TKcViewSetMemberPart::SetFrozen(uint32_t word) { set->frozen = word; }

TKcObject* TKcViewSetView::GetNamedObject() { return set; }

void TKcViewSetView::SetActive(uint32_t flag)
{
    // Members are told first, in order, and the set's own state follows through the base class. A
    // member without a view interface is skipped.
    for (int32_t i = 0, n = set->memberPart.Count(); i < n; ++i)
        if (TKcViewIface* member = TKViewIfaceOf(set->memberPart.At(i))) member->SetActive(flag);
    TKcViewIface::SetActive(flag);
}

TKcSafeObj* TKcViewSetView::GetShownObject()
{
    int32_t count = set->memberPart.Count();
    if (count == 0) return TKcViewIface::GetShownObject();
    // With three members, current 2 gives the last one's object and current 3 gives null. Only an
    // empty set answers as a plain view does.
    if (set->current < 0 || set->current >= count) return nullptr;
    TKcViewIface* member = TKViewIfaceOf(set->memberPart.At(set->current));
    return member ? member->GetShownObject() : nullptr;
}

uint32_t TKcViewSetView::ShowsSame(TKcViewIface* other)
{
    // The first member speaks for the whole set; an empty set falls back to the base class.
    TKcViewIface* first = TKViewIfaceOf(set->memberPart.At(0));
    return first ? first->ShowsSame(other) : TKcViewIface::ShowsSame(other);
}

void* TKcViewSetScript::CastTo(TKClassId id) { return set->CastTo(id); }
TKcObject* TKcViewSetScript::GetNamedObject() { return set; }

void TKcViewSetScript::AddMember(TKcSafeObj* view)
{
    TKcViewIface* member = TKViewIfaceOf(view);
    // While the set is active, a member with a view interface is activated in the frame and no
    // entry is added here. RemoveMember makes the same choice with Deselect1.
    if (set->view.IsActive() && member)
        member->ActivateInFrameNow();
    else
        set->memberPart.Add(view, kTKUndoMode);
}

void TKcViewSetScript::RemoveMember(TKcSafeObj* view)
{
    TKcViewIface* member = TKViewIfaceOf(view);
    if (set->view.IsActive() && member)
        member->Deselect1();
    else
        set->memberPart.Remove(view, kTKUndoMode);
}

void TKcViewSetScript::MemberAt(int32_t index, TKValue* value)
{
    // An index out of range stores a null object, not an error. For a real member the value takes
    // a counted reference, which clearing the value releases.
    TKValueSet(value, reinterpret_cast<uintptr_t>(set->memberPart.At(index)), kTKValObject);
}

void TKcViewSetScript::MemberCount(TKValue* value)
{
    TKValueSet(value, uint32_t(set->memberPart.Count()), kTKValLong);
}

TKcViewDSet::TKcViewDSet(TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner)
{
    classTag = "VSet";
    // The ownership flag is what lets the destructor delete the array without walking through its
    // entries.
    entries = new TKcPtrArray(10, 0x7FFFFFFF, 4, 0, kTKArrayOwnsEntries, 0);
    TKConstructed(this, mode);
}

TKcViewDSet::~TKcViewDSet()
{
    // Deselecting comes first because it may still need the members, which go with the array.
    if (view.IsActive()) view.Deselect(0);
    delete entries;
}

void TKcViewDSet::UndoableDelete()
{
    // Going from the last entry to the first keeps the remaining indexes valid: three entries are
    // removed as 2, 1, 0.
    for (int32_t i = memberPart.Count() - 1; i >= 0; --i)
        static_cast<TKcViewSetEntry*>(entries->RemoveRange(i, 1, kTKUndoMode))->UndoableDelete();
    // The pointer is kept aside because the next statement sets the field to null, undoably,
    // before the array itself is given to the undo log.
    TKcPtrArray* array = entries;
    *TKUndoSaveWord(&entries, kTKUndoMode) = nullptr;
    array->DeleteUndoable();
    ReleaseLinks();
    view.ReleaseUndoable();
    TKcNRoot::UndoableDelete();
}

void TKcViewDSet::Save(TKArchiveRecord* record)
{
    TKPersistSaveHeader(this, record);
    view.Save(record);
    record->saving->BeginRecord(kTKTagViewSetMembers);
    // The count precedes the cells because Load has no other way to know how many to read.
    TKArchivePutWord(record->saving, uint32_t(memberPart.Count()));
    for (int32_t i = 0, n = memberPart.Count(); i < n; ++i) TKPtrSave(&EntryAt(this, i)->cell, record);
    record->saving->EndRecord();
}

void TKcViewDSet::Load(TKArchiveRecord* record)
{
    TKPersistLoadHeader(this, record);
    view.Load(record);
    record->loading->BeginRecord(kTKTagViewSetMembers);
    uint32_t count = TKArchiveGetWord(record->loading);
    for (uint32_t i = 0; i < count; ++i) {
        auto* entry = new (kTKAllocTracked, kTKGeneralPool) TKcViewSetEntry(this, nullptr, 0);
        // The entry joins the array before its cell is read, so the set already owns it if reading
        // fails. Entries are allocated one by one, so a cell keeps its address while the array
        // grows.
        entries->Append(entry, 0);
        TKPtrReadWatched(&entry->cell, record);
    }
    record->loading->EndRecord();
}

void* TKcViewDSet::CastTo(TKClassId id)
{
    // The result is an untyped pointer, so each branch first converts to the exact class the
    // caller will cast back to; returning plain this could point at the wrong subobject.
    if (id == kTKTraitViewIface || id == kTKIfaceView) return static_cast<TKcViewIface*>(&view);
    if (id == kTKTraitViewSetMembers) return static_cast<TKcViewSetMembers*>(&memberPart);
    if (id == kTKIfaceViewSetScript) return &script;
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (id == kTKViewDSetId || id == kTKcNRootId) return static_cast<TKcObject*>(this);
    return TKcNRoot::CastTo(id);
}

void* TKcViewDSet::QueryIface(TKClassId id)
{
    if (void* part = CastTo(id)) return part;
    // This interface is never looked for among the members, even if one of them could answer it.
    // For other ids the first member with an answer wins.
    if (id == kTKIfacePanelHost) return nullptr;
    for (int32_t i = 0, n = memberPart.Count(); i < n; ++i)
        if (TKcObject* member = memberPart.At(i))
            if (void* part = member->QueryIface(id)) return part;
    return nullptr;
}

uint32_t TKcViewDSet::GetOleClassTag()
{
    TKcObject* first = memberPart.At(0);
    TKcObject* named = first ? first->GetNamedObject() : nullptr;
    return named ? named->GetOleClassTag() : 0;
}

uint32_t TKcViewDSet::GetNestMask()
{
    // The masks are united: members with 0x1 and 0x4 give 0x5.
    uint32_t mask = 0;
    for (int32_t i = 0, n = memberPart.Count(); i < n; ++i)
        if (TKcObject* member = memberPart.At(i)) mask |= member->GetNestMask();
    return mask;
}

void TKcViewDSet::GetName(char* buffer, size_t size)
{
    if (size == 0) return;
    buffer[0] = 0;
    size_t used = 0;
    for (int32_t i = 0, n = memberPart.Count(); i < n; ++i) {
        TKcNRoot* named = NamedOf(memberPart.At(i));
        if (!named) continue;
        char name[kTKNameBytes];
        named->GetName(name, sizeof name);
        size_t length = std::strlen(name);
        // Every name after the first needs one more byte for its comma. With size 8, "abc" and
        // "de" fill 6 characters; a third name "f" would need 2 more, and 6 + 2 leaves no room for
        // the terminating zero, so the text stays "abc,de".
        size_t needed = length + (used ? 1 : 0);
        // A member whose name is empty or does not fit ends the text there.
        if (length == 0 || used + needed >= size) return;
        if (used) buffer[used++] = ',';
        // The terminating zero is copied too, so the buffer is a complete text whenever the loop
        // ends.
        std::memcpy(buffer + used, name, length + 1);
        used += length;
    }
}

bool TKcViewDSet::HasName()
{
    int32_t count = memberPart.Count();
    for (int32_t i = 0; i < count; ++i) {
        TKcNRoot* named = NamedOf(memberPart.At(i));
        // One unnamed member is enough to make the set unnamed, and so is having no members at
        // all.
        if (!named || !named->HasName()) return false;
    }
    return count > 0;
}

TKcNameIndex* TKcViewDSet::GetNameIndex()
{
    TKcNRoot* first = NamedOf(memberPart.At(0));
    return first ? first->GetNameIndex() : nullptr;
}

const char* TKcViewDSet::GetKindName()
{
    TKcNameIndex* index = GetNameIndex();
    return index ? index->GetEntryName(2) : nullptr;
}

uint32_t TKcViewDSet::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code != TKNoticeDeleted && code != TKNoticeDeletedUndoable) return 0;
    auto* gone = reinterpret_cast<TKcSafeObj*>(data);
    // An active set deselects the member and leaves its entry alone here. An inactive one drops
    // the entry in mode 0, so no undo record is made, unless frozen is set, which keeps the
    // entries as they are.
    if (view.IsActive()) {
        if (TKcViewIface* member = TKViewIfaceOf(gone)) member->Deselect(1);
    } else if (!frozen) {
        memberPart.Remove(gone, 0);
    }
    return 0;
}
