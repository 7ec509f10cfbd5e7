// The core's multibyte text library. Core texts are NUL-terminated in code page 1
// (QMBCS): characters of 1, 2 or 3 bytes, codes written low byte first. A cursor is the
// address of a text pointer that the operation advances. Nothing here allocates or raises;
// texts stay the caller's.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstddef>
#include <cstdint>

// --- Reading and stepping characters ---
uint32_t CMMbReadChar(const char** cursor);  // code at the cursor, cursor moved past; 0 at the end
uint32_t CMMbNextChar(const char** cursor);  // the same
uint32_t CMMbCharAt(const char* position);  // code at the position
uint32_t CMMbStepChar(const char** cursor);  // moves over one character; its byte count (0 at the end)
// Bytes of the character starting with the byte: 0 for the end, else 1, 2 or 3. The
// following bytes are not looked at: use CMMbCharLength on a text to stop at its end.
uint32_t CMMbCharWidth(uint8_t first, TKCodePage cp);
uint32_t CMCharClass(uint8_t first);  // CMMbCharWidth in code page 1
uint32_t CMMbCharLength(const char* position);  // bytes of the character there, never past the NUL
uint32_t CMCharByteCount(uint32_t code);  // 1, 2 or 3
char* CMMbPutChar(char* out, uint32_t code);  // writes the code; returns the position behind it
void CMMbPutCharAndEnd(char** cursor, uint32_t code);  // writes, advances, NUL behind
void CMMbAlignChar(const char** cursor, const char* start);  // back to the first byte of its character
int32_t CMMbStepBack(const char** cursor, const char* start);  // to the previous character; minus its bytes
uint32_t CMMbPrevChar(const char** cursor,
                      const char* start);  // onto the previous character; its code, 0 at start
uint32_t CMMbCharCount(const char* text);  // characters of the text
// Bytes of the longest prefix of text that holds at most limit bytes and ends on a
// character boundary.
size_t CMMbCutLength(const char* text, size_t limit);

// --- Character classes and case (a failed classification counts as "no") ---
bool CMCharIsUpper(uint32_t code);
bool CMCharIsLower(uint32_t code);
bool CMCharIsLetter(uint32_t code);
bool CMCharIsDigit(uint32_t code);
bool CMCharIsBlank(uint32_t code);
uint32_t CMCharSetCase(uint32_t code, uint32_t mode);  // mode 1 upper, 2 lower
uint32_t CMNextCharUpper(const char** cursor);  // next code upper-cased, cursor moved; 0 at the end
uint32_t CMStrSkipBlanks(const char** cursor);  // bytes skipped
uint32_t CMStrSkipWord(const char** cursor);  // characters passed up to the next space or end

// --- Comparing, matching and searching ---
int CMStrCompare(const char* a, const char* b, uint32_t tieBreak);  // -1, 0, 1; case-blind first
int CMStrWildCompare(const char* pattern, const char* text);  // 0 when "*"/"?" pattern matches
// 0 when the keyword is the whole rest of the text, -1 when only its start, 1 otherwise;
// letters without case. On a match the cursor moves past the keyword.
int CMStrMatchKeyword(const char* keyword, const char** cursor);
int CMMbComparePrefix(const char* pattern, const char** cursor);  // 0: whole pattern at the cursor
uint32_t CMStrFind(const char** cursor, const char* pattern);  // 1 with the cursor on the match
uint32_t CMStrFindChar(const char** cursor, uint32_t upperCode);  // case-blind; 1 found, 0 at the end
uint32_t CMStrFindCharAfter(const char** cursor, uint32_t upperCode);
uint32_t CMMbFindChar(const char** cursor, uint32_t code);  // exact
uint32_t CMStrFindNextCharAfter(const char** cursor, uint32_t code);
uint32_t CMStrFindLastChar(const char** cursor, const char* text, uint32_t code);

// --- Building and converting (capacity: bytes of room at the destination) ---
void CMStrAppend(char** cursor, const char* text);  // with its NUL, cursor left on the NUL
void CMStrAppendCopy(char** cursor, const char* text);  // the same; a null text copies nothing
void CMAppendDecimal(uint32_t number, char** cursor);  // digits only, no NUL
uint32_t CMParseInt(const char** cursor, int32_t* value);  // 0 when a digit was read, 1 otherwise
char CMArgSeparator();  // the formula language's argument separator, ';' at first
void CMSetArgSeparator(char separator);  // by the formula settings
struct CMTokenRecord {
    char* out;
    uint32_t pmax;  // capacity, not 0
    const char** cursor;
    const char* delimiters;
    uint32_t delimiterCount;
    uint32_t mapping;  // bit 0 upper case, bit 1 lower case
};
uint32_t CMStrToken(CMTokenRecord* record);  // the token's length
void CMStrNormalize(char* text, uint32_t mapping);
// Code page 1 to code page 2 and back, within capacity; 1 on success.
uint32_t CMStrToSecond(char* destination, uint32_t capacity, const char* source, int32_t sourceLength);
uint32_t CMStrConvert(char* destination, uint32_t capacity, const char* source, int32_t sourceLength);
// Code page 1 into the character group given (code-page slot 4 set to it first), within capacity;
// 1 on success.
uint32_t CMStrConvertToGroup(uint8_t group, char* destination, uint32_t capacity, const char* source,
                             int32_t sourceLength);
uint8_t CMCodePageByte();  // the group byte of code page 1

// --- Dates ---
struct CMTimeWords {
    uint16_t hour, minute, second;
};
struct CMDateWords {
    uint16_t year, month, day;  // year counted from 1900
};
CMDateWords CMLocalDateTime(CMTimeWords* time, CMDateWords* date);
uint32_t CMIsLeapYear(uint32_t year);  // year counted from 1900; 1900 counts as a leap year
