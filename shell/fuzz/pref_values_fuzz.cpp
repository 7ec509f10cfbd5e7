// Any bytes as the registry values the preferences read back at a start, stored as the registry
// stores values: the recent files and their count, the dialogs' recent-entry lists, the custom
// fill lists and the label synonyms. The input is fields ended by byte 1: a kind, a value type
// (its low two bits: text, bytes, number, texts), then for the lists and labels a sub-key and a
// value name each ended by byte 2, then the value's data. The lists are read as the application
// reads them and used once: the recent files noted and shown in the File menu, a fill list
// looked up by its entries, the labels looked up by their names; what they hold stays within
// their bounds.
#include "shell/fuzz/fuzz_app.h"

#include "shell/base/vrdfilename.h"
#include "shell/base/vrdfilllists.h"
#include "shell/vrdcellscanner.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdrecentfiles.h"
#include "shell/vrdzintlabel.h"

#include "framework/kernel/tkregkey.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

constexpr DWORD kTypes[] = {REG_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ};

// A record's key path and value name.
void SeedRecord(uint16_t record, DWORD type, const std::string& data)
{
    const TKRegRecord* r = TKRegRecordOf(record);
    Require(r != nullptr);
    W32RegSeed(r->root, TKRegKeyPath(r->key), r->name, type, data.data(), DWORD(data.size()));
}

// One field: its kind chooses the value.
void Seed(const std::string& field)
{
    if (field.size() < 2) return;
    const DWORD type = kTypes[uint8_t(field[1]) & 3];
    std::string rest = field.substr(2);
    switch (field[0]) {
    case 'R':
        return SeedRecord(kVRDRecordRecentFiles, type, rest);
    case 'C':
        return SeedRecord(kVRDRecordRecentCount, type, rest);
    case 'E':
        return SeedRecord(
            uint16_t(kVRDRecordFirstRecentEntries + uint8_t(field[1]) / 4 % kVRDRecentEntryLists), type,
            rest);
    case 'L':
    case 'Z': {
        const size_t key = rest.find('\2'), name = key == std::string::npos ? key : rest.find('\2', key + 1);
        if (name == std::string::npos) return;
        const std::string sub = rest.substr(0, key), value = rest.substr(key + 1, name - key - 1);
        const std::string path = (field[0] == 'L' ? VRDFillListsKey() : PREFZintLabelsKey()) + "\\" + sub;
        const std::string data = rest.substr(name + 1);
        W32RegSeed(HKEY_CURRENT_USER, path.c_str(), value.c_str(), type, data.data(), DWORD(data.size()));
        return;
    }
    default:
        return;
    }
}

struct Harness {
    FuzzApp app;
    std::string file, start;

    Harness()
    {
        app.ForgetBoxes();
        file = app.config + "/vyn/user.reg";
        std::ifstream in(file, std::ios::binary);
        start.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Require(!start.empty());
    }

    // The user's registry file as the start left it, read again, then the input's values.
    void Prepare(const std::string& input)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << start;
        W32RegReload();
        for (size_t at = 0, fields = 0; at < input.size() && fields < 32; ++fields) {
            size_t end = input.find('\1', at);
            if (end == std::string::npos) end = input.size();
            Seed(input.substr(at, end - at));
            at = end + 1;
        }
    }

    void RecentFiles()
    {
        PREFcDeskPrefs* prefs = app.app->prefs;
        delete prefs->recentFiles;
        prefs->recentFiles = nullptr;
        VRDRecentFiles* files = PREFGetRecentFiles(prefs);
        Require(files->capacity >= 1 && files->capacity <= kVRDRecentMaxCapacity);
        VRDRefreshRecentMenu(files);
        VRDFileName name("D:\\NOTED.VYN", 0, kVRDParseAll);
        VRDNoteRecentFile(&name);
        Require(files->names->Count() >= 1 &&
                std::strcmp(TKCollectionGetName(files->names, 0), name.fullPath) == 0);
        delete prefs->recentFiles;
        prefs->recentFiles = nullptr;
        for (uint16_t i = 0; i < kVRDRecentEntryLists; ++i) {
            delete prefs->recentEntries[i];
            prefs->recentEntries[i] = nullptr;
            VRDcRecentEntryList* entries = PREFRecentList(prefs, uint16_t(kVRDRecordFirstRecentEntries + i));
            VRDRecentNote(entries, "http://noted.example/");
            Require(entries->names->Count() >= 1);
            delete entries;
            prefs->recentEntries[i] = nullptr;
        }
    }

    static std::vector<std::string> Texts(const TKValue& v)
    {
        std::vector<std::string> out;
        if (v.type != kTKValCollection || !v.payload) return out;
        auto* list = reinterpret_cast<TKCollection*>(v.payload);
        for (uint32_t i = 0; i < list->Count(); ++i) out.push_back(TKCollectionGetName(list, int32_t(i)));
        return out;
    }

    static void FillLists()
    {
        TKValue names;
        TKValueInitRecord(&names);
        VRDFillListNames(&names);
        for (const std::string& name : Texts(names)) {
            TKValue items, exact;
            TKValueInitRecord(&items);
            TKValueInitRecord(&exact);
            VRDFillListItems(name.c_str(), &items);
            VRDFillListCase(name.c_str(), &exact);
            const std::vector<std::string> texts = Texts(items);
            Require(texts.size() <= 100);
            for (const std::string& text : texts) {
                TKCollection found(0, 0);
                int32_t index = -1;
                uint32_t exactFlag = 0;
                if (VRDCustomFillList(text.c_str(), &found, &index, &exactFlag))
                    Require(index >= 0 && uint32_t(index) < found.Count());
            }
            TKValueClear(&items);
            TKValueClear(&exact);
        }
        TKValueClear(&names);
    }

    static void Labels()
    {
        PREFcZintLabel* labels = PREFAppZintLabel();
        Require(labels != nullptr);
        labels->Hook();
        const PREFZintLists& lists = labels->lists;
        for (const PREFZintLists::Name& name : lists.names) {
            Require(name.entry >= 0 && size_t(name.entry) < lists.entries.size() && name.text);
            PREFScanner scanner;
            Require(PREFZintLabelLookup(labels, name.text->c_str(), &scanner) == 1);
        }
        for (size_t i = 0; i < lists.entries.size(); ++i) {
            for (int32_t synonym : lists.entries[i].synonyms)
                Require(synonym >= 0 && size_t(synonym) < lists.names.size());
            delete labels->EntryLabels(int32_t(i));
        }
        delete labels->LabelList();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness* harness = new Harness;
    if (size > 1 << 14) return 0;
    harness->Prepare(std::string(reinterpret_cast<const char*>(data), size));
    harness->RecentFiles();
    harness->FillLists();
    harness->Labels();
    FuzzApp::ForgetBoxes();
    return 0;
}
