// The Colors collection: a detached colour per palette entry, made on first ask and held in the
// collection's cell for that entry; its walk and its lookup by position.
#include "script/sbcolors.h"

#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "script/sbobj.h"
#include "script/sbpool.h"

namespace {

// The walk over the entries in palette order.
class ColourIter final : public TKcBasicObject, public TKcIterIface {
public:
    explicit ColourIter(VirtualColorList* list) : TKcBasicObject(kTKModeBase), list_(list)
    {
        classTag = "SCIt";
        TKConstructed(this, kTKAllocUnmanaged);
    }
    using TKcObject::operator delete;
    // NewIterator takes the walk's block from the list's pool, so deletion hands it back through
    // SBPoolFree.
    static void operator delete(void* block) { SBPoolFree(block); }
    void* CastTo(TKClassId id) override
    {
        if (id == kTKIterIfaceId) return static_cast<TKcIterIface*>(this);
        return TKcBasicObject::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
    TKcObject* First() override
    {
        position_ = 0;
        return list_->Colour(0);
    }
    // A Next before any First gives entry 1, since position_ starts at 0.
    TKcObject* Next() override
    {
        // With 246 entries, a call at position 245 parks position_ at 246 and gives null, and
        // further calls stay there until First starts over.
        if (position_ >= kSBPaletteSize - 1) {
            position_ = kSBPaletteSize;
            return nullptr;
        }
        return list_->Colour(++position_);
    }

private:
    VirtualColorList* list_;
    uint32_t position_ = 0;
};

}  // namespace

VirtualColorList::VirtualColorList(TKcNRoot* owner, TKPoolId pool, uint16_t mode)
    : TKcNRoot(owner), pool_(pool)
{
    classTag = "SCls";
    TKConstructed(this, mode);
}

VirtualColorList::~VirtualColorList()
{
    // Cells whose colour was not asked for go through the same call, with a null object.
    for (TKPtrCell& cell : colours_) TKPtrHolderDtor(&cell, 0);
}

void* VirtualColorList::CastTo(TKClassId id)
{
    if (id == kVRDColorsClass) return static_cast<TKcObject*>(this);
    if (id == kTKTraitEnumIface) return static_cast<TKcEnumIface*>(&items_);
    if (id == kTKTraitColor) return static_cast<TKcColorPart*>(&colour_);
    return TKcNRoot::CastTo(id);
}

void VirtualColorList::operator delete(void* block) { SBPoolFree(block); }

void VirtualColorList::LastRelease(uint16_t mode)
{
    // A mode other than kTKUndoMode or 0 leaves the collection alive, unlike the sub-objects it
    // holds, which are deleted in that case.
    if (mode == kTKUndoMode)
        UndoableDelete();
    else if (mode == 0)
        delete this;
}

TKcObject* VirtualColorList::Colour(uint32_t index)
{
    if (index >= kSBPaletteSize) return nullptr;
    TKPtrCell& cell = colours_[index];
    if (!cell.object) {
        // The colour gets no map, so it cannot be read through its owner; Detach gives it the
        // palette index that ColourMember answers from.
        auto* colour = new (kTKAllocTracked, pool_) SBcSubObject(this, 0, kSBcColorId, nullptr, 0);
        colour->Detach(uint16_t(index));
        TKPtrSet(&cell, colour);
    }
    return static_cast<TKcObject*>(cell.object);
}

TKcIterIface* VirtualColorList::Items::NewIterator()
{
    return new (kTKAllocUnmanaged, list_->pool_) ColourIter(list_);
}

void VirtualColorList::Items::DeleteObject(TKcObject* object)
{
    if (object) delete object;
}

TKcObject* VirtualColorList::Items::FindItem(const TKEnumKey* key)
{
    if (!key || (key->kind != 2 && key->kind != 3)) return nullptr;
    // Only the low 16 bits count: key 0x10003 finds entry 3, while -1 becomes 65535, past the
    // palette, and finds null.
    return list_->Colour(uint32_t(key->key) & 0xFFFF);
}
