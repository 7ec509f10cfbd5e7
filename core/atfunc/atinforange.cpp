// The keywords of the cell information @functions that a property of the worksheet range
// object answers: alignment, fill, font, borders, protection, orientation, dimensions and
// wrapping; and the making of that object over one cell.
#include "core/atfunc/atinfo.h"
#include "core/atfunc/atinfo_internal.h"

#include "core/formula/fmstack.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// How a property's stored value becomes the answer.
enum class Answer : uint8_t {
    kOther,  // a keyword of another handler
    kFlag,  // 1 when non-zero, else 0
    kWord16,  // the unsigned 16-bit value
    kWord32,  // the whole 32-bit value
    kDimension,  // the whole 32-bit value of a dimension property
    kBorderStyle,  // 256..264 as 0..8, anything else 0
    kText,  // the text
    kHorizontal,  // 1, 2, 3, 6 as 1, 3, 2, 4; anything else 0
    kOrientation,  // 0 and 1 as 0, 3, 4, 5, 6 as 2, 3, 1, 4; anything else ERR
    kVertical,  // 1, 2 as 2, 1; anything else 0
    kUnderline,  // single 1, double 2, wide 3 (the first set of the three), else 0
};

struct PropertyRow {
    Answer answer;
    uint32_t id;
};

// By keyword index.
constexpr PropertyRow kRows[44] = {
    {Answer::kFlag, kSHPropAlignOverColumns},  // 0 AlignOverColumns
    {},
    {Answer::kWord16, kSHPropFillBGColor},  // 2 FillBGColor
    {Answer::kFlag, kSHPropTextBold},  // 3 TextBold
    {Answer::kBorderStyle, kSHPropBottomBorderStyle},  // 4 BottomBorderStyle
    {Answer::kWord16, kSHPropBottomBorderColor},  // 5 BottomBorderColor
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {Answer::kText, kCEFontName},  // 13 TextFont
    {Answer::kWord16, kCEFontSize},  // 14 TextSize
    {},
    {},
    {Answer::kHorizontal, kSHPropTextHorizontalAlign},  // 17 TextHorizontalAlign
    {Answer::kDimension, kSHPropRangeRowHeight},  // 18 RowHeight
    {Answer::kFlag, kSHPropTextItalic},  // 19 TextItalic
    {Answer::kBorderStyle, kSHPropLeftBorderStyle},  // 20 LeftBorderStyle
    {Answer::kWord16, kSHPropLeftBorderColor},  // 21 LeftBorderColor
    {Answer::kOrientation, kSHPropTextOrientation},  // 22 TextOrientation
    {},
    {Answer::kWord16, kSHPropFillPattern},  // 24 FillPattern
    {Answer::kWord16, kSHPropFillFGColor},  // 25 FillFGColor
    {},
    {Answer::kFlag, kSHPropIsProtected},  // 27 IsProtected
    {Answer::kBorderStyle, kSHPropRightBorderStyle},  // 28 RightBorderStyle
    {Answer::kWord16, kSHPropRightBorderColor},  // 29 RightBorderColor
    {Answer::kWord32, kSHPropTextRotation},  // 30 TextRotation
    {},
    {},
    {},
    {Answer::kWord16, kSHPropTextFGColor},  // 34 TextFGColor
    {Answer::kBorderStyle, kSHPropTopBorderStyle},  // 35 TopBorderStyle
    {Answer::kWord16, kSHPropTopBorderColor},  // 36 TopBorderColor
    {},
    {},
    {},
    {Answer::kUnderline, kSHPropTextUnderline},  // 40 TextUnderline, then TextDoubleUnder, TextWideUnder
    {Answer::kVertical, 0x01000A0C},  // 41 TextVerticalAlign
    {Answer::kDimension, kSHPropColumnWidth},  // 42 ColumnWidth
    {Answer::kFlag, kSHPropTextWrapped},  // 43 TextWrapped
};

// The stored value of a number, integer or truth value as a word; false for other kinds.
bool WordOf(const TKValue& v, int64_t* word)
{
    switch (v.type) {
    case kTKValLong:
    case kTKValShort:
    case kTKValBool:
        *word = TKValueLong(&v);
        return true;
    case kTKValReal: {
        double x = TKValueReal(&v);
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) return false;
        *word = int64_t(x);
        return true;
    }
    default:
        return false;
    }
}

