// Multibyte text: stepping, measuring, reading, writing and editing zero-terminated texts
// one whole character (1 to 3 bytes) at a time. A cursor is the address of a text pointer
// that the operation moves; a limit is a length in characters, or -1 for a terminated text
// (in a counted text a 0 byte is an ordinary character). A character argument points to
// the character's bytes. Every operation returns a status (tkcodepage.h) unless said
// otherwise, never raises, and writes into destinations only within the capacity given
// (bytes of room from the destination, terminator included); what does not fit is cut at a
// character and gives 40960. Nothing here allocates; texts stay the caller's.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <cstddef>
#include <cstdint>

// Mapping flags of TKStrCopyMapped and TKStrGetMappedByte.
enum : uint32_t {
    kTKMapFullPitch = 0x04,
    kTKMapBaseLetters = 0x08,
    kTKMapLower = 0x10,
    kTKMapUpper = 0x20,
    kTKMapWidth = 0x40,
};

// --- Stepping and measuring ---
uint16_t TKStrNextChar(const char** cursor, int32_t limit, uint32_t* length,
                       TKCodePage cp);  // 4097 at the end
uint32_t TKStrAdvanceChar(const char** cursor, TKCodePage cp);  // the length moved
// Moves over n characters; *bytes gets the bytes passed; 4097 only when none could be passed.
uint16_t TKStrSkipChars(const char** cursor, int32_t limit, uint32_t n, uint32_t* bytes, TKCodePage cp);
uint16_t TKStrPrevChar(const char** cursor, const char* start, uint32_t* length,
                       TKCodePage cp);  // 4100 at the start
uint32_t TKStrBackChar(const char** cursor, const char* start, TKCodePage cp);  // bytes moved back
// The offset from start to the first byte of the character that holds position.
uint32_t TKStrCharStart(const char* position, const char* start, TKCodePage cp);
struct TKCharCountRecord {
    const char* text;
    int32_t byteLength;  // or -1
    uint32_t count;  // out
    TKCodePage cp;
};
uint16_t TKStrCharCount(TKCharCountRecord* record);  // a character cut by the byte length is not counted
// The bytes of the first n characters; n = -1: the whole text with its terminator.
uint16_t TKStrByteLen(const char* text, int32_t n, uint32_t* bytes, TKCodePage cp);
uint16_t TKStrSkipBlanks(const char** cursor, TKCodePage cp);
uint16_t TKStrFindTrailingBlanks(const char** cursor, TKCodePage cp);
uint16_t TKStrSkipRun(const char** cursor, int32_t limit, uint32_t* bytes,
                      TKCodePage cp);  // 4101: nothing passed
uint16_t TKStrSkipRunTail(const char** cursor, int32_t limit, uint32_t* bytes, TKCodePage cp);

// --- Reading and writing characters (out buffers of characters take 4 bytes) ---
uint16_t TKStrGetChar(const char* text, int32_t limit, char* out, TKCodePage cp);  // 4097: empty out
uint16_t TKStrReadChar(const char** cursor, int32_t limit, char* out, TKCodePage cp);  // and moves over it
uint16_t TKStrGetPrevChar(const char** cursor, const char* start, char* out,
                          TKCodePage cp);  // 4100 at the start
uint16_t TKStrWriteChar(char** out, size_t room, const char* character, TKCodePage cp);  // no terminator
uint16_t TKStrPutChar(char** out, size_t room, const char* character, TKCodePage cp);  // and a 0, not passed
uint16_t TKStrPutByte(char** out, uint8_t byte);  // advances unless the byte is 0
uint16_t TKStrPutCode16(char** out, uint16_t code);  // high byte first; advances by 2
uint16_t TKStrGetCode16(const char* text, uint16_t* code);  // groups 24 to 31; else 4101 and 0
uint16_t TKStrGetCode16N(const char* text, int32_t limit, uint16_t* code);  // 4097 at the end or limit 0
// Moves to the end of the text (its length in characters, or -1) and appends the character
// and a 0; capacity counts from the text's start. The cursor ends after what was appended.
uint16_t TKStrAppendChar(char** cursor, int32_t length, size_t capacity, const char* character,
                         TKCodePage cp);
uint16_t TKStrAppendCharNoEnd(char** cursor, int32_t length, size_t capacity, const char* character,
                              TKCodePage cp);  // the same without the terminator
// Moves to the end and appends the source (its length in characters, or -1), terminated.
uint16_t TKStrAppend(char** cursor, int32_t length, size_t capacity, const char* source, int32_t sourceLength,
                     TKCodePage cp);
// A byte 1 to 31 in a QMBCS code page: 0x0F, byte + 32 and a 0 (length 3); else a lone 0.
uint16_t TKStrControlChar(uint8_t byte, char* out, uint32_t* length, TKCodePage cp);
uint16_t TKStrGetCharAsByte(const char** cursor, uint8_t* out);  // code page 1, base letters
uint16_t TKStrGetUpperChar(const char** cursor, uint8_t* out);  // code page 1, upper case
uint16_t TKStrGetFoldedChar(const char** cursor, uint8_t* out);  // code page 1, upper, base, width
// One mapped byte: 255 when the mapping gives more than one byte, 0 at the terminator.
uint16_t TKStrGetMappedByte(const char** cursor, uint8_t* out, uint32_t flags, TKCodePage cp);
struct TKCopyMappedRecord {
    const char* source;
    int32_t sourceLimit;  // characters, or -1
    char* target;
    uint32_t targetSize;  // room in, bytes written out
    uint32_t flags;
    TKCodePage cp;
};
uint16_t TKStrCopyMapped(TKCopyMappedRecord* record);  // not terminated
struct TKCharFromCodeRecord {
    const char* source;  // "group-code" (decimal) or a name of table 6
    char** out;  // room for 4 bytes; advanced past the character
    TKCodePage cp;
};
uint16_t TKStrCharFromCode(const TKCharFromCodeRecord* record);

// --- Editing in place ---
// Removes characters first to last (0-based) after moving the cursor to character first.
uint16_t TKStrDeleteChars(char** cursor, int32_t length, uint32_t first, uint32_t last, uint32_t* bytes,
                          TKCodePage cp);
uint16_t TKStrDeleteFirstChar(char* text, int32_t length, uint32_t* bytes, TKCodePage cp);
// Moves the text up by the source's bytes and copies the source in front.
uint16_t TKStrInsert(char* text, int32_t length, size_t capacity, const char* source, int32_t sourceLength,
                     TKCodePage cp);
struct TKReplaceRecord {
    char* text;
    int32_t length;
    size_t capacity;
    const char* newText;
    int32_t newLength;
    uint32_t first, last;
    TKCodePage cp;
};
uint16_t TKStrReplace(const TKReplaceRecord* record);
// Replaces the first character and moves the cursor past the new one.
uint16_t TKStrReplaceFirstChar(char** cursor, int32_t length, size_t capacity, const char* character,
                               TKCodePage cp);
struct TKCopyAtRecord {
    char* destination;
    int32_t destinationLimit;  // characters, or -1 (then terminated)
    size_t capacity;
    const char* source;
    int32_t sourceLength;  // characters, or -1
    uint32_t position;  // character number in the destination
    TKCodePage cp;
};
uint16_t TKStrCopyAt(const TKCopyAtRecord* record);
struct TKCopyTruncatedRecord {
    const char* source;
    int32_t sourceBytes;  // or -1
    char** out;
    uint32_t capacity;
    uint32_t flags;  // bit 0: no terminator
    TKCodePage cp;
};
uint16_t TKStrCopyTruncated(const TKCopyTruncatedRecord* record);  // 40960: cut at a character
