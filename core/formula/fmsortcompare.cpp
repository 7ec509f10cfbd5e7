// The data sort's order of two values, of cells as the store shows them or of the two top
// entries of the value stack: kinds ranked blank < text < NA < number < ERR, unless the options
// put blanks last or numbers before texts; texts by the core's collation, numbers by value.
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"

namespace {

enum class Kind { Blank, Text, NA, Number, Err };

Kind KindOf(const CMCellView& v)
{
    switch (v.kind) {
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
        return Kind::Number;
    case kCMViewLabel:
    case kCMViewString:
        return Kind::Text;
    case kCMViewErr:
        return Kind::Err;
    case kCMViewNA:
        return Kind::NA;
    default:
        return Kind::Blank;
    }
}

double NumberOf(const CMCellView& v)
{
    double x = 0.0;  // a blank counts as 0
    FMCellViewNumber(v, &x);
    return x;
}

// The two top entries as the store would show them.
CMCellView ViewOfEntry(uint32_t depth)
{
    CMCellView v{kCMViewErr, false, 0, 0.0, nullptr};
    uint8_t tag = NStackClassifyAt(depth);
    if (tag & kFMTagString) {
        v.kind = kCMViewLabel;
        v.text = FMNStackStringAt(depth);
    } else if (tag == kFMTagNumber) {
        v.kind = kCMViewNumber;
        v.number = FMNStackAt(depth)->number;
    } else if (tag == kFMTagBlank) {
        v.kind = kCMViewBlank;
    } else if (tag == kFMTagNA) {
        v.kind = kCMViewNA;
    }
    return v;
}

}  // namespace

int32_t FMSortCompareValues(const CMCellView* top, const CMCellView* second, uint32_t plainOrder,
                            uint32_t blanksLast, uint32_t numbersFirst)
{
    Kind t = KindOf(*top), s = KindOf(*second);
    if (t == s) {
        // Labels that the data sort ranked compare by their ranks in the collation.
        if (t == Kind::Text && top->word && second->word)
            return top->word < second->word ? -1 : top->word > second->word ? 1 : 0;
        if (t == Kind::Text)
            return CMStrCompare(top->text ? top->text : "", second->text ? second->text : "", 1);
        if (t == Kind::NA || t == Kind::Err) return 0;
        double a = NumberOf(*top), b = NumberOf(*second);
        if (FMNumbersEqual(a, b)) return 0;
        return a > b ? 1 : -1;
    }
    if (!plainOrder) {
        if (blanksLast && (t == Kind::Blank || s == Kind::Blank)) return t == Kind::Blank ? 1 : -1;
        auto late = [](Kind k) { return k == Kind::Text || k == Kind::NA; };
        if (numbersFirst && t == Kind::Number && late(s)) return -1;
        if (numbersFirst && s == Kind::Number && late(t)) return 1;
    }
    return t > s ? 1 : -1;
}

int FMNStackSortCompare(bool plainOrder, bool blanksLast, bool numbersFirst)
{
    if (FMNStackDepth() < 2) return 0;
    CMCellView top = ViewOfEntry(0), second = ViewOfEntry(1);
    return FMSortCompareValues(&top, &second, plainOrder, blanksLast, numbersFirst);
}
