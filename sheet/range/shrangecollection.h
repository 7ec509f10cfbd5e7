// The range collection: several selected worksheet ranges held as one object. The frame makes
// it through the view interface of the range that was selected first when another one joins
// the selection; it is the framework's view data set (class 0x01120600) with the ranges as its
// members, and it answers the range-or-collection trait (0x0100B600) for all of them.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdset.h"
#include "sheet/range/shprintable.h"
#include "sheet/range/shrangesubobjects.h"

#include <cstdint>

class RGcRange;
class TDcRange;

class SHcRangeCollection;

// The range-or-collection part of a collection; its column and row commands by id reach the
// operations below with their flag (0 when left out).
class SHcRangeOrCollection : public TKcMemberIface {
public:
    explicit SHcRangeOrCollection(SHcRangeCollection* set) : set_(set) {}
    virtual ~SHcRangeOrCollection() = default;
    SHcRangeOrCollection(const SHcRangeOrCollection&) = delete;
    SHcRangeOrCollection& operator=(const SHcRangeOrCollection&) = delete;

    // Both answer the truth value 1 with cleared flags: a collection stands for a range too.
    virtual void IsARange(TKValue* value);
    virtual void IsACollection(TKValue* value);
    void Invoke(TKMemberCall& call) override;
    // The first member, from index 0, with a protected cell on a protected sheet: 1; 0 for
    // none and for an empty collection.
    virtual uint32_t Protected();
    // Columns or rows inserted or deleted over every member (the argument handed to each, 0
    // for whole columns or rows), the members with the furthest first column or row first, so
    // that the others still stand where they were; refused before anything changes with
    // 0x8006C102 while the document is read-only and 0x8006C103 for a protected cell of a
    // member. An empty collection does nothing.
    virtual void InsertColumns(uint32_t argument);
    virtual void InsertRows(uint32_t argument);
    virtual void DeleteColumns(uint32_t argument);
    virtual void DeleteRows(uint32_t argument);
    // The named styles of a collection are its first member's: each call goes to member 0 with
    // its arguments (shrangenamedstyle.h); an empty collection does nothing.
    virtual void DefineNamedStyle(TKValue* args, uint32_t count);
    virtual void ModifyNamedStyle(TKValue* args, uint32_t count);
    virtual void RenameNamedStyle(TKValue* args, uint32_t count);
    virtual void DeleteNamedStyle(TKValue* args, uint32_t count);

private:
    TDcRange* FirstMember();
    using MemberOperation = uint32_t (*)(RGcRange* range, uint32_t argument);
    void OnEveryMember(MemberOperation operation, bool byColumns, uint32_t argument);

    SHcRangeCollection* set_;
};

class SHcRangeCollection final : public TKcViewDSet {
public:
    SHcRangeCollection(TKcNRoot* owner, uint16_t mode) : TKcViewDSet(owner, mode), zone_(mode) {}
    // The view data set's parts, then the range-or-collection and printable parts.
    void* CastTo(TKClassId id) override;
    // No data set keeps the collection: it goes with its last holder (undoably in zone 0x2000).
    void LastRelease(uint16_t mode) override;

    SHcRangeOrCollection rangeOrCollection{this};
    SHcCollectionPrintable printable{this};  // %Printable (shprintable.h)
    SHSubObjectCells subObjects;  // the script sub-objects of the collection classes
    SHcSubObjectPart subObjectPart{this, nullptr, &subObjects};  // their traits (shrangesubobjects.h)

private:
    uint16_t zone_;
};
