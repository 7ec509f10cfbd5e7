// Locale items from ICU's locale data: separators, number and date forms, day-part
// designators and the names of months and days; US English from a fixed table.
#include "platform/codepage/cplocale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Answers a locale item as text, either from fixed US English strings or by asking ICU.
// CPLGetLocaleItem turns the id into a locale name through LocaleOf, then sends the item by its
// number to UsItem, DateItem, NameItem or NumberItem. Date order, clock form and the negative
// currency form are worked out from a short pattern or a sample amount that ICU formats. The
// shared state is gTestLocale, which CPLSetUserLocale writes without a lock and UserLocaleName
// reads on each lookup of a default locale.
std::string gTestLocale;  // set by tests; empty: the locale variables

// The items of US English, as the system has always shown them.
const char* const kUsMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kUsShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kUsDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kUsShortDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The flag tells an unknown item from a known one; the caller reports 0 bytes when it comes back
// false.
std::string UsItem(uint32_t item, bool* known)
{
    *known = true;
    switch (item) {
    case kCPLItemCountry:
        return "1";
    case kCPLItemList:
        return ",";
    case kCPLItemMeasure:
        return "1";
    case kCPLItemDecimal:
        return ".";
    case kCPLItemThousand:
        return ",";
    case kCPLItemDigits:
        return "2";
    case kCPLItemNegCurrency:
        return "0";
    case kCPLItemDate:
        return "/";
    case kCPLItemTime:
        return ":";
    case kCPLItemDateOrder:
        return "0";
    case kCPLItemTimeFormat:
        return "0";
    case kCPLItemCentury:
        return "0";
    case kCPLItemMorning:
        return "AM";
    case kCPLItemAfternoon:
        return "PM";
    default:
        break;
    }
    // The range test comes before the subtraction, so the index stays inside the array: item 44
    // gives index 2, Wednesday.
    if (item >= kCPLItemDayName1 && item < kCPLItemDayName1 + 7) return kUsDays[item - kCPLItemDayName1];
    if (item >= kCPLItemAbbrevDayName1 && item < kCPLItemAbbrevDayName1 + 7)
        return kUsShortDays[item - kCPLItemAbbrevDayName1];
    if (item >= kCPLItemMonthName1 && item < kCPLItemMonthName1 + 12)
        return kUsMonths[item - kCPLItemMonthName1];
    if (item >= kCPLItemAbbrevMonthName1 && item < kCPLItemAbbrevMonthName1 + 12)
        return kUsShortMonths[item - kCPLItemAbbrevMonthName1];
    *known = false;
    return {};
}

// The user's locale name from the test setting or the locale variables ("de_DE.UTF-8" ->
// "de_DE"); empty for the C locale.
std::string UserLocaleName()
{
    std::string name = gTestLocale;
    if (name.empty())
        for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
            if (const char* value = std::getenv(variable); value && *value) {
                // The first variable that is not empty decides, even when it says "C": LC_ALL=C
                // with LANG=de_DE ends in the US table.
                name = value;
                break;
            }
    // Cutting comes before the comparison so that "C.UTF-8" also counts as the C locale. With
    // neither sign present, find_first_of gives npos and the whole name stays.
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") name.clear();
    return name;
}

