// The display values of the desktop preferences: five numbers, a text and a flag by property
// id, changed with undo when they differ and told with a notice; they have no registry place.
// The session settings of the same part are vrdprefssession.cpp's.
#include "shell/base/vrdprefobject.h"
#include "shell/vrddeskprefs.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"

#include <cstring>

namespace {

// Serves gets and sets for the display part, after handing the ids that PREFIsSessionSetting
// claims to PREFSessionSetting. A set compares the new value with the kept one, returns if they
// are equal, saves the old value for undo, stores and then announces. The flag is bit 2 of
// prefs->status, a word shared with the session settings, which use bits 0, 3 and 4.
constexpr unsigned kFlagBit = 2;

void Announce(PREFcDeskPrefs* prefs, uint32_t id, uint32_t value)
{
    // The notice carries the address of this local record, which is valid only until Announce
    // returns.
    VRDSettingChange change{id, value};
    prefs->PostNotice(kPREFNoticeDisplay, reinterpret_cast<uintptr_t>(&change));
}

}  // namespace

void PREFcDeskPrefs::DisplayPart::Invoke(TKMemberCall& call)
{
    PREFcDeskPrefs* prefs = owner;
    if (PREFIsSessionSetting(call.id)) {
        PREFSessionSetting(prefs, call);
        return;
    }
    const bool number = call.id >= kVRDFirstNumber && call.id < kVRDFirstNumber + kPREFDisplayNumbers;
    if (!number && call.id != kVRDText && call.id != kVRDFlag)
        TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    if (call.reason == kTKCallGet) {
        if (number)
            TKValueSet(call.value, prefs->displayNumbers[call.id - kVRDFirstNumber], kTKValShort);
        else if (call.id == kVRDText)
            TKValueSetString(call.value, prefs->displayText ? prefs->displayText : "", 0);
        else
            TKValueSet(call.value, (prefs->status >> kFlagBit) & 1, kTKValBool);
        return;
    }
    if (call.reason != kTKCallSet || !call.value) return;
    if (call.id == kVRDText) {
        // A value of another type, or one without a payload, counts as the empty text and so
        // clears the setting.
        const char* text =
            call.value->type == kTKValText && call.value->payload ? TKValueText(call.value) : "";
        if (std::strcmp(text, prefs->displayText ? prefs->displayText : "") == 0) return;
        TKStrCellSet(&prefs->displayText, text, -1, 0, call.undoMode);
        Announce(prefs, call.id, 0);
        return;
    }
    if (number) {
        uint32_t& field = prefs->displayNumbers[call.id - kVRDFirstNumber];
        // Only the low 16 bits count, and they are cut before the comparison: a payload of 65537
        // becomes 1 and changes nothing when 1 is already kept.
        const uint32_t value = uint32_t(call.value->payload) & 0xFFFF;
        if (value == field) return;
        // Has to come before the assignment, while the field still holds the old number.
        if (call.undoMode == kTKUndoMode) TKUndoSaveLong(&field, call.undoMode);
        field = value;
        Announce(prefs, call.id, value);
        return;
    }
    const bool on = call.value->payload != 0;
    if (on == (((prefs->status >> kFlagBit) & 1) != 0)) return;
    if (call.undoMode == kTKUndoMode) TKUndoSaveBit(&prefs->status, kFlagBit, call.undoMode);
    if (on)
        prefs->status |= 1u << kFlagBit;
    else
        prefs->status &= ~(1u << kFlagBit);
    Announce(prefs, call.id, on ? 1 : 0);
}
