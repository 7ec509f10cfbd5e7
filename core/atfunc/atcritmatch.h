// Criteria of the matching @functions, shared with the database engine's criteria cells: a
// comparison with a number, or with a text pattern in which "*" stands for any run of characters
// and "?" for one ("~" before either for the character itself); texts compare upper-cased and
// with their letters' accents mapped away, by the collation's primary level.
#pragma once

#include "core/atfunc/atcell.h"

#include <cstdint>

enum ATCritKind : uint32_t {
    kATCritEqual = 1,
    kATCritNotEqual = 2,
    kATCritLess = 3,
    kATCritLessEqual = 4,
    kATCritGreater = 5,
    kATCritGreaterEqual = 6,
    kATCritBlank = 7,  // blank cells and empty texts
    kATCritNotBlank = 8,
    kATCritNothing = 9,
};
inline constexpr uint8_t kATWildRun = 2;  // a "*" of the pattern
inline constexpr uint8_t kATWildOne = 1;  // a "?" of the pattern
inline constexpr uint32_t kATCritTextRoom = 513;

struct ATCriterion {
    uint32_t kind;
    double number;  // the operand, when it is a number
    bool text;  // the operand is the pattern
    char pattern[kATCritTextRoom];
};

// The criterion of a number (equal to it) or of a text: an operator "<>", "<=", "<", "=", ">=",
// ">" or none (equal), then the operand, a number when the text-to-number @function reads it as
// one, else a pattern; an empty operand gives the blank and not-blank kinds.
void AtCritParseNumber(double x, ATCriterion* out);
void AtCritParseText(const char* text, ATCriterion* out);
// A criterion of a kind 1 to 6 with a number, or with the pattern of an operand text.
void AtCritMakeNumber(ATCriterion* out, uint32_t kind, double x);
void AtCritMakePattern(ATCriterion* out, uint32_t kind, const char* operand);
// The criterion of the stack entry at depth (left there): a number, text or blank; false for any
// other value.
bool AtCritParse(uint32_t depth, ATCriterion* out);
// Whether a cell meets the criterion. A number criterion reads a text cell through the
// text-to-number @function; ERR and NA cells are only unequal to a number.
bool AtCritMatch(const ATCriterion& criterion, const ATCell& cell);

// Upper-cases the single-byte letters of a text in place.
void AtTextUpperBytes(char* text);
// A text mapped and upper-cased as criteria compare it, in room bytes (terminated).
void AtCritFoldText(const char* text, char* out, uint32_t room);
// 1 when text T (folded) meets pattern P under a kind 1 to 6, else 0.
uint32_t AtWildcardCompare(uint32_t kind, const char* text, const char* pattern);
