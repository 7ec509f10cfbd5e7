// The desktop preferences: the placement of the last document window, kept when it closes,
// read from and written to its two registry records; the first run's defaults and the load
// of the registry's values.
#include "shell/vrddeskprefs.h"

#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdrecentfiles.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32registry.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t kRecordMaximised = 215;
constexpr uint16_t kRecordPlacement = 216;
constexpr uint32_t kRegBinaryKind = 2;
constexpr uint32_t kRegPointingKind = 1;
// Opened files run no start-up script until the user switches it on.
constexpr unsigned kAutoExecBit = 10;
// The favourite @functions of a first run, by function code.
constexpr int32_t kFirstFavourites[] = {80, 81, 63, 0x40000000, 59, 131, 86};
// The language's texts of the first run's font, its size, the column width and the extension.
constexpr uint32_t kFontNameText = 772;
constexpr uint32_t kFontSizeText = 773;
constexpr uint32_t kColumnWidthText = 774;
constexpr uint32_t kExtensionText = 311;

int32_t NumberText(uint32_t id)
{
    char text[16] = {};
    TKLoadStringTrunc(id, text, sizeof text);
    // Reads the leading decimal number and ignores what follows it; a text without one gives 0.
    return int32_t(std::strtol(text, nullptr, 10));
}

void TextCell(char** cell, uint32_t id)
{
    char text[kTKNameBytes] = {};
    TKLoadStringTrunc(id, text, sizeof text);
    // An empty text leaves the cell with what it held.
    if (*text) TKStrCellSet(cell, text, -1, 0, 0);
}

// The first run's font, sizes and extension from the language's texts; Korea (82), China (86)
// and Taiwan (886) get wider columns and taller rows.
void FirstRunTexts(PREFcDeskPrefs* prefs)
{
    // The country comes from the international settings, so PREFReadLocale must have filled them
    // before this runs.
    const uint32_t country = prefs->intl.country;
    const bool chinese = country == 86 || country == 886;
    TextCell(&prefs->fontName, kFontNameText);
    prefs->fontSize = NumberText(kFontSizeText);
    prefs->columnWidth = NumberText(kColumnWidthText) + (chinese || country == 82 ? 1 : 0);
    // With a font size of 12 and a column width text of 9, China and Taiwan get width 10 and
    // height 16, Korea 10 and 15, other countries 9 and 14.
    prefs->rowHeight = prefs->fontSize + (chinese ? 4 : country == 82 ? 3 : 2);
    TextCell(&prefs->defaultExtension, kExtensionText);
}

// Whether the window is maximised, through the part that answers its window-access trait:
// application views and frames answer it with parts of their own kinds. False when it has none.
bool WindowIsMaximised(TKcWindow* window, bool* maximised)
{
    if (auto* appView = dynamic_cast<TKcAppView*>(window)) {
        // CastTo answers an untyped pointer, and the same trait id stands for a different part
        // type here than for a frame below. The window's kind must therefore be settled by the
        // dynamic_cast first, as the static_cast checks nothing.
        auto* access = static_cast<TKcWindowAccessPart*>(appView->CastTo(kTKTraitSizeState));
        if (!access) return false;
        *maximised = TKWindowIsMaximized(access);
        return true;
    }
    if (auto* frame = dynamic_cast<TKcFrame*>(window)) {
        auto* state = static_cast<TKcSizeStatePart*>(frame->CastTo(kTKTraitSizeState));
        if (!state) return false;
        *maximised = state->IsMaximised();
        return true;
    }
    // A null window ends here too, since dynamic_cast of null gives null. The caller's flag is
    // left untouched.
    return false;
}

// PREFHasDesktopDatabase: the maker's desktop database is installed when its key has a
// version subkey of 97.0 or later that opens.
bool HasDesktopDatabase()
{
    HKEY product = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tarvo\\Velmar", 0, KEY_READ, &product) != ERROR_SUCCESS)
        return false;
    double best = 0;
    char bestName[256] = {};
    for (DWORD i = 0;; ++i) {
        char name[256] = {};
        // The call overwrites size with the length of the name it found, so it is set back to the
        // full buffer for each subkey.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(product, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        char* end = nullptr;
        const double version = std::strtod(name, &end);
        // The whole name must be a number, and only a higher version replaces the best so far. Of
        // "96.5", "97.0", "98.0" and "98.0b", the first is too low, the last has text after its
        // number, and "98.0" is kept.
        if (end == name || *end || version < 97.0 || version <= best) continue;
        best = version;
        std::strcpy(bestName, name);
    }
    HKEY found = 0;
    const bool installed =
        *bestName && RegOpenKeyExA(product, bestName, 0, KEY_READ, &found) == ERROR_SUCCESS;
    if (found) RegCloseKey(found);
    RegCloseKey(product);
    return installed;
}

}  // namespace

