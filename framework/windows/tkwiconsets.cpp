// Reading the icon library's set files: the lines of a set file's text into sets and icons,
// within the library's limits.
#include "framework/windows/tkwiconlib_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string Cut(const char* text, size_t size)
{
    std::string s(text);
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    if (s.size() > size) s.resize(size);
    return s;
}

// One line; set is the set the following icons go to (null while none is open), icon the
// icon the following rows draw (null while the last icon line was left out).
void ReadLine(TKIconFileSet*& set, TKIconFileIcon*& icon, const char* line, std::vector<TKIconFileSet>* sets,
              uint16_t* actionId)
{
    char word[8] = "";
    int used = 0;
    if (std::sscanf(line, "%7s %n", word, &used) != 1) return;
    const char* rest = line + used;
    if (std::strcmp(word, "set") == 0) {
        unsigned number = 0, shown = 0;
        int side = 0, n = 0;
        set = nullptr;
        icon = nullptr;
        if (sets->size() >= kTKIconMaxSets ||
            std::sscanf(rest, "%u %d %u %n", &number, &side, &shown, &n) != 3 || side < kTKSideLeft ||
            side > kTKSideFloating || !rest[n])
            return;
        set = &sets->emplace_back();
        set->name = Cut(rest + n, kTKIconSetNameBytes);
        set->number = number;
        set->side = side;
        set->stateBits = shown ? kTKIconSetIsShown : 0u;
        return;
    }
    if (std::strcmp(word, "draw") == 0) {
        // A row of the icon's picture: as many pixels as a row holds, unknown colours none.
        if (!icon || icon->picture.size() >= kTKIconPictureSide) return;
        std::string row = Cut(rest, kTKIconPictureSide);
        row.resize(kTKIconPictureSide, '.');
        icon->picture.push_back(row);
        return;
    }
    icon = nullptr;
    if (!set || set->icons.size() >= kTKIconMaxIcons) return;
    if (std::strcmp(word, "icon") == 0) {
        unsigned id = 0;
        int n = 0;
        if (std::sscanf(rest, "%u %n", &id, &n) < 1 || id == 0 || id >= kTKIconFirstActionId) return;
        icon = &set->icons.emplace_back(
            TKIconFileIcon{uint16_t(id), Cut(rest + n, kTKIconLabelBytes), {}, 0, {}});
    } else if (std::strcmp(word, "action") == 0) {
        // An action of blanks only is none.
        const char* bar = std::strchr(rest, '|');
        std::string action = bar ? Cut(bar + 1, kTKIconActionBytes) : std::string();
        if (action.empty() || *actionId == 0xFFFF) return;
        std::string label(rest, size_t(bar - rest));
        icon = &set->icons.emplace_back(
            TKIconFileIcon{(*actionId)++, Cut(label.c_str(), kTKIconLabelBytes), action, 0, {}});
    }
}

}  // namespace

void TKIconReadSets(const char* text, size_t size, std::vector<TKIconFileSet>* sets, uint16_t* nextActionId)
{
    // The pointer into sets stays good: the vector does not grow past its limit while a set is open.
    sets->reserve(kTKIconMaxSets);
    TKIconFileSet* set = nullptr;
    TKIconFileIcon* icon = nullptr;
    size_t at = 0;
    while (at < size) {
        const char* start = text + at;
        const void* found = std::memchr(start, '\n', size - at);
        size_t end = found ? size_t(static_cast<const char*>(found) - text) : size;
        std::string line(start, std::min(end - at, kTKIconLineBytes));
        at = end + 1;
        if (line.empty() || line[0] == '#' || line.find('\0') != std::string::npos) continue;
        ReadLine(set, icon, line.c_str(), sets, nextActionId);
    }
}
