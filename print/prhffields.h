// Header and footer fields: the codes of a header or footer text (@ today's date, + the time,
// # the page number, % the page count, ^ the file name; an apostrophe keeps the code after it
// as it is), a text beginning with a backslash taken from the cell its reference names (split
// at bars into left, centre and right when those are empty), and the texts' lines. Every
// expansion goes into a buffer that grows with it, whatever the document's texts hold.
#pragma once

#include "print/prsetobj.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Flags of a field.
enum : uint32_t {
    kPRHFDate = 0x01,  // the value is today's date
    kPRHFTime = 0x02,  // the time now
    kPRHFPage = 0x04,  // the page number
    kPRHFNumber = 0x08,  // a number, without decimals
    kPRHFCopy = 0x100,  // a copy of the given text
};
// Flags of a table: its substituted text is to be rebuilt.
inline constexpr uint32_t kPRHFRebuild = 0x01;

struct PRHFField {
    char code = 0;
    uint32_t flags = 0;
    bool hasValue = false;  // without a value the code is dropped
    std::string value;
};

// The fields of one header or footer part with its text and the text substituted.
struct PRHFTable {
    uint32_t flags = kPRHFRebuild;
    std::vector<PRHFField> fields;
    std::string partText;
    std::string result;
    uint32_t resultChars = 0;
};

using PRHFTables = std::array<std::optional<PRHFTable>, kPRTexts>;

// What the job tells the fields.
struct PRHFJob {
    int32_t pageCount = 0;
    std::string fileName;
};

// Appends a field, its value formatted by its flags (a number, a text to copy, or the date or
// time now); PRHFUpdateField gives the field with that code a new value and marks the table.
void PRHFSetField(PRHFTable* table, char code, const char* text, double number, uint32_t flags);
void PRHFUpdateField(PRHFTable* table, char code, const char* text, double number);
// The part text with its codes replaced, rebuilt when the table is marked.
const std::string& PRHFSubstitute(PRHFTable* table);
// Whether text holds a bar: *after the offset past it, *before the bytes before it (the whole
// length without one).
bool PRHFSplitBar(const char* text, uint32_t* after, uint32_t* before);
// A part text beginning with a backslash becomes the text of the cell its reference names
// (the range the settings resolved for that part); no range or no text gives "".
void PRHFCellText(const PRcSetObj* settings, PRHFTable* table, int index);
// The tables of the settings' non-empty parts, the first with the five fields and the others
// copies of it, cell texts taken and split at their bars.
PRHFTables PRHFPrepare(const PRcSetObj* settings, const PRHFJob& job);
// The page number into every table's # field.
void PRHFSetPage(PRHFTables* tables, int32_t page);
// The six part texts (null when empty): bit 0 when a header part is not empty, bit 4 when a
// footer part is not; the parts' style ids (the document's named styles, 0 for none) are
// copied only when a part is not empty.
uint32_t PRHFPartsPresent(const PRcSetObj* settings, std::array<const char*, kPRTexts>* texts,
                          std::array<uint16_t, kPRTexts>* styles);
// The lines of a text, cut at carriage returns (the character after each is skipped), as many
// as PRTextLines counts.
std::vector<std::string> PRHFLines(const std::string& text);
// The height of a line in twips at a text size in points (at least 8) and a vertical scale.
int32_t PRHFLineHeight(int32_t points, double scale);
