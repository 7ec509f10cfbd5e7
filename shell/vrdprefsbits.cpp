// The flag and number preferences that are written through one by one: spelling and finding,
// the favourite @functions kept in the object,
// the desktop's view settings and zoom, and accent matching; each change undoable with its
// registry value.
#include "shell/vrddeskprefs.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwplatform.h"

namespace {

// Answers get and set calls for single preferences by mapping a member id to a field of the
// preferences object and a registry record. Flags share a word, one bit each, and numbers have a
// word of their own; both go through two small helpers that pass the call's undo mode on to the
// PREFSet functions. The favourites list is the exception: a set merely replaces the list in the
// object.
constexpr unsigned kSpellFlags = 5;
constexpr unsigned kFindFlags = 6;
// A flag's registry record is its member number plus this.
constexpr uint16_t kFlagRecordOffset = 125;
constexpr uint16_t kRecordUserDictionary = 180;
constexpr uint16_t kRecordSpellLanguage = 181;
constexpr uint16_t kRecordSpellTarget = 182;
constexpr uint16_t kRecordFindTarget = 189;

constexpr unsigned kViewMembers = 10;
constexpr uint16_t kRecordFirstView = 70;
constexpr uint16_t kRecordZoom = 80;

constexpr uint16_t kRecordMatchAccent = 61;

// The low byte of an id is its member number; the record and bit calculations start from it.
uint16_t Member(uint32_t id) { return uint16_t(id & 0xFF); }

// A get yields 0 or 1: with a word of 5, bit 2 gives (5 >> 2) & 1 = 1. A set takes any nonzero
// payload as on; other call reasons, and a set without a value, do nothing.
void GetOrSetBit(TKMemberCall& call, uint32_t* word, unsigned bit, uint16_t record)
{
    if (call.reason == kTKCallGet)
        TKValueSet(call.value, (*word >> bit) & 1, kTKValBool);
    else if (call.reason == kTKCallSet && call.value)
        PREFSetBitPref(word, bit, call.value->payload != 0, record, call.undoMode);
}

void GetOrSetWord(TKMemberCall& call, uint32_t* word, uint16_t record)
{
    if (call.reason == kTKCallGet)
        TKValueSet(call.value, *word, kTKValShort);
    else if (call.reason == kTKCallSet && call.value)
        PREFSetWordPref(word, uint32_t(call.value->payload), record, call.undoMode);
}

// The view bit of a member: members 0 to 6 are bits 0 to 6, 8 and 9 bits 7 and 8.
unsigned ViewBit(uint32_t id) { return Member(id) < 7 ? Member(id) : Member(id) - 1u; }

// A copy of a favourites list: each item's name (or none) and function code.
TKCollection* CopyFavourites(const TKCollection* from)
{
    // A null source gives an empty collection, so callers do not have to check for null.
    auto* copy = new TKCollection(0, 0);
    const int32_t count = from ? int32_t(from->Count()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = TKCollectionGetName(from, i);
        TKCollectionAdd(copy, name, TKCollectionGetValue(from, i), name ? kTKItemOwnsName : 0, 0);
    }
    return copy;
}

}  // namespace

bool PREFIsFindOrSpellPref(uint32_t id) { return id >= kVRDFavourites && id <= kVRDFindTarget; }

// Expects an id that PREFIsFindOrSpellPref accepts: the spelling flags are tested against their
// upper bound alone, after the favourites are out of the way.
void PREFFindOrSpellPref(PREFcDeskPrefs* prefs, TKMemberCall& call)
{
    const uint32_t id = call.id;
    // Used for the flags only, for example member 10 gives record 135; the numbers and the
    // dictionary name their records explicitly.
    const auto record = uint16_t(Member(id) + kFlagRecordOffset);
    if (id == kVRDFavourites) {
        // Kept in the object; the list goes to the registry when the application ends.
        if (call.reason == kTKCallGet) {
            // The caller gets its own copy, marked as owned by the value, so changing it does not
            // touch the preferences.
            TKValueSet(call.value, reinterpret_cast<uintptr_t>(CopyFavourites(prefs->favourites)),
                       uint16_t(kTKValCollection | (kTKValOwned << 8)));
        } else if (call.reason == kTKCallSet && call.value && call.value->type == kTKValCollection) {
            // Copied before the old list is deleted, so that setting the current list to itself
            // still reads live items.
            TKCollection* copy = CopyFavourites(reinterpret_cast<const TKCollection*>(call.value->payload));
            delete prefs->favourites;
            prefs->favourites = copy;
        }
    } else if (id < kVRDFirstSpellFlag + kSpellFlags) {
        GetOrSetBit(call, &prefs->spellFlags, id - kVRDFirstSpellFlag, record);
    } else if (id >= kVRDPrefMatchCase && id < kVRDPrefMatchCase + kFindFlags) {
        GetOrSetBit(call, &prefs->findFlags, id - kVRDPrefMatchCase, record);
    } else if (id == kVRDSpellLanguage) {
        GetOrSetWord(call, &prefs->spellLanguage, kRecordSpellLanguage);
    } else if (id == kVRDSpellTarget) {
        GetOrSetWord(call, &prefs->spellTarget, kRecordSpellTarget);
    } else if (id == kVRDFindTarget) {
        GetOrSetWord(call, &prefs->findTarget, kRecordFindTarget);
    } else if (id == kVRDUserDictionary) {
        if (call.reason == kTKCallGet) {
            TKValueSetString(call.value, prefs->userDictionary ? prefs->userDictionary : "", 0);
        } else if (call.reason == kTKCallSet && call.value) {
            // A value that is not text, or has no payload, sets an empty dictionary name.
            const char* text =
                call.value->type == kTKValText && call.value->payload ? TKValueText(call.value) : "";
            VRDSetStringPref(&prefs->userDictionary, text, kRecordUserDictionary, false, false,
                             call.undoMode);
        }
    }
}

void PREFDeskViewSetting(PREFcDeskPrefs* prefs, TKMemberCall& call)
{
    if (call.id < kVRDFirstViewSetting || call.id >= kVRDFirstViewSetting + kViewMembers)
        TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    // Zoom is a number among the view flags and must be taken out before ViewBit, which would map
    // a member 7 to bit 6, the bit of member 6.
    if (call.id == kPREFPropZoom) {
        GetOrSetWord(call, &prefs->zoom, kRecordZoom);
        return;
    }
    const unsigned bit = ViewBit(call.id);
    // The record follows the bit, not the member: member 8 is bit 7 and goes to record 77.
    GetOrSetBit(call, &prefs->viewFlagsB, bit, uint16_t(kRecordFirstView + bit));
}

// Kept as a whole word holding 0 or 1, so a set reduces any nonzero payload to 1.
void PREFMatchAccent(PREFcDeskPrefs* prefs, TKMemberCall& call)
{
    if (call.reason == kTKCallGet) {
        TKValueSet(call.value, prefs->matchAccent ? 1 : 0, kTKValBool);
        return;
    }
    if (call.reason != kTKCallSet || !call.value) return;
    // The announcement is made only when PREFSetWordPref returns true, and comes after it so that
    // it carries the field's value as it stands after the set.
    if (PREFSetWordPref(&prefs->matchAccent, call.value->payload ? 1 : 0, kRecordMatchAccent, call.undoMode))
        PREFAnnounce(prefs, kVRDNoticeIntlSetting, kVRDPrefMatchAccent, nullptr, prefs->matchAccent,
                     kTKValBool);
}
