// The recognizers of a label example, in their order: an entry of a list (the user's custom
// lists, then the built-in ones), a number inside a text, a letter. The winner keeps the
// label's outer blanks around its texts.
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shfill.h"
#include "sheet/model/shfill_internal.h"
#include "shell/base/vrdfilllists.h"
#include "shell/base/vrdprefobject.h"

#include <cctype>
#include <string>

namespace {

// Runs of consecutive strings that form the built-in lists; a zero id ends the table.
struct BuiltInList {
    uint32_t first, count;
};
constexpr BuiltInList kBuiltInLists[] = {{kStrFillListFour, 4}, {kStrFillListNine, 9}, {0, 0}};
constexpr uint32_t kQuarterWords = 3;

std::string LoadText(uint32_t id)
{
    // An id without a text gives an empty string, and the loaded text is released only after s
    // holds its own copy.
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string s = text ? text : "";
    if (text) TKResourceRelease(text);
    return s;
}

bool Same(const std::string& a, const std::string& b)
{
    // Passes false for exact, so recognition compares without the exact folding flag; only an item
    // made from a custom list may compare exactly later.
    return SHFillSameText(a.c_str(), -1, b.c_str(), -1, false);
}

bool IsQuarterWord(const std::string& word)
{
    // The words are read from consecutive ids starting at kStrFillQuarterWord, so a new word needs
    // the next id and a higher kQuarterWords.
    for (uint32_t i = 0; i < kQuarterWords; ++i)
        if (Same(word, LoadText(kStrFillQuarterWord + i))) return true;
    return false;
}

struct Collection {
    // Owns a scratch list for the length of a function, so every return path deletes it. An item
    // may be built from it because SHFillListItem copies the entries into a list of its own.
    Collection() : c(new TKCollection(0, 0)) {}
    ~Collection() { delete c; }
    TKCollection* c;
};

SHFillItem* RecognizeList(RGcRange* range, const uint16_t ex[6], uint16_t zone, const std::string& text)
{
    Collection entries;
    int32_t index = -1;
    uint32_t exact = 0;
    // The custom lists are asked first, so a user's list wins over a built-in one that holds the
    // same text. Only this path can hand on a true exact flag.
    if (VRDCustomFillList(text.c_str(), entries.c, &index, &exact))
        return new (SHFillAlloc(zone), kTKGeneralPool)
            SHFillListItem(range, ex, zone, entries.c, index, exact != 0);
    for (TKCollection* list : VRDPreferences()->fillLists) {
        // A null list counts as empty, which makes the inner loop skip it.
        const int32_t n = list ? int32_t(list->Count()) : 0;
        for (int32_t i = 0; i < n; ++i)
            if (Same(TKCollectionGetName(list, i), text))
                return new (SHFillAlloc(zone), kTKGeneralPool)
                    SHFillListItem(range, ex, zone, list, i, false);
    }
    for (const BuiltInList* list = kBuiltInLists; list->first; ++list) {
        // entries serves one built-in list after the other. The names of the list before must go
        // first, since index counts from the start of the present list.
        TKPtrArrayDeleteAll(entries.c, 0);
        index = -1;
        for (uint32_t i = 0; i < list->count; ++i) {
            std::string entry = LoadText(list->first + i);
            // The first match is kept but the loop runs on, because the item needs the whole list
            // and not just the part up to the match.
            if (index < 0 && Same(entry, text)) index = int32_t(i);
            TKCollectionAdd(entries.c, entry.c_str(), 0, kTKItemOwnsName, 0);
        }
        if (index >= 0)
            return new (SHFillAlloc(zone), kTKGeneralPool)
                SHFillListItem(range, ex, zone, entries.c, index, false);
    }
    return nullptr;
}

// A decimal number 0..65535 at text[*i]; false when there is none or it is larger.
bool ReadNumber(const std::string& text, size_t* i, int32_t* out)
{
    // The cast to unsigned char is needed because isdigit is undefined for negative char values,
    // which bytes above 127 can be.
    if (*i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[*i]))) return false;
    int32_t v = 0;
    for (; *i < text.size() && std::isdigit(static_cast<unsigned char>(text[*i])); ++*i) {
        v = v * 10 + (text[*i] - '0');
        // Checked after each digit, so v is at most 65535 * 10 + 9 = 655359 and cannot overflow
        // however long the digits run. On this exit *i has already moved and *out is unset.
        if (v > 65535) return false;
    }
    *out = v;
    return true;
}

SHFillSequenceItem* Sequence(RGcRange* range, const uint16_t ex[6], uint16_t zone, bool quarter, bool first)
{
    // A quarter turns within 1..4, so 4 with a step of 1 is followed by 1; any other number counts
    // on within the range of SHFillCounterItem.
    if (quarter)
        return new (SHFillAlloc(zone), kTKGeneralPool) SHFillBoundedItem(range, ex, zone, 1, 4, first);
    return new (SHFillAlloc(zone), kTKGeneralPool) SHFillCounterItem(range, ex, zone, first);
}

