// The query manager and its query tables saved with the document and read back: the manager's
// data-set record, the definitions of its file in their saved layout, carried in the archive's
// records, then its query tables, each with its name; a loaded query table is bound to the
// definition of its name.
#include "query/dqtool.h"

#include "cellengine/cearchive.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"

#include <strings.h>
#include <cstring>
#include <vector>

namespace {

enum : uint16_t {
    kTagQueryName = 1408,
    kTagDefinitionsSize = 1409,  // the byte count of the saved definitions
    kTagDefinitions = 1410,  // the next piece of them
};
constexpr uint32_t kPiece = 2048;
// More than any file's definitions can hold: a larger count is a damaged file.
constexpr uint32_t kMostDefinitionBytes = 64u << 20;

void PutLong(TKcArchive* a, uint32_t value)
{
    CEArchivePutShort(a, uint16_t(value));
    CEArchivePutShort(a, uint16_t(value >> 16));
}

uint32_t GetLong(TKcArchive* a)
{
    uint32_t low = CEArchiveGetShort(a);
    return low | uint32_t(CEArchiveGetShort(a)) << 16;
}

}  // namespace

void DQcQuery::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    if (!(record->flags & kTKPersistDeep)) return;
    char own[kDQNameRoom];
    GetName(own, sizeof own);
    record->saving->BeginRecord(kTagQueryName);
    CEArchivePutText(record->saving, own);
    record->saving->EndRecord();
}

void DQcQuery::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    if (!(record->flags & kTKPersistDeep)) return;
    TKcArchive* a = record->loading;
    a->BeginRecord(kTagQueryName);
    char text[kDQNameRoom] = {};
    a->ReadText(text, sizeof text);
    a->EndRecord();
    std::memcpy(name, text, kDQNameRoom - 1);
    // The definition of that name among the file's that the manager read.
    DCLContext* c = tool->context;
    CLcFolder* folder = Document();
    tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    uint32_t count = c->count;
    std::vector<DCLQueryDef*> active(count + 1);
    if (DQAStatusCode(c, DCLListActiveQueries(c, &count, active.data()))) return;
    for (uint32_t i = 0; i < count && !definition; ++i) {
        const char* other = nullptr;
        if (DQAStatusCode(c, DCLGetQueryName(c, active[i], &other)) == 0 && other &&
            strcasecmp(other, name) == 0)
            definition = active[i];
    }
    definitionMode = false;
}

void DQcDBMgr::Save(TKArchiveRecord* record)
{
    TKcListDSet::Save(record);
    if (!(record->flags & kTKPersistDeep)) return;
    TKcArchive* a = record->saving;
    CLcFolder* folder = Document();
    tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    TKcMemoryStream saved(0);
    uint32_t rc = DCLSaveQueries(tool->context, &saved);
    // A file without definitions keeps the header alone, which is no failure.
    if (uint32_t code = DQAStatusCode(tool->context, rc); code && code != kDCLErrFailed)
        TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    std::vector<uint8_t> bytes(size_t(saved.Size()));
    saved.Seek(0, kTKSeekStart);
    uint32_t got = 0;
    if (!bytes.empty()) saved.Read(bytes.data(), uint32_t(bytes.size()), &got);
    a->BeginRecord(kTagDefinitionsSize);
    PutLong(a, got);
    a->EndRecord();
    for (uint32_t at = 0; at < got; at += kPiece) {
        a->BeginRecord(kTagDefinitions);
        TKArchivePutBytes(a, bytes.data() + at, got - at < kPiece ? got - at : kPiece);
        a->EndRecord();
    }
    TKDSetSaveMembers(&members, record);
}

void DQcDBMgr::Load(TKArchiveRecord* record)
{
    TKcListDSet::Load(record);
    if (!(record->flags & kTKPersistDeep)) return;
    TKcArchive* a = record->loading;
    a->BeginRecord(kTagDefinitionsSize);
    const uint32_t size = GetLong(a);
    a->EndRecord();
    if (size > kMostDefinitionBytes) TKReportError(kDCLErrSaved, nullptr, nullptr, nullptr, 0, 0);
    TKcMemoryStream saved(0);
    std::vector<uint8_t> piece(kPiece);
    for (uint32_t at = 0; at < size; at += kPiece) {
        const uint32_t n = size - at < kPiece ? size - at : kPiece;
        uint16_t length = 0;
        if (!a->Peek(nullptr, &length) || length != n)
            TKReportError(kDCLErrSaved, nullptr, nullptr, nullptr, 0, 0);
        a->BeginRecord(kTagDefinitions);
        TKMemStreamRead(a, piece.data(), n);
        a->EndRecord();
        saved.Write(piece.data(), n);
    }
    saved.Seek(0, kTKSeekStart);
    CLcFolder* folder = Document();
    tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    uint32_t count = 0;
    if (size) DQACheck(tool->context, DCLLoadQueries(tool->context, &count, &saved));
    TKArchiveOpenList(record);
    while (TKArchiveListHasMore(record)) {
        TKcObject* child = TKArchiveReadObjectFor(record, this, [](TKcObject* object) {
            return TKCastTo<DQcQuery>(object, kDQcQueryId) != nullptr;
        });
        AddChild(child, 0);
    }
    TKArchiveCloseList(record);
    Listen();
}

uint32_t DQSaveDefinitions(DQcDBMgr* manager, TKcStream* stream)
{
    CLcFolder* folder = manager->Document();
    manager->tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    return DQAStatusCode(manager->tool->context, DCLSaveQueries(manager->tool->context, stream));
}

uint32_t DQAdoptDefinitions(DQcDBMgr* manager, TKcStream* stream)
{
    DCLContext* c = manager->tool->context;
    CLcFolder* folder = manager->Document();
    manager->tool->files.current = folder && folder->fileId >= 0 ? uint16_t(folder->fileId) : 0;
    uint32_t count = 0;
    if (uint32_t code = DQAStatusCode(c, DCLLoadQueries(c, &count, stream))) return code;
    std::vector<DCLQueryDef*> loaded(count + 1);
    DCLGetFileQueries(c, count, loaded.data());
    // Each definition gets its query table, bound to it; the tables are unattached, so they
    // make no definition of their own.
    for (uint32_t i = 0; i < count; ++i) {
        auto* query =
            TKCastTo<DQcQuery>(manager->NewChild(kDQcQueryId, nullptr, nullptr, 0, false), kDQcQueryId);
        if (!query) return kDCLErrNoMemory;
        query->definition = loaded[i];
        query->definitionMode = false;
    }
    return 0;
}

CLcFolder* DQcDBMgr::Document()
{
    for (TKcNRoot* at = owner; at; at = at->owner)
        if (CLcFolder* folder = TKCastTo<CLcFolder>(at, kCLcFolderId)) return folder;
    return nullptr;
}
