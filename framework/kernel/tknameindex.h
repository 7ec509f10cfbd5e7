// Name indexes: the objects of one scope found by name, part by part (a qualified name
// "name:index" is searched in the index of that name; a dotted rest in the found data set),
// and the enumeration interface that walks, counts and finds items.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tknroot.h"

#include <cstddef>
#include <cstdint>

// What iterators may answer instead of null at the end of a walk.
extern TKcObject* const TKEnumEnd;

// Which item FindItem looks for: kind 1 a name (key is the text), 2 and 3 a 0-based position.
struct TKEnumKey {
    uintptr_t key;
    uint8_t kind;
};

// The enumeration interface (trait kTKTraitEnumIface) over the items of a collection.
class TKcEnumIface {
public:
    TKcEnumIface() = default;
    TKcEnumIface(const TKcEnumIface&) = delete;
    TKcEnumIface& operator=(const TKcEnumIface&) = delete;

    virtual void* CastTo(TKClassId id);  // this part for kTKTraitEnumIface
    virtual TKcIterIface* NewIterator();  // null: nothing to enumerate; the caller deletes it
    virtual void DeleteObject(TKcObject* object);  // delete
    virtual TKcObject* FindItem(const TKEnumKey* key);  // by name or position, or null
    virtual uint32_t Count();  // the items a fresh walk meets

protected:
    ~TKcEnumIface() = default;
};

// Kinds of GetEntry.
enum : uint16_t { kTKEntryFirst = 1, kTKEntryRemove = 2, kTKEntryAdd = 3 };

// A name index (class kTKcNameIndexId): a named root whose entries (TKcObjNode) link the objects
// it indexes. Concrete indexes answer their class id and their entry names.
class TKcNameIndexObj : public TKcNRoot, public TKcNameIndex {
public:
    TKcNameIndexObj(TKcNRoot* owner, uint16_t mode);
    ~TKcNameIndexObj() override;  // the entries and their list; the objects stay

    void* CastTo(TKClassId id) override;  // kTKcNameIndexId, kTKTraitEnumIface, the named root's ids
    void Save(TKArchiveRecord* record) override;  // the persistence header
    void Load(TKArchiveRecord* record) override;
    int IsPersistent() override { return 0; }
    bool HasName() override { return true; }
    // The index's own name (entry name 0), cut at a character; "" when it has none.
    void GetName(char* buffer, size_t size) override;
    TKcNRoot* GetNamedOwner() override { return this; }

    bool IsNameFree(const char* name) override;  // Find finds nothing
    bool ValidateName(const char* name) override;  // 1 to 283 characters
    // First: the first entry; Add: a new entry for the object (allocated in the mode);
    // Remove: the object's entry leaves (0x2000 undoably, 0 destroyed, else only unlinked).
    virtual TKcObjNode* GetEntry(TKcObject* object, uint16_t kind, uint16_t mode);
    virtual TKcNRoot* Find(const char* name);  // null when nothing matches
    virtual bool AcceptsId(uint32_t kindId);  // 0
    // A qualified "name:index" (this index's name after the last ':'): rest is the part
    // after the ':', qualifier the whole text, length the bytes before the ':'.
    virtual bool ParseName(const char* text, const char** rest, const char** qualifier, size_t* length);

    // The enumeration part: a walk over the indexed objects.
    class Enum final : public TKcEnumIface {
    public:
        explicit Enum(TKcNameIndexObj* index) : index_(index) {}
        TKcIterIface* NewIterator() override;

    private:
        TKcNameIndexObj* index_;
    };

    Enum enumIface{this};
    TKcObjList* entries;
};

uint32_t TKNameIndexCount(TKcNameIndexObj* index);  // the entries