// The ICU locale of a locale id; false for US English (the fixed table) and unknown ids.
bool LocaleOf(uint32_t localeId, std::string* name, bool* us)
{
    *us = false;
    // Both default ids resolve to the user's locale; there is no separate system locale here.
    if (localeId == kCPLLocaleUserDefault || localeId == kCPLLocaleSystemDefault) {
        *name = UserLocaleName();
    } else if (localeId != kCPLLocaleUsEnglish) {
        char buffer[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        uloc_getLocaleForLCID(localeId, buffer, sizeof buffer, &status);
        // An id that ICU cannot name ends here, and CPLGetLocaleItem then returns 0 with an empty
        // buffer.
        if (U_FAILURE(status) || !*buffer) return false;
        *name = buffer;
    }
    *us = localeId == kCPLLocaleUsEnglish || name->empty() || *name == "en_US";
    // US English returns true as well; it is *us that sends the caller to the fixed table. For id
    // 1033 the name stays empty, so the caller must test *us before using it.
    return true;
}

std::string Utf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The international dialling code of a region; 1 for one not listed.
int DiallingCode(const char* region)
{
    struct Row {
        const char* region;
        int code;
    };
    static const Row rows[] = {
        {"US", 1},   {"CA", 2},  {"MX", 52},  {"BR", 55},  {"AR", 54},  {"GB", 44},  {"IE", 353},
        {"FR", 33},  {"DE", 49}, {"AT", 43},  {"CH", 41},  {"IT", 39},  {"ES", 34},  {"PT", 351},
        {"NL", 31},  {"BE", 32}, {"LU", 352}, {"DK", 45},  {"SE", 46},  {"NO", 47},  {"FI", 358},
        {"IS", 354}, {"PL", 48}, {"CZ", 420}, {"SK", 421}, {"HU", 36},  {"RO", 40},  {"BG", 359},
        {"GR", 30},  {"TR", 90}, {"RU", 7},   {"UA", 380}, {"IL", 972}, {"EG", 20},  {"SA", 966},
        {"ZA", 27},  {"IN", 91}, {"TH", 66},  {"SG", 65},  {"MY", 60},  {"ID", 62},  {"PH", 63},
        {"AU", 61},  {"NZ", 64}, {"JP", 81},  {"KR", 82},  {"CN", 86},  {"TW", 886}, {"HK", 852},
    };
    // A locale without a country passes an empty region, which matches no row and so also gets 1.
    for (const Row& r : rows)
        if (std::strcmp(region, r.region) == 0) return r.code;
    return 1;
}

// The negative amount's form (0 to 15) of a formatted negative amount: its parentheses, minus,
// currency symbol, number and spaces in their order.
int NegativeForm(const icu::UnicodeString& text)
{
    // Holds one letter for each run of like characters: M minus, S symbol, N number, _ space.
    // "-$1.00" becomes "MSN", form 1; "(1.00 €)" becomes "(N_S)", form 15.
    std::string shape;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        // The index moves on before the character is classed, because the last branch looks at the
        // character that follows. Stepping by U16_LENGTH keeps a surrogate pair together as one
        // character.
        i += U16_LENGTH(c);
        char token = 0;
        if (c == '(' || c == ')')
            token = char(c);
        else if (c == '-' || c == 0x2212)
            token = 'M';
        else if (u_isdigit(c))
            token = 'N';
        else if (u_isUWhiteSpace(c) || c == 0xA0 || c == 0x202F)
            token = '_';
        else if (u_charType(c) == U_FORMAT_CHAR)
            continue;  // direction marks
        else
            token = shape.empty() || shape.back() != 'N' || !u_isdigit(text.char32At(i)) ? 'S' : 'N';
        // Runs are folded so that "US$" counts as one S and "1.00" as one N; a point or comma
        // belongs to the number only when it follows N and a digit comes next. Parentheses are
        // added without folding.
        if (shape.empty() || shape.back() != token || token == '(' || token == ')') shape += token;
    }
    static const char* const kForms[16] = {"(SN)", "MSN",  "SMN",  "SNM",  "(NS)", "MNS",  "NMS",   "NSM",
                                           "MN_S", "MS_N", "N_SM", "S_NM", "S_MN", "NM_S", "(S_N)", "(N_S)"};
    for (int form = 0; form < 16; ++form)
        if (shape == kForms[form]) return form;
    // A shape that matches none of the sixteen forms exactly is reported as form 1, minus, symbol,
    // number.
    return 1;
}

