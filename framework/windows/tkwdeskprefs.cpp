// The desk preferences loaded from the registry's value records, missing values written back.
#include "framework/windows/tkwdeskprefs.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwplatform.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32locale.h"

#include <cstring>

namespace {

// Loads the desk preferences by walking the registry rows in a fixed order and settling one field,
// or one bit of a flag word, at a time. Flags and numbers go through ReadFlags and TKPrefReadInt,
// which take a stored value or write the field's own value as the missing row. Texts go through
// the registered service table, so TKSetDeskPrefsServices must run before PREFDeskPrefsLoad.
// Favourites, newer versions and the year range are read without being written back. Some values
// also act at once on the application: the start-maximised flag, the undo log, the collation mode
// and the working folder.
const TKDeskPrefsServices* gServices = nullptr;

// Text in the preference cells is in page 1, while registry and current-directory text is in page
// 2, so ReadWorkingFolder converts whenever text crosses between them.
constexpr TKCodePage kCellCodePage = 1;
constexpr TKCodePage kStoredCodePage = 2;
constexpr uint32_t kWithoutTerminator = 0x02;
constexpr uint32_t kStoredBytes = 519;
constexpr uint32_t kConvertedBytes = 778;
constexpr uint32_t kRegBytesKind = 1;

// Rows of the value-record table.
enum : uint16_t {
    // A group of flag rows is named by its first row only, and the count passed to ReadFlags sets
    // its end. This group runs from 12 to 37 (26 rows). The one at 70 takes nine rows, up to 78,
    // so a tenth flag there would collide with the grid line colour in row 79.
    kRowFlags = 12,
    kRowFontName = 40,
    kRowFontSize = 41,
    kRowTextColor = 42,
    kRowBackColor = 43,
    kRowColumnWidth = 44,
    kRowRowHeight = 45,
    kRowAutoOpen = 47,
    kRowExtension = 49,
    kRowTabReturn = 50,
    kRowClassicMenuKey = 51,
    kRowTemplateFile = 52,
    kRowAutoSaveInterval = 53,
    kRowIconSize = 54,
    kRowClassicCharSet = 55,
    kRowWk1Translation = 56,
    kRowFavourites = 57,
    kRowFavouriteNames = 58,
    kRowMatchAccent = 61,
    kRowSortDriver = 62,
    kRowSortCompatibility = 63,
    kRowViewA = 67,
    kRowViewB = 70,
    kRowGridLineColor = 79,
    kRowZoom = 80,
    kRowSpellFlags = 175,
    kRowSpellDictionary = 180,
    kRowSpellLanguage = 181,
    kRowSpellTarget = 182,
    kRowFindFlags = 183,
    kRowFindTarget = 189,
    kRowUserName = 213,
    kRowCompanyName = 214,
    kRowPreviouslyMaximized = 215,
    kRowPeriodicPaint = 217,
    kRowDefaultFileType = 218,
    kRowKestraFormatOrder = 221,
    kRowNewerVersions = 222,
    kRowYearRange = 235,
};
// Keys whose language-named value holds a folder.
enum : uint16_t {
    // These numbers overlap rows of the general flag group, so the flag given to ReadText decides
    // which is meant: 28 with flag 1 is the templates key, while 28 with flag 0 would be value
    // record 28.
    kKeyWork = 25,
    kKeyIcons = 26,
    kKeySamples = 27,
    kKeyTemplates = 28,
    kKeyTour = 29,
    kKeyAddIns = 30,
};
// Bit numbers count from the group's first row, so bit 1 is row 13 and, below, bit 11 is row 23.
constexpr unsigned kUndoBit = 1;  // "IsUndoEnabled"
constexpr unsigned kMaximizedBit = 11;  // "ShowMaximized"
constexpr uint32_t kDefaultYearRange = 80;
constexpr uint32_t kSortDriverStrings = 2816;
constexpr uint32_t kSortDriverCount = 25;
constexpr uint32_t kEnglishUs = 1033;
constexpr uint32_t kUserFunction = 0x80000000u;

void ReadText(char** cell, uint8_t setting, uint32_t flag) { gServices->readText(cell, setting, flag); }

// Without a window application there is nothing to mark, and the call does nothing.
void SetStartMaximised(bool on)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    if (on)
        app->flags |= kTKAppOpenMaximised;
    else
        app->flags &= ~kTKAppOpenMaximised;
}

void WriteNumber(uint16_t row, uint32_t number)
{
    TKRegData data{};
    data.number = number;
    TKRegWrite(row, &data, sizeof(uint32_t), false);
}

