// Index hosts: the part of a scope that keeps its name indexes, makes them on demand as
// the scope's children and saves them with the scope (record 268 of order numbers).
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkpersist.h"

#include <cstdint>

inline constexpr uint16_t kTKTagIndexHost = 268;

// The index part of a scope: its indexes in descending order number, each the scope's child.
class TKcIndexHost : public TKcEnumIface {
public:
    explicit TKcIndexHost(TKcDSet* scope);  // the scope makes and deletes the indexes
    virtual ~TKcIndexHost();  // the entries, and the indexes through the scope's DeleteChild

    // Every index and entry goes undoably, and the list of entries too (TKDetachMemberList);
    // until an undo brings them back the host finds, makes and loads nothing.
    virtual void UndoableDelete();
    virtual void Save(TKArchiveRecord* record);
    // Reads the record of order numbers, then the indexes; a load that fails leaves no
    // entry without its index.
    virtual void Load(TKArchiveRecord* record);
    TKcIterIface* NewIterator() override;  // over the indexes

    // The index of the class at or above the order number, made as the scope's child when
    // it has none; indexes of equal order stay in the order they were made.
    virtual TKcNameIndexObj* FindOrCreateIndex(TKClassId classId, uint32_t order, uint16_t mode);
    virtual TKcNRoot* FindInIndexes(const char* name);  // the first index's find
    virtual TKcNameIndexObj* FindIndex(TKClassId classId);
    // The index that accepts the kind, else the one the kind table names (made on demand).
    virtual TKcNameIndexObj* IndexForKind(uint32_t kindId);
    virtual TKcNameIndexObj* FindIndexByName(const char* name);  // byte for byte

    TKcDSet* scope;
    TKcObjList* entries;  // null once deleted undoably

private:
    TKListLink* First();  // the first entry's link; null (as End) without a list
    TKListLink* End();
};
