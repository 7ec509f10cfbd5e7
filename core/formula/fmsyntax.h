// The syntax settings of formula text (set from the application's preferences) and the
// characters that end an operand.
#pragma once

char FMSetDecimalChar(char c);    // stores and returns the setting
char FMSetThousandsChar(char c);
char FMSetArgSeparator(char c);
char FMDecimalChar();             // "." until a setting is made
char FMThousandsChar();           // ","
char FMArgSeparator();            // ";"
// 1 when c ends an operand: the argument separator, ; ) + - * / ^ # < > = & ( or NUL.
int FMIsFormulaDelimiter(char c);
// The character at text, ASCII letters upper-cased; the cursor does not move.
char CMPeekCharUpper(const char* text);