PREFcDeskPrefs::PREFcDeskPrefs(uint16_t mode) : TKcBasicObject(kTKModeBase)
{
    classTag = "DskP";
    // Cleared before PREFSetDefaults loads the registry's values, so a stored choice of the user
    // can still switch it on.
    TKDeskPrefs::flags &= ~(1u << kAutoExecBit);
    TKConstructed(this, mode);
}

PREFcDeskPrefs::~PREFcDeskPrefs()
{
    // Withdrawn first, so that the tools no longer read these preferences while their texts and
    // lists are being freed.
    PREFWithdraw(this);
    delete recentFiles;
    recentFiles = nullptr;
    for (VRDcRecentEntryList*& list : recentEntries) {
        delete list;
        list = nullptr;
    }
    // Setting a string cell to null gives up the text it owns.
    TKStrCellSet(&displayText, nullptr, 0, 0, 0);
    TKStrCellSet(&groupwareFolder, nullptr, 0, 0, 0);
    for (char** cell : {&currentDirectory, &searchText, &replaceText, &userName})
        TKStrCellSet(cell, nullptr, 0, 0, 0);
    for (TKCollection*& list : names) {
        delete list;
        list = nullptr;
    }
    TKDeskPrefsFree(this);
}

void* PREFcDeskPrefs::CastTo(TKClassId id)
{
    // The class has several bases, each of which can lie at its own address. Every id must
    // therefore be cast to the exact base or part that callers cast the untyped pointer back to;
    // the class's own id stands for the placement base, not for the whole object.
    if (id == kPREFcDeskPrefsId) return static_cast<TKcPlacementPrefs*>(this);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (id == kPREFIfaceIntl) return static_cast<TKcMemberIface*>(&intlPart);
    if (id == kPREFIfaceUserPrefs) return static_cast<TKcMemberIface*>(&user);
    if (id == kPREFIfaceDisplay) return static_cast<TKcMemberIface*>(&displayPart);
    if (id == kPREFIfaceView) return static_cast<TKcMemberIface*>(&viewPart);
    return TKcBasicObject::CastTo(id);
}

void PREFcDeskPrefs::RememberPlacement(bool isMaximised, const int32_t placement[8])
{
    maximised = isMaximised;
    std::memcpy(words, placement, sizeof words);
    // Lets VRDSaveWindowPlacement write; until then the placement is kept in memory only.
    remembered = true;
}

uint32_t PREFcDeskPrefs::OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data)
{
    if (code != kVRDNoticeLeftIndex || !data) return 0;
    VRDcAppl* app = VRDGetApp();
    TKcNameIndexObj* index = app ? VRDAppGetFileIndex(app) : nullptr;
    auto* entries = index ? static_cast<TKcEnumIface*>(index->CastTo(kTKTraitEnumIface)) : nullptr;
    // Any count other than one leaves the window bits as they are, as does a window whose state
    // cannot be read.
    if (!entries || entries->Count() != 1) return 0;
    TKcWindow* window = VRDDocFirstWindow(reinterpret_cast<TKcObject*>(data));
    bool maximisedWindow = false;
    if (!WindowIsMaximised(window, &maximisedWindow)) return 0;
    // Each bit's old state is saved before that bit changes; saved afterwards, undo would bring
    // back the new value.
    TKUndoSaveBit(&windowBits, 1, kTKUndoMode);
    windowBits |= 2;
    TKUndoSaveBit(&windowBits, 0, kTKUndoMode);
    if (maximisedWindow)
        windowBits |= 1;
    else
        windowBits &= ~1u;
    return 0;
}

void VRDReadWindowPlacement(PREFcDeskPrefs* prefs)
{
    TKQuietSection quiet;
    TKRegData flag{};
    uint32_t size = sizeof(uint32_t);
    // Each record is read under a catch of its own, so a failure with the flag does not keep the
    // placement from being read.
    TKCatch([&] {
        if (TKRegReadIfPresent(kRecordMaximised, &flag, &size)) prefs->maximised = flag.number != 0;
    });
    int32_t words[8] = {};
    TKRegData block{};
    block.data = words;
    block.kind = kRegBinaryKind;
    // The size goes in as the room available and comes back as the size read, so it is set anew
    // for the second record.
    size = sizeof words;
    bool present = false;
    TKCatch([&] { present = TKRegReadIfPresent(kRecordPlacement, &block, &size) != 0; });
    // Only a block of exactly 32 bytes, eight words of four, is taken. One of another size leaves
    // the words as they were.
    if (present && size == sizeof words) std::memcpy(prefs->words, words, sizeof words);
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    // Copied even when nothing was read, so the application then gets the words the preferences
    // already held. Its placement must not be larger than those eight words.
    std::memcpy(&app->placement, prefs->words, sizeof app->placement);
    if (prefs->maximised)
        app->flags |= kTKAppOpenMaximised;
    else
        app->flags &= ~kTKAppOpenMaximised;
}

