// The desktop preferences object (class 0x01760200): the maximised flag and the placement of
// the last document window, which the application reads from registry records 215 and 216 at
// start-up and writes back there at its end; the desk preferences that the window layer's
// loader fills from the registry (PREFDeskPrefsLoad); the first run's defaults; and the user
// preferences (interface 0x01740400) read and set by property id, each change undoable,
// written to its registry value at once and told to the object's listeners; and the
// international settings (interface 0x01740200) read from the system's locale.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkregkey.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwdeskprefs.h"

#include <cstddef>
#include <cstdint>

class TKCollection;
class PREFcDeskPrefs;
class VRDRecentFiles;
class VRDcRecentEntryList;

// A display value changed: the data is a VRDSettingChange {property id, new value}.
inline constexpr unsigned kPREFDisplayNumbers = 5;  // 0x01740806 to 0x0174080A
// The status bit of the maker's desktop database: a version subkey of 97.0 or later.
inline constexpr uint32_t kPREFStatusDesktopDatabase = 0x08;
// The data of kCENoticePrefChanged and kCENoticePrefsChanged: {property id, new value}, the layout the
// cell engine's calculation object and the window layer's property panel read.
struct PREFChange {
    uint32_t property;
    const TKValue* value;
};

// The international settings, texts in the interface's character set (empty when the locale
// never gave one); the numbers as their properties answer them.
inline constexpr size_t kPREFIntlText = 128;
struct PREFIntlSettings {
    char listSeparator[kPREFIntlText];
    uint32_t country;
    uint32_t measure;  // 256 metric, 257 US
    uint32_t negativeParentheses;  // 257 when negative amounts take parentheses, else 256
    char decimal[kPREFIntlText];
    char decimalRaw[kPREFIntlText];  // the locale's own text, in the system's set
    char thousands[kPREFIntlText];
    char thousandsRaw[kPREFIntlText];
    uint32_t digits;
    char dateSeparator[kPREFIntlText];
    uint32_t dateOrder;  // 256 month, day, year; 257 day, month, year; 258 year, month, day
    uint32_t century;  // 1: four-digit years
    char timeSeparator[kPREFIntlText];
    char morning[kPREFIntlText];
    char afternoon[kPREFIntlText];
    uint32_t timeFormat;  // 256 the 12-hour clock, 257 the 24-hour one
    uint32_t separatorsDiffer;  // PREFSeparatorsDiffer: a converted separator is not the raw text
};
// The name lists: months, short months, days and short days of the user's locale, then short
// months, months, days and short days of US English; items carry the name and its index.
inline constexpr unsigned kPREFNameLists = 8;
// The session settings (0x01740800 to 0x01740805, 0x0174080D) by property id; the current folder
// is the one the user set, else the working folder; a new one sets the file operations'
// working directory and is told (kCENoticePrefsChanged with its text).
bool PREFIsSessionSetting(uint32_t id);
void PREFSessionSetting(PREFcDeskPrefs* prefs, TKMemberCall& call);
const char* PREFCurrentDirectory(const PREFcDeskPrefs* prefs);
void PREFDeskViewSetting(PREFcDeskPrefs* prefs, TKMemberCall& call);
// Posts the notice with a PREFChange: the text when there is one, else the number of that kind.
void PREFAnnounce(PREFcDeskPrefs* prefs, uint32_t notice, uint32_t property, const char* text,
                  uint32_t number, uint16_t kind);
inline constexpr uint16_t kPREFRecordProductVersion = 81;
inline constexpr uint16_t kPREFRecordFirstFlag = 12;  // flag bit n lives in record 12 + n
inline constexpr unsigned kPREFFlagCount = 26;
inline constexpr char kPREFProductVersion[] = "9.7.0110.2300";

