// Label synonyms: the lists loaded from the registry at initialisation, the trait's commands
// (each written through at once; one undo record per command puts the lists and their keys
// back), the lookup the worksheet's label entry asks, and the renumbering at the end.
#include "shell/vrdzintlabel.h"

#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdregtext.h"
#include "shell/vrdcellscanner.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kCompareNoCase = 2;
constexpr uint8_t kArgumentError = 0x10;

PREFZintFormatMapper gMapper = nullptr;
std::set<const PREFcZintLabel*> gLive;  // the objects an undo record may still put back

std::string Convert(const std::string& text, TKCodePage from, TKCodePage to)
{
    std::string out(text.size() * 3 + 1, '\0');
    uint32_t size = uint32_t(out.size());
    if (TKCharConvert(text.c_str(), -1, from, out.data(), &size, 0, to, nullptr)) return text;
    out.resize(std::strlen(out.c_str()));
    return out;
}

std::string Name(uint32_t number) { return std::to_string(number); }

bool SameText(const char* a, const char* b, uint32_t mode)
{
    int sign = 1;
    TKStrCompareByChar(a, -1, b, -1, &sign, mode, kUiCodePage);
    return sign == 0;
}

std::string Stripped(const char* text)
{
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

[[noreturn]] void Refuse(uint32_t code, TKValue* args, uint32_t count, uint32_t argument)
{
    if (args && argument < count) args[argument].flags |= kArgumentError;
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// --- The registry ---

struct Key {
    HKEY handle = 0;
    ~Key()
    {
        if (handle) RegCloseKey(handle);
    }
};

bool ReadWord(HKEY key, const char* name, int32_t* out)
{
    DWORD type = 0, word = 0, size = sizeof word;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&word), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return false;
    *out = int32_t(word);
    return true;
}

bool WriteWord(HKEY key, const char* name, int32_t value)
{
    const DWORD word = DWORD(value);
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word) ==
           ERROR_SUCCESS;
}

bool WriteText(HKEY key, const char* name, const std::string& text)
{
    const std::string converted = Convert(text, kUiCodePage, kPlatformCodePage);
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(converted.c_str()),
                          DWORD(converted.size() + 1)) == ERROR_SUCCESS;
}

void CreateKey(HKEY parent, const std::string& path, Key* key)
{
    if (RegCreateKeyExA(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key->handle,
                        nullptr) != ERROR_SUCCESS) {
        key->handle = 0;
        Refuse(kPREFErrRegistryKey, nullptr, 0, 0);
    }
}

// The entry's key and its "Synonyms" go; a missing key is no failure.
void DeleteEntryKey(uint32_t number)
{
    Key language;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PREFZintLabelsKey().c_str(), 0, KEY_ALL_ACCESS, &language.handle) !=
        ERROR_SUCCESS)
        return;
    const std::string name = Name(number);
    const LONG synonyms = RegDeleteKeyA(language.handle, (name + "\\Synonyms").c_str());
    const LONG own = RegDeleteKeyA(language.handle, name.c_str());
    if ((synonyms != ERROR_SUCCESS && synonyms != 2) || (own != ERROR_SUCCESS && own != 2))
        Refuse(kPREFErrRegistryValue, nullptr, 0, 0);
}

