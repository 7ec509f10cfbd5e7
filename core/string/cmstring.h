// The core's multibyte text library. Core texts are NUL-terminated in code page 1
// (QMBCS): characters of 1, 2 or 3 bytes, codes written low byte first. A cursor is the
// address of a text pointer that the operation advances. Nothing here allocates or raises;
// texts stay the caller's.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstddef>
#include <cstdint>

// --- Reading and stepping characters ---
uint32_t CMMbReadChar(const char** cursor);   // code at the cursor, cursor moved past; 0 at the end
uint32_t CMMbNextChar(const char** cursor);   // the same
uint32_t CMMbCharAt(const char* position);    // code at the position
uint32_t CMMbStepChar(const char** cursor);   // moves over one character; its byte count (0 at the end)
// Bytes of the character starting with the byte: 0 for the end, else 1, 2 or 3. The
// following bytes are not looked at: use CMMbCharLength on a text to stop at its end.
uint32_t CMMbCharWidth(uint8_t first, TKCodePage cp);
uint32_t CMCharClass(uint8_t first);          // CMMbCharWidth in code page 1
uint32_t CMMbCharLength(const char* position);  // bytes of the character there, never past the NUL
uint32_t CMCharByteCount(uint32_t code);      // 1, 2 or 3
char* CMMbPutChar(char* out, uint32_t code);  // writes the code; returns the position behind it
void CMMbPutCharAndEnd(char** cursor, uint32_t code);  // writes, advances, NUL behind
void CMMbAlignChar(const char** cursor, const char* start);   // back to the first byte of its character
int32_t CMMbStepBack(const char** cursor, const char* start);  // to the previous character; minus its bytes
uint32_t CMMbPrevChar(const char** cursor, const char* start);  // onto the previous character; its code, 0 at start
uint32_t CMMbCharCount(const char* text);     // characters of the text
// Bytes of the longest prefix of text that holds at most limit bytes and ends on a
// character boundary.
size_t CMMbCutLength(const char* text, size_t limit);