// The fields of a date or time pattern in order (letters of quoted text skipped) and the
// literal text between the first two.
struct PatternShape {
    std::string fields;  // one letter a field: its pattern letter
    std::string yearLetters;
    icu::UnicodeString separator;
};
// Works in one pass over the pattern: "dd.MM.yy" gives fields "dMy", yearLetters "yy" and
// separator ".". DateItem draws its answers from these three values.
PatternShape ShapeOf(const icu::UnicodeString& pattern)
{
    PatternShape shape;
    bool quoted = false;
    UChar last = 0;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const UChar c = pattern[i];
        // The quote marks themselves never reach the separator. A doubled quote flips the flag
        // twice and so leaves it as it was.
        if (c == '\'') {
            quoted = !quoted;
            continue;
        }
        // Quoted letters count as literal text: "HH'h'mm" has the fields "Hm" and the separator
        // "h".
        const bool letter = !quoted && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (letter) {
            // A run of the same letter is one field, so only a change of letter adds to the list.
            // Literal text resets last, so the same letter after it starts a new field.
            if (c != last) shape.fields += char(c);
            if (c == 'y' || c == 'Y' || c == 'u') shape.yearLetters += char(c);
            last = c;
        } else {
            // Exactly one field seen means the scan stands between the first and second; later
            // literals are left out.
            if (shape.fields.size() == 1) shape.separator += c;
            last = 0;
        }
    }
    return shape;
}

std::string DateItem(const icu::Locale& locale, uint32_t item)
{
    // The two time items need the short time pattern, the other items the short date pattern.
    std::unique_ptr<icu::DateFormat> format(
        item == kCPLItemTime || item == kCPLItemTimeFormat
            ? icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale)
            : icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    // The factories return the base class, but the pattern can be read only from SimpleDateFormat.
    // A null format also gives null here.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple) return {};
    icu::UnicodeString pattern;
    const PatternShape shape = ShapeOf(simple->toPattern(pattern));
    switch (item) {
    case kCPLItemDate:
    case kCPLItemTime:
        return Utf8(shape.separator);
    case kCPLItemCentury:
        // Only a field of exactly two letters means a two-digit year; a single "y" prints the full
        // year, as "yyyy" does, and gives "1".
        return shape.yearLetters.size() == 2 ? "0" : "1";
    case kCPLItemTimeFormat:
        // In ICU patterns H and k are the hours of the 24-hour clock, h and K those of the 12-hour
        // one.
        return shape.fields.find_first_of("Hk") != std::string::npos ? "1" : "0";
    default:
        break;
    }
    // Keeps only day, month and year, with the variant letters L, Y and u mapped to M and y, so
    // that an era or weekday field cannot disturb the order.
    std::string order;
    for (char f : shape.fields)
        if (f == 'M' || f == 'L' || f == 'd' || f == 'y' || f == 'Y' || f == 'u')
            order += f == 'L' ? 'M' : f == 'Y' || f == 'u' ? 'y' : f;
    // rfind from position 0 is a prefix test. "M/d/yy" gives "Mdy" and 0, "dd.MM.yy" gives "dMy"
    // and 1; orders that start otherwise, such as "yMd", give 2.
    if (order.rfind("My", 0) == 0 || order.rfind("Md", 0) == 0) return "0";
    if (order.rfind("d", 0) == 0) return "1";
    return "2";
}

// Expects an item from 40 to 79, which the caller's range test ensures; there is no check for
// other numbers here. The arrays belong to the local symbols object, so the chosen name is turned
// into a string before returning.
std::string NameItem(const icu::Locale& locale, uint32_t item)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return {};
    int32_t count = 0;
    using Width = icu::DateFormatSymbols::DtWidthType;
    // The format context gives names as they stand inside a full date, which in some languages
    // differ from the names standing alone.
    constexpr auto kFormat = icu::DateFormatSymbols::FORMAT;
    if (item == kCPLItemMorning || item == kCPLItemAfternoon) {
        const icu::UnicodeString* marks = symbols.getAmPmStrings(count);
        const int32_t index = item == kCPLItemMorning ? 0 : 1;
        return index < count ? Utf8(marks[index]) : std::string();
    }
    // Tests run from the highest numbers down: once 56 and above are taken, what is left is a
    // weekday from 42 to 55.
    if (item >= kCPLItemMonthName1) {
        const bool abbreviated = item >= kCPLItemAbbrevMonthName1;
        const uint32_t index = item - (abbreviated ? kCPLItemAbbrevMonthName1 : kCPLItemMonthName1);
        const icu::UnicodeString* months =
            symbols.getMonths(count, kFormat, abbreviated ? Width::ABBREVIATED : Width::WIDE);
        return int32_t(index) < count ? Utf8(months[index]) : std::string();
    }
    const bool abbreviated = item >= kCPLItemAbbrevDayName1;
    const uint32_t day = item - (abbreviated ? kCPLItemAbbrevDayName1 : kCPLItemDayName1) + 1;  // 1 Monday
    const icu::UnicodeString* days =
        symbols.getWeekdays(count, kFormat, abbreviated ? Width::ABBREVIATED : Width::WIDE);
    // Item 42, Monday, has day 1 and index 2; item 48, Sunday, has day 7, and 7 % 7 + 1 wraps to
    // index 1.
    const int32_t index = int32_t(day % 7 + 1);  // ICU counts from Sunday = 1
    return index < count ? Utf8(days[index]) : std::string();
}

