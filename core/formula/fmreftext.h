// Reference text beyond plain addresses: external file parts (<<budget.wk>>A1..B4, <<?>>),
// range names and names written with "!" or "$" before them.
#pragma once

#include "core/cellmgr/cmref.h"

#include <cstdint>

inline constexpr uint32_t kCMFileNameMax = 258;

// Flags of CMParseRefText.
inline constexpr uint32_t kCMRefTextDelimited = 0x01;  // the address may be followed by a delimiter
inline constexpr uint32_t kCMRefTextSheetPast = 0x04;  // accept a sheet beyond the file's last
inline constexpr uint32_t kCMRefTextOwnRecord = 0x08;  // always make a separate range record
inline constexpr uint32_t kCMRefTextNoDefault = 0x10;  // parse without a default sheet
inline constexpr uint32_t kCMRefTextAsWritten = 0x20;  // no normalising
inline constexpr uint32_t kCMRefTextNameFirst = 0x40;  // try a whole range name first
inline constexpr uint32_t kCMRefTextOperand = 0x80;    // a formula operand (see CMParseRefText)

// "<<name>>" at *cursor: 1 when there is none (cursor unmoved); else past ">>" with 2 for "?",
// 3 for "*", a name over 258 bytes or a refused name, 0 with the name in out (259 bytes).
int CMParseFileRef(char* out, const char** cursor);
// 0 and the cursor past the match when the text begins with pattern (ASCII case ignored), else 1.
int CMMatchText(const char* pattern, const char** cursor);

// What a file part names.
struct CMFilePart {
    int kind;        // 0 a named file, 1 none (the file of the default sheet), 2 the unspecified file
    int16_t fileId;  // its link id, the default sheet's file, or -2
};
uint32_t CMParseFileRefPart(const char** cursor, int32_t defaultSheet, CMFilePart* out);

// Parses reference text into R; *P is the counted record that stands for it (0 when R itself
// is the reference, an address without a record of its own). 0 or an error code.
uint32_t CMParseRefText(CMRefRecord* R, const char** cursor, int32_t defaultSheet, CMRefHandle* P, uint32_t flags);

// A formula operand that is a name or reference text: 0 with a shared record in *out; -1 when
// it is a single local cell that may be written inline (*cell holds it, *out any name record
// with one use that the caller drops); 0x800cc107 when it is neither; another error code.
int32_t CMParseRefOperand(const char** cursor, int32_t sheet, CMRefHandle* out, CMRefRecord* cell, uint32_t mode);
