// Sorting: the generic in-place quicksort that knows only a compare and a swap of positions, and
// the data sort, which sorts the rows of a range by key columns through a permutation of its rows
// and then moves whole rows along the permutation's cycles, journalled for undo (operation 6).
// Results are 0 or a code; user-interface thread only.
#pragma once

#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// X(name, code)  what the data sort answers besides kCMErrOutOfMemory and the range's own errors
#define CM_SORT_ERROR_CODES(X) \
    X(kCMSortErrNotTarget, 0x800cc12b) /* the reference is not fit as a target range */

enum CMSortErrorCode : uint32_t {
#define CM_SORT_ERROR_ENUM(name, code) name = code,
    CM_SORT_ERROR_CODES(CM_SORT_ERROR_ENUM)
#undef CM_SORT_ERROR_ENUM
};

// Sorts positions 0..n-1: compare answers below, at or above 0 as i sorts before, with or after j;
// a non-zero answer of swap stops the sort (partly done) and is returned.
using CMSortCompareFn = int32_t (*)(uint32_t i, uint32_t j, void* user);
using CMSortSwapFn = uint32_t (*)(uint32_t i, uint32_t j, void* user);
uint32_t CMQuickSort(uint32_t n, CMSortCompareFn compare, CMSortSwapFn swap, void* user);

// A key of the data sort: two bytes, the absolute key column and the order (1 descending, any
// other value ascending).
enum : uint8_t { kCMSortDescending = 1 };

// Sorts the rows of the range on every sheet of it by the keys (in priority order; *keys points
// at count two-byte entries); formulas move with their rows, their relative rows relocated.
// kCMSortErrNotTarget, the document's refusal, a resolution error, or kCMErrOutOfMemory with the
// rows as they were; kCMErrOutOfMemory also when the rows were sorted but a formula could not
// be relocated and kept its references. A range whose last row lies before its first changes
// nothing.
uint32_t CMDataSort(const CMRefRecord* range, const uint8_t* const* keys, uint32_t count);

// The data sort's order of two cell values for one key, the top one against the second: below,
// at or above 0. The two options count in ascending order only (not in plainOrder).
using CMSortValueCompare = int32_t (*)(const CMCellView* top, const CMCellView* second, uint32_t plainOrder,
                                       uint32_t blanksLast, uint32_t numbersFirst);
void CMSortSetCompare(CMSortValueCompare compare);  // the formula engine's; null forgets it
// The two sort preferences (blanks last, numbers before labels), read at the start of every sort.
using CMSortOptionsFn = void (*)(uint32_t* blanksLast, uint32_t* numbersFirst);
void CMSortSetOptions(CMSortOptionsFn options);  // the cell engine's; null: both off
