// Lists, embedded objects and references in archives; the record bound to an archive.
#include "framework/kernel/tkdsetrecords.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstream_internal.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"

namespace {

void Empty(TKcArchive* archive, uint16_t tag)
{
    archive->BeginRecord(tag);
    archive->EndRecord();
}

uint16_t NextTag(TKcArchive* archive)
{
    uint16_t tag = 0;
    if (!archive->Peek(&tag, nullptr)) TKStreamFail(kTKErrReadFailed);
    return tag;
}

TKClassId ClassRecord(TKcArchive* archive, uint16_t tag)
{
    archive->BeginRecord(tag);
    TKClassId id = TKArchiveGetWord(archive);
    archive->EndRecord();
    return id;
}

}  // namespace

void TKArchiveBeginList(TKArchiveRecord* record) { Empty(record->saving, kTKTagListBegin); }
void TKArchiveEndList(TKArchiveRecord* record) { Empty(record->saving, kTKTagListEnd); }
void TKArchiveOpenList(TKArchiveRecord* record) { Empty(record->loading, kTKTagListBegin); }
bool TKArchiveListHasMore(TKArchiveRecord* record) { return NextTag(record->loading) != kTKTagListEnd; }
void TKArchiveCloseList(TKArchiveRecord* record) { Empty(record->loading, kTKTagListEnd); }

void TKArchiveSkipObject(TKArchiveRecord* record)
{
    TKcArchive* a = record->loading;
    uint32_t depth = 0;
    do {
        uint16_t tag = NextTag(a);
        if (tag == kTKTagObjectBegin)
            ++depth;
        else if (tag == kTKTagObjectEnd)
            --depth;
        else if (depth == 0)
            TKStreamFail(kTKErrTruncateFailed);
        a->BeginRecord(tag);
        a->EndRecord();
    } while (depth);
}

void TKArchiveWriteObject(TKArchiveRecord* record, TKcObject* object)
{
    TKcArchive* a = record->saving;
    const TKClassId id = object->GetClassId();
    a->BeginRecord(kTKTagObjectBegin);
    TKArchivePutWord(a, id);
    a->EndRecord();
    object->Save(record);
    a->BeginRecord(kTKTagObjectEnd);
    TKArchivePutWord(a, id);
    a->EndRecord();
}

TKcObject* TKArchiveReadObject(TKArchiveRecord* record, TKcObject* owner)
{
    TKcArchive* a = record->loading;
    const TKClassId id = ClassRecord(a, kTKTagObjectBegin);
    TKcObject* object = nullptr;
    // A class whose tool the application does not know is a record damaged, not a request.
    const TKCaught unknown =
        TKCatch([&] { object = id ? TKCreateObject(owner, id, nullptr, nullptr, 0, false) : nullptr; });
    if (unknown && unknown.code != kTKErrNotSupported) TKThrow(unknown.code);
    if (!object) TKStreamFail(kTKErrTruncateFailed);
    TKCaught caught = TKCatch([&] {
        // What a failing load logged is rolled back while the object is still there.
        TKUndoSavepoint();
        object->Load(record);
        if (ClassRecord(a, kTKTagObjectEnd) != id) TKStreamFail(kTKErrTruncateFailed);
    });
    if (caught) {
        TKArchiveDropLoaded(record, owner, object);
        TKThrow(caught.code);
    }
    return object;
}

TKcObject* TKArchiveReadObjectFor(TKArchiveRecord* record, TKcObject* owner,
                                  const std::function<bool(TKcObject*)>& accepts)
{
    TKcObject* object = nullptr;
    const TKCaught refused = TKCatch([&] {
        // What the object's load logged is rolled back before it is dropped.
        TKUndoSavepoint();
        object = TKArchiveReadObject(record, owner);
        if (!accepts(object)) TKStreamFail(kTKErrTruncateFailed);
    });
    if (refused) {
        if (object) TKArchiveDropLoaded(record, owner, object);
        TKThrow(refused.code);
    }
    return object;
}

void TKArchiveDropLoaded(TKArchiveRecord* record, TKcObject* owner, TKcObject* object)
{
    // The map's last use of a self-deleting object would end it before its deletion here: a
    // use of its own keeps it until then. Found by its type, not by a cast: a half-loaded
    // object may answer no cast but its class.
    if (auto* counted = dynamic_cast<TKcRefCountObj*>(object)) counted->AddRef(0);
    if (record->loadMap) TKLoadMapFree(record->loadMap);
    TKObjectDelete(owner, object, 0);
}

void TKArchiveReadInto(TKArchiveRecord* record, TKcObject* object)
{
    TKcArchive* a = record->loading;
    const TKClassId id = ClassRecord(a, kTKTagObjectBegin);
    if (id != object->GetClassId()) TKStreamFail(kTKErrTruncateFailed);
    object->Load(record);
    if (ClassRecord(a, kTKTagObjectEnd) != id) TKStreamFail(kTKErrTruncateFailed);
}
