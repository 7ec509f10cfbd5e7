// Walkers of compiled code that do not evaluate it, and two helpers of the reference bookkeeping.
#pragma once

#include "core/cellmgr/cmref.h"
#include "core/formula/fmcode.h"

#include <cstdint>

const FMCode* FMCodeElemNext(const FMCode* element);  // the element after this one
// Calls cell for every inline cell reference and range for every reference record of the code,
// in code order, up to its end (or a held-back cell reference).
void FMFormulaVisitRefs(const FMCode* code, void (*cell)(CMCellAddr a, void* user),
                        void (*range)(CMRefHandle ref, void* user), void* user);
// Moves count 32-bit entries at array by shift positions, safely for overlapping areas.
void FMPtrBlockMove(uint32_t* array, int32_t shift, uint32_t count);
void CMRefShiftSheets(CMRefRecord* record, int32_t delta);  // both sheet bytes, wrapping
