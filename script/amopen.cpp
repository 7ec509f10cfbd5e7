// Add-ins by file name: the add-in folder, the file an add-in name stands for and its loading,
// the loaded add-in a name matches, unloading by name, the uniqueness of a name part and an
// add-in's description.
#include "script/amaddinmgr.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwplatform.h"
#include "platform/codepage/cplibrary.h"
#include "script/scerror.h"
#include "script/wkvitool.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdpropset.h"

#include <string>

namespace {

constexpr TKCodePage kNameCodePage = 1;
constexpr TKCodePage kProgramCodePage = 2;
constexpr uint32_t kMatchGivenParts = 0x10;  // compared over the parts the other name has
constexpr uint32_t kMatchNamePart = 4;
constexpr uint32_t kErrorSeverity = kTKReportSetSeverity | (2 << 1);
constexpr uint16_t kDescriptionProperty = 0;

// Shows the message, then throws the same code. AMOpenAddin relies on this never returning: its
// last branch leaves the record null, and the line after that branch reads the record.
[[noreturn]] void Refuse(uint32_t code, const char* insert)
{
    TKReportError(code, insert, nullptr, nullptr, 0, kErrorSeverity);
    TKThrow(code);
}

// Gives "" when the read throws, yields another type or yields an empty value. The text is copied
// before the value is cleared.
std::string TextOf(TKcObject* object, uint32_t id)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The caught error is not looked at. The value has to be initialised beforehand, because the
    // test below reads it even after a failed read.
    TKCatch([&] { TKInvokeById(object, 0, id, &value, 0); });
    std::string text =
        value.type == kTKValText && value.payload && !(value.flags & kTKValEmpty) ? TKValueText(&value) : "";
    TKValueClear(&value);
    return text;
}

bool SameChars(const char* a, const char* b)
{
    int sign = 0;
    // Equality needs both a zero result and a zero sign, so a comparison that fails counts as
    // different.
    return TKStrCompareByChar(a, -1, b, -1, &sign, 0, kNameCodePage) == 0 && sign == 0;
}

}  // namespace

std::string AMAddinDirectory()
{
    char program[kVRDPathBuffer] = {};
    TKGetProgramDir(program);
    char converted[kVRDPathBuffer] = {};
    uint32_t size = sizeof converted;
    // A path that cannot be converted becomes empty, and the result is then just the folder text
    // and the backslash.
    if (TKCharConvert(program, -1, kProgramCodePage, converted, &size, kCPLTerminate, kNameCodePage,
                      nullptr) != 0)
        converted[0] = 0;
    converted[sizeof converted - 1] = 0;
    return std::string(converted) + WKVIText(WKVITool(), kAMAddinFolderText) + "\\";
}

bool AMIsAddinNameUnique(AMcAddinMgrDset* manager, const char* name)
{
    VRDFileName given(name, 0, 0);
    bool unique = true;
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        // The walk has no early stop, so after the first match the flag spares the remaining
        // comparisons.
        if (unique && !(record->flags & kAMDeleted) &&
            VRDFileName(record->name, 0, 0).Compare(&given, kMatchNamePart))
            unique = false;
    });
    return unique;
}

VRDcCNVardle* AMFindLoadedAddin(AMcAddinMgrDset* manager, const char* name)
{
    VRDFileName given(name, 0, 0);
    VRDcCNVardle* found = nullptr;
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        auto* document = TKCastTo<VRDcCNVardle>(record->document.object, kVRDcCNVardleId);
        if (found || !record->loaded || !document) return;
        // The name compared is the open document's own, not the one kept in the record.
        VRDFileName* file = VRDDocGetFileName(document);
        if (file && file->Compare(&given, kMatchGivenParts)) found = document;
    });
    return found;
}

