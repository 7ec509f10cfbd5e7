// Every body that the @function descriptor rows name, declared from their body column, so that a
// new body needs its row and its definition only. A family's header may say more about its
// bodies' arguments.
#pragma once

#include "core/formula/fmdispatch.h"

#include <cstdint>

#define FM_FUNCTION(number, name, args, traits, widened, body, ...) void body(int32_t count);
#include "core/formula/fmfunctions.def"
#undef FM_FUNCTION
