// The user preferences of the desktop preferences by property id: the 26 flags and the
// numbers, each change undoable, written to its registry value at once and told with a notice.
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilllists.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdrecentfiles.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcollection.h"

#include <iterator>

namespace {

// The property ids of each flag bit (a second id where two name the same flag, else 0).
struct FlagIds {
    uint32_t id;
    uint32_t alias;
};
// A row's position is its bit in TKDeskPrefs::flags and also its offset from kPREFRecordFirstFlag
// in the registry, so moving or inserting a row shifts both for the rows after it.
// kVRDCmdFillCase, for example, is row 2: its mask is 1 << 2 = 4 and its record
// kPREFRecordFirstFlag + 2.
constexpr FlagIds kFlagIds[kPREFFlagCount] = {
    {kVRDCmdFillListNames, 0},
    {kVRDCmdFillList, 0},
    {kVRDCmdFillCase, kPREFPropVedoZevevoRerazir},
    {kVRDCmdDeleteFillList, 0},
    {kVRDCmdSetFillList, 0},
    {kPREFPropAskBeforeReplace, 0},
    {kTKPrefPanel0, 0},
    {kPREFPropShowDataLossDlg, 0},
    {kCEIntlPropYearWindow, 0},
    {kPREFPropShowWelcomeScreen, 0},
    {kVRDEnableAutoExec, 0},
    {kPREFPropShowMaximized, 0},
    {kPREFPropFitRowHeightToFont, 0},
    {kPREFPropEnableClassicMenu, 0},
    {kTKEditConsoleProperty, 0},
    {kTKStatusBarProperty, 0},
    {kTKPropIconBarVisible, 0},
    {kPREFPropHoverHelpOn, 0},
    {kTKPropIconBarShown, 0},
    {kPREFPropVynPartsOn, 0},
    {kCEPrefNumbersFirst, 0},
    {kCEPrefBlanksLast, 0},
    {kPREFPropUseOSDefaultColors, 0},
    {kPREFPropAutoZintFill, 0},
    {kPREFPropDateTo21stCentury, kPREFPropUseSlidingYear},
    {kVRDPrefAutoSave, 0},
};

// The number preferences: their registry records and the fields that hold them.
struct NumberPref {
    uint32_t id;
    uint16_t record;
    uint32_t* (*field)(TKDeskPrefs& prefs);
};
template <typename T>
uint32_t* Word(T& field)
{
    // The fields are all reached as 32-bit words, whatever their declared type; a field of another
    // width stops the build here instead of letting the cast reach past it.
    static_assert(sizeof(T) == sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(&field);
}
// Rows are found by id, so their order is free, but a record number must stay with its field. A
// set through this table keeps only 16 bits, because PREFSetWordPref cuts the value.
const NumberPref kNumbers[] = {
    {kPREFPropDefaultFontSize, 41, [](TKDeskPrefs& p) { return Word(p.fontSize); }},
    {kPREFPropDefaultTextColor, 42, [](TKDeskPrefs& p) { return Word(p.textColor); }},
    {kPREFPropDefaultBGColor, 43, [](TKDeskPrefs& p) { return Word(p.backColor); }},
    {kPREFPropInitialColWidth, 44, [](TKDeskPrefs& p) { return Word(p.columnWidth); }},
    {kPREFPropInitialRowHeight, 45, [](TKDeskPrefs& p) { return Word(p.rowHeight); }},
    {kPREFPropTabReturnKeyMovement, 50, [](TKDeskPrefs& p) { return Word(p.tabReturnMovement); }},
    {kPREFPropClassicMenuActivationKey, 51, [](TKDeskPrefs& p) { return Word(p.classicMenuKey); }},
    {kTKPropIconSize, 54, [](TKDeskPrefs& p) { return Word(p.iconSize); }},
    {kPREFPropClassicCharSet, 55, [](TKDeskPrefs& p) { return Word(p.classicCharSet); }},
    {kPREFPropWK1CharacterTranslation, 56, [](TKDeskPrefs& p) { return Word(p.wk1Translation); }},
    {kVRDDefaultFileType, 218, [](TKDeskPrefs& p) { return Word(p.defaultFileType); }},
    {kVRDPrefAutoSaveInterval, 53, [](TKDeskPrefs& p) { return Word(p.autoSaveInterval); }},
    {kPREFPropKestraFormatOrder, 221, [](TKDeskPrefs& p) { return Word(p.kestraFormatOrder); }},
};

// The text and folder preferences: their registry places (a value record, or a key whose
// language-named value holds them) and their string cells.
struct TextPref {
    uint32_t id;
    uint16_t registry;
    bool isPath;
    bool keyDefault;
    char** (*field)(TKDeskPrefs& prefs);
};
constexpr uint16_t kRecordPeriodicPaint = 217;
const TextPref kTexts[] = {
    {kPREFPropDefaultFontName, 40, false, false, [](TKDeskPrefs& p) { return &p.fontName; }},
    {kPREFPropWorkingFolder, 25, true, true, [](TKDeskPrefs& p) { return &p.workingFolder; }},
    {kTKPropZintMasterPath, 28, true, true, [](TKDeskPrefs& p) { return &p.templateFolder; }},
    {kPREFPropTourPath, 29, true, true, [](TKDeskPrefs& p) { return &p.tourFolder; }},
    {kPREFPropDefaultAddinPath, 30, true, true, [](TKDeskPrefs& p) { return &p.addinFolder; }},
    {kPREFPropAutoOpenPath, 47, true, false, [](TKDeskPrefs& p) { return &p.autoOpenFolder; }},
    {kCEPrefLinkPaths, 49, false, false, [](TKDeskPrefs& p) { return &p.defaultExtension; }},
    {kPREFPropZintMasterFile, 52, false, false, [](TKDeskPrefs& p) { return &p.templateFile; }},
};

// Null means that the id is no text preference; UserPart::Invoke then goes on to the next group of
// properties.
const TextPref* TextOf(uint32_t id)
{
    for (const TextPref& t : kTexts)
        if (t.id == id) return &t;
    return nullptr;
}

const NumberPref* NumberOf(uint32_t id)
{
    for (const NumberPref& n : kNumbers)
        if (n.id == id) return &n;
    return nullptr;
}

// The undo record of a registry value: undoing the change writes the old value back.
struct RegistryUndo {
    uint32_t old;
    uint16_t record;
};

void RestoreRegistry(void* payload)
{
    const auto* kept = static_cast<const RegistryUndo*>(payload);
    TKRegData data{};
    data.number = kept->old;
    TKQuietSection quiet;
    // A failed write is swallowed here, where WriteOrReport would report it, so the rest of the
    // undo step can go on.
    TKCatch([&] { TKRegWrite(kept->record, &data, sizeof(uint32_t), true); });
}

void PostChange(PREFcDeskPrefs* prefs, uint32_t id, uint32_t value, uint16_t kind = kTKValShort)
{
    PREFAnnounce(prefs, kCENoticePrefsChanged, id, nullptr, value, kind);
}

// A write that fails other than by a refused access (which answers 0 quietly) is reported as
// the preferences' own failure.
template <typename Write>
void WriteOrReport(Write&& write)
{
    TKCaught caught;
    {
        TKQuietSection quiet;
        caught = TKCatch(write);
    }
    // Reported after the quiet section has closed, since a report made inside it would fall under
    // that section too.
    if (caught) TKReportError(kTKErrPrefsWrite, nullptr, nullptr, nullptr, 0, 0);
}

}  // namespace

// Has to be called before the change, while the caller still knows the old number. It covers the
// registry only; the field in memory needs its own undo record, which the callers save beside this
// one.
void PREFKeepRegistryValue(uint16_t record, uint32_t old, uint16_t mode)
{
    if (mode != kTKUndoMode) return;
    auto* kept =
        static_cast<RegistryUndo*>(TKUndoAlloc(RestoreRegistry, nullptr, sizeof(RegistryUndo), true));
    // When no undo record is to be had, the change itself still goes ahead, but undoing it does
    // not write the registry value back.
    if (!kept) return;
    kept->old = old;
    kept->record = record;
    // Committed only when both fields are filled, because RestoreRegistry reads them from this
    // payload.
    TKUndoCommit();
}

// Memory packs the flags into one word, while the registry holds a 0 or 1 in a record per flag.
// With *word = 5, bit = 1 and on = true, the mask is 2, the old value kept for undo is 0, the word
// becomes 7 and the record gets 1. The answer is true only for a real change, which tells the
// caller whether to send a notice.
bool PREFSetBitPref(uint32_t* word, unsigned bit, bool on, uint16_t record, uint16_t mode)
{
    const uint32_t mask = 1u << bit;
    const bool was = (*word & mask) != 0;
    if (was == on) return false;
    PREFKeepRegistryValue(record, was ? 1 : 0, mode);
    // The bit is saved before the word changes below; afterwards the undo record would hold the
    // new state.
    if (mode == kTKUndoMode) TKUndoSaveBit(word, bit, mode);
    if (on)
        *word |= mask;
    else
        *word &= ~mask;
    PREFWriteNumber(record, on ? 1 : 0);
    return true;
}

void PREFAnnounce(PREFcDeskPrefs* prefs, uint32_t notice, uint32_t property, const char* text,
                  uint32_t number, uint16_t kind)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The test is for null, not for empty: callers pass "" for an empty text so that it is still
    // told as a text and not as a number.
    if (text)
        TKValueSetString(&value, text, 0);
    else
        TKValueSet(&value, number, kind);
    PREFChange change{property, &value};
    // The change record and its value live in this call only, and the value is cleared right
    // after, so a receiver must copy what it wants to keep.
    prefs->PostNotice(notice, reinterpret_cast<uintptr_t>(&change));
    TKValueClear(&value);
}

