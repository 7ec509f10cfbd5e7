// The syntax settings of formula text: separators, decimal character and delimiters.
#include "core/formula/fmsyntax.h"

#include "core/string/cmstring.h"

#include <cstring>

namespace {

// Keeps the characters formula text is read with, a NUL setting falling back to its default, and a
// 256-entry table of operand ends that must be rebuilt whenever the separator changes.
void SetDelimiters(FMSyntax* s)
{
    for (int c = 0; c < 256; ++c) s->delimiter[c] = c == 0 || std::strchr(";)+-*/^#<>=&(", c) != nullptr;
    s->delimiter[static_cast<unsigned char>(s->separator)] = true;
}

FMSyntax Defaults()
{
    FMSyntax s;
    SetDelimiters(&s);
    return s;
}

}  // namespace

FMSyntax g_fmSyntax = Defaults();

char FMSetDecimalChar(char c)
{
    g_fmSyntax.decimal = c ? c : '.';
    return c;
}

char FMSetThousandsChar(char c)
{
    g_fmSyntax.thousands = c ? c : ',';
    return c;
}

char FMSetArgSeparator(char c)
{
    g_fmSyntax.separator = c ? c : ';';
    // With ',' chosen, ',' now ends an operand and ';' still does, being in the fixed list.
    SetDelimiters(&g_fmSyntax);
    CMSetArgSeparator(g_fmSyntax.separator);
    return c;
}
