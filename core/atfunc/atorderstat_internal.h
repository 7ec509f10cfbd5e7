// What the order statistics share: the values of arguments gathered into a sorted array of the
// general pool.
#pragma once

#include "core/atfunc/atstat_internal.h"

#include <cstdint>

// The values of one call, ascending; the array is freed with the record.
struct ATOrderValues {
    double* at = nullptr;
    uint32_t n = 0;
    ATOrderValues() = default;
    ATOrderValues(const ATOrderValues&) = delete;
    ATOrderValues& operator=(const ATOrderValues&) = delete;
    ~ATOrderValues();
};

enum class ATGathered : uint8_t {
    kReady,  // the values are in the array
    kFail,  // ERR among them, none at all, or a range that could not be read: the failure exit
    kNA,  // NA among them (and no ERR)
    kNoMemory,  // no array, or no room on the stack: ERR
};

// Walks copies of count arguments lying under `above` entries twice, counting and then storing
// their values, and sorts them ascending (sort) or leaves them in walk order.
ATGathered ATGatherValues(uint32_t count, uint32_t above, ATArgWalk walk, bool sort, ATOrderValues* out);
// The usual answer to what was gathered when it is not kReady: the failure exit of a body with
// count arguments of which popped are gone, NA, or ERR.
void ATAnswerGathered(ATGathered g, int32_t count, int32_t popped);
