// Fill from seed values, the text side: what series a text begins (the user's custom lists, a
// number inside the text, quarters, letters, month and day names and the other built-in
// lists), its items by index, and the next text of the series.
#include "core/formula/fmfill.h"
#include "core/formula/fmfill_internal.h"

#include "core/string/cmstring.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "resources/sheetstringids.h"
#include "shell/base/vrdfilllists.h"
#include "shell/base/vrdprefobject.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Decides what series a text begins and builds the texts of that series again. CMFillClassifyText
// strips the outer blanks, then tries CustomList, TextNumber and TextList in turn; the first that
// succeeds fills in the kind, the start position, a step of 1 and the fixed text on both sides.
// CMFillItemText puts prefix, item and suffix back together for a position, and CMFillNextText
// moves the state's position and writes the new text into the caller's buffer. List items are pool
// copies owned by the state, released through CMFillFreeItems.
constexpr uint32_t kMaxDigits = 5;
constexpr int32_t kMaxNumber = 65535;
constexpr uint32_t kNameLists = 6;

std::string ResourceText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    // Copied before the resource is released; a string that cannot be loaded becomes an empty
    // text.
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    // An empty text matches nothing, not even another empty one, so unnamed entries and missing
    // resource strings cannot start a series.
    return !a.empty() && a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The items of a built-in name list: the preferences' month and day names, then the two runs
// of the worksheet tool's texts. A day list starts with the last day of the preferences' week.
std::vector<std::string> NameList(uint32_t list)
{
    std::vector<std::string> items;
    if (list < 4) {
        const TKCollection* names = VRDPreferences()->fillLists[list];
        // A list that is not there gives no items, and TextList simply goes on to the next one.
        if (!names) return items;
        for (uint32_t i = 0; i < names->Count(); ++i) {
            const char* name = TKCollectionGetName(names, int32_t(i));
            // An entry without a name still takes its place, so the indices of the others stay
            // right.
            items.push_back(name ? name : "");
        }
        if (list >= 2 && items.size() == 7) items.insert(items.begin(), items.back()), items.pop_back();
        return items;
    }
    const uint32_t first = list == 4 ? kStrFillListFour : kStrFillListNine;
    const uint32_t count = list == 4 ? 4 : 9;
    for (uint32_t i = 0; i < count; ++i) items.push_back(ResourceText(first + i));
    return items;
}

bool IsQuarterWord(std::string word)
{
    while (!word.empty() && IsBlank(word.back())) word.pop_back();
    while (!word.empty() && IsBlank(word.front())) word.erase(0, 1);
    for (uint32_t i = 0; i < 3; ++i)
        if (SameNoCase(word, ResourceText(kStrFillQuarterWord + i))) return true;
    return false;
}

// Appends text to a bounded field of the state.
void Join(char (&field)[kCMFillTextRoom], const std::string& text, bool before)
{
    std::string joined = before ? text + field : std::string(field) + text;
    // Text beyond 512 characters is cut off at the end, leaving room for the NUL.
    if (joined.size() >= kCMFillTextRoom) joined.resize(kCMFillTextRoom - 1);
    std::memcpy(field, joined.c_str(), joined.size() + 1);
}

// The state's items copied into the core string pool; false without memory (the copies made
// so far released).
bool CopyItems(CMFillState* s, const std::vector<std::string>& items)
{
    // The count grows only after a copy is stored, so at any moment CMFillFreeItems can release
    // exactly what exists. Items past the first 100 are left out.
    s->itemCount = 0;
    for (const std::string& item : items) {
        if (s->itemCount == kCMFillListItems) break;
        auto* copy = static_cast<char*>(CMStrPoolAlloc(uint32_t(item.size() + 1)));
        if (!copy) {
            CMFillFreeItems(s);
            return false;
        }
        std::memcpy(copy, item.c_str(), item.size() + 1);
        s->list[s->itemCount++] = copy;
    }
    return true;
}

