// Sheet names: setting and removing them with undo, and finding sheets by letters or name.
#include "core/cellmgr/cmsheetname.h"

#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

namespace {

constexpr int32_t kOpSheetName = 21;

// Journal operation 21: the name a sheet had before its name was replaced.
struct NameUndo {
    char* old;
    uint32_t sheet;  // global
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (Upper(*a) != Upper(*b)) return false;
    return *a == *b;
}

void FreeName(char* name)
{
    if (name) CMHeapFree(CMDataHeap(), name, uint32_t(std::strlen(name) + 1));
}

// The replay puts the old name back; the name set since then goes at once, since nothing
// journals while the log replays.
void RestoreName(const void* data, uint32_t)
{
    NameUndo u;
    std::memcpy(&u, data, sizeof u);
    CMStoreState& s = CMStore();
    if (u.sheet >= s.sheetsUsed) return;
    FreeName(s.table[u.sheet].name);
    s.table[u.sheet].name = u.old;
}

// The global sheet of sheet within the file, or -1 when it lies outside.
int32_t GlobalSheet(uint32_t sheet, int16_t file)
{
    CMSheetNameList list;
    CMFileSheetNames(file, &list);
    if (!list.first || int64_t(sheet) > list.last) return -1;
    return int32_t((list.first - CMStore().table) + sheet);
}

}  // namespace

void CMFileSheetNames(int16_t file, CMSheetNameList* out)
{
    CMStoreState& s = CMStore();
    *out = CMSheetNameList{nullptr, -1, file};
    if (!s.table) return;
    if (file == -1) {
        if (s.sheetsUsed) *out = CMSheetNameList{s.table, int32_t(s.sheetsUsed) - 1, file};
        return;
    }
    // A link's sheets are those of its loaded file; an unloaded link has none here.
    if (file < 0) return;
    int32_t first = CMFileFirstSheet(uint32_t(file));
    int32_t count = CMFileSheetCount(uint32_t(file));
    if (first < 0 || count <= 0) return;
    *out = CMSheetNameList{s.table + first, count - 1, file};
}

int32_t CMFindSheetName(const char* text, const CMSheetNameList* list)
{
    if (!list->first) return -1;
    for (int32_t i = 0; i <= list->last; ++i)
        if (list->first[i].name && SameName(list->first[i].name, text)) return i;
    return -1;
}

uint32_t CMIsSheetLetters(const char* text)
{
    if (!IsLetter(text[0])) return 0;
    uint32_t value = uint32_t(Upper(text[0]) - 'A');
    if (text[1] == '\0') return 1;
    if (!IsLetter(text[1]) || text[2] != '\0') return 0;
    value = value * 26 + 26 + uint32_t(Upper(text[1]) - 'A');
    return value < 256 ? 1 : 0;
}

int32_t CMSheetIndexByName(const char* text, int16_t file)
{
    while (*text == ' ') ++text;
    int32_t index = -1;
    if (CMIsSheetLetters(text)) {
        index = Upper(text[0]) - 'A';
        if (text[1]) index = index * 26 + 26 + (Upper(text[1]) - 'A');
    } else {
        CMSheetNameList list;
        CMFileSheetNames(file, &list);
        index = CMFindSheetName(text, &list);
    }
    if (index < 0 || file < 0) return index;
    int32_t first = CMFileFirstSheet(uint32_t(file));
    return first < 0 ? -1 : first + index;
}

uint32_t CMReplaceSheetName(uint32_t sheet, int16_t file, char* name)
{
    int32_t global = GlobalSheet(sheet, file);
    if (global < 0) return kCMErrOutOfBounds;
    CMSheetEntry& e = CMStore().table[global];
    char* old = e.name;
    NameUndo u{old, uint32_t(global)};
    // The replay is registered where its records are written: the store's termination empties
    // the table, and a record needs its replay only from the moment it exists.
    CMUndoRegister(kOpSheetName, RestoreName);
    if (uint32_t rc = CMSaveUndoBytes(kOpSheetName, &u, sizeof u)) return rc;
    if (old) {
        if (uint32_t rc = CMFreeUndoable(old, CMDataHeap(), uint16_t(std::strlen(old) + 1))) {
            CMUndoDropLast();
            return rc;
        }
    }
    e.name = name;
    return 0;
}

uint32_t CMRemoveSheetName(uint32_t sheet, int16_t file)
{
    int32_t global = GlobalSheet(sheet, file);
    if (global < 0 || !CMStore().table[global].name) return 0;
    return CMReplaceSheetName(sheet, file, nullptr);
}

uint32_t CMRemoveSheetNameAt(uint32_t sheet, int16_t file)
{
    CMSheetNameList list;
    CMFileSheetNames(file, &list);
    if (!list.first || int64_t(sheet) > list.last || !list.first[sheet].name) return 0;
    return CMReplaceSheetName(sheet, file, nullptr);
}
