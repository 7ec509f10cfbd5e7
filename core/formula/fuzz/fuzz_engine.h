// What the formula fuzzers start with: the engine with its English texts, the names Totals
// (A1..B4) and Rate (C3), and one add-in, "@ADD(" with two arguments.
#pragma once

#include "core/cellmgr/cmref.h"
#include "core/formula/formula.h"
#include "testsupport/formula/english_texts.h"

#include <cstdlib>
#include <cstring>

inline bool FuzzAddInFinder(const char** cursor, int16_t, FMAddInMatch* out)
{
    static const char kText[] = "@ADD(";
    if (std::strncmp(*cursor, "ADD", 3) != 0) return false;
    *cursor += 3;
    *out = FMAddInMatch{kText, sizeof kText, 2};
    return true;
}

// Once per fuzzing process; a set-up that fails stops it.
inline void StartFuzzEngine(const char* sourceFile)
{
    static bool started = false;
    if (started) return;
    started = true;
    CMRefRecord range;
    CMRefHandle name = 0;
    if (!StartFormulaEngine(SourceRootOf(sourceFile, "/core/formula/")) ||
        CMNameDefine("Totals", CMRefMakeRange(&range, 0, CMAddrMake(1, 3, 0)), 0, &name, 1) ||
        CMNameDefine("Rate", CMRefMakeRange(&range, CMAddrMake(2, 2, 0), CMAddrMake(2, 2, 0)), 0, &name, 1))
        std::abort();
    FMSetAddInFinder(FuzzAddInFinder);
}
