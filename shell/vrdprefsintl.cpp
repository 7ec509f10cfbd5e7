// The international settings of the desktop preferences: read from the user's locale through
// the locale-item service, converted into the interface's character set, told when a new read
// changes them, and answered by property id; and the name lists of months and days.
#include "shell/vrddeskprefs.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "framework/windows/tkwcollection.h"
#include "platform/codepage/cplibrary.h"
#include "platform/codepage/cplocale.h"
#include "platform/win32/w32print.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps the locale's settings in prefs->intl and its names in prefs->names, and answers properties
// from both. PREFReadLocale walks kSettings, turns a number through the row's rule or a text
// through ToInterface, and stores and announces only what changed. Invoke finds its answers
// through the same table, so one row serves both reading and answering. PREFReadDayNames builds
// the name lists separately, and Invoke gives out copies of the first four.
constexpr uint8_t kInterfaceSet = 1;
constexpr uint8_t kSystemSet = 3;
// The designators that stand in for a locale's one-character ones.
constexpr uint32_t kMorningText = 2048;
constexpr uint32_t kAfternoonText = 2049;

using Rule = uint32_t (*)(uint32_t item);
uint32_t Plain(uint32_t item) { return item; }
// Moves the locale's 0, 1, 2 to 256, 257, 258.
uint32_t Plus256(uint32_t item) { return item + 256; }
// The negative currency formats 0, 4, 14 and 15 are those written in parentheses, such as ($1.1)
// for 0, and give 257. The rest give 256, as 1, which is -$1.1, does.
uint32_t Parentheses(uint32_t item) { return item == 0 || item == 4 || item == 14 || item == 15 ? 257 : 256; }

// One setting: its property, the locale item and where it is kept (a text or a number).
struct Setting {
    uint32_t property;
    uint32_t item;
    // A row has either this or number, and the other is null. The array it returns must hold
    // kPREFIntlText bytes, since PREFReadLocale copies a text of up to that size into it.
    char* (*text)(PREFIntlSettings& s);
    uint32_t* (*number)(PREFIntlSettings& s);
    // Called without a null check for number rows, so each of those needs a rule, if only Plain.
    Rule rule;
};
// Go by the accessor, not by the property's name: kPREFPropNotNumberSetting is the number of
// digits and kPREFPropLastNumberSetting is the afternoon text.
const Setting kSettings[] = {
    {kCEPrefArgSeparator, kCPLItemList, [](PREFIntlSettings& s) { return s.listSeparator; }, nullptr,
     nullptr},
    {kCEIntlPropCountry, kCPLItemCountry, nullptr, [](PREFIntlSettings& s) { return &s.country; }, Plain},
    {kPREFIntlUnitsOfMeasure, kCPLItemMeasure, nullptr, [](PREFIntlSettings& s) { return &s.measure; },
     Plus256},
    {kPREFIntlDefaultNegCurrencyFormat, kCPLItemNegCurrency, nullptr,
     [](PREFIntlSettings& s) { return &s.negativeParentheses; }, Parentheses},
    {kCEPrefDecimalChar, kCPLItemDecimal, [](PREFIntlSettings& s) { return s.decimal; }, nullptr, nullptr},
    {kCEPrefThousandsChar, kCPLItemThousand, [](PREFIntlSettings& s) { return s.thousands; }, nullptr,
     nullptr},
    {kPREFPropNotNumberSetting, kCPLItemDigits, nullptr, [](PREFIntlSettings& s) { return &s.digits; },
     Plain},
    {kCEIntlPropDateSeparator, kCPLItemDate, [](PREFIntlSettings& s) { return s.dateSeparator; }, nullptr,
     nullptr},
    {kPREFIntlDateOrder, kCPLItemDateOrder, nullptr, [](PREFIntlSettings& s) { return &s.dateOrder; },
     Plus256},
    {kPREFIntlCenturyLongFormat, kCPLItemCentury, nullptr, [](PREFIntlSettings& s) { return &s.century; },
     Plain},
    {kPREFIntlTimeSeparator, kCPLItemTime, [](PREFIntlSettings& s) { return s.timeSeparator; }, nullptr,
     nullptr},
    {kPREFIntlMorningString, kCPLItemMorning, [](PREFIntlSettings& s) { return s.morning; }, nullptr,
     nullptr},
    {kPREFPropLastNumberSetting, kCPLItemAfternoon, [](PREFIntlSettings& s) { return s.afternoon; }, nullptr,
     nullptr},
    {kCEIntlPropTimeCycle, kCPLItemTimeFormat, nullptr, [](PREFIntlSettings& s) { return &s.timeFormat; },
     Plus256},
};

