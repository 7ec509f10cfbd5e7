// The value side of formula text that the cell engine lends: value parsing, the general number
// format and the cell pointer, with the engine's own number text until the engine registers.
#include "core/formula/fmdecomp.h"

#include "core/formula/fmnumscan.h"
#include "core/formula/fmsyntax.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const FMValueTextHooks* g_hooks;

}  // namespace

void FMSetValueTextHooks(const FMValueTextHooks* hooks) { g_hooks = hooks; }
const FMValueTextHooks* FMGetValueTextHooks() { return g_hooks; }

uint32_t FMParseValueLength(const char* text, uint32_t length)
{
    if (g_hooks && g_hooks->parseLength) return g_hooks->parseLength(text, length);
    // A signed number is the value that typed text most often is.
    const char* p = text + (length && text[0] == '-');
    FMDigitRecord digits;
    return FMScanNumber(&p, FMDecimalChar(), &digits) ? uint32_t(p - text) : 0;
}

uint32_t FMFormatGeneral(char* out, double x)
{
    if (g_hooks && g_hooks->formatGeneral) return g_hooks->formatGeneral(out, x);
    // Negative zero shows as 0, as the value formats show it.
    int n = std::snprintf(out, 513, "%.15G", x == 0 ? 0.0 : x);
    if (n < 0) n = 0;
    if (char* point = std::strchr(out, '.')) *point = FMDecimalChar();
    return uint32_t(n);
}

CMCellAddr FMCurrentCell()
{
    if (g_hooks && g_hooks->currentCell) return g_hooks->currentCell();
    return CMAddrMake(0, 0, 0);
}