// The entry under its number: formula, format, a gap that differs from the default, and its
// labels as "1", "2", ... in synonym order (earlier values dropped first).
void SaveEntry(const PREFZintLists& lists, const PREFZintEntry& entry)
{
    Key language, own, synonyms;
    CreateKey(HKEY_CURRENT_USER, PREFZintLabelsKey(), &language);
    const std::string name = Name(entry.number);
    const LONG dropped = RegDeleteKeyA(language.handle, (name + "\\Synonyms").c_str());
    if (dropped != ERROR_SUCCESS && dropped != 2) Refuse(kPREFErrRegistryValue, nullptr, 0, 0);
    CreateKey(language.handle, name, &own);
    CreateKey(own.handle, "Synonyms", &synonyms);
    bool written = WriteText(own.handle, "Formula", entry.formula.value_or("")) &&
                   WriteWord(own.handle, "Format", entry.format);
    if (written && entry.gap != lists.defaultGap)
        written = WriteWord(own.handle, "Gap", entry.gap);
    else if (written)
        RegDeleteValueA(own.handle, "Gap");
    for (size_t i = 0; written && i < entry.synonyms.size(); ++i)
        written = WriteText(synonyms.handle, Name(uint32_t(i + 1)).c_str(),
                            *lists.names[size_t(entry.synonyms[i])].text);
    if (!written) Refuse(kPREFErrRegistryValue, nullptr, 0, 0);
}

// Writes the entry's key, or deletes it once the entry has no labels.
void WriteEntry(const PREFZintLists& lists, const PREFZintEntry& entry)
{
    if (entry.synonyms.empty())
        DeleteEntryKey(entry.number);
    else
        SaveEntry(lists, entry);
}

// The subkeys of the language key in ascending number (equal numbers in enumeration order).
std::vector<std::pair<uint32_t, std::string>> EntryKeys(HKEY language)
{
    std::vector<std::pair<uint32_t, std::string>> keys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        const LONG rc = RegEnumKeyExA(language, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == 234) continue;
        if (rc != ERROR_SUCCESS) break;
        keys.emplace_back(uint32_t(std::strtoul(name, nullptr, 10)), name);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return keys;
}

std::vector<std::string> SynonymValues(HKEY entry)
{
    std::vector<std::string> labels;
    Key synonyms;
    if (RegOpenKeyExA(entry, "Synonyms", 0, KEY_ALL_ACCESS, &synonyms.handle) != ERROR_SUCCESS) return labels;
    for (DWORD i = 0;; ++i) {
        char name[256];
        char data[kVRDRegTextBytes];
        DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
        const LONG rc = RegEnumValueA(synonyms.handle, i, name, &nameSize, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data), &dataSize);
        if (rc == 234) continue;
        if (rc != ERROR_SUCCESS) break;
        if (type != REG_SZ) continue;
        labels.push_back(
            Convert(std::string(data, dataSize && data[dataSize - 1] == '\0' ? dataSize - 1 : dataSize),
                    kPlatformCodePage, kUiCodePage));
    }
    return labels;
}

// --- Undo: the lists before a command, put back with their keys ---

struct ListsUndo {
    PREFcZintLabel* owner;
    PREFZintLists* before;
};

void ReleaseLists(void* payload)
{
    auto* undo = static_cast<ListsUndo*>(payload);
    delete undo->before;
    undo->before = nullptr;
}

// The lists as they were; the record is spent (an undone record is not released).
void RestoreLists(void* payload)
{
    auto* undo = static_cast<ListsUndo*>(payload);
    if (undo->before && gLive.count(undo->owner)) {
        PREFZintLists& now = undo->owner->lists;
        std::set<uint32_t> numbers;
        for (const PREFZintEntry& e : now.entries) numbers.insert(e.number);
        now = *undo->before;
        for (const PREFZintEntry& e : now.entries) numbers.erase(e.number);
        TKCatch([&] {
            for (uint32_t number : numbers) DeleteEntryKey(number);
            for (const PREFZintEntry& e : now.entries) WriteEntry(now, e);
        });
    }
    ReleaseLists(payload);
}

void KeepLists(PREFcZintLabel* owner, uint16_t undoMode)
{
    if (undoMode != kTKUndoMode) return;
    auto* undo = static_cast<ListsUndo*>(TKUndoAlloc(RestoreLists, ReleaseLists, sizeof(ListsUndo), true));
    if (!undo) return;
    undo->owner = owner;
    undo->before = new PREFZintLists(owner->lists);
    TKUndoCommit();
}