const Setting* SettingOf(uint32_t property)
{
    for (const Setting& s : kSettings)
        if (s.property == property) return &s;
    return nullptr;
}

// A text of the system's set in the interface's, into out (kPREFIntlText bytes); false when
// it does not fit.
bool ToInterface(const char* text, char* out)
{
    TKcDynString converted;
    TKStringSetConverted(&converted, text, uint32_t(std::strlen(text)) + 1, kSystemSet, kInterfaceSet);
    const char* result = converted.Text() ? converted.Text() : "";
    const size_t length = std::strlen(result);
    // The terminator needs a byte too, so the longest text that fits has kPREFIntlText - 1 bytes.
    // On failure out is left untouched, which NameList relies on for its empty name.
    if (length >= kPREFIntlText) return false;
    std::memcpy(out, result, length + 1);
    return true;
}

// A designator of at most one character (counted in the locale's own text) gives way to the
// resource text; false when that cannot be had.
bool ShortDesignator(const char* raw, uint32_t resource, char* out)
{
    unsigned characters = 0;
    // Continuation bytes have 10 as their top bits and are skipped, so C3 A9 counts as one
    // character and "AM" as two. An empty designator counts as none and is replaced as well.
    for (const char* p = raw; *p; ++p) characters += (uint8_t(*p) & 0xC0) != 0x80;  // UTF-8 starts
    if (characters > 1) return false;
    uint16_t length = 0;
    const char* replacement = TKLoadString(resource, &length);
    if (!replacement) return false;
    const bool fits = std::strlen(replacement) < kPREFIntlText;
    if (fits) std::strcpy(out, replacement);
    // Released on both paths, and only after the copy, because replacement points into the
    // resource.
    TKResourceRelease(replacement);
    return fits;
}

void Announce(PREFcDeskPrefs* prefs, uint32_t property, const char* text, uint32_t number)
{
    PREFAnnounce(prefs, kCENoticePrefChanged, property, text, number, kTKValShort);
}

// A new list of the names of count items from first, converted into the interface's set.
TKCollection* NameList(uint32_t localeId, uint32_t first, int count)
{
    auto* list = new TKCollection(0, 0);
    for (int i = 0; i < count; ++i) {
        char raw[kCPLLocaleItemBytes];
        char name[kPREFIntlText] = {};
        // When the read or the conversion fails, the name stays empty but is still added, so later
        // names keep their places: the third month is at index 2 in any case.
        if (CPLGetLocaleItem(localeId, first + uint32_t(i), raw, sizeof raw)) ToInterface(raw, name);
        TKCollectionAdd(list, name, i, kTKItemOwnsName, 0);
    }
    return list;
}

TKCollection* CopyOf(const TKCollection* list)
{
    auto* copy = new TKCollection(0, 0);
    // A null list gives an empty collection, not null.
    for (int32_t i = 0; list && i < int32_t(list->Count()); ++i)
        TKCollectionAdd(copy, TKCollectionGetName(list, i), TKCollectionGetValue(list, i), kTKItemOwnsName,
                        0);
    return copy;
}

}  // namespace