unsigned PREFFlagBitOf(uint32_t id)
{
    // An alias of 0 means that there is none, so it is tested first; otherwise an id of 0 would
    // match the first row without an alias. An id found nowhere answers kPREFFlagCount, one past
    // the last bit, which callers test before they shift.
    for (unsigned bit = 0; bit < kPREFFlagCount; ++bit)
        if (kFlagIds[bit].id == id || (kFlagIds[bit].alias && kFlagIds[bit].alias == id)) return bit;
    return kPREFFlagCount;
}

void PREFWriteValue(uint16_t record, const TKRegData* data, uint32_t size)
{
    WriteOrReport([&] { TKRegWrite(record, data, size, false); });
}

void PREFWriteLangValue(uint16_t keyIndex, const TKRegData* data, uint32_t size)
{
    WriteOrReport([&] { TKRegWriteLangString(keyIndex, data, size, false); });
}

void PREFWriteNumber(uint16_t record, uint32_t number)
{
    TKRegData data{};
    data.number = number;
    PREFWriteValue(record, &data, sizeof(uint32_t));
}

void PREFUserPrefProperty(PREFcDeskPrefs* prefs, uint32_t id, bool on, uint16_t mode)
{
    unsigned bit = PREFFlagBitOf(id);
    if (bit >= kPREFFlagCount) TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    if (PREFSetBitPref(&prefs->TKDeskPrefs::flags, bit, on, uint16_t(kPREFRecordFirstFlag + bit), mode))
        PostChange(prefs, id, on ? 1 : 0, kTKValBool);
}