uint32_t CustomList(const std::string& text, CMFillState* s, uint32_t* error)
{
    TKCollection entries(0, 0);
    int32_t index = 0;
    uint32_t exact = 0;
    // A return of 0 with error unset means that no custom list has this text, and the caller may
    // try the other kinds; running out of memory also returns 0 but sets error.
    if (!VRDCustomFillList(text.c_str(), &entries, &index, &exact)) return 0;
    std::vector<std::string> items;
    for (uint32_t i = 0; i < entries.Count(); ++i) {
        const char* name = TKCollectionGetName(&entries, int32_t(i));
        items.push_back(name ? name : "");
    }
    if (!CopyItems(s, items)) {
        *error = kCMErrOutOfMemory;
        return 0;
    }
    s->kind = kCMFillCustomList;
    s->textStart = s->textLast = index;
    s->textStep = 1;
    // An exact match drops the case mode found from the text, so the items come out as the user
    // spelled them.
    if (exact) s->caseMode = kCMFillCaseAsListed;
    return 1;
}

// A number of one to five digits inside the text: kind 5 beside a quarter word, else 9.
uint32_t TextNumber(const std::string& text, CMFillState* s)
{
    size_t begin = std::string::npos, end = 0;
    size_t lead = 0;
    while (lead < text.size() && IsDigit(text[lead])) ++lead;
    // A number at the front wins when it is the whole text or a blank follows: "12 Main 5" counts
    // from 12.
    if (lead >= 1 && lead <= kMaxDigits && (lead == text.size() || IsBlank(text[lead]))) {
        begin = 0;
        end = lead;
    } else {
        // Otherwise the last run of at most five digits is used, since later runs replace earlier
        // ones: "A1 B22" counts from 22. Longer runs are passed over.
        for (size_t i = 0; i < text.size();) {
            if (!IsDigit(text[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && IsDigit(text[j])) ++j;
            if (j - i <= kMaxDigits) begin = i, end = j;
            i = j;
        }
    }
    if (begin == std::string::npos) return 0;
    const int32_t number = std::stoi(text.substr(begin, end - begin));
    // Five digits can still exceed the limit: 70000 starts no number series. The state has not
    // been touched yet, so TextList can still try the text.
    if (number > kMaxNumber) return 0;
    const std::string before = text.substr(0, begin), after = text.substr(end);
    // The outer blanks are already in place, so the inner text goes after those of the prefix and
    // before those of the suffix: "  Item 7 " gives the prefix "  Item " and the suffix " ".
    Join(s->prefix, before, false);
    Join(s->suffix, after, true);
    s->textStart = s->textLast = number;
    s->textStep = 1;
    // "007" has 3 digits for the number 7, which leaves 2 leading zeros.
    s->leadingZeros = uint32_t(end - begin) - uint32_t(std::to_string(number).size());
    // The word just before the number and the one just after it are cut out, with or without a
    // blank between, to look for a quarter word.
    std::string lastWord = before;
    while (!lastWord.empty() && IsBlank(lastWord.back())) lastWord.pop_back();
    lastWord =
        lastWord.substr(lastWord.find_last_of(' ') == std::string::npos ? 0 : lastWord.find_last_of(' ') + 1);
    std::string firstWord = after.substr(
        after.find_first_not_of(' ') == std::string::npos ? after.size() : after.find_first_not_of(' '));
    firstWord = firstWord.substr(0, firstWord.find(' '));
    const bool quarter = number >= 1 && number <= 4 && (IsQuarterWord(lastWord) || IsQuarterWord(firstWord));
    s->kind = quarter ? kCMFillQuarter : kCMFillTextNumber;
    return 1;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A letter of the alphabet (alone, first before a blank, or last after another character), else
// an item of a built-in name list.
uint32_t TextList(const std::string& text, CMFillState* s, uint32_t* error)
{
    // Three places count for a single letter: "b", the B of "B team" and the b of "Plan-b". A
    // letter inside a word does not.
    size_t at = std::string::npos;
    if (text.size() == 1 && IsLetter(text[0]))
        at = 0;
    else if (text.size() > 1 && IsLetter(text[0]) && IsBlank(text[1]))
        at = 0;
    else if (text.size() > 1 && IsLetter(text.back()) && !IsLetter(text[text.size() - 2]))
        at = text.size() - 1;
    if (at != std::string::npos) {
        const char letter = text[at];
        const std::string alphabet =
            ResourceText(letter >= 'a' && letter <= 'z' ? kStrFillLowerLetters : kStrFillUpperLetters);
        // A letter missing from the resource's alphabet is no failure; the text is then compared
        // with the name lists.
        const size_t index = alphabet.find(letter);
        if (index != std::string::npos) {
            std::vector<std::string> items;
            for (char c : alphabet) items.emplace_back(1, c);
            if (!CopyItems(s, items)) {
                *error = kCMErrOutOfMemory;
                return 0;
            }
            Join(s->prefix, text.substr(0, at), false);
            Join(s->suffix, text.substr(at + 1), true);
            s->kind = kCMFillLetter;
            s->textStart = s->textLast = int32_t(index);
            s->textStep = 1;
            return 1;
        }
    }
    // The whole text has to equal a name, ignoring case. The first list that has it wins, so the
    // order of the lists decides for a name found in two of them.
    for (uint32_t list = 0; list < kNameLists; ++list) {
        const std::vector<std::string> items = NameList(list);
        for (size_t i = 0; i < items.size(); ++i) {
            if (!SameNoCase(items[i], text)) continue;
            if (!CopyItems(s, items)) {
                *error = kCMErrOutOfMemory;
                return 0;
            }
            s->kind = kCMFillNameList;
            s->textStart = s->textLast = int32_t(i);
            s->textStep = 1;
            return 1;
        }
    }
    return 0;
}

uint16_t CaseOf(const std::string& text)
{
    bool upper = false, lower = false;
    for (char c : text) {
        upper = upper || (c >= 'A' && c <= 'Z');
        lower = lower || (c >= 'a' && c <= 'z');
    }
    // Capitals alone give upper, small letters alone give lower; "Jan" has both and "12" has
    // neither, so both keep the list's spelling.
    return upper == lower ? kCMFillCaseAsListed : upper ? kCMFillCaseUpper : kCMFillCaseLower;
}

std::string Cased(const char* item, uint16_t mode)
{
    std::string out = item;
    if (mode == kCMFillCaseAsListed) return out;
    for (char& c : out) c = char(CMCharSetCase(uint8_t(c), mode == kCMFillCaseUpper ? 1 : 2));
    return out;
}

int32_t Wrap(int32_t index, int32_t count) { return count ? ((index % count) + count) % count : 0; }

}  // namespace

void CMFillFreeItems(CMFillState* s)
{
    // The pool needs each block's size, which is worked out again from the text's length and so
    // must match what CopyItems asked for. Setting the count to 0 makes a second call harmless.
    for (uint32_t i = 0; i < s->itemCount; ++i)
        CMStrPoolFree(const_cast<char*>(s->list[i]), uint32_t(std::strlen(s->list[i]) + 1));
    s->itemCount = 0;
}

bool CMFillIsColumnName(const char* text)
{
    const size_t n = std::strlen(text);
    auto up = [](char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); };
    if (n == 1) return IsLetter(text[0]);
    if (n != 2 || !IsLetter(text[0]) || !IsLetter(text[1])) return false;
    const char a = up(text[0]), b = up(text[1]);
    return a < 'I' || (a == 'I' && b <= 'V');
}

uint32_t CMFillClassifyText(const char* text, CMFillState* s)
{
    std::string whole = text;
    const size_t first = whole.find_first_not_of(' ');
    const size_t last = whole.find_last_not_of(' ');
    // A text of nothing but blanks has an empty middle; it goes whole into the prefix and becomes
    // kCMFillCopyText.
    std::string middle = first == std::string::npos ? std::string() : whole.substr(first, last - first + 1);
    Join(s->prefix, first == std::string::npos ? whole : whole.substr(0, first), false);
    if (first != std::string::npos) Join(s->suffix, whole.substr(last + 1), true);
    s->caseMode = CaseOf(middle);
    uint32_t error = 0;
    // The order matters: the user's own lists come before anything built in, and a number comes
    // before letters and names. Once error is set, no further kind is tried.
    if (!middle.empty() && (CustomList(middle, s, &error) || (!error && TextNumber(middle, s)) ||
                            (!error && TextList(middle, s, &error))))
        return 0;
    s->kind = kCMFillCopyText;
    return error;
}

std::string CMFillItemText(const CMFillState* s, int32_t position, bool padded)
{
    std::string out = s->prefix;
    if (s->kind == kCMFillLetter || s->kind == kCMFillNameList || s->kind == kCMFillCustomList) {
        out += Cased(s->list[Wrap(position, s->itemCount)], s->caseMode);
    } else {
        std::string digits = std::to_string(position);
        // The width is that of the seed's digits: after "098" it is 1 + 2 = 3, so 5 becomes "005"
        // and 100 stays "100". Longer numbers are not cut.
        const size_t width = padded ? s->leadingZeros + std::to_string(s->textStart).size() : 0;
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        out += digits;
    }
    out += s->suffix;
    return out;
}

uint32_t CMFillNextText(char* buffer, uint32_t size, bool forward, uint32_t count, CMFillState** holder)
{
    CMFillState* s = holder ? *holder : nullptr;
    if (!s) {
        s = CMFillStateNew();
        if (!s) return kCMErrOutOfMemory;
        // A text that could be a column name, such as "B" or "IV", is not continued as a letter
        // series; the buffer stays unchanged.
        if (CMFillIsColumnName(buffer)) {
            s->kind = kCMFillCopyText;
        } else if (uint32_t rc = CMFillClassifyText(buffer, s)) {
            CMFillStateFree(s);
            return rc;
        }
        // Stored only after the classification succeeded, so the holder is not left with a freed
        // state. Later calls go on from textLast and do not read the buffer's text again.
        if (holder) *holder = s;
    }
    const uint8_t kind = s->kind;
    if (kind == kCMFillLetter || kind == kCMFillNameList || kind == kCMFillCustomList ||
        kind == kCMFillQuarter || kind == kCMFillTextNumber) {
        const int32_t sign = forward ? 1 : -1;
        int32_t at = s->textLast;
        if (kind == kCMFillQuarter) {
            // Backwards from 1 by one step gives Wrap(0 - 1, 4) + 1 = 4. Taking count modulo 4
            // first keeps large counts small.
            at = Wrap(at - 1 + sign * int32_t(count % 4), 4) + 1;
        } else if (kind == kCMFillTextNumber) {
            // Numbers stop at 0 and 65535 here and do not turn around as they do in a cell fill.
            at = std::max(0, std::min(kMaxNumber, at + sign * int32_t(count)));
        } else {
            const uint32_t steps = count > s->itemCount ? s->itemCount : count;
            at = Wrap(at + sign * int32_t(steps), s->itemCount);
        }
        s->textLast = at;
        // Written without padding, so the text after "Item 007" is "Item 8".
        std::string text = CMFillItemText(s, at, false);
        // A custom list item that reads as a column name is handed back as an empty text.
        if (kind == kCMFillCustomList && CMFillIsColumnName(text.c_str())) text.clear();
        std::snprintf(buffer, size, "%s", text.c_str());
    }
    // Without a holder nobody else knows the state, so it ends with this call; otherwise it
    // belongs to the holder's owner.
    if (!holder) CMFillStateFree(s);
    return 0;
}
