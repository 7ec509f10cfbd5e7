// Text @functions: length, parts, search and replacement counted in characters (a group
// sequence of double-byte text is one character) and in bytes, repetition, padding, case,
// trimming and cleaning, the width mappings, and characters to and from their codes. Results
// hold at most 512 bytes. Each body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

// Counted in characters (opcodes).
void AtTextLength(int32_t count);  // text: its characters
void AtTextMid(int32_t count);  // text, start, count: count characters from the 0-based start
void AtTextLeft(int32_t count);  // text, n: the first n characters (ERR or NA n: all)
void AtTextRight(int32_t count);  // text, n: the last n characters (ERR or NA n: all)
void AtTextFind(int32_t count);  // search, text, start: 0-based position of the match
void AtTextReplace(int32_t count);  // text, start, count, new
void AtTextRepeat(int32_t count);  // text, n: n copies, cut at 512 bytes
void AtTextUpper(int32_t count);
void AtTextLower(int32_t count);
void AtTextProper(int32_t count);  // each word capitalised, the rest in lower case
void AtTextTrim(int32_t count);  // spaces at the ends dropped, runs of them made one
void AtTextClean(int32_t count);  // control characters dropped
void AtTextWidthMap4(int32_t count);  // to full pitch where the code page has that mapping
void AtTextWidthMap8(int32_t count);  // to base letters (the counterpart)
void AtCharFromCode(int32_t count);  // code: the character with that code
void AtCodeOfFirstChar(int32_t count);  // text: the code of its first character
// Extended functions.
void AtTextPad(int32_t count);  // 287: text, width [, alignment 0 left, 1 centre, 2 right]
void AtByteFind(int32_t count);  // 304: search, text, start byte: byte offset of the match, case ignored
void AtByteLeft(int32_t count);  // 305: text, n: the first n bytes
void AtByteLength(int32_t count);  // 306: text: its bytes
void AtByteMid(int32_t count);  // 307: text, start byte, count of bytes
void AtByteReplace(int32_t count);  // 308: text, start byte, count of bytes, new
void AtByteRight(int32_t count);  // 309: text, n: the last n bytes