// A label name in the first free slot or a new one, pointing at the entry; its index.
int32_t AddName(PREFZintLists& lists, const std::string& label, int32_t entry)
{
    auto free = std::find_if(lists.names.begin(), lists.names.end(), [](const auto& n) { return !n.text; });
    if (free == lists.names.end()) free = lists.names.insert(lists.names.end(), PREFZintLists::Name{});
    free->text = label;
    free->entry = entry;
    const auto index = int32_t(free - lists.names.begin());
    lists.entries[size_t(entry)].synonyms.push_back(index);
    return index;
}

}  // namespace

void PREFSetZintFormatMapper(PREFZintFormatMapper mapper) { gMapper = mapper; }

PREFcZintLabel::PREFcZintLabel(TKcNRoot* owningScope, uint16_t mode) : TKcNRoot(owningScope)
{
    classTag = "ZLbl";
    gLive.insert(this);
    TKConstructed(this, mode);
}

PREFcZintLabel::~PREFcZintLabel()
{
    gLive.erase(this);
    if (!lists.modified) return;
    // Entries without labels take the last entries that have some, so the keys run from 1.
    std::vector<PREFZintEntry>& entries = lists.entries;
    TKCatch([&] {
        size_t last = entries.size();
        for (size_t j = 0; j < last; ++j) {
            if (!entries[j].synonyms.empty()) continue;
            while (last > j + 1 && entries[last - 1].synonyms.empty()) --last;
            if (last <= j + 1) break;
            entries[j] = entries[last - 1];
            entries[last - 1].synonyms.clear();
            entries[j].number = uint32_t(j + 1);
            SaveEntry(lists, entries[j]);
        }
        const auto kept = size_t(
            std::count_if(entries.begin(), entries.end(), [](const auto& e) { return !e.synonyms.empty(); }));
        for (size_t n = kept + 1; n <= entries.size(); ++n) DeleteEntryKey(uint32_t(n));
    });
}

void* PREFcZintLabel::CastTo(TKClassId id)
{
    if (id == kPREFTraitZintLabel) return static_cast<TKcMemberIface*>(&part);
    return TKcNRoot::CastTo(id);
}

void PREFcZintLabel::Hook()
{
    lists = PREFZintLists{};
    Key language;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PREFZintLabelsKey().c_str(), 0, KEY_ALL_ACCESS, &language.handle) !=
        ERROR_SUCCESS)
        return;
    if (!ReadWord(language.handle, "Gap", &lists.defaultGap)) {
        lists.defaultGap = kPREFZintDefaultGap;
        WriteWord(language.handle, "Gap", kPREFZintDefaultGap);
    }
    for (const auto& [number, name] : EntryKeys(language.handle)) {
        Key own;
        if (RegOpenKeyExA(language.handle, name.c_str(), 0, KEY_ALL_ACCESS, &own.handle) != ERROR_SUCCESS)
            continue;
        PREFZintEntry entry;
        entry.number = number;
        std::string formula;
        if (VRDRegReadText(own.handle, "Formula", &formula) && !formula.empty())
            entry.formula = Convert(formula, kPlatformCodePage, kUiCodePage);
        if (!ReadWord(own.handle, "Format", &entry.format)) entry.format = kPREFZintAutoFormat;
        if (!ReadWord(own.handle, "Gap", &entry.gap)) entry.gap = lists.defaultGap;
        const auto position = int32_t(lists.entries.size());
        lists.entries.push_back(entry);
        // A label that an earlier entry already holds stays with that one.
        for (const std::string& label : SynonymValues(own.handle))
            if (!label.empty() && FindLabel(label.c_str()) < 0) AddName(lists, label, position);
        if (lists.entries.back().synonyms.empty()) lists.entries.pop_back();
    }
}

int32_t PREFcZintLabel::FindLabel(const char* label) const
{
    for (size_t i = 0; i < lists.names.size(); ++i)
        if (lists.names[i].text && SameText(lists.names[i].text->c_str(), label, kCompareNoCase))
            return int32_t(i);
    return -1;
}

