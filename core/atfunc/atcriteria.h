// Range-driven @functions: the five database @functions whose bodies other components install
// as hooks, counting and summing the cells that meet a criterion, sums over two ranges taken in
// step, the probability that a value lies in an interval, the trimmed mean and the most frequent
// value. Each body takes its argument count and leaves one result.
#pragma once

#include "core/atfunc/atcell.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmdispatch.h"

#include <cstdint>

void AtDbHookCallA(int32_t count);  // the hook of index 0 on the arguments; ERR without one
void AtDbHookCallB(int32_t count);  // index 1
void AtDbHookCallC(int32_t count);  // index 2
void AtDbHookCallD(int32_t count);  // index 3
void AtDbHookCallE(int32_t count);  // index 4
// Installs a body as the hook of index 0 to 4 (other indexes are ignored); the body.
FMBody AtDbSetHook(FMBody function, int32_t index);

void AtCountMatching(int32_t count);  // range, criterion: the cells that meet it
void AtSumMatching(int32_t count);  // range, criterion [, sum range]: the sum where they meet it
void AtPairSumOfSquares(int32_t count);  // range x, range y: the sum of x^2 + y^2
void AtPairDiffOfSquares(int32_t count);  // range x, range y: the sum of x^2 - y^2
void AtProbInRange(int32_t count);  // values, probabilities, lower [, upper]: the probability
void AtTrimmedMean(int32_t count);  // values..., fraction: the mean without the fraction's ends
void AtMostFrequent(int32_t count);  // values...: the value that occurs most often

// Walks two references in step, row by row (the columns of a row, then the next row, then the
// next sheet), calling step with each pair of cells until either is used up; 0 when one of them
// cannot be resolved, else 1.
using ATPairStep = void (*)(const ATCell& first, const ATCell& second, void* context);
uint32_t AtPairIterate(const CMRefRecord* first, const CMRefRecord* second, ATPairStep step, void* context);
// The range arguments at the two depths hold the same number of cells (absent ones counted as
// blanks) and neither holds ERR or NA: 0, else the value that takes the arguments' place (ERR, or
// NA when only NA was found).
double AtPairCheck(uint32_t firstDepth, uint32_t secondDepth);