SHFillItem* RecognizeNumberText(RGcRange* range, const uint16_t ex[6], uint16_t zone, const std::string& text)
{
    size_t i = 0;
    int32_t value;
    // A number at the start wins over one at the end: "3 x 7" gives the value 3 and the suffix " x
    // 7".
    if (ReadNumber(text, &i, &value)) {
        const std::string rest = text.substr(i);
        // The blanks between number and word are skipped for the comparison only; the suffix keeps
        // them. A rest of nothing but blanks gives an empty word.
        const std::string word = rest.substr(
            rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
        SHFillSequenceItem* item =
            Sequence(range, ex, zone, value >= 1 && value <= 4 && IsQuarterWord(word), true);
        item->current = value;
        item->SetAffixes("", rest.c_str());
        return item;
    }
    // The start of the last word, a word and its following blanks at a time.
    size_t last = 0;
    // For "ab  cd 7" last goes from 0 to 4 and then to 7, where no further blank is found and the
    // loop ends.
    for (size_t p = 0; p < text.size();) {
        size_t end = text.find(' ', p);
        if (end == std::string::npos) break;
        size_t next = text.find_first_not_of(' ', end);
        if (next == std::string::npos) break;
        last = p = next;
    }
    // Starts over at the last word, since the failed ReadNumber above may have moved i. Digits in
    // earlier words thus stay in the prefix: "A1 B12" gives the prefix "A1 B" and the value 12.
    i = last;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    const size_t start = i;
    // The number must reach the end of the text, so "B12x" is refused here, as is a last word
    // without digits, where i already stands at the end.
    if (!ReadNumber(text, &i, &value) || i != text.size()) return nullptr;
    uint32_t zeros = 0;
    // The last digit is never counted as a leading zero: "B007" gives 2, "B0" gives 0 and "B000"
    // gives 2.
    for (size_t z = start; z + 1 < text.size() && text[z] == '0'; ++z) ++zeros;
    std::string prefix = text.substr(0, start), word = prefix;
    while (!word.empty() && word.back() == ' ') word.pop_back();
    SHFillSequenceItem* item =
        Sequence(range, ex, zone, value >= 1 && value <= 4 && IsQuarterWord(word), false);
    item->current = value;
    item->zeroCount = zeros;
    item->SetAffixes(prefix.c_str(), "");
    return item;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

SHFillItem* RecognizeLetter(RGcRange* range, const uint16_t ex[6], uint16_t zone, const std::string& text)
{
    std::string prefix, suffix;
    char letter;
    bool first;
    // The letter must stand alone or before a blank: "B plan" gives the letter B and the suffix "
    // plan", while "Bplan" is left to the branch below.
    if (!text.empty() && IsLetter(text[0]) && (text.size() == 1 || text[1] == ' ')) {
        letter = text[0];
        suffix = text.substr(1);
        first = true;
    } else {
        const size_t blank = text.rfind(' ');
        if (blank == std::string::npos || text.size() < 2) return nullptr;
        const size_t end = text.size() - 1;
        // The character before the letter may be a sign but not another letter: "Plan (b" gives
        // the prefix "Plan (", while "Plan ab" is refused.
        if (!IsLetter(text[end]) || (end > blank + 1 && IsLetter(text[end - 1]))) return nullptr;
        letter = text[end];
        prefix = text.substr(0, end);
        first = false;
    }
    // The alphabet follows the case of the example, so the series goes on in the same case.
    const uint32_t alphabet =
        std::isupper(static_cast<unsigned char>(letter)) ? kStrFillUpperLetters : kStrFillLowerLetters;
    auto* item =
        new (SHFillAlloc(zone), kTKGeneralPool) SHFillLetterItem(range, ex, zone, alphabet, letter, first);
    item->SetAffixes(prefix.c_str(), suffix.c_str());
    return item;
}

}  // namespace

SHFillItem* SHFillItemForLabel(RGcRange* range, const uint16_t ex[6], uint16_t zone, const char* label)
{
    size_t lead = 0;
    while (label[lead] == ' ') ++lead;
    std::string text(label + lead);
    size_t trail = 0;
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
        ++trail;
    }
    // The order decides between readings: a list entry that contains a number or is a single
    // letter is taken as an entry, because the list is asked first.
    SHFillItem* item = RecognizeList(range, ex, zone, text);
    if (!item) item = RecognizeNumberText(range, ex, zone, text);
    if (!item) item = RecognizeLetter(range, ex, zone, text);
    // A plain item has no affixes, so it must leave before the cast below, which holds just for
    // what the three recognizers return.
    if (!item) return new (SHFillAlloc(zone), kTKGeneralPool) SHFillItem(range, ex, zone);
    auto* series = static_cast<SHFillSeqBase*>(item);
    // Both texts are built before SetAffixes, because Prefix() and Suffix() point into the
    // collection whose names that call replaces.
    const std::string prefix = std::string(lead, ' ') + series->Prefix();
    const std::string suffix = series->Suffix() + std::string(trail, ' ');
    series->SetAffixes(prefix.c_str(), suffix.c_str());
    return item;
}
