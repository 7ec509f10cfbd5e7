// Fill from seed values, the cell side: the seed cells classified and followed, the date
// patterns of two dates, and the series written over a target range or tiled with copies.
#include "core/formula/fmfill.h"
#include "core/formula/fmfill_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkerror.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Reads seed cells into a CMFillState and writes that state out again over cells. Classify takes
// the first seed and sets the kind, the start and a default step; NextSeed compares further seeds
// with the state, the second fixing the step and later ones having to fit it. CMFillRange and
// CMFillFromSource run this reading part, then hand the state to CMFillWithState, which walks the
// target while WriteCell works out one cell at a time. Writing can change the state's step, so
// both make a state for one fill and release it at the end.
const CMFillHooks* gHooks = nullptr;

constexpr uint32_t kCategoryDates = 4;
constexpr uint32_t kCategoryTimes = 5;
constexpr uint32_t kCopyPlain = 0x42;
constexpr uint32_t kCopyWithLayers = 0x10C2;
constexpr uint32_t kCopyLayersOnly = 0x1082;
constexpr uint32_t kCopyNoThirdLayer = 0x2000;
constexpr char kLabelPrefixes[] = "'\"^|";

// The format category a cell shows: 4 dates, 5 times, else 0.
uint32_t FormatCategory(CMCellAddr cell)
{
    // Without a hook table, or with an empty entry in it, the category is 0, and Classify then
    // makes a plain number series of a number and a copy of a formula.
    const uint32_t category = gHooks && gHooks->formatCategory ? gHooks->formatCategory(cell) : 0;
    return category == kCategoryDates || category == kCategoryTimes ? category : 0;
}

// The number a cell holds or a formula's numeric value; false for anything else.
bool NumberOf(CMCellAddr cell, double* x, bool* formula)
{
    CMCellView v{};
    CMCellViewAt(cell, &v);
    *formula = v.formula;
    return FMCellViewNumber(v, x);
}

// The kinds left out have no step: CMFillWithState spreads the target's first cell for them and
// CMFillFromSource tiles the source.
bool IsSeries(uint8_t kind)
{
    return kind != kCMFillNone && kind != kCMFillCopyEmpty && kind != kCMFillCopyText &&
           kind != kCMFillCopyOther;
}

// For these kinds textStart, textLast and textStep are indices into list, counted from 0; quarters
// and text numbers keep the number itself there.
bool IsList(uint8_t kind)
{
    return kind == kCMFillLetter || kind == kCMFillNameList || kind == kCMFillCustomList;
}

// The second modulo brings a negative index back into range: Wrap(-1, 12) is 11. An empty list
// gives 0 instead of a division by zero.
int32_t Wrap(int32_t index, int32_t count) { return count ? ((index % count) + count) % count : 0; }

// The date a number of months (or years) after the state's date.
void DateAfter(const CMFillState* s, int32_t steps, int32_t* year, int32_t* month)
{
    if (s->dateUnit == kCMFillYears) {
        *year = s->year + steps * s->dateStep;
        *month = s->month;
        return;
    }
    // Months are counted in one run so that the year carries over: November of year 99 plus 3
    // months is 99 * 12 + 10 + 3 = 1201, which is year 100, month 2. The negative branch below
    // rounds down, so that the month stays within 1 to 12.
    const int32_t months = s->year * 12 + (s->month - 1) + steps * s->dateStep;
    *year = months >= 0 ? months / 12 : -((11 - months) / 12);
    *month = months - *year * 12 + 1;
}

// The date k steps of a month or year series after its start, as a serial.
double DateSerialAfter(const CMFillState* s, int32_t k)
{
    // Each date is counted from the start and not from the date before, so a day cut to a short
    // month does not carry on: day 31 gives 28 February and then 31 March again.
    int32_t year = 0, month = 0;
    DateAfter(s, k, &year, &month);
    return CMFillDateSerial(year, month, s->day);
}

// Monday to Friday, as the serials count the week.
bool IsWeekday(double serial) { return std::fmod(std::floor(serial) + 5, 7) < 5; }

double NextWeekday(double serial, int32_t step)
{
    // Weekend days are stepped over without being counted: from serial 6, a Friday, one step
    // passes 7 and 8 and ends on 9, a Monday. A step of 0 returns the serial as it came, weekend
    // or not.
    const int32_t direction = step < 0 ? -1 : 1;
    for (int32_t left = std::abs(step); left > 0;) {
        serial += direction;
        if (IsWeekday(serial)) --left;
    }
    return serial;
}

