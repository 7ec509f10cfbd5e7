// Reference text beyond plain addresses: external file parts (<<budget.wk>>A1..B4, <<?>>),
// range names and names written with "!" or "$" before them.
#pragma once

#include "core/cellmgr/cmref.h"
#include "core/formula/fmcode.h"

#include <cstdint>

inline constexpr uint32_t kCMFileNameMax = 258;

// Flags of CMParseRefText.
inline constexpr uint32_t kCMRefTextDelimited = 0x01;  // the address may be followed by a delimiter
inline constexpr uint32_t kCMRefTextSheetPast = 0x04;  // accept a sheet beyond the file's last
inline constexpr uint32_t kCMRefTextOwnRecord = 0x08;  // always make a separate range record
inline constexpr uint32_t kCMRefTextNoDefault = 0x10;  // parse without a default sheet
inline constexpr uint32_t kCMRefTextAsWritten = 0x20;  // no normalising
inline constexpr uint32_t kCMRefTextNameFirst = 0x40;  // try a whole range name first
inline constexpr uint32_t kCMRefTextOperand = 0x80;  // a formula operand (see CMParseRefText)

// "<<name>>" at *cursor: 1 when there is none (cursor unmoved); else past ">>" with 2 for "?",
// 3 for "*", a name over 258 bytes or a refused name, 0 with the name in out (259 bytes).
int CMParseFileRef(char* out, const char** cursor);
// 0 and the cursor past the match when the text begins with pattern (ASCII case ignored), else 1.
int CMMatchText(const char* pattern, const char** cursor);

// What a file part names.
struct CMFilePart {
    int kind;  // 0 a named file, 1 none (the file of the default sheet), 2 the unspecified file
    int16_t fileId;  // its link id, the default sheet's file, or -2
};
uint32_t CMParseFileRefPart(const char** cursor, int32_t defaultSheet, CMFilePart* out);

// Parses reference text into R; *P is the counted record that stands for it: a name's entry
// record, or a range record (0 for an address without a record of its own: R holds its range,
// the file's id with global sheets, and no kind). 0 or an error code.
uint32_t CMParseRefText(CMRefRecord* R, const char** cursor, int32_t defaultSheet, CMRefHandle* P,
                        uint32_t flags);

// While one lives, a name that is not defined reads as an undefined name (made when missing)
// rather than as no reference: the formulas of query definitions name their fields so, and the
// database engine turns those names into field handles.
class CMUndefinedNamesScope {
public:
    CMUndefinedNamesScope();
    ~CMUndefinedNamesScope();
    CMUndefinedNamesScope(const CMUndefinedNamesScope&) = delete;
    CMUndefinedNamesScope& operator=(const CMUndefinedNamesScope&) = delete;

private:
    bool previous_;
};

// A formula operand that is a name or reference text, with its record interned for the sheet in
// *out: a range name (and a linked file's name that is known) as an inline range marked to be
// shown by the name again, an address as an inline range (a link's range joining the link's
// cache), any other name as a use of the name. -1 when it is a single local cell that may be
// written inline (*cell holds it; *out, when set, is a name's record with one use that the
// caller drops); 0x800cc107 when it is neither; another error code.
int32_t CMRefParseOperand(const char** cursor, int32_t sheet, CMRefHandle* out, CMRefRecord* cell,
                          uint32_t mode);
// Reference text seen from a cell of a file (CMParseRefText); an address without a record of its
// own comes back as a plain range (kind 15) relative to its own file.
uint32_t CMParseRefAtCell(const char** cursor, FMCellPosition cell, CMRefHandle* out, CMRefRecord* range,
                          uint32_t flags);
// An optional file part and a name at the cursor (seen from the sheet): its entry in *out and
// the cursor past it; kCMRefErrFileName for a file part that names no single file,
// kCMRefErrUnusable for no such name, kCMNameErrSeveral for an any-file name of several files.
uint32_t CMParseNameRef(const char** cursor, int32_t sheet, CMRefHandle* out);

// The global address of a cell position: the file's first global sheet added to its sheet.
CMCellAddr CMAddrFromFileRelative(FMCellPosition position);
// Copies a range into file-relative form: global sheets (file -1) become sheets of the file
// that holds the first one (1); an external range answers whether its sheets lie within the
// link; a file-relative range answers 1.
int CMRangeToFileRelative(const CMRefRecord* range, CMRefRecord* out);
// Resolves a reference into a file-relative range, refusing files that are not loaded; 1 when
// that succeeded and the range belongs to a loaded file.
int CMRefToFileRange(const CMRefRecord* reference, CMRefRecord* out);