class PREFcDeskPrefs : public TKcBasicObject,
                       public TKcPlacementPrefs,
                       public TKDeskPrefs,
                       public TKcLinkIface,
                       public TKcListenIface {
public:
    explicit PREFcDeskPrefs(uint16_t mode);
    ~PREFcDeskPrefs() override;  // the recent files and the texts, favourites, name lists and block it owns
    // Itself for 0, the placement part for 0x01760200, the link part, the international
    // settings, the user preferences.
    void* CastTo(TKClassId id) override;
    TKClassId GetClassId() override { return kPREFcDeskPrefsId; }
    TKcObject* GetNamedObject() override { return this; }
    // TKPrefsRememberPlacement: stores the flag and copies the eight words.
    void RememberPlacement(bool maximised, const int32_t placement[8]) override;
    // The application's notice that a document left the file index: with one document left,
    // the window of the leaving one's first view tells the window bits (bit 1: known, bit 0:
    // maximised), changed with undo. Always 0.
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    // The user preferences' part: its flags and numbers by property id.
    class UserPart : public TKcMemberIface {
    public:
        explicit UserPart(PREFcDeskPrefs* prefs) : owner(prefs) {}
        void Invoke(TKMemberCall& call) override;
        PREFcDeskPrefs* owner;
    };

    bool maximised = false;
    int32_t words[8] = {};  // normal rectangle (left, top, right, bottom), minimised, maximised
    bool remembered = false;
    uint32_t windowBits = 0;  // bit 1: the last document window was seen, bit 0: maximised
    uint32_t firstRun = 0;  // 1 when the registry held no product version
    char productVersion[32] = {};
    VRDRecentFiles* recentFiles = nullptr;  // made on first use (PREFGetRecentFiles)
    VRDcRecentEntryList* recentEntries[3] = {};  // records 232 to 234, made on first use (PREFRecentList)
    char* groupwareFolder = nullptr;  // a string cell: the groupware client's folder
    UserPart user{this};

    // The international settings' part: their values by property id, read only.
    class IntlPart : public TKcMemberIface {
    public:
        explicit IntlPart(PREFcDeskPrefs* prefs) : owner(prefs) {}
        void Invoke(TKMemberCall& call) override;
        PREFcDeskPrefs* owner;
    };
    PREFIntlSettings intl{};

    // The display values' part (0x01740806 to 0x0174080C), without a registry place.
    class DisplayPart : public TKcMemberIface {
    public:
        explicit DisplayPart(PREFcDeskPrefs* prefs) : owner(prefs) {}
        void Invoke(TKMemberCall& call) override;
        PREFcDeskPrefs* owner;
    };
    uint32_t displayNumbers[kPREFDisplayNumbers] = {4, 76, 2, 2, 66};
    char* displayText = nullptr;  // 0x0174080B, a string cell
    // Bit 0: UpdateSheetDisplay, set at creation; bit 2: the display flag 0x0174080C; bit 3
    // below (IsVelmarInstalled); bit 4: DialogRunMacro.
    uint32_t status = 1;
    DisplayPart displayPart{this};
    // The session settings of the same part (string cells): the folder the user chose (none:
    // the working folder), the find and replace texts, the user's name read on first use.
    char* currentDirectory = nullptr;
    char* searchText = nullptr;
    char* replaceText = nullptr;
    char* userName = nullptr;
    TKCollection* names[kPREFNameLists] = {};
    IntlPart intlPart{this};

    // The desktop's view settings (0x01740600 to 0x01740609).
    class ViewPart : public TKcMemberIface {
    public:
        explicit ViewPart(PREFcDeskPrefs* prefs) : owner(prefs) {}
        void Invoke(TKMemberCall& call) override { PREFDeskViewSetting(owner, call); }
        PREFcDeskPrefs* owner;
    };
    ViewPart viewPart{this};
};

// Reads "PreviouslyMaximized" (215) and "DesktopWindowPlacement" (216) into the preferences
// and hands them to the window layer for the next main frame; missing values leave them unset.
void VRDReadWindowPlacement(PREFcDeskPrefs* prefs);
// Writes them back (quietly: a registry that refuses them loses only the placement).
void VRDSaveWindowPlacement(const PREFcDeskPrefs* prefs);

// PREFSetDefaults: the preferences listen to the application's file index leaving; the product version (record 81) tells a first run, which writes it and
// starts from the first-run values (running scripts of opened files switched off); the values
// set at every creation; then the registry's values over the fields (PREFDeskPrefsLoad), which
// writes those it lacks. A registry failure is reported and raised.
void PREFSetDefaults(PREFcDeskPrefs* prefs);

