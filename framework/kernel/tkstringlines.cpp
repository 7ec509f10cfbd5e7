// Splitting a string object into lines and joining them.
#include "framework/kernel/tkstring_internal.h"

#include <cstring>

namespace {

// Line work happens in the text of group 1, where CR, LF and 0 are single bytes.
void ToWestern(TKcString* string)
{
    if (string->kind != kTKKindNone && string->kind != kTKKindWestern && string->kind != kTKKindBytes)
        TKStringConvertTo(string, kTKKindWestern);
}

}  // namespace

void TKStringSplitLines(TKcString* string)
{
    ToWestern(string);
    TKStringLogText(string, 0, string->length);
    for (uint32_t i = 0; i < string->length; i++) {
        if (string->buffer[i] == '\r')
            string->buffer[i] = ' ';
        else if (string->buffer[i] == '\n')
            string->buffer[i] = 0;
    }
}

void TKStringJoinLines(TKcString* string, int crlf)
{
    ToWestern(string);
    if (string->length == 0) return;
    uint32_t text = string->length - 1;
    uint32_t breaks = 0;
    for (uint32_t i = 0; i < text; i++) breaks += string->buffer[i] == 0;
    if (crlf && breaks && TKStringReserve(string, string->length + breaks)) {
        TKStringLogText(string, 0, string->length + breaks);
        // From the end, so every byte moves once.
        char* p = string->buffer;
        uint32_t to = text + breaks;
        p[to] = 0;
        for (uint32_t from = text; from-- > 0;) {
            if (p[from] == 0) {
                p[--to] = '\n';
                p[--to] = '\r';
            } else {
                p[--to] = p[from];
            }
        }
        TKStringSetLength(string, string->length + breaks);
    } else if (breaks) {
        TKStringLogText(string, 0, text);
        for (uint32_t i = 0; i < text; i++)
            if (string->buffer[i] == 0) string->buffer[i] = ' ';
    }
    if (string->kind == kTKKindWestern) TKStringConvertTo(string, kTKKindInterface);
}
