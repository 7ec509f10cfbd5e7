// The pre-save checks of the target's file type, the request's password and the backup
// copies of a file about to be replaced.
#include "shell/vrdsavetarget.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32file.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdlanguage.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The checks refuse a save before anything is written, and the backup step copies the old file
// aside under the same stem with another extension. VRDPreSaveRefusal only returns a code, while
// the other steps report a failure and throw through Fail, which ends the save path at that point.
// Extensions are texts of the language module, so backup names depend on that module being
// readable.
constexpr uint32_t kBackupExtension = 366;
constexpr uint32_t kCompanionExtension = 324;
constexpr uint32_t kCompanionBackupExtension = 374;
constexpr uint32_t kPasswordBytes = 16;
constexpr uint32_t kFewRows = 8192;  // rows the small formats hold
constexpr uint32_t kMoreRows = 16384;  // rows of types 18 and 19

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

bool OneOf(uint8_t type, std::initializer_list<uint8_t> types)
{
    for (uint8_t t : types)
        if (t == type) return true;
    return false;
}

std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, &length);
    // Copied before the resource is released; a missing text becomes an empty string, which
    // VRDBackupName answers with false.
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

bool Exists(const char* file) { return GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES; }

void CopyToBackup(const char* file, uint32_t extensionId)
{
    // A target that does not exist yet has nothing to keep, so this is no failure.
    if (!Exists(file)) return;
    char backup[kTKPathFullSize];
    if (!VRDBackupName(file, extensionId, backup, sizeof backup)) Fail(kVRDErrBackupRefused);
    // The old backup has to go first, as the TRUE below makes CopyFileA fail on an existing file.
    if (Exists(backup) && !DeleteFileA(backup)) Fail(kVRDErrBackupRefused);
    if (!CopyFileA(file, backup, TRUE)) Fail(kVRDErrBackupRefused);
}

}  // namespace

uint32_t VRDPreSaveRefusal(uint8_t type, const VRDSaveSubject& s)
{
    // The rules run in order and the first that applies gives the code, so a subject that breaks
    // several is reported for one.
    if (type == 10 && s.sealed) return kVRDErrSealedToWk1;
    if (type >= 16 && type <= 19 && s.passwordText) return kVRDErrPasswordNotKept;
    if (OneOf(type, {10, 19, 38, 43, 44}) && s.sheets > 1) return kVRDErrOneSheetOnly;
    const bool anyRows = OneOf(type, {3, 6, 13, 17, 22, 23, 24, 36, 48});
    if (!anyRows && s.rangeRows > kFewRows) return kVRDErrRangeTooLong;
    if (!anyRows && !s.rangeRows) {
        // The last row from 0: the data must fit the rows the format holds.
        const bool more = type == 18 || type == 19;
        // The row counts from 0, so with 8192 rows 8191 passes and 8192 is refused.
        if (s.lastRow >= (more ? kMoreRows : kFewRows))
            return more ? kVRDErrTooManyRowsLarge : kVRDErrTooManyRows;
    }
    if ((type == 1 || type == 2) && s.state800000) return kVRDErrOlderFormatRefused;
    return 0;
}

void VRDPreSaveCheck(uint8_t fileType, const VRDSaveSubject& subject)
{
    if (uint32_t code = VRDPreSaveRefusal(fileType, subject)) Fail(code);
}

uint32_t VRDSavePassword(const char* password, uint8_t buffer[16])
{
    std::memset(buffer, 0, kPasswordBytes);
    if (!password || !*password) return 0;
    const size_t length = std::strlen(password);
    // At most 15 bytes fit, so the cleared buffer keeps at least one zero at its end.
    if (length >= kPasswordBytes) Fail(kVRDErrPasswordTooLong);
    std::memcpy(buffer, password, length);
    return 1;
}

bool VRDBackupName(const char* file, uint32_t extensionId, char* buffer, uint32_t size)
{
    const std::string extension = Text(extensionId);
    if (extension.empty()) return false;
    std::string name = file;
    const size_t slash = name.find_last_of("\\/:");
    const size_t dot = name.rfind('.');
    // A dot counts only after the last separator: a.b\file keeps its whole name, while a.b\file.x
    // loses .x before the new extension is added.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    name += "." + extension;
    // An equal size is refused too, since the ending zero needs a byte.
    if (name.size() >= size) return false;
    std::snprintf(buffer, size, "%s", name.c_str());
    return true;
}

void VRDBackupCopy(const char* target, uint8_t fileType)
{
    CopyToBackup(target, kBackupExtension);
    if (fileType != 8) return;
    char companion[kTKPathFullSize];
    if (!VRDBackupName(target, kCompanionExtension, companion, sizeof companion)) Fail(kVRDErrBackupRefused);
    // The companion shares the target's stem, so it needs its own backup extension or its copy
    // would replace the one just made.
    CopyToBackup(companion, kCompanionBackupExtension);
}