// The label's text after its alignment prefix, and the prefix; false for a cell that is no label.
bool LabelOf(CMCellAddr cell, const char** text, char* prefix)
{
    // The first byte of the record is the prefix and the text starts right after it, so text
    // points into the record and is no copy.
    const char* record = CMLabelText(cell);
    if (!record) return false;
    *prefix = record[0];
    *text = record + 1;
    return true;
}

// CMFillClassify: the first seed cell's series.
uint32_t Classify(CMCellAddr cell, CMFillState* s)
{
    const uint32_t kind = CMCellValueKind(cell);
    double x = 0;
    bool formula = false;
    // An empty cell needs both tests, as kCMCellKindOther also covers cells with a type byte;
    // those end in kCMFillCopyOther.
    if (kind == kCMCellKindOther && CMCellTypeByte(cell) == 0) {
        s->kind = kCMFillCopyEmpty;
    } else if (kind == kCMCellKindErr || kind == kCMCellKindNA) {
        s->kind = kCMFillCopyOther;
    } else if (kind == kCMCellKindLabel) {
        const char* text = nullptr;
        LabelOf(cell, &text, &s->prefixChar);
        if (uint32_t rc = CMFillClassifyText(text, s)) return rc;
    } else if (NumberOf(cell, &x, &formula)) {
        const uint32_t category = FormatCategory(cell);
        // A formula starts a series from its value only when it shows a date or a time; with
        // another format it is copied as it stands.
        if (formula && !category) {
            s->kind = kCMFillCopyOther;
        } else {
            s->kind = category ? kCMFillDate : kCMFillNumber;
            s->start = s->last = x;
            // Times advance by one hour, 1/24 of a day, until a second seed sets another step;
            // dates and plain numbers advance by 1.
            s->step = category == kCategoryTimes ? 1.0 / 24 : 1;
            s->dateUnit = kCMFillDays;
        }
    } else {
        s->kind = kCMFillCopyOther;
    }
    if (IsSeries(s->kind)) {
        s->stepFound = 0;
        s->format = 0;
    }
    return 0;
}

// CMFillDateStep: the pattern of the first two dates (months or years, keeping month ends).
bool DateStep(double first, double second, CMFillState* s)
{
    int16_t y1, m1, d1, y2, m2, d2;
    CMFillSerialDate(first, &y1, &m1, &d1);
    CMFillSerialDate(second, &y2, &m2, &d2);
    int16_t day = d1;
    if (d1 != d2) {
        // Different days still form a pattern when both are the last of their month, as with 31
        // January and 28 February. Day 31 then stands for the month's end, because
        // CMFillDateSerial limits it to each month's length.
        const bool ends =
            uint32_t(d1) == CMFillMonthLength(y1, m1) && uint32_t(d2) == CMFillMonthLength(y2, m2);
        if (!ends) return false;
        day = 31;
    }
    if (m1 == m2) {
        // Two dates in the same month of the same year have no month or year step; on false the
        // state is untouched and the caller uses the difference in days.
        if (y1 == y2) return false;
        s->dateUnit = kCMFillYears;
        s->dateStep = int16_t(y2 - y1);
    } else {
        s->dateUnit = kCMFillMonths;
        // January of year 99 followed by March of year 100 gives 12 + 3 - 1 = 14 months.
        s->dateStep = int16_t((y2 - y1) * 12 + m2 - m1);
    }
    s->year = y1;
    s->month = m1;
    s->day = day;
    return true;
}

