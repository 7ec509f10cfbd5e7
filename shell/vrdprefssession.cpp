// The session settings of the desktop preferences (0x01740800..05, 0x0D): the current folder,
// the find and replace texts, the sheet-display switch, the desktop database's presence, the
// user's name and the dialog-run-macro flag; none of them has a registry place.
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdcommdlg.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrdfilecommand.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwplatform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>

namespace {

// Answers and changes the session settings for DisplayPart::Invoke, which asks
// PREFIsSessionSetting first and then calls PREFSessionSetting. Texts live in string cells of
// prefs and flags in bits of prefs->status, where bit 2 belongs to the display values. The call's
// undo mode is passed down to the helpers, which save the old state before they change it. The
// current folder takes the longest way: it is parsed, checked, stored, passed to the application
// and announced.
constexpr unsigned kBitUpdateSheetDisplay = 0;
// Only read here, since setting kVRDDesktopDatabase ends in kTKErrReadOnly.
constexpr unsigned kBitDesktopDatabase = 3;
constexpr unsigned kBitDialogRunMacro = 4;
constexpr uint16_t kFolderParse = 0xA02F;
constexpr uint32_t kPathBytes = 260;
constexpr uint16_t kFlagRefused = 0x10;
constexpr TKCodePage kCellCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;

const char* TextOf(const TKValue* value)
{
    // Anything but a text with a payload counts as empty, so setting a text property to a number
    // clears it.
    return value && value->type == kTKValText && value->payload ? TKValueText(value) : "";
}

bool Bit(const PREFcDeskPrefs* prefs, unsigned bit) { return (prefs->status >> bit) & 1; }

void SetBit(PREFcDeskPrefs* prefs, unsigned bit, bool on, uint16_t mode)
{
    // Saved before the change below, while the bit still has its old state.
    if (mode == kTKUndoMode) TKUndoSaveBit(&prefs->status, bit, mode);
    if (on)
        prefs->status |= 1u << bit;
    else
        prefs->status &= ~(1u << bit);
}

// The undo record of the sheet-display switch: undoing it tells the views the old state again.
struct SwitchUndo {
    PREFcDeskPrefs* prefs;
    uint32_t property;
    // The state from before the change, which is what undo has to announce.
    uint32_t state;
};

// Only tells the views; the bit itself is brought back by the record that SetBit saves.
void RestoreSwitch(void* payload)
{
    const auto* kept = static_cast<const SwitchUndo*>(payload);
    PREFAnnounce(kept->prefs, kVRDNoticeSheetDisplay, kept->property, nullptr, kept->state, kTKValBool);
}

void KeepSwitch(PREFcDeskPrefs* prefs, uint32_t property, uint32_t state, uint16_t mode)
{
    if (mode != kTKUndoMode) return;
    auto* kept = static_cast<SwitchUndo*>(TKUndoAlloc(RestoreSwitch, nullptr, sizeof(SwitchUndo), true));
    // Without a record the switch still changes and SetBit still saves the bit; only the notice on
    // undo is lost.
    if (!kept) return;
    *kept = {prefs, property, state};
    TKUndoCommit();
}

// The folder in the platform's set must fit its buffer and name an existing folder; else the
// value is flagged and the preference stays.
void SetCurrentDirectory(PREFcDeskPrefs* prefs, TKValue* value, uint16_t mode)
{
    const char* wanted = TextOf(value);
    // Three times the platform's size, 780 bytes, because the limit of 259 bytes applies to the
    // converted path and not to this one.
    char path[kPathBytes * 3] = {};
    if (*wanted) {
        VRDFileName name(wanted, 0, kFolderParse);
        name.CopyPath(path, sizeof path);
    }
    char converted[kPathBytes] = {};
    uint32_t length = sizeof converted - 1;
    const bool fits =
        !TKCharConvert(path, -1, kCellCodePage, converted, &length, 0, kPlatformCodePage, nullptr);
    // The search starts at the second character so that the double backslash opening a network
    // path is let through: \\srv\docs passes, C:\a\\b does not. An empty path skips both checks,
    // as it clears the setting.
    if (!fits || (*path && (std::strstr(path + 1, "\\\\") || !VRDDirectoryExists(path)))) {
        value->flags |= kFlagRefused;
        TKReportError(kVRDErrNoSuchFolder, wanted, nullptr, nullptr, 0, 0);
    }
    const char* current = prefs->currentDirectory ? prefs->currentDirectory : "";
    // Compares the parsed path, so another spelling that parses to the same path changes nothing.
    if (std::strcmp(current, path) == 0) return;
    // An empty path is stored as null, after which PREFCurrentDirectory falls back to the working
    // folder.
    TKStrCellSet(&prefs->currentDirectory, *path ? path : nullptr, -1, 0, mode);
    const char* folder = PREFCurrentDirectory(prefs);
    // With neither folder set there is nothing to pass on, so the application and the listeners
    // are not told.
    if (!*folder) return;
    if (TKcAppl* app = TKGetApp()) {
        TKValue directory;
        TKValueInitRecord(&directory);
        TKValueSetString(&directory, folder, 0);
        TKSetById(app, 0, kVRDPropWorkingFolder, &directory, 0);
        TKValueClear(&directory);
    }
    PREFAnnounce(prefs, kCENoticePrefsChanged, kPREFPropCurrentDirectory, folder, 0, kTKValText);
}

// The login name of the user, from the password database; empty when it has none.
const char* UserName(PREFcDeskPrefs* prefs)
{
    // Looked up at the first request and kept in the cell; getpwuid returns null for a user
    // without an entry.
    if (!prefs->userName) {
        const passwd* entry = getpwuid(getuid());
        TKStrCellSet(&prefs->userName, entry && entry->pw_name ? entry->pw_name : "", -1, 0, 0);
    }
    return prefs->userName;
}

}  // namespace

