// The script colour trait's part (0x01009600) as other tools ask it: besides the members it
// serves by id, the palette position nearest to an RGB value. The scripting tool's colours and
// its Colors collection answer it.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkdispatch.h"

#include <cstdint>

class TKcColorPart : public TKcMemberIface {
public:
    // The palette entry nearest to red * 65536 + green * 256 + blue.
    virtual uint16_t NearestIndex(uint32_t rgb) = 0;

protected:
    ~TKcColorPart() = default;
};