void PREFcZintLabel::AddZintLabel(const char* label, const char* formula, const int32_t* format,
                                  const int32_t* decimals, uint16_t undoMode, TKValue* args, uint32_t count)
{
    const std::string name = Stripped(label), text = Stripped(formula);
    if (name.empty()) Refuse(kPREFErrEmptyLabel, args, count, 0);
    if (text.empty()) Refuse(kPREFErrEmptyFormula, args, count, 1);
    int32_t code = kPREFZintAutoFormat;
    if (format) {
        uint32_t mapped = 0;
        if (*format < 0 || !gMapper || !gMapper(uint32_t(*format), decimals ? *decimals : -1, &mapped))
            Refuse(kTKErrOutOfBounds, args, count, 2);
        code = int32_t(mapped);
    }
    if (FindLabel(name.c_str()) >= 0) Refuse(kPREFErrLabelDefined, args, count, 0);
    std::vector<PREFZintEntry>& entries = lists.entries;
    int32_t target = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].formula || entries[i].format != code ||
            !SameText(entries[i].formula->c_str(), text.c_str(), 0))
            continue;
        if (!entries[i].synonyms.empty()) {
            // Another label of an existing entry.
            KeepLists(this, undoMode);
            AddName(lists, name, int32_t(i));
            SaveEntry(lists, entries[i]);
            return;
        }
        target = int32_t(i);
        break;
    }
    KeepLists(this, undoMode);
    if (target < 0) {
        auto unused =
            std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.synonyms.empty(); });
        if (unused != entries.end()) {
            target = int32_t(unused - entries.begin());
        } else {
            PREFZintEntry fresh;
            fresh.number = entries.empty() ? 1 : entries.back().number + 1;
            entries.push_back(fresh);
            target = int32_t(entries.size() - 1);
        }
    }
    PREFZintEntry& entry = entries[size_t(target)];
    entry.formula = text;
    entry.format = code;
    entry.gap = lists.defaultGap;
    AddName(lists, name, target);
    SaveEntry(lists, entry);
}

void PREFcZintLabel::AddZLabelSynonym(const char* label, const char* newLabel, uint16_t undoMode,
                                      TKValue* args, uint32_t count)
{
    const bool any =
        std::any_of(lists.names.begin(), lists.names.end(), [](const auto& n) { return n.text; });
    if (!any) Refuse(kPREFErrLabelNotFound, args, count, 0);
    const std::string name = Stripped(newLabel);
    if (name.empty()) Refuse(kPREFErrEmptyLabel, args, count, 1);
    const int32_t existing = FindLabel(label ? label : "");
    if (existing < 0) Refuse(kPREFErrLabelNotFound, args, count, 0);
    if (FindLabel(name.c_str()) >= 0) Refuse(kPREFErrLabelDefined, args, count, 1);
    KeepLists(this, undoMode);
    const int32_t entry = lists.names[size_t(existing)].entry;
    AddName(lists, name, entry);
    SaveEntry(lists, lists.entries[size_t(entry)]);
}

void PREFcZintLabel::DeleteZintLabel(const char* label, uint16_t undoMode, TKValue* args, uint32_t count)
{
    const int32_t index = FindLabel(label ? label : "");
    if (index < 0) Refuse(kPREFErrLabelNotFound, args, count, 0);
    KeepLists(this, undoMode);
    PREFZintLists::Name& name = lists.names[size_t(index)];
    PREFZintEntry& entry = lists.entries[size_t(name.entry)];
    // The last label takes the deleted one's place.
    auto at = std::find(entry.synonyms.begin(), entry.synonyms.end(), index);
    *at = entry.synonyms.back();
    entry.synonyms.pop_back();
    name.text.reset();
    name.entry = -1;
    if (entry.synonyms.empty()) {
        entry.formula.reset();
        lists.modified = true;
    }
    WriteEntry(lists, entry);
}

