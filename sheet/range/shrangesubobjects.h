// Script sub-objects of a worksheet range and of a range collection: a range's borders, frame
// colour, background and font as objects of the sub-object tool, made on first request through
// the owner's child factory, kept in a cell of their own and handed out again on every later
// request; the range's by the members 0x1A01600 + k (the border kinds), 0x1A01800,
// 0x1A02200 and 0x1A02400.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;

// The cells of the sub-objects: the nine border kinds, the frame colour, the background, the
// font, and two kept free.
struct SHSubObjectCells {
    static constexpr uint32_t kCount = 14;
    SHSubObjectCells() = default;
    ~SHSubObjectCells();  // each cell let go of its object
    SHSubObjectCells(const SHSubObjectCells&) = delete;
    SHSubObjectCells& operator=(const SHSubObjectCells&) = delete;
    TKPtrCell cells[kCount]{};
};

// One request: the member and mode 16 (answer the sub-object in the value, an object
// reference) or 32 (copy the state of the sub-object given in the value into it).
struct SHSubObjectRequest {
    uint32_t id;
    uint16_t mode;
};

// What the scripting lends the ranges at start-up: which traits are its sub-object traits, and
// the serving of one request over an owner's cells (a collection's with the collection classes).
// Without it a range or a collection answers no sub-object trait.
struct SHSubObjectHooks {
    bool (*isTrait)(TKClassId id) = nullptr;
    void (*serve)(TKcObject* owner, SHSubObjectCells* cells, const SHSubObjectRequest& request,
                  TKValue* value, bool collection) = nullptr;
};
// Null takes them back; the table stays the caller's.
void SHSetSubObjectHooks(const SHSubObjectHooks* hooks);

// Whether a trait is one of the four sub-object traits.
bool SHIsSubObjectTrait(TKClassId id);
// The range's request (its holder made on first use, from the general pool); kTKErrBadProperty
// for another member, the factory's code when the class cannot be made (the cell stays empty).
void SHRangeSubObjectRequest(TKcObject* range, SHSubObjectCells** holder, const SHSubObjectRequest& request,
                             TKValue* value);
// The range collection's request, with the collection classes, over cells it keeps itself.
void SHCollectionSubObjectRequest(TKcObject* collection, SHSubObjectCells* cells,
                                  const SHSubObjectRequest& request, TKValue* value);
// The range's holder let go (null: nothing).
void SHFreeSubObjects(SHSubObjectCells* holder);

// The sub-object traits of a range or a collection: gets are mode 16, sets mode 32.
class SHcSubObjectPart final : public TKcMemberIface {
public:
    SHcSubObjectPart(TKcObject* owner, SHSubObjectCells** holder, SHSubObjectCells* own)
        : owner_(owner), holder_(holder), own_(own)
    {
    }
    void Invoke(TKMemberCall& call) override;

private:
    TKcObject* owner_;
    SHSubObjectCells** holder_;  // a range's: made on first request
    SHSubObjectCells* own_;  // a collection's
};