// PREFReadLocale: reads the international settings from the user's locale (the day-part
// designators from US English on systems whose OEM code page is 932 or 949); an item that
// cannot be read keeps its value. With notify, each changed setting posts kCENoticePrefChanged.
void PREFReadLocale(PREFcDeskPrefs* prefs, bool notify);
// PREFReadDayNames: builds the eight name lists afresh.
void PREFReadDayNames(PREFcDeskPrefs* prefs);
// PREFFindCodePage: the code page whose name in the installed list is exactly name, else 0.
uint32_t PREFFindCodePage(const char* name);

// PREFPublish: the preferences become what the tools read (VRDPreferences), from their live
// fields; PREFWithdraw ends that when they are the ones published.
void PREFPublish(PREFcDeskPrefs* prefs);
void PREFWithdraw(PREFcDeskPrefs* prefs);

// The bit of a flag preference's property id; kPREFFlagCount when it is not a flag.
unsigned PREFFlagBitOf(uint32_t id);
// PREFUserPrefProperty: sets the flag of id (mode 0x2000: with undo records, whose undo also
// writes the old value back to the registry), writes it to its record and posts
// kCENoticePrefsChanged. Nothing when it already holds the value.
void PREFUserPrefProperty(PREFcDeskPrefs* prefs, uint32_t id, bool on, uint16_t mode);
// PREFSetWordPref: stores a number preference's new 16-bit value in field and writes it to
// record as in PREFUserPrefProperty; true when it changed.
bool PREFSetWordPref(uint32_t* field, uint32_t value, uint16_t record, uint16_t mode);
// The same for bit of word, written as 1 or 0; true when it changed.
bool PREFSetBitPref(uint32_t* word, unsigned bit, bool on, uint16_t record, uint16_t mode);
// An undo record whose undo writes old back to the registry record (mode 0x2000 only).
void PREFKeepRegistryValue(uint16_t record, uint32_t old, uint16_t mode);
// The favourite @functions (0x01740431, a list copied in and out) and the spelling and finding
// preferences (0x01740432 to 0x01740440): five spelling flags, the
// user dictionary, the spelling language and target, six finding flags and the finding target,
// each written through to its registry value.
bool PREFIsFindOrSpellPref(uint32_t id);
void PREFFindOrSpellPref(PREFcDeskPrefs* prefs, TKMemberCall& call);
// The desktop's view settings (0x01740600 to 0x01740609): nine flags and the zoom, each written
// through to "View Preferences"; the defaults a new document's file preferences start from.
void PREFDeskViewSetting(PREFcDeskPrefs* prefs, TKMemberCall& call);
// MatchAccent (0x01740213), record 61, told with kCENoticePrefChanged.
void PREFMatchAccent(PREFcDeskPrefs* prefs, TKMemberCall& call);
// A preference's value written to its record: a failure other than a refused access is
// reported and raised as kTKErrPrefsWrite; a refused access leaves the registry quietly alone.
void PREFWriteValue(uint16_t record, const TKRegData* data, uint32_t size);
void PREFWriteNumber(uint16_t record, uint32_t number);
// The same for the language-named value of a key of the key table.
void PREFWriteLangValue(uint16_t keyIndex, const TKRegData* data, uint32_t size);

// VRDSetStringPref: a text preference's new text into its string cell (mode 0x2000: the old
// text kept for undo) and the registry: by value record, or with keyDefault by the key whose
// language-named value holds it; true when it changed. A path is made a folder's full name
// first and must name an existing folder without an empty part, else kVRDErrNoSuchFolder is
// reported with it and raised.
bool VRDSetStringPref(char** field, const char* text, uint16_t registry, bool isPath, bool keyDefault,
                      uint16_t mode);

// PREFFindGroupwarePath: the groupware client's folder, the Path value of the first of the
// keys of records 103/104, 99/100 and 101/102 that holds both Path and Name; empty when none.
void PREFFindGroupwarePath(PREFcDeskPrefs* prefs);

// PREFSaveTextList: the names of a text list (items without a name skipped), converted from
// the interface's character set into the system's, each ended by a 0 byte and one more 0 byte
// after the last, as the value of record; written as PREFWriteValue does.
void PREFSaveTextList(const TKCollection* list, uint16_t record);
// PREFSaveFavourites: the favourite @functions' codes as one 32-bit number each (record 57)
// and the names of the user functions among them (record 58, a 0 byte after each and one
// more); nothing without a favourite list.
void PREFSaveFavourites(const PREFcDeskPrefs* prefs);
