// Text and folder preferences: the new text checked, kept in its string cell with undo and
// written to the registry in the system's character set; the groupware client's folder.
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdcommdlg.h"
#include "shell/vrddeskprefs.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/windows/tkwplatform.h"

#include <cstring>

namespace {

// Changes a text or folder preference in memory and in the registry together, and looks up the
// groupware client's folder. VRDSetStringPref parses and checks a path, stops if nothing changed,
// converts the text, and only then sets the cell and writes the value. PREFFindGroupwarePath goes
// the other way, from registry values to a cell, and writes nothing back.
constexpr uint16_t kFolderParse = 0xA02F;
constexpr TKCodePage kCellCodePage = 1;
constexpr TKCodePage kStoredCodePage = 2;
constexpr uint32_t kWithoutTerminator = 0x02;
constexpr uint32_t kStoredBytes = 783;
constexpr uint32_t kRegBytesKind = 1;
constexpr uint8_t kRegistrySet = 3;
constexpr uint8_t kInterfaceSet = 1;

void ReportNoFolder(const char* path) { TKReportError(kVRDErrNoSuchFolder, path, nullptr, nullptr, 0, 0); }

}  // namespace

bool VRDSetStringPref(char** field, const char* text, uint16_t registry, bool isPath, bool keyDefault,
                      uint16_t mode)
{
    if (!text) text = "";
    char path[kStoredBytes] = {};
    if (isPath) {
        VRDFileName name(text, 0, kFolderParse);
        name.CopyPath(path, sizeof path);
        // An empty path is checked like any other; path + 1 is still a zero byte then, because the
        // buffer was cleared.
        if (std::strstr(path + 1, "\\\\") || !VRDDirectoryExists(path)) ReportNoFolder(path);
        text = path;
    }
    if (std::strcmp(*field ? *field : "", text) == 0) return false;
    char stored[kStoredBytes] = {};
    // Goes in as the room available, 782 bytes, and comes back as the length without the
    // terminator, hence length + 1 in the writes: "abc" is written as 4 bytes.
    uint32_t length = sizeof stored - 1;
    if (TKCharConvert(text, -1, kCellCodePage, stored, &length, kWithoutTerminator, kStoredCodePage, nullptr))
        TKReportError(kTKErrPrefsWrite, nullptr, nullptr, nullptr, 0, 0);
    TKStrCellSet(field, text, -1, 0, mode);
    TKRegData data{};
    data.data = stored;
    data.kind = kRegBytesKind;
    if (keyDefault)
        PREFWriteLangValue(registry, &data, length + 1);
    else
        PREFWriteValue(registry, &data, length + 1);
    return true;
}

void PREFFindGroupwarePath(PREFcDeskPrefs* prefs)
{
    struct Pair {
        uint16_t path;
        uint16_t name;
    };
    // Tried in this order; the first pair with both values present ends the search.
    static const Pair kPlaces[] = {{103, 104}, {99, 100}, {101, 102}};
    // Emptied first, so the folder is unset when no place has both values.
    TKStrCellSet(&prefs->groupwareFolder, nullptr, 0, 0, 0);
    TKQuietSection quiet;
    for (const Pair& place : kPlaces) {
        char path[kStoredBytes] = {};
        char name[kStoredBytes] = {};
        bool both = false;
        // An error raised while reading leaves both false, and the search goes on with the next
        // pair.
        TKCatch([&] {
            TKRegData data{};
            data.kind = kRegBytesKind;
            data.data = path;
            uint32_t size = sizeof path - 1;
            if (!TKRegReadIfPresent(place.path, &data, &size)) return;
            data.data = name;
            size = sizeof name - 1;
            // The name only has to be present; its text is not used.
            both = TKRegReadIfPresent(place.name, &data, &size) != 0;
        });
        if (!both) continue;
        TKcDynString converted;
        TKStringSetConverted(&converted, path, uint32_t(std::strlen(path)) + 1, kRegistrySet, kInterfaceSet);
        if (converted.Text() && *converted.Text())
            TKStrCellSet(&prefs->groupwareFolder, converted.Text(), -1, 0, 0);
        return;
    }
}
