// TKcObject: the header every framework object starts with, its default operations and
// the allocation of objects through TKNew.
#include "framework/kernel/tkobject.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

TKcObject::TKcObject(uint16_t mode) : flags(TKConstructionCode(this))
{
    if (mode & kTKModeNotNew)
        flags = 0;
    else
        TKConstructed(this, mode);
}

TKcObject::~TKcObject()
{
    // An object deleted before its frame ends must not be deleted again by that frame.
    if (flags & kTKObjMadeByNew) {
        TKWithdrawCleanup(this, 0, TKObjectAbandon);
        TKUndoForgetCreation(this);
    }
}

void TKcObject::UndoableDelete()
{
    if (flags & kTKObjMadeByNew) TKUndoLogObject(this);
}

void TKcObject::Save(TKArchiveRecord*) {}
void TKcObject::Load(TKArchiveRecord*) {}
void* TKcObject::CastTo(TKClassId id) { return id == 0 ? this : nullptr; }
TKcObject* TKcObject::GetNamedObject() { return this; }
void* TKcObject::QueryIface(TKClassId id) { return CastTo(id); }
void TKcObject::Reserved() {}
TKClassId TKcObject::GetClassId() { return 0; }
uint32_t TKcObject::GetOleClassTag() { return 0; }
void TKcObject::NoteModified(uint32_t, uint32_t) {}
uint32_t TKcObject::GetNestMask() { return 0; }

void* TKcObject::operator new(std::size_t size, TKAllocType type, TKPoolId pool)
{
    return TKNew(uint32_t(size), type, pool);
}

void TKcObject::operator delete(void* block, TKAllocType, TKPoolId) { TKAbandonConstruction(block); }

void TKcObject::operator delete(void* block) { TKDelete(block); }
