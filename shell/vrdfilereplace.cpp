// The questions before a save replaces a file that exists: replace it or add to it where the
// format offers both, else replace it or not.
#include "shell/vrdfilecommand.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdfiledialog.h"

#include "framework/windows/tkwmsgbox.h"

namespace {

constexpr uint8_t kReplaceOrAdd = 7;  // Replace (end code 11), Add (end code 7), Cancel
constexpr uint8_t kEndAdd = 7;
constexpr uint8_t kEndReplace = 11;

}  // namespace

uint32_t VRDAskReplace(VRDFileName* name, uint8_t* answer, uint32_t style)
{
    if (!name->Exists()) {
        *answer = kVRDReplaceGoOn;
        return 0;
    }
    char shown[kVRDDialogText] = {};
    name->GetDisplayText(shown, sizeof shown);
    *answer = style == 1 ? VRDAskReplaceOrBackup(shown) : VRDAskReplaceOk(shown, 2);
    return *answer == kVRDReplaceCancelled ? 100 : 0;
}

uint8_t VRDAskReplaceOrBackup(const char* shown)
{
    switch (
        TKMessageBox(kVRDAskReplaceOrAdd, 0, kReplaceOrAdd, shown, nullptr, nullptr, 0, 0, kTKIconQuestion)) {
    case kEndAdd:
        return kVRDReplaceAdd;
    case kEndReplace:
        return kVRDReplaceGoOn;
    default:
        return kVRDReplaceCancelled;
    }
}

uint8_t VRDAskReplaceOk(const char* shown, uint32_t flag)
{
    const uint32_t id = flag ? kVRDAskReplaceExisting : kVRDAskReplaceFile;
    const uint8_t end = TKMessageBox(id, 0, kTKBoxOkCancel, shown, nullptr, nullptr, 0, 0, kTKIconQuestion);
    return end == kTKResultOk ? kVRDReplaceGoOn : kVRDReplaceCancelled;
}
