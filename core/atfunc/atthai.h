// Thai-language @functions: amounts in Thai words (baht and satang, or another unit), Thai dates
// with the Buddhist-era year and weekday names, Thai and Arabic digits, and texts measured in
// display cells (a consonant with its vowel and tone marks takes one cell). Texts are worked on
// in the Thai code page TIS-620; a text that it cannot hold, or that does not fit a work buffer,
// gives ERR. Each body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtThaiBahtText(int32_t count);  // amount [, unit text]: the amount in words
void AtThaiLongDate(int32_t count);  // date: day, full month name, Buddhist-era year
void AtThaiShortDate(int32_t count);  // date: day, short month name, two-digit Buddhist-era year
void AtThaiWeekdayName(int32_t count);  // date: the weekday's name
void AtThaiToArabicDigits(int32_t count);  // text: Thai digits replaced by 0..9
void AtArabicToThaiDigits(int32_t count);  // text: 0..9 replaced by Thai digits
void AtThaiLength(int32_t count);  // text: its display cells
void AtThaiLeft(int32_t count);  // text, n: the first n cells (ERR or NA n: the whole text)
void AtThaiRight(int32_t count);  // text, n: the last n cells (ERR or NA n: the whole text)
void AtThaiMid(int32_t count);  // text, start, count: count cells after start cells
void AtThaiFind(int32_t count);  // search, text, start: the cell position (0-based) of the match
void AtThaiReplace(int32_t count);  // text, start, count, new: count cells from start replaced
