// The application options: folders, undo and learn options, the product's name and version.
#include "shell/vrdapploptions.h"

#include "shell/vrdsystem.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwplatform.h"

#include <cstdio>
#include <cstring>

namespace {

// Text of 260 characters or more is cut to 259 plus the NUL, without notice.
void CopyFolder(char* folder, const char* text) { std::snprintf(folder, kVRDApplFolderBytes, "%s", text); }

// A folder text of the product folder and a name; one that would not fit is left empty.
void SubFolder(char* folder, const char* product, const char* name)
{
    // The strict comparison leaves room for the NUL: 259 characters together still fit, 260 give
    // an empty text rather than a cut path that would name another folder. The name is appended
    // directly, with no separator put between.
    if (std::strlen(product) + std::strlen(name) < kVRDApplFolderBytes)
        std::snprintf(folder, kVRDApplFolderBytes, "%s%s", product, name);
    else
        folder[0] = 0;
}

}  // namespace

VRDcApplOptions::VRDcApplOptions(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcListDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "SysO";
    ResetAllOptions();
    TKConstructed(this, mode);
}

void* VRDcApplOptions::CastTo(TKClassId id)
{
    // The result travels as a void pointer, so the cast here fixes which base's address the caller
    // receives.
    if (id == kVRDcApplOptionsId) return static_cast<TKcObject*>(this);
    if (id == kVRDTraitApplOptions) return static_cast<TKcMemberIface*>(&part);
    return TKcListDSet::CastTo(id);
}

// Run by the constructor and again by the reset command, so it assigns every option afresh.
void VRDcApplOptions::ResetAllOptions()
{
    undoOption = 0;
    undoLevel = 1;
    learnOption = 1;
    productName[0] = 0;
    TKLoadStringTrunc(kVRDProductNameText, productName, sizeof productName);
    char current[kTKPathBuffer] = {};
    TKGetCurrentDirectory(current);
    // All three get the directory as it is at this moment; a later change of the process's
    // directory is not followed.
    for (uint8_t folder : {kWorkDir, kStartupDir, kCurrentDir}) CopyFolder(folders[folder], current);
    char program[kTKPathBuffer] = {};
    TKGetProgramDir(program);
    // Must come before the two SubFolder calls, which build on this text.
    CopyFolder(folders[kProductDir], program);
    SubFolder(folders[kAddinsDir], folders[kProductDir], "ADDINS");
    SubFolder(folders[kIconsDir], folders[kProductDir], "ICONS");
}

// A reason that is neither command nor get is handled as a set.
void VRDcApplOptions::Part::Invoke(TKMemberCall& call)
{
    VRDcApplOptions* o = owner;
    if (call.reason == kTKCallCommand) {
        if (call.id == kVRDOptCmdResetAllOptions) return o->ResetAllOptions();
        if (call.id >= kVRDOptCmdResetSystemMenu && call.id <= kVRDOptCmdApplOptions) return;
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    }
    const bool get = call.reason == kTKCallGet;
    TKValue* value = call.value;
    if (call.id >= kVRDOptWorkDir && call.id <= kVRDOptProductDir) {
        // The folder ids must stay consecutive and in the order of VRDApplFolder: kVRDOptWorkDir +
        // 2 reaches kAddinsDir. Setting the product folder leaves ADDINS and ICONS as they were.
        char* folder = o->folders[call.id - kVRDOptWorkDir];
        if (get) return TKValueSetString(value, folder, 0);
        // A null value or one that is not text counts as empty and so clears the folder.
        const char* text = value && value->type == kTKValText ? TKValueText(value) : "";
        if (std::strlen(text) >= kVRDApplFolderBytes)
            TKReportError(kTKErrTextTooLong, nullptr, nullptr, nullptr, 0, 0);
        return CopyFolder(folder, text);
    }
    const uint32_t number = value ? uint32_t(value->payload) : 0;
    switch (call.id) {
    case kVRDOptUndoOption:
        if (get) return TKValueSet(value, o->undoOption, kTKValShort);
        o->undoOption = uint8_t(number);
        return;
    case kVRDOptUndoLevel:
        if (get) return TKValueSet(value, o->undoLevel, kTKValShort);
        // Keeps the low 16 bits: 65537 is stored as 1.
        o->undoLevel = uint16_t(number);
        return;
    case kVRDOptLearnOption:
        if (get) return TKValueSet(value, o->learnOption, kTKValShort);
        o->learnOption = uint8_t(number);
        return;
    case kVRDOptProductName:
        // A set is ignored without an error, as for the version below.
        if (get) TKValueSetString(value, o->productName, 0);
        return;
    case kVRDOptProductVersion:
        if (get) {
            char version[kVRDApplFolderBytes] = {};
            TKLoadStringTrunc(kVRDProductVersionText, version, sizeof version);
            TKValueSetString(value, version, 0);
        }
        return;
    default:
        return;  // LoadPicture .. StartupAddins and the reserved members answer nothing
    }
}