// A group of rows into a flag word: a present row sets or clears its bit with an undo record,
// a missing row is written from the bit. after runs once a bit is settled, with its row's value
// (the bit's when it was missing) and whether it was present.
template <typename After>
void ReadFlags(uint32_t* word, uint16_t firstRow, unsigned count, After&& after)
{
    // Bit i belongs to row firstRow + i, so the order of the rows in the registry table fixes the
    // layout of the word. With firstRow 183 and i 3, row 186 settles bit 3.
    for (unsigned i = 0; i < count; ++i) {
        auto row = uint16_t(firstRow + i);
        uint32_t bit = 1u << i;
        // The default user's record is copied first, so a value that only the default user has
        // counts as present and is read, not overwritten from the bit.
        if (TKRegCopyDefault(row)) {
            TKRegData data{};
            uint32_t size = sizeof(uint32_t);
            TKRegRead(row, &data, &size);
            // The undo record has to be taken before the word changes, because it must hold the
            // old bit.
            TKUndoSaveBit(word, i, kTKUndoMode);
            if (data.number)
                *word |= bit;
            else
                *word &= ~bit;
            // A stored number is passed on as it is, so after may see any nonzero value for a set
            // bit and should test against zero, not against 1.
            after(i, data.number, true);
        } else {
            // The masked bit is reduced to 0 or 1 so that the row holds a plain truth value and
            // not, say, 2048 for bit 11.
            uint32_t present = (*word & bit) ? 1 : 0;
            WriteNumber(row, present);
            after(i, present, false);
        }
    }
}

void ReadFlags(uint32_t* word, uint16_t firstRow, unsigned count)
{
    ReadFlags(word, firstRow, count, [](unsigned, uint32_t, bool) {});
}

// The number passes through as a bit pattern, so a negative field survives being written and read
// back.
void ReadInt(int32_t* place, uint16_t row) { TKPrefReadInt(reinterpret_cast<uint32_t*>(place), row); }

// The working folder: the stored text, else the current directory as a folder's full name,
// which is then stored.
void ReadWorkingFolder(TKDeskPrefs* prefs)
{
    if (TKRegCopyDefaultLangString(kKeyWork)) {
        char stored[kStoredBytes] = {};
        TKRegData data{};
        data.data = stored;
        data.kind = kRegBytesKind;
        uint32_t size = sizeof stored - 1;
        TKRegReadLangString(kKeyWork, &data, &size);
        char converted[kConvertedBytes] = {};
        uint32_t length = sizeof converted - 1;
        // A stored text that does not convert is treated like a missing one: control falls through
        // to the current directory, whose folder text then replaces the stored value.
        if (TKCharConvert(stored, -1, kStoredCodePage, converted, &length, kWithoutTerminator, kCellCodePage,
                          nullptr) == 0) {
            TKStrCellSet(&prefs->workingFolder, converted, -1, 1, kTKUndoMode);
            return;
        }
    }
    char current[kTKPathBuffer] = {};
    char converted[kConvertedBytes] = {};
    uint32_t length = sizeof converted - 1;
    // Nonzero means failure for both calls, and the short circuit keeps the conversion from
    // running on a directory that was not obtained.
    if (TKGetCurrentDirectory(current) || TKCharConvert(current, -1, kStoredCodePage, converted, &length,
                                                        kWithoutTerminator, kCellCodePage, nullptr))
        return;  // the cell keeps its text and nothing is written
    char full[kConvertedBytes] = {};
    if (!gServices->folderText(converted, full, sizeof full)) return;
    // The cell is set before the text is converted back for the registry, so a failure there still
    // leaves the preference usable for this run.
    TKStrCellSet(&prefs->workingFolder, full, -1, 1, kTKUndoMode);
    char stored[kStoredBytes] = {};
    length = sizeof stored - 1;
    if (TKCharConvert(full, -1, kCellCodePage, stored, &length, kWithoutTerminator, kStoredCodePage, nullptr))
        return;
    TKRegData data{};
    data.data = stored;
    data.kind = kRegBytesKind;
    // The conversion's length leaves out the terminator; adding one stores the zero byte that the
    // cleared buffer holds after the text.
    TKRegWriteLangString(kKeyWork, &data, length + 1, false);
}

// The sort driver named by "SortDriver" among the 25 driver names; 24 when none is equal.
// The text reader logs the cell's address for undo, so the driver's name is read into a cell
// that outlives the log's use of it.
char* gSortDriverName = nullptr;

