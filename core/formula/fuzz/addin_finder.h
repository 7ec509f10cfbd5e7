// The add-in finder of the formula fuzzers: one add-in, "@ADD(" with two arguments.
#pragma once

#include "core/formula/formula.h"

#include <cstring>

inline bool FuzzAddInFinder(const char** cursor, int16_t, FMAddInMatch* out)
{
    static const char kText[] = "@ADD(";
    if (std::strncmp(*cursor, "ADD", 3) != 0) return false;
    *cursor += 3;
    *out = FMAddInMatch{kText, sizeof kText, 2};
    return true;
}
