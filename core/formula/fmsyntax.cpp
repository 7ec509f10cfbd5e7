#include "core/formula/fmsyntax.h"

#include <cstring>

namespace {

char g_decimal, g_thousands, g_separator;

}  // namespace

char FMSetDecimalChar(char c) { return g_decimal = c; }
char FMSetThousandsChar(char c) { return g_thousands = c; }
char FMSetArgSeparator(char c) { return g_separator = c; }
char FMDecimalChar() { return g_decimal ? g_decimal : '.'; }
char FMThousandsChar() { return g_thousands ? g_thousands : ','; }
char FMArgSeparator() { return g_separator ? g_separator : ';'; }

int FMIsFormulaDelimiter(char c)
{
    return c == '\0' || c == FMArgSeparator() || std::strchr(";)+-*/^#<>=&(", c) != nullptr;
}

char CMPeekCharUpper(const char* text)
{
    char c = *text;
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