VRDcCNVardle* AMOpenAddin(AMcAddinMgrDset* manager, const char* name)
{
    VRDFileName file(name, 0, 0);
    const uint32_t parts = VRDFileNameCompareFlags(&file);
    std::string folder = AMPropertyText(TKGetApp(), kPREFPropDefaultAddinPath);
    if (folder.empty()) folder = AMAddinDirectory();
    // Missing parts are filled from the folder. A name without a directory takes the folder's; one
    // with a directory but no drive, such as \tools\a, takes only the folder's drive.
    if (!(parts & 2)) {
        file.SetDirectoryFrom(folder.c_str());
    } else if (!(parts & 1)) {
        VRDFileName place(folder.c_str(), "", 0, 0);
        char drive[kVRDPathBuffer] = {};
        place.GetDrive(drive, sizeof drive);
        if (*drive) file.SetDriveFrom(drive);
    }
    const std::string extension = WKVIText(WKVITool(), kAMExtensionText);
    if (parts & 8) {
        char given[kVRDPathBuffer] = {};
        file.GetExtension(given, sizeof given);
        if (!SameChars(given, extension.c_str())) Refuse(kAMErrExtension, file.GetPath());
    } else {
        file.AddExtension(extension.c_str());
    }
    const std::string path = file.GetPath();
    if (!file.Exists()) Refuse(kVRDWarnNoSuchFile, path.c_str());
    // AMNameFits gives the message itself, so only the code is thrown. The test must precede
    // AMAppendRecord, which needs a name that fits.
    if (!AMNameFits(path.c_str())) TKThrow(kAMErrNameTooLong);
    // The full path is looked up first; the name part matters only for a file not listed. With
    // C:\a\tools listed, D:\b\tools finds no record and is refused because its name part is taken.
    AMcAddinRecord* record = AMFindRecord(manager, path.c_str());
    if (record) {
        if (!record->loaded) AMLoadRecord(manager, record, false);
    } else if (AMIsAddinNameUnique(manager, name)) {
        // The record joins the list before its file is opened, so when the load throws it stays
        // there, not loaded and marked temporary.
        record = AMAppendRecord(manager, path.c_str(), kAMTemporary);
        AMLoadRecord(manager, record, false);
    } else {
        Refuse(kVRDWarnCheckRefused, file.GetNameWithExtension());
    }
    return TKCastTo<VRDcCNVardle>(record->document.object, kVRDcCNVardleId);
}

void AMUnloadAddin(AMcAddinMgrDset* manager, const char* name)
{
    VRDFileName given(name, 0, 0);
    AMcAddinRecord* found = nullptr;
    AMForEachRecord(manager, [&](AMcAddinRecord* record) {
        if (found) return;
        VRDFileName listed(record->name, 0, 0);
        // The second comparison lets a record match by its name part alone, even when the folder
        // given is another one.
        if (listed.Compare(&given, kMatchGivenParts) || listed.Compare(&given, kMatchNamePart))
            found = record;
    });
    if (!found || !found->loaded) Refuse(kAMErrNotLoaded, name);
    // This call frees a record marked deleted, so the pointer must not be used afterwards.
    AMUnloadRecord(manager, found);
}

std::string AMAddinDescription(AMcAddinMgrDset* manager, const char* name)
{
    // The lookup is character by character, so the name must be written as the list has it, unlike
    // in AMUnloadAddin.
    AMcAddinRecord* record = AMFindRecord(manager, name);
    if (!record) return "";
    std::string text;
    if (record->loaded && record->document.object) {
        text = TextOf(record->document.object, kVRDDocDescription);
    } else {
        VRDFileName file(record->name, 0, 0);
        file.SetTypeCode(file.LookupTypeCode());
        char stored[kAMDescriptionBytes] = {};
        if (TKFileReadDocProperty(&file, stored, sizeof stored, kDescriptionProperty)) text = stored;
    }
    // Cut at a character to what the description holds.
    char buffer[kAMDescriptionBytes] = {};
    // The copy wants the address of a pointer to the buffer, which an array name cannot give,
    // hence the extra variable.
    char* out = buffer;
    const TKCopyTruncatedRecord copy{text.c_str(), -1, &out, uint32_t(sizeof buffer), 0, kNameCodePage};
    TKStrCopyTruncated(&copy);
    return buffer;
}

std::string AMPropertyText(TKcObject* object, uint32_t id) { return object ? TextOf(object, id) : ""; }
