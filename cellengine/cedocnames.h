// The names that a document makes for range objects and by their texts: the hidden generated
// names (text 0x19, "T", a counter) that back a range whose reference is not a plain range of
// its own document, so that the store moves them with their cells; names defined for a holder,
// a range or a reference text; and the deletion of names. Errors of the store are reported
// (CEReportError raises them) unless a result code is given.
#pragma once

#include "cellengine/cedoc.h"
#include "cellengine/cerefholder.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

class CLcFolder;
class RGcRange;

// A new hidden name in the file of the holder's reference for the range it stands for, with one
// use held for the caller; 0 when no name can be made.
CMRefHandle CEMakeHiddenName(const CEcRefHolder* holder);
// The hidden name moved to the range (file-relative sheets): 0 or the store's error.
uint32_t CERedefineHiddenName(CMRefHandle name, const CMRefRecord* range);
const char* CENameTextOf(CMRefHandle name);  // the text of a name's record, or null
bool CEIsHiddenName(CMRefHandle name);  // a generated name
void CEDeleteHiddenName(CMRefHandle name);  // its reference becomes a deleted reference
// 0 when the text is acceptable as a range name, else the store's code.
uint32_t CERangeNameCheck(const char* text);

// --- The document names interface (trait kCETraitDocNames) ---
// Defines the name of the document's file for the holder: for any kind of target but a defined
// name or a plain range (with anyKind), for its reference; else for its resolved range. The
// name's record.
CMRefHandle CEDocDefineHolderName(CLcFolder* doc, CEcRefHolder* holder, const char* text, bool anyKind);
CMRefHandle CEDocDefineRangeName(CLcFolder* doc, const char* text, const CMRefRecord* range);
// A new hidden name for the holder's target: its range for generated and defined names and
// plain ranges, else its reference; 0 when none is made.
CMRefHandle CEDocMakeRangeName(CLcFolder* doc, CEcRefHolder* holder);
void CEDocDeleteName(CLcFolder* doc, CMRefHandle name);  // its reference becomes deleted
void CEDocDeleteNameText(CLcFolder* doc, const char* text);  // the name of the file, when it has it
// Parses the reference text in the file (from its first sheet) and defines the indirect name
// (kind 12) for it (option 1: defined directly); the name's record, or 0 when the text is no
// reference or no name could be made.
CMRefHandle CMNameFromRefText(const char* text, const char* referenceText, int16_t file, uint32_t option);

// Defines the name for the range object's reference in the document; a reference through an
// indirect name defines it for that name's target.
void CEDefineNameForRange(RGcRange* range, CLcFolder* doc, const char* text);
