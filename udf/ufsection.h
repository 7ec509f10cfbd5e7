// Formatting and scanning by catalogue entries and their sections: the section a value
// chooses, the number, date and time layouts of the code language, typed text matched against
// a section, the entries tried for typed text by category, the code texts of the international
// entries built from the settings, and the code texts of the language resources. Results are
// lengths or character counts, or a negative status of ufcode.h; nothing raises.
#pragma once

#include "udf/ufcatalogue.h"

#include <cstdint>

// Formats by the entry the request numbers (entry 1 when there is none): the length of the
// text in the request's buffer, or a negative status. A text that does not fit answers the
// length it needs (at least the buffer's size) with the buffer cut and terminated.
int UFMgrFormatValue(UFcFmtMgr* manager, UFFormatRequest* request);
// The same with one entry; 0 when the request's state is not 1 or the entry has no section.
int UFFormatEntryValue(UFcFormat* entry, UFFormatRequest* request);
// The same with one section.
int UFFormatSection(UFcCndFormat* section, UFFormatRequest* request);
// The index of the section that formats value (0..2), or -1 when the entry has none.
int UFChooseSection(const UFcFormat* entry, const CECellValue* value);

// Typed text by the request's mode: the characters used by the first entry that takes the
// whole text (its value and format word in the request), else 0.
uint32_t UFParseByCategory(UFcFmtMgr* manager, UFParseRequest* request);
// Typed text against one entry's sections: the characters used; on a full match the format
// word is 0x80000000 | number << 16 | the detected decimals.
uint32_t UFParseEntry(UFcFormat* entry, UFParseRequest* request);
// The date-and-time walk of an entry: the characters matched, no value built.
uint32_t UFParseEntryDate(UFcFormat* entry, UFParseRequest* request);
// One section: the characters used, with the value in the request (0 on no match).
uint32_t UFSectionParse(UFcCndFormat* section, UFParseRequest* request, uint32_t* detected);
uint32_t UFSectionParseDate(UFcCndFormat* section, UFParseRequest* request);

// The code text of a section whose flags carry an international layout, from the settings;
// the section becomes a 12-hour one when the settings' clock is.
void UFSectionBuildIntlCode(UFcCndFormat* section);
// The entry's name from the sample value 31 December 1996, 22:59:59 (01:59:59 in China,
// Korea and Taiwan), formatted by the entry.
void UFFormatBuildSampleName(UFcFormat* entry);

// A new copy of resource string id with '^' and octal digits (up to three) turned into their
// byte; null when the string is missing. Free it with UFFreeText.
char* loadLocalizedText(uint32_t id);
// The same for a text given directly (the resource's form), as the fuzzer and tests give it.
char* UFLocalizedTextFrom(const char* text, uint32_t id);
void UFFreeText(char* text);

// A day or month name: type 1 long day, 2 short day, 3 long month, 4 short month (index 0
// Monday or January), 5 morning (1) or evening (2) text, 6 and 7 the standard long day and
// month names; letter case 1 lower, 2 as it stands, 3 upper. Into out (room bytes); its length.
uint32_t UFDateName(int type, int index, int letterCase, char* out, uint32_t room);
