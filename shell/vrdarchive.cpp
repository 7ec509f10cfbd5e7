// The record-stream archive: committing and flushing records, groups, references, seeking
// and the format-version warning.
#include "shell/vrdarchive.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "shell/base/vrderror.h"

#include <cstring>

namespace {

[[noreturn]] void Fail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The next record as it stands (never deciphered): its tag, its payload and the
// payload's length; false at the end of the stream.
bool NextRaw(VRDcStreamArchive* a, uint16_t* tag, const uint8_t** payload, uint16_t* length)
{
    if (a->open || !a->Peek(tag, length)) return false;
    *payload = a->buffer + a->readPos + kTKArchiveRecordHead;
    return true;
}

void StepOver(VRDcStreamArchive* a)
{
    a->readPos += kTKArchiveRecordHead + Get16(a->buffer + a->readPos + 2);
}

// The id of the group record that comes next, which must have the tag.
uint32_t ExpectGroupRecord(VRDcStreamArchive* a, uint16_t wanted)
{
    uint16_t tag = 0, length = 0;
    const uint8_t* payload = nullptr;
    if (!NextRaw(a, &tag, &payload, &length) || tag != wanted || length < 4) Fail(kTKErrTruncateFailed);
    const uint32_t id = Get32(payload);
    StepOver(a);
    return id;
}

void LoadAsCurrent(VRDcStreamArchive* a, TKcObject* object)
{
    TKcObject* before = a->current;
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    a->current = root && root->IsDSet() ? object : nullptr;
    object->Load(a->record);
    a->current = before;
}

void PutGroupRecord(VRDcStreamArchive* a, uint16_t tag, uint32_t id)
{
    if (a->open || a->mode != kTKArchiveWriting) Fail(kTKErrNotSupported);
    uint8_t* payload = VRDArchivePayload(a);
    const uint8_t bytes[4] = {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
    std::memcpy(payload, bytes, 4);
    VRDArchiveCommitRecord(a, tag, 4);
}

}  // namespace

VRDcStreamArchive::VRDcStreamArchive(uint16_t mode) : TKcStreamArchive(kTKModeBase)
{
    TKConstructed(this, mode);
}

bool VRDcStreamArchive::RecordConsumed()
{
    if (mode != kTKArchiveReading) return true;
    return cursor == recordEnd;
}

uint32_t VRDcStreamArchive::WriteReference(TKcRefCountObj* object)
{
    if (!record || !(record->flags & kVRDRecordReferences)) return 0;
    if (object->savedPass == record->pass) return 2;
    VRDArchiveCommitRecord(this, kVRDTagReference, 0);
    object->Save(record);
    return 1;
}

void VRDcStreamArchive::ReadReference(TKcObject* object)
{
    if (!record || !(record->flags & kVRDRecordReferences)) return;
    uint16_t tag = 0, length = 0;
    const uint8_t* payload = nullptr;
    if (!NextRaw(this, &tag, &payload, &length) || tag != kVRDTagReference) return;
    StepOver(this);
    LoadAsCurrent(this, object);
}

void VRDcStreamArchive::WriteGroup(TKcObject* object)
{
    const uint32_t id = object->GetClassId();
    PutGroupRecord(this, kVRDTagGroupBegin, id);
    object->Save(record);
    PutGroupRecord(this, kVRDTagGroupEnd, id);
}

void VRDcStreamArchive::ReadGroup(TKcObject* object)
{
    BeginGroup();
    LoadObject(object);
    EndGroup(0, false);
}

uint32_t VRDcStreamArchive::BeginGroup() { return ExpectGroupRecord(this, kVRDTagGroupBegin); }

uint32_t VRDcStreamArchive::PeekGroup()
{
    uint16_t tag = 0, length = 0;
    const uint8_t* payload = nullptr;
    if (!NextRaw(this, &tag, &payload, &length) || tag != kVRDTagGroupBegin || length < 4) return 0;
    return Get32(payload);
}

void VRDcStreamArchive::LoadObject(TKcObject* object) { LoadAsCurrent(this, object); }

void VRDcStreamArchive::EndGroup(uint32_t id, bool checked)
{
    if (ExpectGroupRecord(this, kVRDTagGroupEnd) != id && checked) Fail(kTKErrTruncateFailed);
}

void VRDWriteObjectDeep(VRDcStreamArchive* archive, TKcObject* object)
{
    TKObjectNumbers numbers;
    TKArchiveRecord record{kTKPersistDeep, TKPersistNewPass(), nullptr, archive, &numbers, nullptr};
    archive->record = &record;
    const TKCaught caught = TKCatch([&] { archive->WriteGroup(object); });
    archive->record = nullptr;
    if (caught) TKThrow(caught.code);
}

void VRDReadObjectDeep(VRDcStreamArchive* archive, TKcObject* object)
{
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{kTKPersistDeep, TKPersistNewPass(), archive, nullptr, &numbers, &map};
    archive->record = &record;
    const TKCaught caught = TKCatch([&] { archive->ReadGroup(object); });
    archive->record = nullptr;
    if (caught) {
        TKLoadMapFree(&map);
        TKThrow(caught.code);
    }
    TKResolveLoadFixups(&map);
}

void VRDcStreamArchive::SkipGroup()
{
    const uint32_t id = ExpectGroupRecord(this, kVRDTagGroupBegin);
    for (;;) {
        uint16_t tag = 0, length = 0;
        const uint8_t* payload = nullptr;
        if (!NextRaw(this, &tag, &payload, &length) || tag == kVRDTagEnd) Fail(kTKErrTruncateFailed);
        const bool sameId = length >= 4 && Get32(payload) == id;
        StepOver(this);
        if (tag == kVRDTagGroupBegin && sameId) Fail(kTKErrTruncateFailed);
        if (tag == kVRDTagGroupEnd && sameId) return;
    }
}

void VRDcStreamArchive::FindGroup(uint32_t id, TKcObject* object)
{
    bool rewound = false;
    for (;;) {
        uint16_t tag = 0, length = 0;
        const uint8_t* payload = nullptr;
        const bool more = NextRaw(this, &tag, &payload, &length);
        if (!more || tag == kVRDTagEnd) {
            if (rewound) Fail(kTKErrTruncateFailed);
            rewound = true;
            SeekTo(0);
            continue;
        }
        const bool found = tag == kVRDTagGroupBegin && length >= 4 && Get32(payload) == id;
        StepOver(this);
        if (found) break;
    }
    if (object) object->Load(record);
}

void VRDcStreamArchive::SeekTo(uint64_t position)
{
    if (mode == kTKArchiveWriting) {
        VRDArchiveFlush(this);
    } else {
        readPos = writePos = 0;
        atEnd = false;
    }
    stream->Seek(int64_t(position), kTKSeekStart);
}

void VRDcStreamArchive::WarnOnce()
{
    if (warnFlags & kVRDArchiveWarned) return;
    warnFlags = kVRDArchiveWarned;
    TKReportError(kVRDInfoRecordLeftOut, nullptr, nullptr, nullptr, 0, 0);
}

uint8_t* VRDArchivePayload(VRDcStreamArchive* archive)
{
    return archive->buffer + archive->writePos + kTKArchiveRecordHead;
}

uint8_t* VRDArchiveCommitRecord(VRDcStreamArchive* archive, uint16_t tag, uint16_t length)
{
    if (archive->open || archive->mode != kTKArchiveWriting || length > kTKArchivePieceSize)
        Fail(kTKErrWriteFailed);
    TKArchiveAppendRecord(archive, tag, length);
    return VRDArchivePayload(archive);
}

void VRDArchiveFlush(VRDcStreamArchive* archive)
{
    if (archive->writePos) {
        archive->stream->Write(archive->buffer, archive->writePos);
        archive->progress += archive->writePos;
    }
    archive->writePos = 0;
}

void VRDArchiveAttachCipher(VRDcStreamArchive* archive, VRDcFileCipher* cipher)
{
    if (cipher) cipher->position = 0;
    archive->cipher = cipher;
}
