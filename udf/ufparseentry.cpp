// Typed text against entries: an entry's sections, and the entries a category walk tries for
// numbers, currencies, dates and times.
#include "udf/udf_internal.h"

#include "cellengine/cefmtword.h"

#include <iterator>

namespace {

// Tries the entry; true when it took the whole text (the request then holds its result).
bool Try(UFcFmtMgr* manager, uint32_t number, UFParseRequest* request)
{
    UFcFormat* entry = UFMgrFormatAt(manager, number);
    // UFParseEntry answers 0 for no match, so an empty text would compare 0 == 0 and pass here.
    // Callers have to turn empty text away first, as UFParseByCategory does.
    return entry && UFParseEntry(entry, request) == request->length;
}

// The frequently used entries of a category, in number order; excluded: those that built-in
// parsing covers are left out.
bool TryFrequent(UFcFmtMgr* manager, uint32_t category, bool leaveExcluded, UFParseRequest* request)
{
    // Numbers start at 1 and kUFEntryCount is itself a valid number. The lowest matching number
    // wins, so the numbering doubles as the priority between entries that take the same text.
    for (uint32_t n = 1; n <= kUFEntryCount; ++n) {
        UFcFormat* entry = UFMgrFormatAt(manager, n);
        if (!entry || entry->category != category || !(entry->flags & kUFEntryFrequent)) continue;
        if (leaveExcluded && (entry->flags & kUFEntryNoInputMatch)) continue;
        if (UFParseEntry(entry, request) == request->length) return true;
    }
    return false;
}

// The order of the array is the order of preference: the walk stops at the first entry that takes
// the text. Neither the frequent flag nor kUFEntryNoInputMatch is looked at, so a listed entry is
// tried even when TryFrequent would skip it.
template <size_t N>
bool TryList(UFcFmtMgr* manager, const uint32_t (&numbers)[N], UFParseRequest* request)
{
    for (uint32_t n : numbers)
        if (Try(manager, n, request)) return true;
    return false;
}

bool TryDates(UFcFmtMgr* manager, UFParseRequest* request)
{
    static constexpr uint32_t kFirst[] = {111, 112, 113, 114, 115};
    static constexpr uint32_t kAsian[] = {121, 129, 131, 132};
    static constexpr uint32_t kJapan[] = {134, 122, 125};
    // The fixed lists go before the frequent entries, so they decide when several layouts fit. An
    // entry that is in both is merely tried again.
    if (TryList(manager, kFirst, request)) return true;
    if (UFIsChineseKoreanOrTaiwanese() && TryList(manager, kAsian, request)) return true;
    if (UFIsJapan() && TryList(manager, kJapan, request)) return true;
    return TryFrequent(manager, kUFCategoryDates, true, request);
}

bool TryTimes(UFcFmtMgr* manager, UFParseRequest* request)
{
    static constexpr uint32_t kFirst[] = {135, 136, 137, 139, 141, 143};
    return TryList(manager, kFirst, request) || TryFrequent(manager, kUFCategoryTimes, true, request);
}

}  // namespace

uint32_t UFParseEntry(UFcFormat* entry, UFParseRequest* request)
{
    for (uint32_t i = 0; i < entry->sectionCount; ++i) {
        uint32_t detected = 0;
        uint32_t used = UFSectionParse(entry->sections[i], request, &detected);
        // A section that matches just a part, say 4 of 7 characters, is passed over and the next
        // one gets its turn.
        if (used == 0 || used != request->length) continue;
        // For a special kind the decimals bits are not taken over. Otherwise entry 112 with 2
        // detected decimals gives 0x80000000 | 112 << 16 | 2 = 0x80700002.
        uint32_t decimals = (detected & kCEFmtKind) == kCEKindSpecial ? 0 : detected & kCEFmtDecimals;
        *request->formatWord = kCEFmtCatalogue | entry->number << 16 | decimals;
        request->used = used;
        return used;
    }
    return 0;
}

uint32_t UFParseEntryDate(UFcFormat* entry, UFParseRequest* request)
{
    // Unlike UFParseEntry this accepts a partial match and leaves the format word alone. Sections
    // that match 4 and 7 characters answer 7, whichever comes first.
    uint32_t best = 0;
    for (uint32_t i = 0; i < entry->sectionCount; ++i) {
        uint32_t used = UFSectionParseDate(entry->sections[i], request);
        if (used > best) best = used;
    }
    request->used = best;
    return best;
}

uint32_t UFParseByCategory(UFcFmtMgr* manager, UFParseRequest* request)
{
    request->used = 0;
    if (request->length == 0) return 0;
    bool found = false;
    switch (request->mode) {
    case kUFParseNumbers:
        found = TryFrequent(manager, kUFCategoryNumbers, true, request);
        break;
    case kUFParseCurrency:
        // Currency entries marked kUFEntryNoInputMatch are tried too, unlike in the other modes.
        found = TryFrequent(manager, kUFCategoryCurrencies, false, request) ||
                TryFrequent(manager, kUFCategoryIsoCurrencies, false, request);
        break;
    case kUFParseDates:
        found = TryDates(manager, request);
        break;
    case kUFParseTimes:
        found = TryTimes(manager, request);
        break;
    case kUFParseDatesAndTimes:
        // Text that both a date and a time entry would take becomes a date, because the times are
        // not reached then.
        found = TryDates(manager, request) || TryTimes(manager, request);
        break;
    default:
        break;
    }
    // A failed walk answers 0, whatever a section attempt may have left in the request.
    if (!found) request->used = 0;
    return request->used;
}
