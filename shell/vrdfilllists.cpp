// The user's custom fill lists read from the registry, as the fill-by-example series ask.
#include "shell/vrdfilllists.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"
#include "shell/vrdlanguage.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kItemsPerList = 100;
constexpr TKCodePage kUiCodePage = 1;

// A text value of the key, or false when it is missing or not a text.
bool ReadText(HKEY key, const char* name, std::string* out)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return false;
    out->assign(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out->data()), &size) !=
        ERROR_SUCCESS)
        return false;
    out->resize(size && (*out)[size - 1] == '\0' ? size - 1 : size);
    return true;
}

bool Same(const std::string& entry, const char* text, bool exact)
{
    int sign = 1;
    TKStrCompareByChar(entry.c_str(), -1, text, -1, &sign, exact ? uint32_t(kTKFoldExact) : 0u, kUiCodePage);
    return sign == 0;
}

// The entries of one list into the collection; the matching entry's index, or -1.
int32_t ReadList(HKEY key, const char* text, bool exact, TKCollection* list)
{
    int32_t found = -1;
    std::string entry;
    for (uint32_t i = 1; i <= kItemsPerList; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item%u", i);
        if (!ReadText(key, name, &entry)) break;
        if (found < 0 && Same(entry, text, exact)) found = int32_t(i - 1);
        TKCollectionAdd(list, entry.c_str(), 0, kTKItemOwnsName, 0);
    }
    return found;
}

}  // namespace

uint32_t VRDCustomFillList(const char* text, TKCollection* list, int32_t* index, uint32_t* exact)
{
    TKPtrArrayDeleteAll(list, 0);
    std::string path = std::string("Software\\Tarvo\\Components\\Fills\\") + TKGetLanguageCode();
    HKEY fills = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &fills) != ERROR_SUCCESS) return 0;
    uint32_t answer = 0;
    char name[256];
    for (DWORD i = 0; !answer; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(fills, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY key = 0;
        if (RegOpenKeyExA(fills, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        std::string mode;
        bool caseExact = ReadText(key, "Case", &mode) && mode == "Exact";
        int32_t found = ReadList(key, text, caseExact, list);
        RegCloseKey(key);
        if (found >= 0) {
            *index = found;
            *exact = caseExact;
            answer = 1;
        } else {
            TKPtrArrayDeleteAll(list, 0);
        }
    }
    RegCloseKey(fills);
    return answer;
}
