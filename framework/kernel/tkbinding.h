// Binding an object made by class id for one member of an owner (a range's font, a document's
// creation date): the owner whose members it reads and writes by id, the member it stands for,
// and the owner's member behind each of its own. Owners below the tool that makes the object
// bind it through this part without knowing its class.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class TKcObject;

struct TKMemberBinding {
    uint32_t own;  // the object's member
    uint32_t owner;  // the owner's member it stands for
};

class TKcMemberBindable {
public:
    // The owner is not counted: the owner keeps the object. The map is copied.
    virtual void Bind(TKcObject* owner, uint32_t member, const TKMemberBinding* map, uint32_t count) = 0;

protected:
    ~TKcMemberBindable() = default;
};