// CMFillNextSeed: whether a later seed continues the series; index counts the seeds so far.
bool NextSeed(CMCellAddr cell, CMFillState* s, int32_t index)
{
    if (s->kind == kCMFillNumber || s->kind == kCMFillDate) {
        double x = 0;
        bool formula = false;
        if (!NumberOf(cell, &x, &formula)) return false;
        const bool dated = s->kind == kCMFillDate && FormatCategory(cell) == kCategoryDates;
        if (!s->stepFound) {
            s->stepFound = 1;
            // A month or year pattern is tried before the plain difference, since 15 January and
            // 15 February are also 31 days apart. It leaves last alone, because later seeds are
            // checked from the start by their index.
            if (dated && DateStep(s->start, x, s)) return true;
            s->step = x - s->start;
            s->last = x;
            return true;
        }
        if (s->dateUnit == kCMFillYears || s->dateUnit == kCMFillMonths)
            return x == DateSerialAfter(s, index);
        if (x - s->last != s->step) return false;
        s->last = x;
        return true;
    }
    const char* text = nullptr;
    char prefix = 0;
    if (!LabelOf(cell, &text, &prefix)) return false;
    // The seed's text is classified into a state of its own, so that s keeps the series while the
    // two are compared. It is freed below whether the seed fits or not; without memory the series
    // counts as broken.
    CMFillState* seed = CMFillStateNew();
    if (!seed) return false;
    const bool classified = CMFillClassifyText(text, seed) == 0;
    // The fixed text around the item has to match exactly, blanks and case included.
    bool continues =
        classified && std::strcmp(seed->prefix, s->prefix) == 0 && std::strcmp(seed->suffix, s->suffix) == 0;
    if (continues && IsList(s->kind)) {
        continues = seed->kind == s->kind;
        const int32_t i = seed->textStart;
        if (continues && !s->stepFound) {
            // The step is taken around the list's end: in a list of 12, item 11 followed by item 0
            // gives Wrap(-11, 12) = 1. A backward step becomes a long forward one, item 2 then
            // item 1 giving 11.
            s->textStep = Wrap(i - s->textStart, s->itemCount);
            s->stepFound = 1;
        } else if (continues) {
            continues = i == Wrap(s->textLast + s->textStep, s->itemCount);
        }
        if (continues) s->textLast = i;
    } else if (continues) {
        const bool numbered = seed->kind == kCMFillTextNumber || seed->kind == kCMFillQuarter;
        const int32_t n = seed->textStart;
        // Both numbered kinds are accepted because the same wording turns from a quarter into a
        // text number once its number leaves 1 to 4. A quarter series itself still takes no number
        // outside that range.
        continues = numbered && (s->kind != kCMFillQuarter || (n >= 1 && n <= 4));
        // Quarters are compared around the year, so 4 followed by 1 is a step of 1; other numbers
        // keep their plain and possibly negative difference.
        const auto diff = [&](int32_t a, int32_t b) {
            return s->kind == kCMFillQuarter ? Wrap(a - b, 4) : a - b;
        };
        if (continues && !s->stepFound) {
            s->textStep = diff(n, s->textStart);
            s->stepFound = 1;
        } else if (continues) {
            continues = diff(n, s->textLast) == s->textStep;
        }
        if (continues) s->textLast = n;
    }
    CMFillStateFree(seed);
    return continues;
}

CMRefRecord CellRef(CMCellAddr cell) { return {kCMRefPlainRange, 0, -1, cell, cell}; }

uint32_t StoreLabel(CMCellAddr cell, const std::string& text, char seedPrefix, uint32_t copyFirst)
{
    // An item that itself begins with an alignment character gives that character to the cell as
    // its prefix and loses it from the text: ^North is stored as North with the prefix ^.
    if (!text.empty() && text[0] != '\\' && std::strchr(kLabelPrefixes, text[0]))
        return CMPutLabel(cell, text.c_str() + 1, uint8_t(text[0]));
    return CMPutLabel(cell, text.c_str(), uint8_t(copyFirst && seedPrefix ? seedPrefix : '\''));
}

// The value of the k-th cell (written unless kept) and the state's next text position; ended
// once past the stop. Address 0 is the first sheet's A1, so keeping is a flag of its own.
uint32_t WriteCell(CMCellAddr cell, bool kept, CMFillState* s, int32_t k, double* date, int32_t* position,
                   uint32_t copyFirst, bool* ended)
{
    switch (s->kind) {
    case kCMFillNumber:
    case kCMFillDate: {
        double x = 0;
        if (s->dateUnit == kCMFillDays) {
            // Multiplying from the start keeps rounding errors from adding up over a long range.
            x = s->start + k * s->step;
            // The value past the stop is not written; ended makes the caller's loops finish while
            // the return value stays 0, as this is no error.
            if (s->stopGiven && (s->step >= 0 ? x > s->stop : x < s->stop)) return *ended = true, 0;
        } else {
            // A weekday series cannot be computed from k directly, so it runs along in date. The
            // first cell gets the start itself, and kept cells move the date on as well.
            x = s->dateUnit == kCMFillWeekdays ? *date : DateSerialAfter(s, k);
            if (s->stopGiven && x > s->stop) return *ended = true, 0;
            if (s->dateUnit == kCMFillWeekdays) *date = NextWeekday(*date, s->dateStep);
        }
        return kept ? 0 : CMPutNumber(cell, &x);
    }
    case kCMFillLetter:
    case kCMFillNameList:
    case kCMFillCustomList: {
        const uint32_t rc =
            kept ? 0 : StoreLabel(cell, CMFillItemText(s, *position, false), s->prefixChar, copyFirst);
        *position = Wrap(*position + s->textStep, s->itemCount);
        return rc;
    }
    default: {
        const std::string text = CMFillItemText(s, *position, true);
        const uint32_t rc =
            kept ? 0 : CMPutLabel(cell, text.c_str(), uint8_t(s->prefixChar ? s->prefixChar : '\''));
        // Quarters wrap within 1 to 4: from 4 with step 1, Wrap(4 - 1 + 1, 4) + 1 is 1.
        if (s->kind == kCMFillQuarter) {
            *position = Wrap(*position - 1 + s->textStep, 4) + 1;
        } else if (*position + s->textStep < 0) {
            *position = -(*position + s->textStep);
            // A falling number turns around at zero instead of going negative: from 2 with step -1
            // the cells get 2, 1, 0, 1, 2. The changed sign stays in the state for the cells that
            // follow.
            s->textStep = -s->textStep;
        } else {
            *position += s->textStep;
        }
        return rc;
    }
    }
}

