// The style part of a document (trait 0x01FCC800): the style manager whose 16-bit style ids
// the document's objects use. The document that has one answers the trait with this part.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class TKcStylePart {
public:
    virtual uint32_t StyleManager() = 0;  // the document's style manager handle

protected:
    ~TKcStylePart() = default;
};
