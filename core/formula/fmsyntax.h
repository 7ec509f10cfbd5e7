// The syntax settings of formula text (set from the application's preferences) and the
// characters that end an operand. The readers ask for every byte, so the lookups are inline.
#pragma once

char FMSetDecimalChar(char c);  // stores and returns the setting
char FMSetThousandsChar(char c);
char FMSetArgSeparator(char c);

// The settings as the readers see them (a NUL setting reads as its default).
struct FMSyntax {
    char decimal = '.';
    char thousands = ',';
    char separator = ';';
    bool delimiter[256];  // the characters that end an operand, the separator among them
};
extern FMSyntax g_fmSyntax;

inline char FMDecimalChar() { return g_fmSyntax.decimal; }  // "." until a setting is made
inline char FMThousandsChar() { return g_fmSyntax.thousands; }  // ","
inline char FMArgSeparator() { return g_fmSyntax.separator; }  // ";"
// 1 when c ends an operand: the argument separator, ; ) + - * / ^ # < > = & ( or NUL.
inline int FMIsFormulaDelimiter(char c) { return g_fmSyntax.delimiter[static_cast<unsigned char>(c)]; }
// The character at text, ASCII letters upper-cased; the cursor does not move.
inline char CMPeekCharUpper(const char* text)
{
    char c = *text;
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