// Clears *known only for an item without a case and otherwise leaves it alone, so the caller must
// set it to true first.
std::string NumberItem(const icu::Locale& locale, uint32_t item, bool* known)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return {};
    const icu::UnicodeString decimal = symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    switch (item) {
    case kCPLItemDecimal:
        return Utf8(decimal);
    case kCPLItemThousand:
        return Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    case kCPLItemList:
        // The list separator is derived, not read from ICU: where the comma is the decimal sign, a
        // semicolon keeps "1,5;2,5" readable as two numbers.
        return decimal == icu::UnicodeString(u",") ? ";" : ",";
    case kCPLItemCountry:
        return std::to_string(DiallingCode(locale.getCountry()));
    case kCPLItemMeasure: {
        UMeasurementSystem system = ulocdata_getMeasurementSystem(locale.getName(), &status);
        // Only the US system counts as 1; any other answer, a failed lookup included, is metric.
        return U_SUCCESS(status) && system == UMS_US ? "1" : "0";
    }
    case kCPLItemDigits: {
        // Room for a three-letter currency code and its terminating zero.
        UChar currency[4] = {};
        ucurr_forLocale(locale.getName(), currency, 4, &status);
        // Both lookups share one status, so a failure in either gives 2 digits. A yen locale gives
        // 0.
        const int32_t digits = U_SUCCESS(status) ? ucurr_getDefaultFractionDigits(currency, &status) : 2;
        return std::to_string(U_SUCCESS(status) ? digits : 2);
    }
    case kCPLItemNegCurrency: {
        // The accounting style brings out parentheses where the locale uses them for negative
        // amounts; NegativeForm then reads the form off a formatted -1.
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createInstance(locale, UNUM_CURRENCY_ACCOUNTING, status));
        if (U_FAILURE(status)) return {};
        icu::UnicodeString text;
        format->format(-1.0, text);
        return std::to_string(NegativeForm(text));
    }
    default:
        *known = false;
        return {};
    }
}

}  // namespace

size_t CPLGetLocaleItem(uint32_t localeId, uint32_t item, char* buffer, size_t size)
{
    // Emptied first, so that each later return of 0 leaves an empty string behind.
    if (buffer && size) buffer[0] = 0;
    std::string name;
    bool us = false, known = true;
    if (!buffer || !size || !LocaleOf(localeId, &name, &us)) return 0;
    std::string text;
    if (us) {
        text = UsItem(item, &known);
    } else {
        const icu::Locale locale(name.c_str());
        switch (item) {
        case kCPLItemDate:
        case kCPLItemTime:
        case kCPLItemDateOrder:
        case kCPLItemTimeFormat:
        case kCPLItemCentury:
            text = DateItem(locale, item);
            break;
        default:
            // Items 40 to 79 are the designators and names; the remaining numbers go to
            // NumberItem, which also turns down unknown ones.
            if (item >= kCPLItemMorning && item <= kCPLItemAbbrevMonthName1 + 11)
                text = NameItem(locale, item);
            else
                text = NumberItem(locale, item, &known);
        }
    }
    // A text is never cut: "January" needs 8 bytes with its zero, and a buffer of 7 gets nothing.
    if (!known || text.size() + 1 > size) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return text.size() + 1;
}

// Null becomes an empty string because a std::string must not be assigned a null pointer. An empty
// name therefore also brings back the locale variables.
void CPLSetUserLocale(const char* name) { gTestLocale = name ? name : ""; }