void ReadSortDriver(TKDeskPrefs* prefs)
{
    char*& name = gSortDriverName;
    uint16_t length = 0;
    const char* current = TKLoadString(kSortDriverStrings + prefs->sortDriver, &length);
    // The cell starts with the name of the current driver, because ReadText writes the cell's text
    // when the row is missing. A first run thus stores the name belonging to the present index.
    TKStrCellSet(&name, current, -1, 0, kTKUndoMode);
    if (current) TKResourceRelease(current);
    // An error is held back here so that the name cell is emptied before it is raised again. In
    // that case the search is skipped and the sort driver keeps its index.
    TKCaught caught = TKCatch([&] { ReadText(&name, uint8_t(kRowSortDriver), 0); });
    uint32_t index = kSortDriverCount - 1;
    for (uint32_t i = 0; i < kSortDriverCount && !caught; ++i) {
        const char* driver = TKLoadString(kSortDriverStrings + i, &length);
        if (!driver) continue;
        // Starting from a nonzero sign means that a comparison which leaves it untouched is not
        // mistaken for a match.
        int sign = 1;
        // An empty text is kept as a null cell, so it is replaced by an empty string for the
        // comparison.
        TKStrCompareByChar(name ? name : "", -1, driver, -1, &sign, 0, kCellCodePage);
        TKResourceRelease(driver);
        if (sign == 0) {
            index = i;
            break;
        }
    }
    // The cell may be emptied only now, since each comparison in the loop reads it.
    TKStrCellSet(&name, nullptr, 0, 0, kTKUndoMode);
    if (caught) TKThrow(caught.code);
    prefs->sortDriver = index;
}

// The favourite functions: row 57's values, those with bit 31 taking the next of row 58's names.
void ReadFavourites(TKDeskPrefs* prefs)
{
    TKMarkScope frame;
    uint32_t valuesSize = 0, namesSize = 0;
    uint8_t kind = 0;
    // Both rows must exist. If either is missing, the present favourites stay as they are and
    // neither row is written.
    if (!TKRegQuery(kRowFavourites, &valuesSize, &kind) || !TKRegQuery(kRowFavouriteNames, &namesSize, &kind))
        return;
    auto* values =
        static_cast<uint32_t*>(TKMemAlloc(kTKGeneralPool, valuesSize + 4, kTKMemZeroFill, kTKCleanupFrame));
    TKRegData data{};
    data.data = values;
    data.kind = kRegBytesKind;
    uint32_t size = valuesSize;
    TKRegRead(kRowFavourites, &data, &size);
    // The count comes from the size that was read, in whole four-byte values: 10 bytes give two
    // favourites and the odd two bytes are ignored.
    uint32_t count = size / 4;
    delete prefs->favourites;
    // The pointer is cleared between delete and new, so that if the allocation raises,
    // TKDeskPrefsFree does not meet a collection that is already gone.
    prefs->favourites = nullptr;
    prefs->favourites = new TKCollection(0, 0);
    char* names = nullptr;  // read on first need; one byte more keeps the last name terminated
    uint32_t namesRead = 0, next = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (values[i] & kUserFunction) {
            if (!names) {
                names = static_cast<char*>(
                    TKMemAlloc(kTKGeneralPool, namesSize + 1, kTKMemZeroFill, kTKCleanupFrame));
                TKRegData text{};
                text.data = names;
                text.kind = kRegBytesKind;
                namesRead = namesSize;
                TKRegRead(kRowFavouriteNames, &text, &namesRead);
            }
            // Names are used up in the order of the user functions, not by index. With "Foo" and
            // "Bar" stored in 8 bytes, next goes 0, 4, 8; a third user function finds next equal
            // to namesRead and is added without a name.
            if (next < namesRead) {
                name = names + next;
                next += uint32_t(strnlen(name, namesRead - next)) + 1;
            }
        }
        TKCollectionAdd(prefs->favourites, name, int32_t(values[i]), kTKItemOwnsName, 0);
    }
}