bool PREFSetWordPref(uint32_t* field, uint32_t value, uint16_t record, uint16_t mode)
{
    // The cut comes before the comparison, so a set of 0x10005 over a stored 5 counts as no
    // change: nothing is written, kept for undo or announced.
    const uint32_t number = value & 0xFFFF;
    if (*field == number) return false;
    PREFKeepRegistryValue(record, *field, mode);
    // Both undo records are made before the field is overwritten, as they need its old value.
    if (mode == kTKUndoMode) TKUndoSaveLong(field, mode);
    *field = number;
    PREFWriteNumber(record, number);
    return true;
}

// Sorts a call by reason and then by id, from the special groups down to the plain flags and
// numbers. A get fills call.value; a set goes through a helper that answers whether anything
// changed, and only then is a notice sent.
void PREFcDeskPrefs::UserPart::Invoke(TKMemberCall& call)
{
    PREFcDeskPrefs* prefs = owner;
    // Commands are split off before ids are looked at, because ids such as kVRDCmdFillList also
    // stand in the flag table; the reason alone tells the command from the property.
    if (call.reason == kTKCallCommand) {
        VRDFillListCommand(call);
        return;
    }
    if (PREFIsFindOrSpellPref(call.id)) {
        PREFFindOrSpellPref(prefs, call);
        return;
    }
    if (const TextPref* text = TextOf(call.id)) {
        char** cell = text->field(*prefs);
        if (call.reason == kTKCallGet) {
            TKValueSetString(call.value, *cell ? *cell : "", 0);
            return;
        }
        if (call.reason != kTKCallSet || !call.value) return;
        // A value that is not a text counts as null. For the other texts a null goes on to
        // VRDSetStringPref, but the working folder may be neither null nor empty.
        const char* wanted = call.value->type == kTKValText ? TKValueText(call.value) : nullptr;
        if (call.id == kPREFPropWorkingFolder && (!wanted || !*wanted))
            TKReportError(kVRDErrNoSuchFolder, "", nullptr, nullptr, 0, 0);
        // The cell is read again after the set, so the notice carries the text that was stored,
        // not the one asked for.
        if (VRDSetStringPref(cell, wanted, text->registry, text->isPath, text->keyDefault, call.undoMode))
            PREFAnnounce(prefs, kCENoticePrefsChanged, call.id, *cell ? *cell : "", 0, kTKValText);
        return;
    }
    if (call.id == kVRDGroupwareFolder) {
        if (call.reason == kTKCallGet)
            TKValueSetString(call.value, prefs->groupwareFolder ? prefs->groupwareFolder : "", 0);
        else if (call.reason == kTKCallSet)
            TKReportError(kTKErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    if (call.id == kVRDRecentCount || call.id == kVRDRecentNames) {
        VRDRecentFiles* recent = PREFGetRecentFiles(prefs);
        if (call.reason == kTKCallGet && call.id == kVRDRecentNames) {
            // The reader gets a new collection with the names added one by one, not the live list,
            // so later changes to the recent files do not alter what was read.
            auto* copy = new TKCollection(0, 0);
            for (int32_t i = 0; i < int32_t(recent->names->Count()); ++i)
                TKCollectionAdd(copy, TKCollectionGetName(recent->names, i), 0, kTKItemOwnsName, 0);
            // The type stands in the low byte and the owned mark in the byte above it: the copy
            // now belongs to the value.
            TKValueSet(call.value, reinterpret_cast<uintptr_t>(copy),
                       uint16_t(kTKValCollection | (kTKValOwned << 8)));
        } else if (call.reason == kTKCallGet) {
            // The count property is the list's capacity, not the number of names it holds at the
            // moment.
            TKValueSet(call.value, recent->capacity, kTKValShort);
        } else if (call.reason == kTKCallSet && call.value && call.id == kVRDRecentCount) {
            // The notice takes the capacity as it stands after the call, not the wanted number. A
            // set of the names matches no branch here and changes nothing.
            if (VRDRecentSetCount(recent, uint32_t(call.value->payload) & 0xFFFF, call.undoMode))
                PostChange(prefs, call.id, recent->capacity);
        }
        return;
    }
    if (call.id == kVRDPeriodicPaint) {
        if (call.reason == kTKCallGet) {
            TKValueSet(call.value, prefs->periodicPaint ? 1 : 0, kTKValBool);
        } else if (call.reason == kTKCallSet && call.value) {
            // Brought to 0 or 1 first, so that any non-zero payload compares equal to a stored 1
            // and a repeated set ends here.
            const uint32_t on = call.value->payload ? 1 : 0;
            if (on == prefs->periodicPaint) return;
            PREFKeepRegistryValue(kRecordPeriodicPaint, prefs->periodicPaint, call.undoMode);
            if (call.undoMode == kTKUndoMode) TKUndoSaveLong(&prefs->periodicPaint, call.undoMode);
            prefs->periodicPaint = on;
            // Stored first: switching on asks the stored value.
            PREFWriteNumber(kRecordPeriodicPaint, on);
            TKSetPeriodicPaint(TKGetApp(), on);
            PostChange(prefs, call.id, on, kTKValBool);
        }
        return;
    }
    const unsigned bit = PREFFlagBitOf(call.id);
    // Looked up only when the id is no flag. From here on, a null number means that bit is valid,
    // and the get and set below rely on that.
    const NumberPref* number = bit < kPREFFlagCount ? nullptr : NumberOf(call.id);
    if (bit >= kPREFFlagCount && !number) TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    if (call.reason == kTKCallGet) {
        if (number)
            TKValueSet(call.value, *number->field(*prefs), kTKValShort);
        else
            TKValueSet(call.value, (prefs->TKDeskPrefs::flags >> bit) & 1, kTKValBool);
        return;
    }
    if (call.reason != kTKCallSet || !call.value) return;
    const auto value = uint32_t(call.value->payload);
    if (!number) {
        PREFUserPrefProperty(prefs, call.id, value != 0, call.undoMode);
        return;
    }
    // The notice repeats the cut to 16 bits, so that it tells the number that was stored: a set of
    // 0x12345 stores and announces 0x2345.
    if (PREFSetWordPref(number->field(*prefs), value, number->record, call.undoMode))
        PostChange(prefs, call.id, value & 0xFFFF);
}
