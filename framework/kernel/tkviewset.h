// The member part of view data sets: a multiple selection that behaves as one view. An
// object that answers it and is a named root is a collection, whose members the dispatch
// addresses one by one.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class TKcObject;

class TKcViewSetMembers {
public:
    virtual int32_t Count() = 0;
    virtual TKcObject* At(int32_t index) = 0;  // null outside 0..Count() - 1

protected:
    ~TKcViewSetMembers() = default;
};