void VRDSaveWindowPlacement(const PREFcDeskPrefs* prefs)
{
    // When no placement was remembered, the registry keeps its earlier records instead of getting
    // the ones merely read or the initial zeros.
    if (!prefs->remembered) return;
    TKQuietSection quiet;
    TKRegData flag{};
    flag.number = prefs->maximised ? 1 : 0;
    TKCatch([&] { TKRegWrite(kRecordMaximised, &flag, sizeof(uint32_t), true); });
    TKRegData block{};
    // The record's data pointer is not const, hence the cast.
    block.data = const_cast<int32_t*>(prefs->words);
    block.kind = kRegBinaryKind;
    TKCatch([&] { TKRegWrite(kRecordPlacement, &block, sizeof prefs->words, true); });
}

void PREFSetDefaults(PREFcDeskPrefs* prefs)
{
    if (VRDcAppl* app = VRDGetApp()) app->AddLink(prefs, kVRDNoticeLeftIndex, 0);
    TKRegData version{};
    // The record points straight at the productVersion buffer: the read below fills it, and the
    // first run's write sends out what was copied into it.
    version.data = prefs->productVersion;
    version.kind = kRegPointingKind;
    // One byte is held back for the terminator set after the read: of 32 bytes at most 31 are
    // read, and the last becomes 0.
    uint32_t size = sizeof prefs->productVersion - 1;
    bool present = false;
    {
        TKQuietSection quiet;
        // A read that fails counts as a missing version, so it leads to the first run's branch as
        // well.
        TKCatch([&] { present = TKRegReadIfPresent(kPREFRecordProductVersion, &version, &size) != 0; });
    }
    if (present) {
        prefs->productVersion[sizeof prefs->productVersion - 1] = 0;
        prefs->firstRun = 0;
    } else {
        prefs->firstRun = 1;
        std::memcpy(prefs->productVersion, kPREFProductVersion, sizeof kPREFProductVersion);
        // The size includes the terminating 0: 13 characters and one byte make 14. There is no
        // catch here, so a failure that PREFWriteValue raises leaves PREFSetDefaults at this
        // point.
        PREFWriteValue(kPREFRecordProductVersion, &version, uint32_t(sizeof kPREFProductVersion));
        delete prefs->favourites;
        // Set to null before the new list is made, so that a failing allocation does not leave a
        // pointer to the deleted one.
        prefs->favourites = nullptr;
        prefs->favourites = new TKCollection(0, 0);
        for (int32_t code : kFirstFavourites) TKCollectionAdd(prefs->favourites, nullptr, code, 0, 0);
    }
    // Must come before FirstRunTexts, which needs the country. The false keeps the settings from
    // being announced as changes.
    PREFReadLocale(prefs, false);
    PREFReadDayNames(prefs);
    if (prefs->firstRun) FirstRunTexts(prefs);
    // Set at every creation, whatever the registry holds.
    TKUndoSaveMasked(&prefs->windowBits, 3, kTKUndoMode);
    // Both bits start set, window seen and maximised, until OnNotice records the state of a real
    // window.
    prefs->windowBits |= 3;
    prefs->periodicPaint = 1;
    prefs->kestraFormatOrder = 1;
    prefs->defaultFileType = 3;
    PREFFindGroupwarePath(prefs);
    const uint32_t displayDefaults[kPREFDisplayNumbers] = {4, 76, 2, 2, 66};
    std::memcpy(prefs->displayNumbers, displayDefaults, sizeof displayDefaults);
    TKStrCellSet(&prefs->displayText, nullptr, 0, 0, 0);
    // Replaces the whole status word: bit 0 is set, the database bit follows the registry check,
    // and all other bits are cleared.
    prefs->status = 1 | (HasDesktopDatabase() ? kPREFStatusDesktopDatabase : 0);
    // Comes after the defaults, because the registry's values go over them and values the registry
    // lacks are written from them.
    PREFDeskPrefsLoad(prefs);
    // Published last, so that the tools see the loaded values and not the bare defaults.
    PREFPublish(prefs);
}