// "ProcessNewerVersions" as the registry holds it, kept by the preferences.
void ReadNewerVersions(TKDeskPrefs* prefs)
{
    uint32_t size = 0;
    uint8_t kind = 0;
    if (!TKRegQuery(kRowNewerVersions, &size, &kind)) return;
    TKMarkScope frame;
    // The block is released only if an error is raised, since on success it becomes the
    // preferences' own. The extra zeroed byte follows the data.
    void* block = TKMemAlloc(kTKGeneralPool, size + 1, kTKMemZeroFill, kTKCleanupOnError);
    TKRegData data{};
    data.data = block;
    data.kind = kRegBytesKind;
    TKRegRead(kRowNewerVersions, &data, &size);
    // The old block is freed only after the read has succeeded, so a raised registry failure
    // leaves the earlier value in place.
    TKMemFree(prefs->newerVersions);
    prefs->newerVersions = block;
}

void ReadYearWindow(TKDeskPrefs* prefs)
{
    TKRegData data{};
    uint32_t size = sizeof(uint32_t);
    // Unlike the other numbers, a missing range is not written back; 80 is simply used for this
    // run.
    uint32_t range = TKRegReadIfPresent(kRowYearRange, &data, &size) ? data.number : kDefaultYearRange;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The window depends on the current year, so the same stored range gives a different window
    // when loaded in another year.
    TKDeskYearWindow(int32_t(range), now.wYear, &prefs->yearWindowStart, &prefs->yearWindowCentury);
}

}  // namespace

void TKSetDeskPrefsServices(const TKDeskPrefsServices* services) { gServices = services; }

void TKDeskPrefsFree(TKDeskPrefs* prefs)
{
    for (char** cell : {&prefs->fontName, &prefs->workingFolder, &prefs->templateFolder, &prefs->iconFolder,
                        &prefs->samplesFolder, &prefs->tourFolder, &prefs->addinFolder,
                        &prefs->autoOpenFolder, &prefs->defaultExtension, &prefs->templateFile,
                        &prefs->userDictionary, &prefs->userName, &prefs->companyName})
        TKStrCellSet(cell, nullptr, 0, 0, 0);
    delete prefs->favourites;
    // Clearing the pointers after release leaves the structure fit to be loaded or freed again.
    prefs->favourites = nullptr;
    TKMemFree(prefs->newerVersions);
    prefs->newerVersions = nullptr;
}

void TKPrefReadInt(uint32_t* place, uint16_t row)
{
    if (TKRegCopyDefault(row)) {
        TKRegData data{};
        uint32_t size = sizeof(uint32_t);
        TKRegRead(row, &data, &size);
        *place = data.number;
        return;
    }
    // The field is both the default and the result: with row 53 missing, the initial autosave
    // interval of 10 stays in the field and is stored as 10.
    WriteNumber(row, *place);
}

void PREFDeskLoadSpellLanguage(TKDeskPrefs* prefs)
{
    uint32_t size = 0;
    uint8_t kind = 0;
    if (TKRegQuery(kRowSpellLanguage, &size, &kind)) {
        TKRegData data{};
        // The query has put the stored size in this variable, so it is set back to the four bytes
        // that data.number can take.
        size = sizeof(uint32_t);
        TKRegRead(kRowSpellLanguage, &data, &size);
        prefs->spellLanguage = data.number;
        return;
    }
    uint32_t language = GetSystemDefaultLangID();
    prefs->spellLanguage = language ? language : kEnglishUs;
    WriteNumber(kRowSpellLanguage, prefs->spellLanguage);
}

void TKDeskYearWindow(int32_t range, int32_t year, int32_t* start, int32_t* century)
{
    // In 2024 a range of 80 gives d = 44, so start is 44 and century 0. In 2030 a range of 20
    // gives d = 110, so start is 10 and century 100.
    int32_t d = year - range - 1900;
    *start = d % 100;
    *century = d - *start;
}

