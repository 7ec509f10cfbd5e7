// What the database statistics bodies share: the accumulator of the walk in progress and the
// selection with its walk.
#pragma once

#include "core/formula/fmdispatch.h"

#include <cstdint>

// Kept beside the value stack; a criteria formula may run another database @function during the
// walk, so each body has its own and the walk's callbacks reach the running one through gATDb.
struct ATDbAccumulator {
    long double sum;
    uint32_t values;  // delivered by the walk
    uint32_t texts;
    bool err, na;
    bool held, larger;  // the extremes
    double extreme;
    double mean;  // the deviations
};
extern ATDbAccumulator* gATDb;

void ATDbAdd();  // callback: the value added to the sum (a text adds 0), texts counted
// Checks the count arguments and walks the selection with callback into acc: true with the
// accumulator's entry on top; false with the arguments' ERR or NA in their place.
bool ATDbSelect(uint32_t count, ATDbAccumulator* acc, FMCellCallback callback);
// The accumulator's entry replaced by r, or by ERR or NA when the walk met them (ERR first).
void ATDbReplaceTop(const ATDbAccumulator& acc, double r);
