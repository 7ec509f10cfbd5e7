// The native document load: root objects made by class id, the stream read between header
// and end record, and the container's loading flags around it.
#include "shell/vrddocload.h"

#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "shell/base/vrderror.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerfile.h"
#include "shell/vrdcontainerstream.h"
#include "shell/vrdfileheader.h"
#include "shell/vrdpropset.h"

#include <memory>

namespace {

constexpr const char* kValueName = "Vyn Property";
constexpr const char* kValueType = "Vyn";
constexpr uint32_t kClassIndexBits = 0x0001FE00;

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

struct ObjectDeleter {
    void operator()(TKcObject* o) const { delete o; }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

}  // namespace

bool VRDIsLoadableClass(TKClassId classId)
{
    // The index 0 of a group is its tool.
    return classId != kVRDApplId && (classId & kClassIndexBits) != 0;
}

TKcObject* VRDRecordReadNewObject(VRDcStreamArchive* archive, TKcDSet* owner, bool checked)
{
    const uint32_t classId = archive->BeginGroup();
    TKcObject* made =
        VRDIsLoadableClass(classId) ? owner->NewChild(classId, nullptr, nullptr, 0, false) : nullptr;
    auto* root = TKCastTo<TKcNRoot>(made, kTKcNRootId);
    if (!root || !root->AcceptsArchive(archive)) {
        delete made;
        Fail(kTKErrTruncateFailed);
    }
    const TKCaught failed = TKCatch([&] {
        // What a failing load logged is rolled back while the object is still there.
        TKUndoSavepoint();
        archive->LoadObject(made);
        archive->EndGroup(classId, checked);
    });
    if (failed) {
        if (archive->record)
            TKArchiveDropLoaded(archive->record, owner, made);
        else
            delete made;
        TKThrow(failed.code);
    }
    return made;
}

uint32_t VRDDocLoadStream(VRDcCNVardle* doc, TKcStream* stream, VRDDocLoad* load)
{
    Owned<VRDcStreamArchive> archive(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0));
    Owned<VRDcFileCheck> check(new (kTKAllocUnmanaged, kTKGeneralPool) VRDcFileCheck(0));
    check->fileType = uint8_t(load->typeCode);
    TKLoadMap map;
    TKObjectNumbers numbers;
    // Read as deep as the container writes its stream object.
    TKArchiveRecord record{kTKPersistDeep, TKPersistNewPass(), archive.get(), nullptr, &numbers, &map};
    archive->record = &record;
    TKcObject* read = nullptr;
    const VRDContainerLoadMark mark = VRDContainerMark(doc);
    uint32_t answer = 0;
    const TKCaught failed = TKCatch([&] {
        // A failure rolls back what the load logged before what it read is deleted.
        TKUndoSavepoint();
        archive->Open(stream, kTKArchiveReading);
        answer = VRDReadStreamHeader(archive.get(), &load->header, check.get(), load->password);
        if (answer) return;
        if (load->header.charset != load->codePage) archive->flags |= kTKArchiveConvertTexts;
        // The container's own part carries its content; a stream of an earlier save holds the
        // content alone, and one without content ends right after its header.
        uint16_t tag = 0;
        if (VRDIsPackManagerClass(archive->PeekGroup()))
            read = VRDReadContainerStream(archive.get(), doc);
        else if (!archive->Peek(&tag, nullptr) || tag != kVRDTagEnd)
            read = VRDRecordReadNewObject(archive.get(), doc, true);
        archive->BeginRecord(kVRDTagEnd);
        archive->EndRecord();
        TKResolveLoadFixups(&map);
    });
    archive->cipher = nullptr;
    if (failed || answer) {
        TKLoadMapFree(&map);
        delete read;
        VRDContainerDropSince(doc, mark);
        if (failed) TKThrow(failed.code);
        return answer;
    }
    if (load->header.word == 5) doc->flags |= kVRDDocFlagSubKind5;
    if (load->header.flags & kVRDHeaderState40)
        doc->flags |= kVRDDocFlagAlwaysReserve;
    else
        doc->flags &= ~kVRDDocFlagAlwaysReserve;
    if (check->status) doc->flags |= kVRDDocFlagHasPassword;
    delete doc->streamObject;
    doc->streamObject = read;
    return 0;
}

uint32_t VRDDocLoadFromStorage(VRDcCNVardle* doc, TKcRootStorage* storage, VRDDocLoad* load)
{
    const uint32_t loadingBits = kVRDDocFlagLoading | kVRDDocFlagContentLow | kVRDDocFlagContentHigh;
    doc->flags = (doc->flags | loadingBits) & ~kVRDDocFlagIdle;
    uint32_t answer = 0;
    const TKCaught failed = TKCatch([&] {
        const char* valueName = kValueName;
        const char* valueType = kValueType;
        VRDWorkbookValue(uint8_t(load->typeCode), &valueName, &valueType);
        if (!storage->root) Fail(kTKErrCannotOpen);
        TKcStream* stream = storage->root->OpenStream(valueName, valueType);
        // The header decides first whether this release reads the file at all.
        VRDFileHeader header{};
        uint8_t second[kVRDSecondRecordBytes];
        int32_t detected = 255;
        if (const uint32_t refused = VRDDetectHeader(stream, 255, false, &header, second, &detected))
            // The container's own value without a header to read is a damaged file, not one of
            // another format.
            Fail(refused == kVRDErrNotThisFormat && !header.version ? uint32_t(kTKErrReadFailed) : refused);
        stream->Seek(0, kTKSeekStart);
        answer = VRDDocLoadStream(doc, stream, load);
        if (!answer)
            VRDLoadDocInfo(doc, storage->root, load->typeCode, load->header.charset != load->codePage);
    });
    doc->flags = (doc->flags & ~loadingBits) | kVRDDocFlagIdle;
    if (failed) TKThrow(failed.code);
    return answer;
}
