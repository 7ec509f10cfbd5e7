// The user's custom fill lists: per-user registry key "Software\Tarvo\Components\Fills\" and
// the language code, one sub-key per list with its entries as the values "Item1" to "Item100"
// (read up to the first missing one) and an optional "Case" ("Exact": compared with case).
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <string>

class TKCollection;
struct TKMemberCall;

// The per-user key of the lists of the user-interface language.
std::string VRDFillListsKey();

// PREFFindFillList: 1 when text equals an entry of one of the lists (the first in the
// registry's order wins): the collection gets that list's entries, *index the entry's and
// *exact the list's case flag; else 0 with the collection emptied. Null outputs are not written.
uint32_t VRDCustomFillList(const char* text, TKCollection* list, int32_t* index, uint32_t* exact);

// The preferences' commands (0x01740400 to 0x01740404). A missing language key or list gives
// no value: the result empty and unset, payload 0.
void VRDFillListNames(TKValue* result);  // the list names in the registry's order
// A list's values in the registry's order but its first "Case", at most 100.
void VRDFillListItems(const char* name, TKValue* result);
void VRDFillListCase(const char* name, TKValue* result);  // true when its "Case" is "Exact"
void VRDDeleteFillList(const char* name);
// Replaces the list with the first 100 items (information 0x4000C183 when there were more);
// the registry's code when its key cannot be made, without a report; else 0.
uint32_t VRDSetFillList(const char* name, const TKCollection* items, bool exact);
void VRDSetNoValue(TKValue* result);
// Runs one of the commands with its arguments; the result into the call's value.
void VRDFillListCommand(TKMemberCall& call);
