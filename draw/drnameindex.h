// The name indexes of a drawing (DRcNameIndex): one per family of kinds, made by the model on
// first use, listing the named drawn objects of the family in the order they were named. They
// find an object by name, name their kind in the user's language (three texts from a string
// base) and give the lowest name number no object of a kind uses. The seven classes are one
// implementation told apart by class id, string base, class tag and collection id.
#pragma once

#include "draw/drtypes.h"
#include "framework/kernel/tknameindex.h"

#include <cstdint>
#include <string>

class DRcDrawObject;

struct DRNameIndexClass {
    TKClassId classId;
    uint32_t stringBase;
    uint32_t classTag;
    uint32_t collectionId;
};

// The families of names, each with its index: drawn objects, charts, maps, embedded objects,
// data-link tables, query tables, web tables.
inline constexpr uint32_t kDRNameFamilies = 7;
// The family of a kind: charts, maps, embedded objects and the three tables have their own;
// every other kind is a drawn object's.
uint32_t DRNameFamily(TKClassId kind);
const DRNameIndexClass& DRNameIndexClassOf(uint32_t family);
// The class of an index by class id; null for an id that names none.
const DRNameIndexClass* DRFindNameIndexClass(TKClassId classId);

class DRcNameIndex final : public TKcNameIndexObj {
public:
    DRcNameIndex(const DRNameIndexClass& kind, uint16_t mode);

    void* CastTo(TKClassId id) override;  // its class id, then the framework index's ids
    TKClassId GetClassId() override { return kind.classId; }
    uint32_t ClassTag() const { return kind.classTag; }
    // The texts at the string base plus 0, 1 and 2; null for another which or a missing text.
    const char* GetEntryName(int which) override;
    bool AcceptsId(uint32_t id) override { return id == kind.collectionId; }
    bool IsNameFree(const char* name) override { return !FindObject(name); }
    // The object whose name is the given one, byte for byte, also when qualified with the
    // index's own name ("Rectangle 1:Drawings"); a name of more than 849 bytes names nothing.
    DRcDrawObject* FindObject(const char* name);

    const DRNameIndexClass& kind;

private:
    std::string texts_[3];
};

// The lowest name number that no object of the kind in the index uses; 1 for an empty index.
int32_t DRLowestFreeNameNumber(const DRcNameIndex* index, TKClassId kind);