bool Inside(const CMRefRecord* range, CMCellAddr cell)
{
    return range && CMAddrInRange(cell, range->first, range->last);
}

void Release(CMFillState* s, uint32_t rc)
{
    // Out of memory keeps nothing to release but the state itself.
    if (rc == kCMErrOutOfMemory) s->itemCount = 0;
    CMFillStateFree(s);
}

}  // namespace

void CMFillSetHooks(const CMFillHooks* hooks) { gHooks = hooks; }

uint32_t CMCellValueKind(CMCellAddr cell)
{
    CMCellView v{};
    CMCellViewAt(cell, &v);
    // Tested before the value, so a formula counts as a formula whatever its result is, an error
    // or a text included.
    if (v.formula) return kCMCellKindFormula;
    switch (v.kind) {
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
        return kCMCellKindNumber;
    case kCMViewLabel:
        return kCMCellKindLabel;
    case kCMViewErr:
        return kCMCellKindErr;
    case kCMViewNA:
        return kCMCellKindNA;
    default:
        return kCMCellKindOther;
    }
}

CMFillState* CMFillStateNew()
{
    auto* s = static_cast<CMFillState*>(CMStrPoolAlloc(sizeof(CMFillState)));
    // The one field whose starting value is not zero; the rest relies on the pool handing out
    // cleared memory, which gives kCMFillNone, no items and empty texts.
    if (s) s->format = kCMFillNoFormat;
    return s;
}

uint32_t CMFillStateFree(CMFillState* s)
{
    if (!s) return 1;
    CMFillFreeItems(s);
    CMStrPoolFree(s, sizeof(CMFillState));
    return 1;
}

uint32_t CMFillMonthLength(int32_t year, int32_t month)
{
    static const uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 counts as 31 days, which also keeps the table index in range.
    if (month < 1 || month > 12) return 31;
    return month == 2 && year >= 0 && CMIsLeapYear(uint32_t(year)) ? 29 : kDays[month - 1];
}

double CMFillDateSerial(int32_t year, int32_t month, int32_t day)
{
    // The days of the years before: 1900 is a leap year, then the calendar's rule.
    const auto leaps = [](int64_t n) { return n / 4 - n / 100 + n / 400; };
    // Year 1 gives 365 + 1 + 0 = 366, the days of 1900 with its leap day, so 1 January 1901 is
    // serial 367. Year 100 gives 36500 + 1 + 24 = 36525, the last day of 1999.
    double serial =
        year > 0 ? double(365 * int64_t(year) + 1 + leaps(1899 + int64_t(year)) - leaps(1900)) : 0;
    for (int32_t m = 1; m < month; ++m) serial += CMFillMonthLength(year, m);
    return serial + std::min<uint32_t>(uint32_t(day), CMFillMonthLength(year, month));
}

void CMFillSerialDate(double serial, int16_t* year, int16_t* month, int16_t* day)
{
    auto left = int32_t(std::floor(serial));
    int32_t y = 0;
    // The comparison is strict because days count from 1: serial 366 is still 31 December of year
    // 0, and 367 is 1 January of year 1. The time of day was dropped by the floor.
    for (int32_t length = 366; left > (length = CMIsLeapYear(uint32_t(y)) ? 366 : 365); ++y) left -= length;
    int32_t m = 1;
    for (; m < 12 && left > int32_t(CMFillMonthLength(y, m)); ++m) left -= int32_t(CMFillMonthLength(y, m));
    *year = int16_t(y);
    *month = int16_t(m);
    *day = int16_t(left);
}