TKCollection* PREFcZintLabel::LabelList()
{
    auto* list = new TKCollection(0, 0);
    for (size_t i = 0; i < lists.names.size(); ++i)
        if (lists.names[i].text)
            TKCollectionInsertSorted(list, lists.names[i].text->c_str(), int32_t(i), kTKItemOwnsName, false);
    return list;
}

const char* PREFcZintLabel::EntryFormula(int32_t entry) const
{
    if (entry < 0 || size_t(entry) >= lists.entries.size() || !lists.entries[size_t(entry)].formula)
        return nullptr;
    return lists.entries[size_t(entry)].formula->c_str();
}

int32_t PREFcZintLabel::EntryFormat(int32_t entry) const
{
    return entry < 0 || size_t(entry) >= lists.entries.size() ? kPREFZintAutoFormat
                                                              : lists.entries[size_t(entry)].format;
}

TKCollection* PREFcZintLabel::EntryLabels(int32_t entry) const
{
    auto* list = new TKCollection(0, 0);
    if (entry < 0 || size_t(entry) >= lists.entries.size()) return list;
    for (int32_t i : lists.entries[size_t(entry)].synonyms)
        TKCollectionAdd(list, lists.names[size_t(i)].text->c_str(), i, kTKItemOwnsName, 0);
    return list;
}

void PREFcZintLabel::Part::Invoke(TKMemberCall& call)
{
    const auto text = [&](uint32_t i) -> const char* {
        return i < call.count && call.args[i].type == kTKValText && call.args[i].payload
                   ? TKValueText(&call.args[i])
                   : "";
    };
    const auto given = [&](uint32_t i) {
        return i < call.count && (call.args[i].type == kTKValLong || call.args[i].type == kTKValShort);
    };
    if (call.reason == kTKCallGet && call.id == kPREFPropZintLabelList) {
        TKValueSet(call.value, reinterpret_cast<uintptr_t>(owner->LabelList()),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
        return;
    }
    if (call.reason != kTKCallCommand) TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    switch (call.id) {
    case kPREFCmdAddZintLabel: {
        const int32_t format = given(2) ? TKValueLong(&call.args[2]) : 0;
        const int32_t decimals = given(3) ? TKValueLong(&call.args[3]) : 0;
        owner->AddZintLabel(text(0), text(1), given(2) ? &format : nullptr, given(3) ? &decimals : nullptr,
                            call.undoMode, call.args, call.count);
        return;
    }
    case kPREFCmdDeleteZintLabel:
        return owner->DeleteZintLabel(text(0), call.undoMode, call.args, call.count);
    case kPREFCmdAddZLabelSynonym:
        return owner->AddZLabelSynonym(text(0), text(1), call.undoMode, call.args, call.count);
    default:
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    }
}

PREFcZintLabel* PREFAppZintLabel()
{
    TKcAppl* app = TKGetApp();
    auto* part = app ? static_cast<TKcMemberIface*>(app->QueryIface(kPREFTraitZintLabel)) : nullptr;
    return part ? static_cast<PREFcZintLabel::Part*>(part)->owner : nullptr;
}

int32_t PREFZintDefaultGap()
{
    PREFcZintLabel* labels = PREFAppZintLabel();
    return labels ? labels->lists.defaultGap : kPREFZintDefaultGap;
}

uint32_t PREFZintLabelLookup(PREFcZintLabel* labels, const char* text, PREFScanner* out)
{
    const int32_t index = labels && text ? labels->FindLabel(text) : -1;
    if (index < 0) return 0;
    const PREFZintEntry& entry = labels->lists.entries[size_t(labels->lists.names[size_t(index)].entry)];
    out->formula = entry.formula ? entry.formula->c_str() : nullptr;
    out->format = entry.format;
    out->gap = entry.gap;
    return 1;
}

std::string PREFZintLabelsKey()
{
    return std::string("Software\\Tarvo\\Vyn\\98.0\\ZintLabels\\") + TKGetLanguageCode();
}
