// What the two halves of the fill share: the text series' classification, items and names.
#pragma once

#include "core/formula/fmfill.h"

#include <string>

// The text's series into the state (its blanks before and after joined to the prefix and the
// suffix, the case mode from the rest): kinds 8, 5, 9, 3, 4, else 7. 0 or kCMErrOutOfMemory.
uint32_t CMFillClassifyText(const char* text, CMFillState* state);
// prefix + the item (or the number at the position, zero-padded to the seed's digits when
// padded) + suffix, by the case mode.
std::string CMFillItemText(const CMFillState* state, int32_t position, bool padded);
bool CMFillIsColumnName(const char* text);  // one or two letters naming a column A to IV
void CMFillFreeItems(CMFillState* state);  // the copies of the list's items