uint32_t CMFillWithState(const CMRefRecord* keep, const CMRefRecord* target, CMFillState* s,
                         uint32_t copyFirst, uint32_t second)
{
    if (!target) return kTKErrNotSupported;
    CMRefRecord t{}, k{};
    if (CMRefResolve(target, &t, 2)) return kCMRefErrUnusable;
    if (keep && CMRefResolve(keep, &k, 2)) return kCMRefErrUnusable;
    const CMRefRecord firstCell = CellRef(t.first);
    // The explicit fill gives a month, year or weekday series by its start.
    if (s->dateUnit != kCMFillDays && !s->month) CMFillSerialDate(s->start, &s->year, &s->month, &s->day);
    // Without a series the target's own first cell is copied over the whole range; keep plays no
    // part in this.
    if (!IsSeries(s->kind))
        return CMCopyRange(&firstCell, &t,
                           copyFirst ? kCopyWithLayers | (second ? kCopyNoThirdLayer : 0) : kCopyPlain);
    // From here on errors have to leave through the loops and not by a return, so that
    // CMRangeChangeEnd below matches this call.
    if (uint32_t rc = CMRangeChangeBegin(&t, 1)) return rc;
    CMSelectAllSheets();
    uint32_t rc = 0;
    bool ended = false;
    int32_t index = 0;
    int32_t position = s->textStart;
    double date = s->start;
    // Rows run fastest, then columns, then sheets, and the series goes on from one column to the
    // next: over A1:B3, B1 gets index 3. Kept cells count too.
    for (uint32_t sheet = CMAddrSheet(t.first); !rc && !ended && sheet <= CMAddrSheet(t.last); ++sheet)
        for (uint32_t col = CMAddrColumn(t.first); !rc && !ended && col <= CMAddrColumn(t.last); ++col)
            for (uint32_t row = CMAddrRow(t.first); !rc && !ended && row <= CMAddrRow(t.last);
                 ++row, ++index) {
                const CMCellAddr cell = CMAddrMake(col, row, sheet);
                rc = WriteCell(cell, Inside(keep ? &k : nullptr, cell), s, index, &date, &position, copyFirst,
                               &ended);
            }
    CMRangeChangeEnd();
    // Runs after the values are written, and only if all of that succeeded.
    if (!rc && copyFirst)
        rc = CMCopyRange(&firstCell, &t, kCopyLayersOnly | (second ? kCopyNoThirdLayer : 0));
    return rc;
}

uint32_t CMFillRange(const CMRefRecord* range, uint32_t flags)
{
    CMRefRecord r{};
    if (!range || CMRefResolve(range, &r, 2)) return kCMRefErrUnusable;
    CMFillState* s = CMFillStateNew();
    if (!s) return kCMErrOutOfMemory;
    CMSelectAllSheets();
    uint32_t rc = Classify(r.first, s);
    if (!rc && !(flags & 1) && IsSeries(s->kind)) {
        // The second seed is the cell below the first, or the one to the right in a single row, or
        // the one on the next sheet when the range is one cell on each sheet.
        CMCellAddr next = r.first;
        if (CMAddrRow(r.last) > CMAddrRow(r.first))
            next = CMAddrMake(CMAddrColumn(r.first), CMAddrRow(r.first) + 1, CMAddrSheet(r.first));
        else if (CMAddrColumn(r.last) > CMAddrColumn(r.first))
            next = CMAddrMake(CMAddrColumn(r.first) + 1, CMAddrRow(r.first), CMAddrSheet(r.first));
        else if (CMAddrSheet(r.last) > CMAddrSheet(r.first))
            next = CMAddrMake(CMAddrColumn(r.first), CMAddrRow(r.first), CMAddrSheet(r.first) + 1);
        // The result is not needed: a text that does not fit leaves the default step in place, and
        // the fill goes on from the first cell alone.
        if (next != r.first && CMCellTypeByte(next)) NextSeed(next, s, 1);
    }
    const CMRefRecord first = CellRef(r.first);
    // Only the first cell is kept. The second seed is written over with the value computed for
    // index 1, so 1 and 3 give 1 + 1 * 2 = 3 there again.
    if (!rc) rc = CMFillWithState(&first, &r, s, 1, 1);
    Release(s, rc);
    return rc;
}

