// The user's custom fill lists: per-user registry key "Software\Tarvo\Components\Fills\" and
// the language code, one sub-key per list with its entries as the values "Item1" to "Item100"
// (read up to the first missing one) and an optional "Case" ("Exact": compared with case).
#pragma once

#include <cstdint>

class TKCollection;

// 1 when text equals an entry of one of the lists: the collection gets that list's entries, *index
// the entry's and *exact the list's case flag; else 0 with the collection emptied.
uint32_t VRDCustomFillList(const char* text, TKCollection* list, int32_t* index, uint32_t* exact);