void PREFReadLocale(PREFcDeskPrefs* prefs, bool notify)
{
    PREFIntlSettings& s = prefs->intl;
    const UINT oem = GetOEMCP();
    // With the Japanese (932) or Korean (949) OEM code page the morning and afternoon texts are
    // read from US English; the other settings still come from the user's locale.
    const uint32_t designatorLocale = oem == 932 || oem == 949 ? kCPLLocaleUsEnglish : kCPLLocaleUserDefault;
    for (const Setting& setting : kSettings) {
        const bool designator = setting.item == kCPLItemMorning || setting.item == kCPLItemAfternoon;
        char raw[kCPLLocaleItemBytes];
        // An item that cannot be read keeps its earlier value and the loop goes on with the next.
        if (!CPLGetLocaleItem(designator ? designatorLocale : kCPLLocaleUserDefault, setting.item, raw,
                              sizeof raw))
            continue;
        if (setting.number) {
            // Text that is no number reads as 0 before the rule is applied; "1" under Plus256 is
            // kept as 257.
            const uint32_t value = setting.rule(uint32_t(std::strtoul(raw, nullptr, 10)));
            uint32_t* field = setting.number(s);
            if (*field == value) continue;
            *field = value;
            if (notify) Announce(prefs, setting.property, nullptr, value);
            continue;
        }
        char text[kPREFIntlText];
        const uint32_t resource = setting.item == kCPLItemMorning ? kMorningText : kAfternoonText;
        // A designator tries the resource text first and falls back to converting its own, as "AM"
        // does with its two characters. If the conversion fails as well, the old text stays.
        if (!(designator && ShortDesignator(raw, resource, text)) && !ToInterface(raw, text)) continue;
        // The unconverted separators are stored before the comparison below, which may skip the
        // rest of the pass although the raw text is new.
        if (setting.item == kCPLItemDecimal) std::strcpy(s.decimalRaw, raw);
        if (setting.item == kCPLItemThousand) std::strcpy(s.thousandsRaw, raw);
        char* field = setting.text(s);
        if (std::strcmp(field, text) == 0) continue;
        std::strcpy(field, text);
        if (notify) Announce(prefs, setting.property, field, 0);
    }
    // Worked out after the loop, when both pairs are up to date. It is true when the conversion
    // altered the decimal or the thousands text.
    s.separatorsDiffer =
        std::strcmp(s.decimal, s.decimalRaw) != 0 || std::strcmp(s.thousands, s.thousandsRaw) != 0;
}

void PREFReadDayNames(PREFcDeskPrefs* prefs)
{
    struct List {
        uint32_t localeId;
        uint32_t first;
        int count;
    };
    // The order is fixed by the readers: Invoke maps the four list ids to entries 0 to 3, and the
    // published record takes the same four. In the English half the short month names come before
    // the full ones.
    static const List kLists[kPREFNameLists] = {
        {kCPLLocaleUserDefault, kCPLItemMonthName1, 12},
        {kCPLLocaleUserDefault, kCPLItemAbbrevMonthName1, 12},
        {kCPLLocaleUserDefault, kCPLItemDayName1, 7},
        {kCPLLocaleUserDefault, kCPLItemAbbrevDayName1, 7},
        {kCPLLocaleUsEnglish, kCPLItemAbbrevMonthName1, 12},
        {kCPLLocaleUsEnglish, kCPLItemMonthName1, 12},
        {kCPLLocaleUsEnglish, kCPLItemDayName1, 7},
        {kCPLLocaleUsEnglish, kCPLItemAbbrevDayName1, 7},
    };
    for (unsigned i = 0; i < kPREFNameLists; ++i) {
        delete prefs->names[i];
        // Should NameList throw, the slot is null and not a pointer to the deleted list.
        prefs->names[i] = nullptr;
        prefs->names[i] = NameList(kLists[i].localeId, kLists[i].first, kLists[i].count);
    }
}

void PREFcDeskPrefs::IntlPart::Invoke(TKMemberCall& call)
{
    if (call.id == kVRDPrefMatchAccent) {
        PREFMatchAccent(owner, call);
        return;
    }
    // Accent matching has been handled above, so what remains can only be read.
    if (call.reason == kTKCallSet) TKReportError(kTKErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    if (call.reason != kTKCallGet) return;
    if (call.id >= kVRDFirstList && call.id < kVRDFirstList + 4) {
        // The caller gets a copy marked as owned, because PREFReadDayNames deletes the kept lists
        // whenever it runs again.
        TKCollection* copy = CopyOf(owner->names[call.id - kVRDFirstList]);
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(copy),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
        return;
    }
    const Setting* setting = SettingOf(call.id);
    if (!setting) TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    if (setting->text)
        TKValueSetString(call.value, setting->text(owner->intl), 0);
    else
        TKValueSet(call.value, *setting->number(owner->intl), kTKValShort);
}

uint32_t PREFFindCodePage(const char* name) { return name ? CPLFindCodePage(name) : 0; }