uint32_t CMFillFromSource(const CMRefRecord* source, const CMRefRecord* target, uint32_t direction)
{
    if (!target) return kTKErrNotSupported;
    CMRefRecord t{}, src{};
    if (CMRefResolve(target, &t, 2)) return kCMRefErrUnusable;
    if (source && CMRefResolve(source, &src, 2)) return kCMRefErrUnusable;
    if (!source) src = CellRef(t.first);
    CMFillState* s = CMFillStateNew();
    if (!s) return kCMErrOutOfMemory;
    CMSelectAllSheets();
    uint32_t rc = Classify(src.first, s);
    bool series = !rc && IsSeries(s->kind);
    for (int pass = 0; series && pass < 2; ++pass) {
        int32_t index = 0;
        const uint32_t sheet = CMAddrSheet(src.first);
        // Seeds are read in the order CMFillWithState writes, rows within columns, but from the
        // source's first sheet only. Index 0 is the cell Classify has already read.
        for (uint32_t col = CMAddrColumn(src.first); series && col <= CMAddrColumn(src.last); ++col)
            for (uint32_t row = CMAddrRow(src.first); series && row <= CMAddrRow(src.last); ++row, ++index)
                if (index) series = NextSeed(CMAddrMake(col, row, sheet), s, index);
        // A broken quarter series is read again as a text with a number.
        if (series || s->kind != kCMFillQuarter) break;
        // Example: a quarter word with 3, 4 and 5 breaks at 5 as quarters, but fits as plain
        // numbers with step 1 and goes on with 6. The step and the last number go back to the
        // start because the first pass has moved them.
        s->kind = kCMFillTextNumber;
        s->stepFound = 0;
        s->textLast = s->textStart;
        series = true;
    }
    bool written = false;
    if (series) {
        // The source is passed as the cells to keep; its cells inside the target stay as they are
        // and take up the first places of the series when the target begins with them.
        rc = CMFillWithState(&src, &t, s, 0, 1);
        written = !rc;
    }
    if (!rc) {
        // What lies past the source along the direction gets whole copies of it, then its leading part.
        const bool across = direction == 1;
        const uint32_t length = across ? CMAddrColumn(src.last) - CMAddrColumn(src.first) + 1
                                       : CMAddrRow(src.last) - CMAddrRow(src.first) + 1;
        // Counted from the target's start, so the target is taken to begin with the source.
        const uint32_t from = (across ? CMAddrColumn(t.first) : CMAddrRow(t.first)) + length;
        const uint32_t end = across ? CMAddrColumn(t.last) : CMAddrRow(t.last);
        const uint32_t options =
            written ? kCopyLayersOnly | kCopyNoThirdLayer : kCopyWithLayers | kCopyNoThirdLayer;
        // A single cell is copied once over the whole rest.
        const uint32_t stride = length == 1 ? end - from + 1 : length;
        // With a source of 3 rows and a target of rows 0 to 7, the parts are rows 3 to 5 and 6 to
        // 7. When the source already reaches the target's end, from lies past end and nothing is
        // copied.
        for (uint32_t at = from; !rc && at <= end; at += stride) {
            CMRefRecord part = t;
            const uint32_t partEnd = std::min(end, at + stride - 1);
            if (across) {
                part.first = CMAddrMake(at, CMAddrRow(t.first), CMAddrSheet(t.first));
                part.last = CMAddrMake(partEnd, CMAddrRow(t.last), CMAddrSheet(t.last));
            } else {
                part.first = CMAddrMake(CMAddrColumn(t.first), at, CMAddrSheet(t.first));
                part.last = CMAddrMake(CMAddrColumn(t.last), partEnd, CMAddrSheet(t.last));
            }
            CMRefRecord copied = src;
            // The last part may be shorter than the source, which is then cut to the same length:
            // for rows 6 to 7 only the first 2 of 3 source rows are copied.
            if (length > 1 && partEnd - at + 1 < length) {
                if (across)
                    copied.last = CMAddrMake(CMAddrColumn(src.first) + (partEnd - at), CMAddrRow(src.last),
                                             CMAddrSheet(src.last));
                else
                    copied.last = CMAddrMake(CMAddrColumn(src.last), CMAddrRow(src.first) + (partEnd - at),
                                             CMAddrSheet(src.last));
            }
            rc = CMCopyRange(&copied, &part, options);
        }
    }
    Release(s, rc);
    return rc;
}