void PREFDeskPrefsLoad(TKDeskPrefs* prefs)
{
    // The check comes first, so without services no field or row has been touched when the error
    // is raised.
    if (!gServices) TKThrow(kTKErrNotSupported);
    // 1 to 3: the general flags, the start-maximised flag and the comparison switch.
    ReadFlags(&prefs->flags, kRowFlags, 26, [](unsigned bit, uint32_t value, bool present) {
        // Only a stored zero empties the undo log. A row that was missing and has just been
        // written from a clear bit does not.
        if (bit == kUndoBit && present && value == 0) TKUndoResetAndFlush();
        if (bit == kMaximizedBit) SetStartMaximised(value != 0);
    });
    uint32_t previouslyMaximized = 1;
    TKPrefReadInt(&previouslyMaximized, kRowPreviouslyMaximized);
    // This row can only switch the flag on. A stored 0 leaves what bit 11 decided, while a missing
    // row counts as 1 and therefore turns the flag on.
    if (previouslyMaximized) SetStartMaximised(true);
    uint32_t compatibility = 1;
    TKPrefReadInt(&compatibility, kRowSortCompatibility);
    TKSetCollationMode(compatibility);
    // 4: the default font, colours and sizes.
    ReadText(&prefs->fontName, uint8_t(kRowFontName), 0);
    ReadInt(&prefs->fontSize, kRowFontSize);
    TKPrefReadInt(&prefs->textColor, kRowTextColor);
    TKPrefReadInt(&prefs->backColor, kRowBackColor);
    ReadInt(&prefs->columnWidth, kRowColumnWidth);
    ReadInt(&prefs->rowHeight, kRowRowHeight);
    TKPrefReadInt(&prefs->tabReturnMovement, kRowTabReturn);
    TKPrefReadInt(&prefs->classicMenuKey, kRowClassicMenuKey);
    TKPrefReadInt(&prefs->autoSaveInterval, kRowAutoSaveInterval);
    TKPrefReadInt(&prefs->iconSize, kRowIconSize);
    TKPrefReadInt(&prefs->classicCharSet, kRowClassicCharSet);
    TKPrefReadInt(&prefs->wk1Translation, kRowWk1Translation);
    // 5 and 6: the working folder, which the application takes as its own.
    ReadWorkingFolder(prefs);
    TKValue folder;
    TKValueInitRecord(&folder);
    TKValueSetString(&folder, prefs->workingFolder ? prefs->workingFolder : "", 0);
    // Everything from here to the end of the load runs inside the catch, so that the folder value
    // is cleared on success and on failure alike. The error is then raised again with its code,
    // and the fields filled before it keep their new values.
    TKCaught caught = TKCatch([&] {
        if (TKcAppl* app = TKGetApp()) TKSetById(app, 0, kVRDPropWorkingFolder, &folder, 1);
        // 7: texts and folders.
        ReadText(&prefs->defaultExtension, uint8_t(kRowExtension), 0);
        ReadText(&prefs->templateFolder, kKeyTemplates, 1);
        ReadText(&prefs->iconFolder, kKeyIcons, 1);
        ReadText(&prefs->samplesFolder, kKeySamples, 1);
        ReadText(&prefs->tourFolder, kKeyTour, 1);
        ReadText(&prefs->addinFolder, kKeyAddIns, 1);
        ReadText(&prefs->autoOpenFolder, uint8_t(kRowAutoOpen), 0);
        ReadText(&prefs->templateFile, uint8_t(kRowTemplateFile), 0);
        // 8 and 9: spelling and finding.
        ReadFlags(&prefs->spellFlags, kRowSpellFlags, 5);
        ReadText(&prefs->userDictionary, uint8_t(kRowSpellDictionary), 0);
        PREFDeskLoadSpellLanguage(prefs);
        TKPrefReadInt(&prefs->spellTarget, kRowSpellTarget);
        ReadFlags(&prefs->findFlags, kRowFindFlags, 6);
        TKPrefReadInt(&prefs->findTarget, kRowFindTarget);
        // 10: the user's names (rows the key table gives no place are left alone) and numbers.
        if (TKRegRecordOf(kRowUserName)) ReadText(&prefs->userName, uint8_t(kRowUserName), 0);
        if (TKRegRecordOf(kRowCompanyName)) ReadText(&prefs->companyName, uint8_t(kRowCompanyName), 0);
        TKPrefReadInt(&prefs->periodicPaint, kRowPeriodicPaint);
        TKPrefReadInt(&prefs->kestraFormatOrder, kRowKestraFormatOrder);
        TKPrefReadInt(&prefs->defaultFileType, kRowDefaultFileType);
        // 11 to 13.
        ReadYearWindow(prefs);
        TKPrefReadInt(&prefs->matchAccent, kRowMatchAccent);
        ReadSortDriver(prefs);
        // 14 and 15: the view options; a missing row is written from its bit, which is what the
        // object's view-option parts answer for it.
        ReadFlags(&prefs->viewFlagsB, kRowViewB, 9);
        TKPrefReadInt(&prefs->zoom, kRowZoom);
        ReadFlags(&prefs->viewFlagsA, kRowViewA, 3);
        TKPrefReadInt(&prefs->gridLineColor, kRowGridLineColor);
        // 16 and 17.
        ReadFavourites(prefs);
        ReadNewerVersions(prefs);
    });
    TKValueClear(&folder);
    if (caught) TKThrow(caught.code);
}
