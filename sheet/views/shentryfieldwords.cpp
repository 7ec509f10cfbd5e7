// Formula-aware words of the entry field: word left and right, the word under a double click,
// the previous word deleted, and the argument of a chosen @function selected.
#include "sheet/views/shentryfield.h"

#include <cstring>

bool SHEntryWordBoundary(char c)
{
    return c == 0 || c == ' ' || c == '&' || (c >= '(' && c <= '-') || c == '/' || c == ';' || c == '@' ||
           c == '{' || c == '}';
}

void TDcEntryField::WordLeft(bool extend)
{
    ReadText();
    const char* text = TextBuffer();
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    int32_t at = start;
    if (at > 0 && SHEntryWordBoundary(text[at - 1])) at--;
    while (at > 0 && !SHEntryWordBoundary(text[at - 1])) at--;
    TKEditSelect(this, at, extend ? end : at, 1);
}

void TDcEntryField::WordRight(bool extend)
{
    const int32_t length = ReadText();
    const char* text = TextBuffer();
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    int32_t at = end;
    while (at < length && !SHEntryWordBoundary(text[at])) at++;
    if (at < length) at++;
    TKEditSelect(this, extend ? start : at, at, 1);
}

void TDcEntryField::SelectWord()
{
    const int32_t length = ReadText();
    const char* text = TextBuffer();
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    int32_t first = start;
    while (first > 0 && !SHEntryWordBoundary(text[first - 1])) first--;
    int32_t last = end;
    while (last < length && !SHEntryWordBoundary(text[last])) last++;
    TKEditSelect(this, first, last, 1);
}

void TDcEntryField::DeletePreviousWord()
{
    ReadText();
    const char* text = TextBuffer();
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    int32_t at = start;
    while (at > 0 && text[at - 1] == ' ') at--;
    while (at > 0 && text[at - 1] != ' ') at--;
    TKEditSelect(this, at, start, 0);
    ReplaceSelection("");
}

// After an @function or a macro keyword was chosen: its first argument selected.
void TDcEntryField::SelectArgument(int32_t offset)
{
    const int32_t length = ReadText();
    if (length == 0 || offset >= length) return;
    const char* text = TextBuffer();
    int32_t stop = offset, after = -1;
    for (; stop < length && !std::strchr(");}", text[stop]); stop++)
        if (text[stop] == ' ' || text[stop] == '(') after = stop + 1;
    if (after < 0)
        TKEditSelect(this, length, length, 1);
    else
        TKEditSelect(this, after, stop, 1);
}
