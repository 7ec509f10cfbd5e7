// The keywords of the cell information @functions that the owning worksheet's format codes
// answer: the colour and parentheses bits, and the short text of the format.
#include "core/atfunc/atinfo.h"
#include "core/atfunc/atinfo_internal.h"

#include "core/formula/fminfohooks.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <cstring>

namespace {

constexpr uint32_t kAllBits = 0xFFFFFFFF;
constexpr uint32_t kTextMask = 0xFFFF237F;  // what the short format text reads of a code
constexpr uint32_t kColourBit = 0x100, kParenthesesBit = 0x200, kHiddenBit = 0x2000;
constexpr uint32_t kCatalogueBit = 0x80000000u;
constexpr uint32_t kSpecialKind = 0x70;
constexpr int32_t kJapan = 81;

// The short format texts, from kStrFormatTexts: 0..6 the kinds of a classic code, 5..20 also
// the special codes 0x70..0x7F, then the catalogue's dates and times and the two markers.
enum : uint32_t {
    kTextCurrency = 0x02,
    kTextHidden = 0x0B,
    kTextDate1 = 0x07,
    kTextDate2 = 0x08,
    kTextDate3 = 0x09,
    kTextTime1 = 0x0C,
    kTextTime2 = 0x0D,
    kTextDateIntl = 0x0E,
    kTextDateIntlShort = 0x0F,
    kTextTime3 = 0x10,
    kTextTime4 = 0x11,
    kTextParentheses = 0x15,
    kTextColour = 0x16,
    kTextUnknown = 0x17,
};
constexpr uint32_t kSpecialText = 0x70 - 0x05;  // the special code c has the text c - this

struct CatalogueText {
    uint32_t entry, text;
};
// The date and time entries of the catalogue by the country: Japan's own, and the others'.
constexpr CatalogueText kJapanDates[] = {
    {0x6F, kTextDate1},         {0x7A, kTextDate1},    {0x70, kTextDate3}, {0x7B, kTextDate2},
    {0x7D, kTextDateIntlShort}, {0x86, kTextDateIntl}, {0x87, kTextTime3}, {0x8D, kTextTime3},
    {0x8E, kTextTime3},         {0x88, kTextTime4},    {0x90, kTextTime4}, {0x89, kTextTime1},
    {0x8A, kTextTime1},         {0x8B, kTextTime2},    {0x8C, kTextTime2},
};
constexpr CatalogueText kOtherDates[] = {
    {0x6F, kTextDateIntl}, {0x70, kTextDateIntlShort}, {0x71, kTextDate1}, {0x72, kTextDate2},
    {0x73, kTextDate3},    {0x87, kTextTime3},         {0x8D, kTextTime3}, {0x8E, kTextTime3},
    {0x88, kTextTime4},    {0x90, kTextTime4},         {0x89, kTextTime1}, {0x8A, kTextTime1},
    {0x8B, kTextTime2},    {0x8C, kTextTime2},
};

template <size_t N>
uint32_t TextOfEntry(const CatalogueText (&table)[N], uint32_t entry)
{
    for (const CatalogueText& t : table)
        if (t.entry == entry) return t.text;
    return kTextUnknown;
}

// Appends the text of a format text; false when the language module lacks it.
bool Append(char** cursor, const char* end, uint32_t text)
{
    uint16_t size = 0;
    const char* t = TKLoadString(kStrFormatTexts + text, &size);
    if (!t) return false;
    size_t n = strnlen(t, size_t(end - *cursor));
    std::memcpy(*cursor, t, n);
    *cursor += n;
    TKResourceRelease(t);
    return true;
}

// The decimal places of a code: one digit below 10, else 1 and the second digit.
void AppendDecimals(char** cursor, uint32_t code)
{
    uint32_t d = code & 0xF;
    if (d >= 10) *(*cursor)++ = '1';
    *(*cursor)++ = char('0' + d % 10);
}

// The code common to the range's cells under mask; false (ERR pushed) when there is none.
bool CommonCode(ATcSheetRange* range, uint32_t mask, uint32_t* code)
{
    if (range->FormatUniform(mask, code) == 1) return true;
    FMNStackPushErr();
    return false;
}

void PushBit(ATcSheetRange* range)
{
    uint32_t code = 0;
    if (!CommonCode(range, kAllBits, &code)) return;
    uint32_t bit = gATInfoKeyword == kATKeywordParentheses ? kParenthesesBit : kColourBit;
    NStackPushReal(code & bit ? 1 : 0);
}

void PushFormatText(ATcSheetRange* range)
{
    uint32_t code = 0;
    if (!CommonCode(range, kTextMask, &code)) return;
    char text[kFMInfoTextRoom];
    char* p = text;
    const char* end = text + sizeof text - 8;  // room for the decimals after the last text
    bool ok = true;
    if (code & kHiddenBit) {
        ok = Append(&p, end, kTextHidden);
    } else {
        if (code & kCatalogueBit) {
            uint32_t category = FMFormatCategory(code), entry = (code >> 16) & 0x7FFF;
            if (category == 4 || category == 5) {
                ok = Append(&p, end,
                            AtPrefsCountry() == kJapan ? TextOfEntry(kJapanDates, entry)
                                                       : TextOfEntry(kOtherDates, entry));
            } else if (category == 2 || category == 3) {
                ok = Append(&p, end, kTextCurrency);
                AppendDecimals(&p, code);
            } else {
                ok = Append(&p, end, kTextUnknown);
            }
        } else if ((code & kSpecialKind) == kSpecialKind) {
            ok = Append(&p, end, (code & 0x7F) - kSpecialText);
        } else {
            ok = Append(&p, end, (code & kSpecialKind) >> 4);
            AppendDecimals(&p, code);
        }
        if (ok && (code & kColourBit)) ok = Append(&p, end, kTextColour);
        if (ok && (code & kParenthesesBit)) ok = Append(&p, end, kTextParentheses);
    }
    *p = '\0';
    ok ? FMNStackPushString(text) : FMNStackPushErr();
}

}  // namespace

void AtInfoFormatBit(CMCellAddr cell) { ATWithCellRange(cell, PushBit); }

void AtInfoFormatText(CMCellAddr cell) { ATWithCellRange(cell, PushFormatText); }
