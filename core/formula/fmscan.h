// What lies at the cursor of the edit line: an @function name (for its help topic), a reference
// (to cycle its "$" signs or to show it by its range name), braces, or nothing. The text is
// scanned from its start with a light tokeniser; nothing is compiled. One scan at a time.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstddef>
#include <cstdint>

// Position codes.
enum FMPositionCode : uint32_t {
    kFMPosNothing = 0,
    kFMPosFunctionName = 1,
    kFMPosBraces = 2,
    kFMPosNoName = 3,  // the replacement by a name is not possible
    kFMPosReference = 4,  // a complete reference
    kFMPosOperand = 5,  // a name, a number or an incomplete address
};

// Modes of the edit line's reference commands, and the help mode.
inline constexpr uint32_t kFMScanReplaceByName = 6258;
inline constexpr uint32_t kFMScanCycleAbsolute = 6259;
inline constexpr uint32_t kFMScanHelpMode = 6;

// Help topics.
inline constexpr uint32_t kFMTopicNoFunction = 4097;
inline constexpr uint32_t kFMTopicBraces = 4212;
inline constexpr uint32_t kFMTopicHelpMode = 8252;
inline constexpr uint32_t kFMTopicLabel = 8254;
inline constexpr uint32_t kFMTopicFormula = 8255;
// The help topic of a function by its index + 1; entry 0 is kFMTopicNoFunction.
uint32_t FMFunctionHelpTopic(uint32_t entry);

// The formula-state byte of the edit line: any of bits 4 to 6 makes its text a formula whatever
// its first character.
void FMSetFormulaState(uint8_t state);

// The help topic at a byte position of text.
uint32_t FMFormulaCodeAt(const char* text, uint32_t position, uint32_t mode);
// The construct at *position: a position code; for 4 and 5 *position and *length are the token's
// start and length (bytes), *range its reference and *parse the address parser's result.
uint32_t FMRangeTextAt(const char* text, uint32_t* position, uint32_t* length, CMRefRecord* range,
                       int* parse);
// Runs a reference command on the construct at *position: writes its replacement at *out (room
// bytes there, NUL-terminated) for the token *position, *length; the position code, or 3.
uint32_t FMRangeTextCommand(uint32_t mode, const char* text, uint32_t* position, uint32_t* length, char** out,
                            size_t room);
