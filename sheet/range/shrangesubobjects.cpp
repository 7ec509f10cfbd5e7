// Script sub-objects of ranges and range collections: the cells made on first request and the
// two request modes, served by what the scripting lends.
#include "sheet/range/shrangesubobjects.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

#include <new>

namespace {

// Routes script requests for sub-objects of a range or a collection to the serve function of a
// borrowed hook table. Both request functions end in Serve, which raises kTKErrBadProperty while
// no table is set; they differ in who keeps the cells and in the collection flag. The table is
// held by pointer, so it must stay alive until another table or null replaces it.
const SHSubObjectHooks* gScript = nullptr;

void Serve(TKcObject* owner, SHSubObjectCells* cells, const SHSubObjectRequest& request, TKValue* value,
           bool collection)
{
    if (!gScript) TKThrow(kTKErrBadProperty);
    gScript->serve(owner, cells, request, value, collection);
}

}  // namespace

void SHSetSubObjectHooks(const SHSubObjectHooks* hooks) { gScript = hooks; }

SHSubObjectCells::~SHSubObjectCells()
{
    for (TKPtrCell& cell : cells) TKPtrHolderDtor(&cell, 0);
}

bool SHIsSubObjectTrait(TKClassId id) { return gScript && gScript->isTrait(id); }

void SHRangeSubObjectRequest(TKcObject* range, SHSubObjectCells** holder, const SHSubObjectRequest& request,
                             TKValue* value)
{
    // The holder is stored before Serve tests for the hooks, so a request that raises still leaves
    // a block that SHFreeSubObjects has to release.
    if (!*holder) {
        void* block = TKMemAlloc(kTKGeneralPool, sizeof(SHSubObjectCells), 0, 0);
        *holder = new (block) SHSubObjectCells;
    }
    Serve(range, *holder, request, value, false);
}

void SHCollectionSubObjectRequest(TKcObject* collection, SHSubObjectCells* cells,
                                  const SHSubObjectRequest& request, TKValue* value)
{
    Serve(collection, cells, request, value, true);
}

void SHFreeSubObjects(SHSubObjectCells* holder)
{
    if (!holder) return;
    // The object was built in a pool block by placement new, so its destructor is called by hand
    // before the block goes back.
    holder->~SHSubObjectCells();
    TKMemFree(holder);
}

void SHcSubObjectPart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) TKThrow(kTKErrBadProperty);
    const SHSubObjectRequest request{call.id, uint16_t(call.reason == kTKCallSet ? 32 : 16)};
    if (own_)
        SHCollectionSubObjectRequest(owner_, own_, request, call.value);
    else
        SHRangeSubObjectRequest(owner_, holder_, request, call.value);
}
