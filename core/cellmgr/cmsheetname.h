// Names of sheets: each sheet entry owns its name text (NUL-terminated, in "CELLDATAHEAP"),
// set and cleared with undo, and sheets are found by their letters or their name. File ids:
// -1 all global sheets, 0 and above a loaded file (sheets counted from its first), other
// negative values external links. The checks of a proposed name are the formula engine's
// (core/formula/fmsheetname.h). User-interface thread only.
#pragma once

#include <cstdint>

struct CMSheetEntry;

inline constexpr uint32_t kCMSheetNameMax = 15;  // bytes of a name before its NUL

// The sheets of a file as the name routines see them: entries first .. first + last.
struct CMSheetNameList {
    CMSheetEntry* first;  // null when the file has no sheets here
    int32_t last;  // index of its last sheet, -1 for none
    int16_t file;
};
void CMFileSheetNames(int16_t file, CMSheetNameList* out);  // fills the list of a file
// The index in the list of the first sheet whose whole name matches text (letters without
// regard to case), or -1.
int32_t CMFindSheetName(const char* text, const CMSheetNameList* list);
// 1 when text is one or two letters naming a sheet below 256 (A .. IV, any case), else 0.
uint32_t CMIsSheetLetters(const char* text);
// The global sheet named by text (leading blanks skipped): sheet letters give their sheet of
// the file, anything else is looked up by name; -1 when no sheet has it.
int32_t CMSheetIndexByName(const char* text, int16_t file);
// Sets the name of sheet (counted within the file) to name, which the sheet then owns (null
// clears it); the old name is freed with the undo step. 0, 0x800cc101 when the change cannot
// be journalled, 0x800cc125 for a sheet outside the file.
uint32_t CMReplaceSheetName(uint32_t sheet, int16_t file, char* name);
// Clears the name of a sheet of the file; 0 when it had none or lies outside the file.
uint32_t CMRemoveSheetName(uint32_t sheet, int16_t file);
uint32_t CMRemoveSheetNameAt(uint32_t sheet, int16_t file);  // the same through the file's list
