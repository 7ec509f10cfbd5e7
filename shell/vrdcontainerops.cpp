// Container file operations: save formats, the target of a save, the container's write,
// Save As and copies under a name, saving to the own file, and opening from a named file.
#include "shell/vrdcontainerops.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32msgbox.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdcontainerfile.h"
#include "shell/vrdcontainerstream.h"
#include "shell/vrddbfile.h"
#include "shell/vrddocload.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdmainframe.h"
#include "shell/vrdpropset.h"
#include "shell/vrdprotection.h"
#include "shell/vrdrecentfiles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint8_t kCharset = 1;  // the interface's code page as the header names it
constexpr uint32_t kAppCaption = 820;
constexpr uint32_t kMinutesOfDay = 24 * 60;

// The formats this build writes, in the order of the save dialog's filter.
constexpr VRDSaveFormat kFormats[] = {
    {"Vyn Workbook", 3, "VYN"},
    {"WK4 Workbook", 7, "WK4"},
    {"Database Table", kVRDTypeDatabaseTable, "DB"},
    {"dBASE Table", kVRDTypeDbaseTable, "DBF"},
};

[[noreturn]] void Fail(uint32_t code, const char* insert = nullptr)
{
    TKReportError(code, insert, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

void Clear(void* bytes, size_t size)
{
    volatile auto* p = static_cast<volatile uint8_t*>(bytes);
    while (size--) *p++ = 0;
}

// Appends ".extension" to the path; a path that cannot take it is refused.
void AddExtension(char (&path)[260], const char* extension)
{
    const size_t used = std::strlen(path), more = 1 + std::strlen(extension);
    if (used + more >= sizeof path) Fail(kTKErrBadFileName);
    std::snprintf(path + used, sizeof path - used, ".%s", extension);
}

// The save dialog: false when cancelled; the name and format chosen replace the request's.
bool RunSaveDialog(VRDFileRequest* request, uint32_t modeBits)
{
    std::string filter;
    DWORD index = 1;
    for (size_t i = 0; i < std::size(kFormats); ++i) {
        filter += std::string(kFormats[i].name) + '\0' + "*." + kFormats[i].extension + '\0';
        if (kFormats[i].typeCode == request->typeCode) index = DWORD(i + 1);
    }
    filter += '\0';
    char file[sizeof request->path];
    std::snprintf(file, sizeof file, "%s", request->path);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = index;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.Flags = OFN_HIDEREADONLY |
                   ((modeBits & 2) && !(request->flags & kVRDRequestReplace) ? OFN_OVERWRITEPROMPT : 0);
    dialog.lpstrDefExt = kFormats[index - 1].extension;
    if (!GetSaveFileNameA(&dialog)) return false;
    std::snprintf(request->path, sizeof request->path, "%s", file);
    const DWORD chosen =
        dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= std::size(kFormats) ? dialog.nFilterIndex : index;
    request->typeCode = kFormats[chosen - 1].typeCode;
    return true;
}

// What names the format of a request in a message: the file dialogs' name of its type, else
// the extension of its file.
const char* FormatText(const VRDFileRequest* request)
{
    if (const VRDFileFormat* f = VRDFormatRecord(uint32_t(request->typeCode))) return f->name;
    const char* dot = std::strrchr(request->path, '.');
    return dot && !std::strchr(dot, '\\') ? dot + 1 : request->path;
}

double MinutesSince(double serial)
{
    if (!serial) return 0;
    const double minutes = (VRDDocSerialNow() - serial) * kMinutesOfDay;
    return minutes > 0 ? std::floor(minutes) : 0;
}

struct NameDeleter {
    void operator()(VRDFileName* n) const { VRDFileNameDtor(n, 1); }
};
using OwnedName = std::unique_ptr<VRDFileName, NameDeleter>;
struct ObjectDeleter {
    void operator()(TKcObject* o) const { delete o; }
};

VRDcFileCipher* NewCipher(int32_t typeCode, const uint8_t password[16])
{
    auto* cipher = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcFileCipher(0);
    char text[17] = {};
    std::memcpy(text, password, 16);
    const uint8_t type = uint8_t(typeCode);
    VRDFileCipherSetPassword(cipher, &type, text);
    Clear(text, sizeof text);
    return cipher;
}

bool SameFile(VRDFileName* own, const char* path)
{
    if (!own) return false;
    OwnedName other(VRDNewFileName(path));
    return other && own->Compare(other.get(), 0) == 1;
}

// The container's stream (header, stream object, end) and, when given, the document
// information, with the state bit set while it is written.
void WriteStream(VRDcCNVardle* doc, TKPathRecord* name, int32_t typeCode, VRDcFileCipher* password,
                 VRDDocInfo* info, uint32_t stateBit)
{
    doc->state = (doc->state | stateBit | kVRDStateValueStream) & ~kVRDStateIdle;
    const VRDContainerSave save{uint8_t(typeCode), doc->info.revision, kCharset, password, info};
    const TKCaught failed = TKCatch([&] {
        // A database table is written by the database tool: the workbook's table, whole.
        if (const uint32_t kind = VRDDatabaseKindOf(typeCode)) {
            const VRDArchiveRecord record{kVRDArchiveWholeFile, doc, nullptr};
            VRDRunDatabaseFile(doc, kind, name, &record);
            return;
        }
        VRDContainerWriteFile(name, save,
                              [&](VRDcStreamArchive* archive) { VRDWriteContainerStream(archive, doc); });
    });
    doc->state = (doc->state & ~(stateBit | kVRDStateValueStream)) | kVRDStateIdle;
    if (failed) TKThrow(failed.code);
}

// A save is no change of the document's: the change-marking switch is off meanwhile.
struct ChangeMarkingOff {
    bool previous = TKSetChangeMarking(false);
    ~ChangeMarkingOff() { TKSetChangeMarking(previous); }
};

}  // namespace

const VRDSaveFormat* VRDSaveFormatByName(const char* name)
{
    for (const VRDSaveFormat& f : kFormats)
        if (name && strcasecmp(name, f.name) == 0) return &f;
    return nullptr;
}

const VRDSaveFormat* VRDSaveFormatOfType(int32_t typeCode)
{
    for (const VRDSaveFormat& f : kFormats)
        if (f.typeCode == typeCode) return &f;
    return nullptr;
}

bool VRDAskDataLoss(int32_t t, bool ask)
{
    const bool loses = t == 7 || t == 8 || t == 10 || t == 38 || t == 43 || t == 44;
    if (!loses || !ask) return true;
    const std::string text = VRDToolText(kVRDAskDataLoss & 0xFFFF), caption = VRDToolText(kAppCaption);
    return MessageBoxA(0, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONWARNING) != IDCANCEL;
}

uint32_t VRDSettleTarget(VRDFileRequest* request, uint32_t modeBits, uint8_t password[16], bool* hasPassword)
{
    if (!(request->flags & kVRDRequestFixedFormat) && request->formatName) {
        const VRDSaveFormat* format = VRDSaveFormatByName(request->formatName);
        if (!format && request->typeCode == 255) Fail(kVRDErrUnknownFormat, request->formatName);
        if (format && request->typeCode == 255) AddExtension(request->path, format->extension);
        if (format) request->typeCode = format->typeCode;
    }
    if (request->typeCode == 255) {
        AddExtension(request->path, kFormats[0].extension);
        request->typeCode = kFormats[0].typeCode;
    }
    *hasPassword = VRDSavePassword(request->password, password) != 0;
    if (!(request->flags & kVRDRequestNoDialog) && !RunSaveDialog(request, modeBits)) return 0;
    if (!VRDSaveFormatOfType(request->typeCode)) Fail(kVRDErrUnknownFormat, FormatText(request));
    VRDPreSaveCheck(uint8_t(request->typeCode), request->subject);
    if (!VRDAskDataLoss(request->typeCode, request->flags & kVRDRequestAskDataLoss)) return 0;
    if (request->flags & kVRDRequestReplace) {
        const DWORD attributes = GetFileAttributesA(request->path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            Fail(kVRDErrBackupRefused);
        VRDBackupCopy(request->path, uint8_t(request->typeCode));
    }
    return 1;
}

void VRDContainerWrite(VRDcCNVardle* doc, TKPathRecord* name, int32_t typeCode, VRDcFileCipher* password)
{
    const uint16_t revision = doc->info.revision;
    doc->info.revision = uint16_t(revision + 1);
    const TKCaught failed =
        TKCatch([&] { WriteStream(doc, name, typeCode, password, &doc->info, kVRDStateWriting); });
    if (failed) {
        doc->info.revision = revision;
        TKThrow(failed.code);
    }
    ++doc->writeCount;
}

void VRDContainerWriteCopy(VRDcCNVardle* doc, TKPathRecord* name, int32_t typeCode, VRDcFileCipher* password)
{
    ++doc->writeCount;
    WriteStream(doc, name, typeCode, password, nullptr, kVRDStateWritingCopy);
}

uint32_t VRDContainerSaveCopyToFile(VRDcCNVardle* doc, VRDFileRequest* request)
{
    uint8_t buffer[16] = {};
    bool hasPassword = false;
    VRDcFileCipher* password = nullptr;
    uint32_t saved = 0;
    const TKCaught failed = TKCatch([&] {
        if (!VRDSettleTarget(request, 5, buffer, &hasPassword)) return;
        OwnedName name(VRDNewFileName(request->path));
        if (!name) Fail(kTKErrOutOfMemory);
        if (hasPassword) password = NewCipher(request->typeCode, buffer);
        VRDContainerWriteCopy(doc, name.get(), request->typeCode, password);
        saved = 1;
    });
    delete password;
    Clear(buffer, sizeof buffer);
    if (failed) {
        request->result |= kVRDRequestFailed;
        TKThrow(failed.code);
    }
    return saved;
}

uint32_t VRDContainerSaveFile(VRDcCNVardle* doc, VRDFileRequest* request, bool copy, bool keepPassword)
{
    const ChangeMarkingOff marking;
    uint8_t buffer[16] = {};
    bool hasPassword = false;
    VRDcFileCipher* own = nullptr;  // made for this write
    uint32_t saved = 0;
    const TKCaught failed = TKCatch([&] {
        if (!VRDSettleTarget(request, copy ? 3 : 2, buffer, &hasPassword)) return;
        OwnedName name(VRDNewFileName(request->path));
        if (!name) Fail(kTKErrOutOfMemory);
        const bool another = !SameFile(doc->fileName, request->path);
        if (!copy && !another) VRDContainerCheckReservation(doc);
        VRDcFileCipher* password = nullptr;
        if (copy) {
            password = keepPassword  ? doc->password
                       : hasPassword ? (own = NewCipher(request->typeCode, buffer))
                                     : nullptr;
        } else if (hasPassword) {
            own = NewCipher(request->typeCode, buffer);
            password = own;
        } else if (!another) {
            password = doc->password;  // only Save As to another file without one drops it
        }
        const std::string description = doc->info.texts[0];
        if (copy && request->text) doc->info.texts[0] = request->text;
        const uint16_t revision = doc->info.revision;
        const uint32_t minutes = doc->info.editingMinutes;
        if (!copy && another) {
            doc->info.revision = 0;
            doc->info.editingMinutes = uint32_t(MinutesSince(doc->lastSaveClock));
        } else if (!copy) {
            doc->info.editingMinutes += uint32_t(MinutesSince(doc->lastSaveClock));
        }
        const TKCaught written =
            TKCatch([&] { VRDContainerWrite(doc, name.get(), request->typeCode, password); });
        doc->info.texts[0] = description;
        if (written && !copy) {
            doc->info.revision = revision;
            doc->info.editingMinutes = minutes;
        }
        if (written) TKThrow(written.code);
        if (copy) {
            saved = 1;
            return;
        }
        // Save As: the file becomes the container's own, with the password it was written with;
        // a reservation of the file it leaves goes.
        if (another) VRDContainerDropReservation(doc);
        VRDFileNameDtor(doc->fileName, 1);
        doc->fileName = name.release();
        doc->fileType = request->typeCode;
        VRDRefreshViewCaptions(doc);
        if (own || another) {
            delete doc->password;
            doc->password = own;
            own = nullptr;
        }
        if (doc->password)
            doc->flags |= kVRDDocFlagHasPassword;
        else
            doc->flags &= ~kVRDDocFlagHasPassword;
        doc->lastSaveClock = VRDDocSerialNow();
        doc->state |= kVRDStateSaved;
        doc->NoteModified(1, 0);
        VRDContainerNoteFileWritten(doc);
        saved = 1;
    });
    delete own;
    Clear(buffer, sizeof buffer);
    if (failed) {
        request->result |= kVRDRequestFailed;
        TKThrow(failed.code);
    }
    if (saved && !copy) VRDNoteRecentFile(doc->fileName);
    return saved;
}

uint32_t VRDContainerSaveToOwnFile(VRDcCNVardle* doc, VRDFileRequest* request)
{
    if (!doc->fileName) return VRDContainerSaveFile(doc, request, false, false);
    const ChangeMarkingOff marking;
    const TKCaught failed = TKCatch([&] {
        VRDContainerCheckReservation(doc);
        VRDPreSaveCheck(uint8_t(doc->fileType), request->subject);
        const uint32_t minutes = doc->info.editingMinutes;
        doc->info.editingMinutes += uint32_t(MinutesSince(doc->lastSaveClock));
        // A protected workbook stays protected: its own password object writes it.
        const TKCaught written =
            TKCatch([&] { VRDContainerWrite(doc, doc->fileName, doc->fileType, doc->password); });
        if (written) {
            doc->info.editingMinutes = minutes;
            TKThrow(written.code);
        }
    });
    if (failed) {
        request->result |= kVRDRequestFailed;
        TKThrow(failed.code);
    }
    doc->lastSaveClock = VRDDocSerialNow();
    doc->state |= kVRDStateSaved;
    doc->NoteModified(1, 0);
    VRDContainerNoteFileWritten(doc);
    VRDNoteRecentFile(doc->fileName);
    return 1;
}

uint32_t VRDContainerOpenFromFile(VRDcCNVardle* doc, const char* path, int32_t typeCode, const char* password)
{
    const uint32_t databaseKind = VRDDatabaseKindOf(typeCode);
    if (!VRDUsesCompoundStorage(typeCode) && !databaseKind) Fail(kVRDErrUnknownFormat, path);
    OwnedName name(VRDNewFileName(path));
    if (!name) Fail(kTKErrOutOfMemory);
    if (databaseKind) {
        // A database table becomes the first sheet of a new workbook.
        if (!doc->CreateDocument(0)) Fail(kTKErrOutOfMemory);
        const VRDArchiveRecord record{kVRDArchiveWholeFile | kVRDArchiveReading, doc, nullptr};
        doc->state = (doc->state | kVRDStateLoading) & ~kVRDStateIdle;
        const TKCaught failed = TKCatch([&] { VRDRunDatabaseFile(doc, databaseKind, name.get(), &record); });
        doc->state = (doc->state & ~kVRDStateLoading) | kVRDStateIdle;
        if (failed) TKThrow(failed.code);
        VRDFileNameDtor(doc->fileName, 1);
        doc->fileName = name.release();
        doc->fileType = typeCode;
        doc->lastSaveClock = VRDDocSerialNow();
        doc->NoteModified(1, 0);
        VRDContainerNoteFileWritten(doc);
        return 0;
    }
    std::unique_ptr<TKcRootStorage, ObjectDeleter> storage(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                               TKcBentoRootStorage(0));
    VRDDocLoad load{password, kCharset, {}, typeCode};
    uint32_t answer = 0;
    doc->state = (doc->state | kVRDStateLoading) & ~kVRDStateIdle;
    const TKCaught failed = TKCatch([&] {
        storage->Attach(name.get(), kTKAccessRead);
        storage->Open(false, true);
        answer = VRDDocLoadFromStorage(doc, storage.get(), &load);
    });
    doc->state = (doc->state & ~kVRDStateLoading) | kVRDStateIdle;
    // Told on every end of a read: what waited for the objects read lets go of those that went.
    doc->PostNotice(kVRDNoticeDocMergeLoaded, 0);
    if (failed) TKThrow(failed.code);
    if (answer) return answer;
    VRDFileNameDtor(doc->fileName, 1);
    doc->fileName = name.release();
    doc->fileType = typeCode;
    doc->info.revision = load.header.revision;
    delete doc->password;
    doc->password = nullptr;
    if (doc->flags & kVRDDocFlagHasPassword) {
        uint8_t buffer[16] = {};
        VRDSavePassword(password, buffer);
        doc->password = NewCipher(typeCode, buffer);
        Clear(buffer, sizeof buffer);
    }
    doc->lastSaveClock = VRDDocSerialNow();
    // As read: the cells the file filled are no changes.
    doc->NoteModified(1, 0);
    VRDContainerNoteFileWritten(doc);
    return 0;
}