const char* PREFCurrentDirectory(const PREFcDeskPrefs* prefs)
{
    if (prefs->currentDirectory && *prefs->currentDirectory) return prefs->currentDirectory;
    return prefs->workingFolder ? prefs->workingFolder : "";
}

bool PREFIsSessionSetting(uint32_t id)
{
    // The six ids from the current folder to the user's name are consecutive; the dialog flag lies
    // apart, behind the display values.
    return (id >= kPREFPropCurrentDirectory && id <= kCEPrefUserName) || id == kVRDDialogRunMacro;
}

void PREFSessionSetting(PREFcDeskPrefs* prefs, TKMemberCall& call)
{
    const uint32_t id = call.id;
    if (call.reason == kTKCallGet) {
        switch (id) {
        case kPREFPropCurrentDirectory:
            TKValueSetString(call.value, PREFCurrentDirectory(prefs), 0);
            break;
        case kVRDPrefSearchString:
            TKValueSetString(call.value, prefs->searchText ? prefs->searchText : "", 0);
            break;
        case kVRDPrefReplaceString:
            TKValueSetString(call.value, prefs->replaceText ? prefs->replaceText : "", 0);
            break;
        case kCEPrefUserName:
            TKValueSetString(call.value, UserName(prefs), 0);
            break;
        default: {
            // Relies on PREFIsSessionSetting having let the id through: whatever is not one of the
            // first two flags is taken for the dialog flag.
            const unsigned bit = id == kTKPropBarsSwitch     ? kBitUpdateSheetDisplay
                                 : id == kVRDDesktopDatabase ? kBitDesktopDatabase
                                                             : kBitDialogRunMacro;
            TKValueSet(call.value, Bit(prefs, bit), kTKValBool);
            break;
        }
        }
        return;
    }
    if (call.reason != kTKCallSet || !call.value) return;
    switch (id) {
    case kPREFPropCurrentDirectory:
        SetCurrentDirectory(prefs, call.value, call.undoMode);
        break;
    case kVRDPrefSearchString:
    case kVRDPrefReplaceString: {
        char** cell = id == kVRDPrefSearchString ? &prefs->searchText : &prefs->replaceText;
        const char* text = TextOf(call.value);
        // A null cell equals the empty text, so clearing an unset text leaves no undo record.
        // These two texts send no notice.
        if (std::strcmp(*cell ? *cell : "", text) != 0) TKStrCellSet(cell, text, -1, 0, call.undoMode);
        break;
    }
    case kTKPropBarsSwitch: {
        const bool on = call.value->payload != 0;
        if (on == Bit(prefs, kBitUpdateSheetDisplay)) break;
        // Saved ahead of the bit's own record: where undo runs from the newest record back, the
        // bit is restored before the views are told. Switching on keeps 0.
        KeepSwitch(prefs, id, on ? 0 : 1, call.undoMode);
        SetBit(prefs, kBitUpdateSheetDisplay, on, call.undoMode);
        PREFAnnounce(prefs, kVRDNoticeSheetDisplay, id, nullptr, on, kTKValBool);
        break;
    }
    case kVRDDialogRunMacro:
        // Stored without a comparison or a notice, unlike the sheet-display switch.
        SetBit(prefs, kBitDialogRunMacro, call.value->payload != 0, call.undoMode);
        break;
    default:  // the desktop database's presence and the user's name are read only
        TKReportError(kTKErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    }
}
