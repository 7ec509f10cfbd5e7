// The holder a script sees for a named-item collection handed to it as a value: a counted
// object of the script collection class that keeps the collection alive, and deletes it with
// itself when the value owned it.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKCollection;

// The class (and OLE tag) scripts know the holder by.
inline constexpr TKClassId kTKScriptCollectionClass = 0x2913005D;

class TKcCollectionHolder : public TKcSafeObj {
public:
    TKcCollectionHolder(TKCollection* collection, uint32_t owned, uint16_t mode);  // TKCollectionHolderCtor
    ~TKcCollectionHolder() override;  // an owned collection goes with it

    void* CastTo(TKClassId id) override;  // the script class, the safe and counted object, 0
    TKClassId GetClassId() override { return kTKScriptCollectionClass; }
    uint32_t GetOleClassTag() override { return 0; }
    void LastRelease(uint16_t mode) override;  // deleted, undoably when a zone is given

    TKCollection* collection;
    uint32_t owned;
};

// A holder (general pool, pooled) for a collection value: the value's ownership passes to
// the holder, so the collection keeps one owner. Null for a value of another type.
TKcCollectionHolder* TKCollectionHolderFromValue(TKValue* value);