// A property of the range as a word; false when the range does not serve it as one.
bool ReadWord(ATcSheetRange* range, uint32_t id, bool dimension, int64_t* word)
{
    ATValue property;
    uint32_t code =
        dimension ? range->GetDimProperty(id, &property.value) : range->GetProperty(id, &property.value);
    return !code && WordOf(property.value, word);
}

int64_t Mapped(int64_t stored, std::initializer_list<std::pair<int64_t, int64_t>> pairs, int64_t otherwise)
{
    for (const auto& [from, to] : pairs)
        if (stored == from) return to;
    return otherwise;
}

void PushText(ATcSheetRange* range, uint32_t id)
{
    ATValue property;
    if (range->GetProperty(id, &property.value) || property.value.type != kTKValText ||
        !property.value.payload) {
        FMNStackPushErr();
        return;
    }
    FMNStackPushString(TKValueText(&property.value));
}

void PushUnderline(ATcSheetRange* range, uint32_t single)
{
    const uint32_t ids[] = {single, kTKPropDoubleUnderline, kTKPropWideUnderline};
    for (uint32_t i = 0; i < std::size(ids); ++i) {
        int64_t word = 0;
        if (!ReadWord(range, ids[i], false, &word)) {
            FMNStackPushErr();
            return;
        }
        if (word) {
            NStackPushReal(i + 1);
            return;
        }
    }
    FMNStackPushZero();
}

void PushAnswer(ATcSheetRange* range)
{
    const PropertyRow& row = kRows[gATInfoKeyword];
    if (row.answer == Answer::kText) return PushText(range, row.id);
    if (row.answer == Answer::kUnderline) return PushUnderline(range, row.id);
    int64_t w = 0;
    if (!ReadWord(range, row.id, row.answer == Answer::kDimension, &w)) return FMNStackPushErr();
    switch (row.answer) {
    case Answer::kFlag:
        return NStackPushReal(w ? 1 : 0);
    case Answer::kWord16:
        return NStackPushReal(uint16_t(w));
    case Answer::kWord32:
    case Answer::kDimension:
        return NStackPushReal(int32_t(w));
    case Answer::kBorderStyle:
        return NStackPushReal(w >= 256 && w <= 264 ? double(w - 256) : 0);
    case Answer::kHorizontal:
        return NStackPushReal(double(Mapped(w, {{1, 1}, {2, 3}, {3, 2}, {6, 4}}, 0)));
    case Answer::kOrientation: {
        int64_t orientation = Mapped(w, {{0, 0}, {1, 0}, {3, 2}, {4, 3}, {5, 1}, {6, 4}}, -1);
        return orientation < 0 ? FMNStackPushErr() : NStackPushReal(double(orientation));
    }
    case Answer::kVertical:
        return NStackPushReal(double(Mapped(w, {{1, 2}, {2, 1}}, 0)));
    default:
        return FMNStackPushErr();
    }
}

}  // namespace

void ATWithCellRange(CMCellAddr cell, void (*ask)(ATcSheetRange* range))
{
    const ATInfoServices* services = ATGetInfoServices();
    ATcSheetRange* range = nullptr;
    TKCaught caught =
        TKCatch([&] { range = services->makeRange ? services->makeRange(cell, cell) : nullptr; });
    if (caught || !range) {
        FMNStackPushErr();
        return;
    }
    uint32_t depth = FMNStackDepth();
    caught = TKCatch([&] { ask(range); });
    range->Release();
    if (caught) {
        FMNStackDropN(FMNStackDepth() - depth);
        FMNStackPushErr();
    }
}

void AtInfoRangeProperty(CMCellAddr cell)
{
    if (gATInfoKeyword < 0 || gATInfoKeyword >= int32_t(std::size(kRows)) ||
        kRows[gATInfoKeyword].answer == Answer::kOther) {
        FMNStackPushErr();
        return;
    }
    ATWithCellRange(cell, PushAnswer);
}
