// The fill items of lists and sequences: the entry of a list, a bounded number or counter in a
// text, a letter of an alphabet; their steps learned from a neighbouring label, their next
// values and the completion of a begun text.
#include "sheet/model/shfill.h"

#include "cellengine/cecellvalue.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/windows/tkwcollection.h"
#include "sheet/model/shfill_internal.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr TKCodePage kUiCodePage = 1;

size_t LeadingBlanks(const char* t)
{
    // Counts blanks only; the terminator ends the loop, so an empty text gives 0.
    size_t n = 0;
    while (t[n] == ' ') ++n;
    return n;
}

// The text without leading blanks and with trailing blanks cut.
std::string Trimmed(const char* t)
{
    std::string s(t + LeadingBlanks(t));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void CutTrailingBlanks(char* t)
{
    size_t n = std::strlen(t);
    while (n && t[n - 1] == ' ') t[--n] = '\0';
}

// The label of the neighbour of an item's example, trimmed; false when it holds no label.
bool NeighbourLabel(const SHFillItem* item, uint32_t direction, std::string* text, int32_t* sign)
{
    uint16_t cell[3];
    // Only a cell whose value is a text can teach a step; a numeric neighbour is refused. sign
    // comes from Neighbour, and the LearnStep methods multiply their difference by it.
    CECellValue v;
    if (!item->Neighbour(direction, cell, &v, sign) || v.kind != kCEValueString || !v.payload.text)
        return false;
    *text = Trimmed(v.payload.text);
    return true;
}

// n brought into minimum..maximum by whole turns of the range.
int32_t Wrap(int64_t n, int32_t minimum, int32_t maximum)
{
    // Computed in 64 bits so that the width of the range and n - minimum cannot overflow. maximum
    // must not be below minimum: an empty range would make span 0 and the division fail.
    const int64_t span = int64_t(maximum) - minimum + 1;
    int64_t offset = (n - minimum) % span;
    // The remainder takes the sign of n - minimum, so it is lifted for values below the range. In
    // 1..4, n = 0 gives -1, then 3, and the result 4; n = 5 gives 0 and the result 1.
    if (offset < 0) offset += span;
    return int32_t(minimum + offset);
}

void Copy(char* out, const std::string& text)
{
    // A longer text is cut to leave a byte for the terminator, so out must have kSHFillTextRoom
    // bytes.
    size_t n = text.size() < kSHFillTextRoom - 1 ? text.size() : kSHFillTextRoom - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

bool SHFillSameText(const char* a, int32_t an, const char* b, int32_t bn, bool exact)
{
    // Starts as unequal, so the texts count as the same only when the comparison itself reports 0.
    int sign = 1;
    TKStrCompareByChar(a, an, b, bn, &sign, exact ? uint32_t(kTKFoldExact) : 0u, kUiCodePage);
    return sign == 0;
}

// --- SHFillSeqBase ---

SHFillSeqBase::SHFillSeqBase(RGcRange* r, const uint16_t ex[6], uint16_t z)
    : SHFillItem(r, ex, z), affixes(new TKCollection(0, 0))
{
    // Both names must exist from the start, prefix at 0 and suffix at 1, because SetAffixes
    // renames these places and adds none.
    TKCollectionAdd(affixes, "", 0, kTKItemOwnsName, 0);
    TKCollectionAdd(affixes, "", 0, kTKItemOwnsName, 0);
}

SHFillSeqBase::~SHFillSeqBase() { delete affixes; }

const char* SHFillSeqBase::Prefix() const { return TKCollectionGetName(affixes, 0); }

const char* SHFillSeqBase::Suffix() const { return TKCollectionGetName(affixes, 1); }

void SHFillSeqBase::SetAffixes(const char* prefix, const char* suffix)
{
    TKCollectionSetName(affixes, 0, prefix, 0);
    TKCollectionSetName(affixes, 1, suffix, 0);
}

// --- SHFillListItem ---

SHFillListItem::SHFillListItem(RGcRange* r, const uint16_t ex[6], uint16_t z, const TKCollection* entries,
                               int32_t index, bool caseExact)
    : SHFillSeqBase(r, ex, z), list(new TKCollection(0, 0)), exact(caseExact)
{
    // The names are copied into a list of the item's own, since the caller may delete its
    // collection as soon as the item is built.
    for (uint32_t i = 0; i < entries->Count(); ++i)
        TKCollectionAdd(list, TKCollectionGetName(entries, int32_t(i)), 0, kTKItemOwnsName, 0);
    current = index;
}

SHFillListItem::~SHFillListItem() { delete list; }

// Looks up the neighbour's label in the same list and takes the distance as step. When there is no
// label or no match, 0 is returned and step stays as it was.
uint32_t SHFillListItem::LearnStep(uint32_t direction)
{
    std::string text;
    int32_t sign;
    if (!NeighbourLabel(this, direction, &text, &sign)) return 0;
    const int32_t n = int32_t(list->Count());
    for (int32_t i = 0; i < n; ++i) {
        if (SHFillSameText(TKCollectionGetName(list, i), -1, text.c_str(), -1, exact)) {
            step = (i - current) * sign;
            // Both positions lie within the list, so one turn is enough to make the step positive.
            // With 7 entries, current 5, the neighbour at 1 and sign 1, the step is -4 and becomes
            // 3.
            if (step < 0) step += n;
            return 1;
        }
    }
    return 0;
}

uint32_t SHFillListItem::Complete(const char* typed, char* out)
{
    const size_t blanks = LeadingBlanks(typed);
    // More blanks than the label itself starts with cannot be the beginning of its successor.
    if (blanks > LeadingBlanks(Prefix())) return 0;
    const char* t = typed + blanks;
    const size_t n = std::strlen(t);
    const int32_t count = int32_t(list->Count());
    for (int32_t k = 0; k < count; ++k) {
        // Goes once around the list from the expected entry, so that one is preferred and later
        // ones serve when it does not fit. With 7 entries, current 5 and step 1, the order is 6,
        // 0, 1 and so on.
        const char* entry = TKCollectionGetName(list, Wrap(int64_t(current) + step + k, 0, count - 1));
        // The length test comes first so that neither the comparison nor entry + n below passes
        // the end of a short entry.
        if (std::strlen(entry) < n || !SHFillSameText(entry, int32_t(n), t, int32_t(n), exact)) continue;
        std::string answer = entry + n;
        if (blanks) answer = std::string(typed, blanks) + answer + Suffix();
        Copy(out, answer);
        return 1;
    }
    return 0;
}

// --- SHFillSequenceItem ---

SHFillSequenceItem::SHFillSequenceItem(RGcRange* r, const uint16_t ex[6], uint16_t z, int32_t low,
                                       int32_t high, bool first)
    : SHFillSeqBase(r, ex, z), minimum(low), maximum(high), numberFirst(first)
{
}

// Gives the next value without moving current; a step beyond either end comes in again at the
// other.
int32_t SHFillSequenceItem::NextRaw() { return Wrap(int64_t(current) + step, minimum, maximum); }

bool SHFillSequenceItem::ParseWhole(const char* text, int32_t* out)
{
    const char* cursor = text;
    // ParseAt is content with a beginning, so the terminator is checked as well: "12a" fails here
    // although 12 was read.
    return ParseAt(&cursor, out) && *cursor == '\0';
}

uint32_t SHFillSequenceItem::LearnStep(uint32_t direction)
{
    std::string text;
    int32_t sign;
    if (!NeighbourLabel(this, direction, &text, &sign)) return 0;
    int32_t value;
    // With the number in front, the rest of the neighbour must match the suffix; otherwise its
    // beginning must match the prefix. A label with a different text teaches nothing and leaves
    // step alone.
    if (numberFirst) {
        const char* cursor = text.c_str();
        if (!ParseAt(&cursor, &value)) return 0;
        // The item's suffix carries the outer blanks of its label, while the neighbour's text came
        // trimmed, so they must go before the comparison.
        std::string suffix = Suffix();
        while (!suffix.empty() && suffix.back() == ' ') suffix.pop_back();
        if (std::strlen(cursor) < suffix.size() ||
            !SHFillSameText(cursor, int32_t(suffix.size()), suffix.c_str(), int32_t(suffix.size()), false))
            return 0;
        for (cursor += suffix.size(); *cursor; ++cursor)
            if (*cursor != ' ') return 0;
    } else {
        // Leading blanks are skipped for the same reason: the neighbour's text has none.
        const char* prefix = Prefix() + LeadingBlanks(Prefix());
        const size_t n = std::strlen(prefix);
        if (text.size() < n || !SHFillSameText(text.c_str(), int32_t(n), prefix, int32_t(n), false)) return 0;
        if (!ParseWhole(text.c_str() + n, &value)) return 0;
    }
    // A negative step is kept, unlike in a list, and gives a falling series: current 5 and a
    // neighbour of 3 give -2 with sign 1, and 2 with sign -1.
    step = (value - current) * sign;
    return 1;
}

uint32_t SHFillSequenceItem::Complete(const char* typed, char* out)
{
    const size_t blanks = LeadingBlanks(typed);
    const char* prefix = Prefix();
    if (blanks > LeadingBlanks(prefix)) return 0;
    char value[kSHFillValueRoom];
    NextValue(value);
    // The expected text is built without its leading blanks, since those of the typed text are
    // skipped too.
    const std::string expected = std::string(prefix + LeadingBlanks(prefix)) + value + Suffix();
    const char* t = typed + blanks;
    const size_t n = std::strlen(t);
    if (expected.size() < n || !SHFillSameText(expected.c_str(), int32_t(n), t, int32_t(n), false)) return 0;
    std::string answer = expected.substr(n);
    // Typed blanks are repeated only when nothing follows them; then the answer is these blanks
    // and the whole expected text.
    if (blanks && !*t) answer = std::string(typed, blanks) + answer;
    Copy(out, answer);
    if (!blanks) CutTrailingBlanks(out);
    return 1;
}

// --- Numbers in texts ---

bool SHFillBoundedItem::ParseAt(const char** cursor, int32_t* out)
{
    const char* c = *cursor;
    // The cursor is moved only on success, so a caller can trust its position just when true is
    // returned.
    if (*c < '0' || *c > '9') return false;
    int32_t v = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        v = v * 10 + (*c - '0');
        if (v > 65535) return false;
    }
    // A number outside the item's range is no member of the series: 5 beside a quarter in 1..4
    // teaches no step.
    if (v < minimum || v > maximum) return false;
    *out = v;
    *cursor = c;
    return true;
}

void SHFillBoundedItem::NextValue(char* out)
{
    const int32_t n = NextRaw();
    char* cursor = out;
    SHFillLeadingZeros(&cursor, n - step, n, zeroCount);
    // Twelve bytes hold any int32_t: ten digits, a sign and the terminator.
    std::snprintf(cursor, 12, "%d", n);
}

SHFillCounterItem::SHFillCounterItem(RGcRange* r, const uint16_t ex[6], uint16_t z, bool first)
    : SHFillBoundedItem(r, ex, z, 0, 65535, first)
{
}

int32_t SHFillCounterItem::NextRaw()
{
    const int64_t n = int64_t(current) + step;
    if (n >= minimum) return Wrap(n, minimum, maximum);
    // With current 2 and step -5, n is -3; the step becomes 5 and the value 3, so the series rises
    // from there. At the top there is no bounce: 65535 and a step of 1 give 0.
    step = -step;  // the series bounces at the bottom
    return Wrap(2 * int64_t(minimum) - n, minimum, maximum);
}

// --- Letters ---

SHFillLetterItem::SHFillLetterItem(RGcRange* r, const uint16_t ex[6], uint16_t z, uint32_t alphabet,
                                   char letter, bool letterFirst)
    : SHFillSequenceItem(r, ex, z, 0, 0, letterFirst), alphabetId(alphabet)
{
    uint16_t length = 0;
    const char* letters = TKLoadString(alphabetId, &length);
    const size_t n = letters ? std::strlen(letters) : 0;
    // A missing or empty alphabet gives the maximum -1, an empty range: ParseAt then refuses
    // everything and NextValue gives an empty text.
    maximum = int32_t(n) - 1;
    // One past the last letter marks a letter that the alphabet does not contain.
    current = maximum + 1;
    for (size_t i = 0; i < n; ++i)
        if (letters[i] == letter) current = int32_t(i);
    if (letters) TKResourceRelease(letters);
}

bool SHFillLetterItem::ParseAt(const char** cursor, int32_t* out)
{
    uint16_t length = 0;
    const char* letters = TKLoadString(alphabetId, &length);
    // strchr also finds the terminator of a string, so the end of the text is kept away from it.
    // The search distinguishes case, unlike the comparison of the affixes.
    const char* hit = letters && **cursor ? std::strchr(letters, **cursor) : nullptr;
    // The index is taken before the release, as hit points into the loaded text.
    const int32_t index = hit ? int32_t(hit - letters) : -1;
    if (letters) TKResourceRelease(letters);
    if (index < minimum || index > maximum) return false;
    *out = index;
    ++*cursor;
    return true;
}

void SHFillLetterItem::NextValue(char* out)
{
    out[0] = '\0';
    // Without letters the range is empty, and Wrap would divide by zero.
    if (maximum < 0) return;
    uint16_t length = 0;
    const char* letters = TKLoadString(alphabetId, &length);
    if (!letters) return;
    // NextRaw stays within 0..maximum, so the index always meets a letter of the alphabet.
    out[0] = letters[NextRaw()];
    out[1] = '\0';
    TKResourceRelease(letters);
}
