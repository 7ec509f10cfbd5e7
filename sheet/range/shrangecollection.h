// The range collection: several selected worksheet ranges held as one object. The frame makes
// it through the view interface of the range that was selected first when another one joins
// the selection; it is the framework's view data set (class 0x01120600) with the ranges as its
// members, and it answers the range-or-collection trait (0x0100B600) for all of them.
#pragma once

#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdset.h"

#include <cstdint>

inline constexpr TKClassId kSHTraitRangeOrCollection = 0x0100B600;

class SHcRangeCollection;

// The range-or-collection part of a collection.
class SHcRangeOrCollection {
public:
    explicit SHcRangeOrCollection(SHcRangeCollection* set) : set_(set) {}
    virtual ~SHcRangeOrCollection() = default;
    SHcRangeOrCollection(const SHcRangeOrCollection&) = delete;
    SHcRangeOrCollection& operator=(const SHcRangeOrCollection&) = delete;

    // Both answer the truth value 1 with cleared flags: a collection stands for a range too.
    virtual void IsARange(TKValue* value);
    virtual void IsACollection(TKValue* value);
    // The first member, from index 0, with a protected cell on a protected sheet: 1; 0 for
    // none and for an empty collection.
    virtual uint32_t Protected();

private:
    SHcRangeCollection* set_;
};

class SHcRangeCollection final : public TKcViewDSet {
public:
    SHcRangeCollection(TKcNRoot* owner, uint16_t mode) : TKcViewDSet(owner, mode) {}
    // The view data set's parts, then the range-or-collection part.
    void* CastTo(TKClassId id) override;

    SHcRangeOrCollection rangeOrCollection{this};
};
