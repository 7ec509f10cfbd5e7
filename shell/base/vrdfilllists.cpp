// The user's custom fill lists in the registry: the lookup the fill series ask, and the
// preferences' commands that list, read, delete and write them.
#include "shell/base/vrdfilllists.h"

#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdregtext.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"

#include <strings.h>

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kItemsPerList = 100;
constexpr size_t kKeyPathBytes = 258;
constexpr TKCodePage kUiCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kCompareNoCase = 2;  // letter case ignored, width counts
constexpr uint32_t kCompareExact = 3;
constexpr uint32_t kInfoListCut = 0x4000C183;

// A failed conversion hands back the text unchanged, so callers need no check of their own.
std::string Convert(const char* text, TKCodePage from, TKCodePage to)
{
    // Room for three bytes per source byte and the terminator: a name of 4 bytes gets 13.
    std::string out(std::strlen(text) * 3 + 1, '\0');
    uint32_t size = uint32_t(out.size());
    if (TKCharConvert(text, -1, from, out.data(), &size, 0, to, nullptr)) return text;
    // The buffer is larger than the result, so it is cut at the first zero byte; otherwise the
    // padding would count in size(), which ListKey and the writing of items rely on.
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The key path of a list, its name in the platform's set, cut to keep the path within bounds.
std::string ListKey(const char* name)
{
    std::string path = VRDFillListsKey() + "\\";
    std::string converted = Convert(name, kUiCodePage, kPlatformCodePage);
    // The path for "EN" with its backslash takes 35 bytes, which leaves 223 for the name. The cut
    // counts converted bytes, and two names that agree up to there lead to the same key.
    if (path.size() + converted.size() > kKeyPathBytes) converted.resize(kKeyPathBytes - path.size());
    return path + converted;
}

bool IsExact(HKEY key)
{
    std::string mode;
    return VRDRegReadText(key, "Case", &mode) && strcasecmp(mode.c_str(), "Exact") == 0;
}

bool Same(const std::string& entry, const char* text, uint32_t mode)
{
    int sign = 1;
    TKStrCompareByChar(entry.c_str(), -1, text, -1, &sign, mode, kUiCodePage);
    return sign == 0;
}

// The entries "Item1" on to the first missing one into the collection; the matching entry's
// index, or -1.
int32_t ReadList(HKEY key, const char* text, uint32_t mode, TKCollection* list)
{
    int32_t found = -1;
    std::string entry;
    for (uint32_t i = 1; i <= kItemsPerList; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item%u", i);
        // The numbering has to be without gaps: with Item1, Item2 and Item4 only two entries are
        // read.
        if (!VRDRegReadText(key, name, &entry)) break;
        std::string item = Convert(entry.c_str(), kPlatformCodePage, kUiCodePage);
        // The first match is kept when entries repeat, and reading goes on, since the caller wants
        // the whole list. The index counts from 0: a match at Item3 gives 2.
        if (found < 0 && Same(item, text, mode)) found = int32_t(i - 1);
        TKCollectionAdd(list, item.c_str(), 0, kTKItemOwnsName, 0);
    }
    return found;
}

// Answers 0 for a null name as for a list that cannot be opened, so callers treat both alike.
// Whoever gets a key has to close it.
HKEY OpenList(const char* name)
{
    HKEY key = 0;
    if (!name || RegOpenKeyExA(HKEY_CURRENT_USER, ListKey(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    return key;
}

void SetList(TKValue* result, TKCollection* list)
{
    TKValueSet(result, reinterpret_cast<uintptr_t>(list), uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

// Calls fn(name, data) for each text value of the key in its order until fn answers false.
template <typename Fn>
void EachValue(HKEY key, Fn&& fn)
{
    for (DWORD i = 0;; ++i) {
        char name[256];
        char data[kVRDRegTextBytes];
        DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
        const LONG rc =
            RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
        // A value too large for the buffers is passed over; any other failure, the end of the
        // values included, stops the walk.
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) return;
        if (type != REG_SZ) continue;
        // Registry text may be stored without its terminator. Three bytes "abc" get a zero at
        // data[3]; when the data fills the buffer, its last byte gives way; empty data becomes "".
        if (!dataSize || data[dataSize - 1]) data[dataSize < sizeof data ? dataSize : sizeof data - 1] = 0;
        if (!fn(name, data)) return;
    }
}

}  // namespace

uint32_t VRDCustomFillList(const char* text, TKCollection* list, int32_t* index, uint32_t* exact)
{
    // Emptied before the key is opened, so that a missing language key also leaves no old entries
    // behind.
    if (list) TKPtrArrayDeleteAll(list, 0);
    HKEY fills = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, VRDFillListsKey().c_str(), 0, KEY_READ, &fills) != ERROR_SUCCESS)
        return 0;
    TKCollection scratch(0, 0);
    TKCollection* into = list ? list : &scratch;
    uint32_t answer = 0;
    char name[256];
    for (DWORD i = 0; !answer; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(fills, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY key = 0;
        if (RegOpenKeyExA(fills, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        // Removes the entries of the list tried before, which did not match.
        TKPtrArrayDeleteAll(into, 0);
        // Each list brings its own comparison: "JAN" finds "Jan" in an ordinary list but not in an
        // exact one.
        const uint32_t mode = IsExact(key) ? kCompareExact : kCompareNoCase;
        const int32_t found = ReadList(key, text, mode, into);
        RegCloseKey(key);
        if (found < 0) continue;
        if (index) *index = found;
        // The low bit tells the modes apart: 3 gives 1, 2 gives 0.
        if (exact) *exact = mode & 1;
        answer = 1;
    }
    RegCloseKey(fills);
    // The last list tried may have left its entries here.
    if (!answer) TKPtrArrayDeleteAll(into, 0);
    return answer;
}

void VRDSetNoValue(TKValue* result)
{
    TKValueClear(result);
    result->payload = 0;
    result->flags |= kTKValEmpty | kTKValUnreadable;
}

void VRDFillListNames(TKValue* result)
{
    HKEY fills = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, VRDFillListsKey().c_str(), 0, KEY_READ, &fills) != ERROR_SUCCESS) {
        VRDSetNoValue(result);
        return;
    }
    // Made only once the key is open: a key without lists gives an empty collection, a missing one
    // no value.
    auto* names = new TKCollection(0, 0);
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(fills, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        TKCollectionAdd(names, Convert(name, kPlatformCodePage, kUiCodePage).c_str(), 0, kTKItemOwnsName, 0);
    }
    RegCloseKey(fills);
    SetList(result, names);
}

void VRDFillListItems(const char* name, TKValue* result)
{
    HKEY key = OpenList(name);
    if (!key) {
        VRDSetNoValue(result);
        return;
    }
    auto* items = new TKCollection(0, 0);
    bool caseSkipped = false;
    uint32_t count = 0;
    // Unlike ReadList this goes by the registry's order and not by number, so a gap does not end
    // it: Item1, Item2 and Item4 give three items.
    EachValue(key, [&](const char* value, const char* data) {
        if (!caseSkipped && strcasecmp(value, "Case") == 0) {
            caseSkipped = true;
            return true;
        }
        TKCollectionAdd(items, Convert(data, kPlatformCodePage, kUiCodePage).c_str(), 0, kTKItemOwnsName, 0);
        return ++count < kItemsPerList;
    });
    RegCloseKey(key);
    SetList(result, items);
}

void VRDFillListCase(const char* name, TKValue* result)
{
    HKEY key = OpenList(name);
    if (!key) {
        VRDSetNoValue(result);
        return;
    }
    uint32_t exact = 0;
    EachValue(key, [&](const char* value, const char* data) {
        if (strcasecmp(value, "Case") != 0) return true;
        exact = strcasecmp(data, "Exact") == 0;
        return false;
    });
    RegCloseKey(key);
    TKValueSet(result, exact, kTKValBool);
}

void VRDDeleteFillList(const char* name)
{
    if (name) RegDeleteKeyA(HKEY_CURRENT_USER, ListKey(name).c_str());
}

uint32_t VRDSetFillList(const char* name, const TKCollection* items, bool exact)
{
    if (!name) return ERROR_INVALID_PARAMETER;
    const std::string path = ListKey(name);
    // The old key goes first with its values. If five items were replaced by three over it, Item4
    // and Item5 would still be read as part of the list.
    RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
    HKEY key = 0;
    const LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &key, nullptr);
    if (rc != ERROR_SUCCESS) return uint32_t(rc);
    const uint32_t count = items ? items->Count() : 0;
    for (uint32_t i = 0; i < count && i < kItemsPerList; ++i) {
        char value[16];
        std::snprintf(value, sizeof value, "Item%u", i + 1);
        const char* item = TKCollectionGetName(items, int32_t(i));
        // An item without a name is stored as empty text; leaving it out would make a gap, at
        // which ReadList stops.
        const std::string stored = Convert(item ? item : "", kUiCodePage, kPlatformCodePage);
        RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                       DWORD(stored.size() + 1));
    }
    // Six bytes are the five letters and the terminator. Nothing is written for an inexact list,
    // as a missing "Case" already means that.
    if (exact) RegSetValueExA(key, "Case", 0, REG_SZ, reinterpret_cast<const BYTE*>("Exact"), 6);
    RegCloseKey(key);
    // Reported after the key is written and closed, so the first 100 items are kept; the answer is
    // still 0.
    if (count > kItemsPerList) TKReportError(kInfoListCut, nullptr, nullptr, nullptr, 0, 0);
    return 0;
}

void VRDFillListCommand(TKMemberCall& call)
{
    // An argument that is absent, without payload or no text becomes null, which the commands for
    // reading take as a missing list.
    const auto text = [&](uint32_t i) -> const char* {
        return i < call.count && call.args[i].type == kTKValText && call.args[i].payload
                   ? TKValueText(&call.args[i])
                   : nullptr;
    };
    switch (call.id) {
    case kVRDCmdFillListNames:
        VRDFillListNames(call.value);
        break;
    case kVRDCmdFillList:
        VRDFillListItems(text(0), call.value);
        break;
    case kVRDCmdFillCase:
        VRDFillListCase(text(0), call.value);
        break;
    case kVRDCmdDeleteFillList:
        VRDDeleteFillList(text(0));
        break;
    case kVRDCmdSetFillList: {
        // Without a collection the list is still made, but with no items.
        const TKCollection* items = call.count > 1 && call.args[1].type == kTKValCollection
                                        ? reinterpret_cast<const TKCollection*>(call.args[1].payload)
                                        : nullptr;
        const bool exact = call.count > 2 && call.args[2].payload != 0;
        VRDSetFillList(text(0), items, exact);
        break;
    }
    default:
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    }
}

std::string VRDFillListsKey()
{
    // Built anew on each call, so a change of the language code leads to other lists.
    return std::string("Software\\Tarvo\\Components\\Fills\\") + TKGetLanguageCode();
}
