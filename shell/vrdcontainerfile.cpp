// A workbook's container file written whole or not at all, and read back through the
// password check.
#include "shell/vrdcontainerfile.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"
#include "shell/base/vrderror.h"

#include <memory>

namespace {

// Saves and loads a workbook's body as one named stream inside a storage file, with a header
// before it and an end record after it. The file type picks the stream's name and type in both
// directions, so reading has to use a type that maps to the same pair as writing did. Both
// directions catch a failure, clear the archive's cipher and only then throw again. A separate
// check reports whether a routed range stream is present.
struct ObjectDeleter {
    void operator()(TKcObject* o) const { delete o; }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

constexpr uint8_t kReportInformation = 10;  // severity 1, set by the flags

TKcRootStorage* NewStorage() { return new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0); }

}  // namespace

bool VRDWorkbookValue(uint8_t fileType, const char** name, const char** type)
{
    if (!VRDIsContainerFileType(fileType)) return false;
    // Type 7 gives the WK3 pair; the other container types share the Vyn pair. For a type that is
    // no container, the outputs stay unset.
    const bool wk3 = fileType == 7;
    *name = wk3 ? "WK3 Property" : "Vyn Property";
    *type = wk3 ? "WK3" : "Vyn";
    return true;
}

void VRDContainerWriteFile(TKPathRecord* name, const VRDContainerSave& save, const VRDStreamBody& body)
{
    const char* valueName = nullptr;
    const char* typeName = nullptr;
    if (!VRDWorkbookValue(save.fileType, &valueName, &typeName)) Fail(kTKErrBadArgument);
    // Deleting the storage before its Close drops what was written: the old file stays.
    Owned<TKcRootStorage> storage(NewStorage());
    // Declared after the storage and therefore destroyed before it, so the archive does not
    // outlive the storage that its stream came from.
    Owned<VRDcStreamArchive> archive(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0));
    TKCaught failed = TKCatch([&] {
        TKcStorageRoot* root = storage->AttachNew(name);
        storage->Open(true, false);
        archive->Open(root->CreateStream(valueName, typeName), kTKArchiveWriting);
        VRDWriteStreamHeader(archive.get(), VRDStreamHeaderFor(save.fileType, save.revision, save.charset),
                             save.password);
        body(archive.get());
        VRDWriteStreamEnd(archive.get());
        archive->Close();
        // Has to come before the storage's Close, which is what makes the written contents, these
        // properties included, replace the old file.
        if (save.info) VRDDocInfoDrive(save.info, root, save.fileType, false);
        storage->Close();
    });
    // Reached on success and on failure alike, because TKCatch holds the error back until the next
    // line.
    archive->cipher = nullptr;
    if (failed) TKThrow(failed.code);
}

uint32_t VRDContainerReadFile(TKPathRecord* name, VRDContainerOpen* open, const VRDStreamBody& body)
{
    const char* valueName = nullptr;
    const char* typeName = nullptr;
    if (!VRDWorkbookValue(open->fileType, &valueName, &typeName)) Fail(kTKErrBadArgument);
    Owned<TKcRootStorage> storage(NewStorage());
    Owned<VRDcStreamArchive> archive(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0));
    Owned<VRDcFileCheck> check(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcFileCheck(0));
    check->fileType = open->fileType;
    uint32_t answer = 0;
    TKCaught failed = TKCatch([&] {
        TKcStorageRoot* root = storage->Attach(name, kTKAccessRead);
        storage->Open(false, true);
        archive->Open(root->OpenStream(valueName, typeName), kTKArchiveReading);
        answer = VRDReadStreamHeader(archive.get(), &open->header, check.get(), open->password);
        // A non-zero answer from the header check is returned, not thrown; the body and the
        // document info are then left unread.
        if (answer) return;
        body(archive.get());
        archive->BeginRecord(kVRDTagEnd);
        archive->EndRecord();
        if (open->info) VRDDocInfoDrive(open->info, root, open->fileType, true);
    });
    archive->cipher = nullptr;
    if (failed) TKThrow(failed.code);
    return answer;
}

void VRDRoutedRangeCheck(TKcStorageRoot* root)
{
    VRDValueProbe probe;
    TKcStream* stream = nullptr;
    const TKCaught missing =
        TKCatch([&] { stream = root->OpenStream("Routed Range Property", "Routed Range"); });
    if (missing) {
        // Only a failure to open counts as the stream being absent; other errors go on to the
        // caller.
        if (missing.code != kTKErrCannotOpen) TKThrow(missing.code);
        return;
    }
    delete stream;
    TKReportError(kVRDInfoRoutedRange, nullptr, nullptr, nullptr, 0, kReportInformation);
}
