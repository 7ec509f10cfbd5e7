// The container stream: a container file carried by a file stream of a plain storage of
// its own, and the value streams on its values. Closing the container keeps what was
// written; releasing it without a close (a save that failed) drops it, so the file stays
// as it was at the last commit. A container made anew (access mode 3) is written into a new
// file beside its file, which it replaces at the close (tkstreamreplace.cpp).
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstorage.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkstream_internal.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32path.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kContainerType = "WK3";
// Options of the library's type lookup: open, and create when missing.
constexpr uint32_t kTypeOpen = 0x10012;
constexpr uint32_t kTypeCreate = 0x11012;

// The plain storage that carries a container, found through its file stream.
void DeleteCarrier(TKcStream* file) { delete TKGetOwner(file); }

// The container's path in the file system, beside which the library keeps its commit
// journal; empty when the name has none.
std::string JournalPath(TKPathRecord* source)
{
    char path[kTKPathFullSize];
    std::string linuxPath;
    if (TKStrToSecondCodePage(source->GetPath(), path, sizeof path) != kTKTextDone ||
        !W32DosToLinux(path, linuxPath))
        return {};
    return linuxPath;
}

// The kernel code of a library status that ends a call: damage has its own.
uint32_t FailureOf(uint32_t status, uint32_t otherwise)
{
    return status == kStgDamaged ? kTKErrDamaged : otherwise;
}

// Whether the container is of the type this kernel makes; any other is not a document file.
bool OfOurType(StgContainer* container)
{
    char type[8] = {};
    return StgContainerType(container, type, sizeof type) == kStgOk && std::strcmp(type, kContainerType) == 0;
}

}  // namespace

TKContainerHandle::TKContainerHandle(uint16_t mode) : TKcObject(kTKModeBase) { TKConstructed(this, mode); }

TKcContainerStream::TKcContainerStream(TKPathRecord* from, uint16_t mode)
    : TKcFileStreamBase(nullptr, kTKAccessNone)
{
    AttachSource(from);
    TKConstructed(this, mode);
}

TKcContainerStream::TKcContainerStream(TKContainerHandle* shared, TKcStorageRoot* owner, uint8_t access,
                                       uint16_t mode)
    : TKcFileStreamBase(owner, access)
{
    handle = shared;
    position = static_cast<TKValuePosition*>(
        TKMemAlloc(kTKGeneralPool, sizeof(TKValuePosition), kTKMemZeroFill, kTKCleanupKeep));
    TKConstructed(this, mode);
}

TKcContainerStream::~TKcContainerStream()
{
    if (flags & kTKStreamOwnsSource) {
        TKStreamQuietly([&] { ReleaseHandle(); });
        FreeHandleRecord();
        delete source;
        source = nullptr;
        flags &= ~kTKStreamOwnsSource;
    } else {
        if (handle) TKStreamQuietly([&] { Unlock(); });
        TKMemFree(position);
    }
}

void TKcContainerStream::NewHandleRecord()
{
    handle = new (kTKAllocUnmanaged, kTKGeneralPool) TKContainerHandle(0);
    ForgetHandle();
}

void TKcContainerStream::FreeHandleRecord()
{
    delete Record();
    handle = nullptr;
}

void TKcContainerStream::ForgetHandle()
{
    if (!Record()) return;
    Record()->file = nullptr;
    Record()->container = nullptr;
}

void TKcContainerStream::OpenFile()
{
    if (!Record() || !source) TKStreamFail(kTKErrCannotOpen);
    if (Record()->file) CloseContent();
    if (access == kTKAccessNone || access > kTKAccessCreate) return;
    auto* plain = new (TKAllocType(0), kTKGeneralPool) TKcStreamRootStorage(0);
    TKCaught caught = TKCatch([&] {
        TKcStorageRoot* root = nullptr;
        if (access == kTKAccessCreate) {
            root = StartNewFile(plain);
        } else {
            root = plain->Attach(source, access);
            plain->Open(false, access == kTKAccessRead);
        }
        plain->stream->flags |= kTKStreamNoLocking;
        Record()->file = access == kTKAccessCreate ? root->CreateStream(nullptr, nullptr)
                                                   : root->OpenStream(nullptr, nullptr);
        plain->stream->flags &= ~kTKStreamNoLocking;
    });
    if (caught) {
        Record()->file = nullptr;
        delete plain;
        DropNewFile();
        TKThrow(caught.code);
    }
}

void TKcContainerStream::OpenContent()
{
    OpenFile();
    TKContainerHandle* r = Record();
    if (!r->file) return;
    r->fileSystemKind = 0;  // one kind of file system here
    StgContext* context = TKContainerContext();
    // A new file needs no journal beside it: a save cut short leaves the old file untouched.
    const std::string path = access == kTKAccessCreate ? std::string() : JournalPath(source);
    r->status =
        access == kTKAccessCreate
            ? StgContainerCreate(context, TKContainerHandlers, r->file, nullptr, kContainerType,
                                 &r->container)
            : StgContainerOpen(context, TKContainerHandlers, r->file, path.c_str(),
                               access == kTKAccessUpdate ? uint32_t(kStgOpenUpdate) : 0u, &r->container);
    if (r->status == kStgOk && !OfOurType(r->container)) {
        StgContainerAbandon(r->container);
        r->container = nullptr;
        r->status = kStgDamaged;
    }
    if (r->status == kStgOk) return;
    TKcStream* file = r->file;
    ForgetHandle();
    DeleteCarrier(file);
    if (r->status == kStgUnfinished && access == kTKAccessRead) return PlayBackJournal();
    DropNewFile();
    TKStreamFail(FailureOf(r->status, kTKErrCannotOpen));
}

void TKcContainerStream::Rewind(const char* objectName, const char* typeName)
{
    if (!Record()->file) OpenContent();
    const bool changes = access == kTKAccessUpdate || access == kTKAccessCreate;
    if (changes) Lock();
    TKContainerHandle* r = Record();
    StgValue value = 0;
    r->status = kStgBadArgument;
    if (objectName && typeName && position) {
        int32_t type = StgTypeHandle(r->container, typeName, kTypeOpen);
        if (type < 0 && access == kTKAccessCreate) type = StgTypeHandle(r->container, typeName, kTypeCreate);
        r->status = type < 0 ? uint32_t(-type)
                    : access == kTKAccessCreate
                        ? uint32_t(StgValueCreate(r->container, objectName, type, &value))
                        : uint32_t(StgValueOpen(r->container, objectName, type, &value));
        // A value made anew holds only what is written now, not what an earlier save left.
        if (r->status == kStgOk && access == kTKAccessCreate)
            r->status = StgValueSetSize(r->container, value, 0);
    }
    if (r->status != kStgOk) {
        if (changes) TKStreamQuietly([&] { Unlock(); });
        TKStreamFail(FailureOf(r->status, kTKErrCannotOpen));
    }
    position->value = value;
    position->position = 0;
}

void TKcContainerStream::Lock()
{
    if (Record() && Record()->file) Record()->file->Lock();
}

void TKcContainerStream::Unlock()
{
    if (Record() && Record()->file) Record()->file->Unlock();
}

uint32_t TKcContainerStream::ReadBytes(void* buffer, uint32_t count)
{
    TKContainerHandle* r = Record();
    if (!position || !r || !r->container) TKStreamFail(kTKErrReadFailed);
    uint32_t got = 0;
    r->status = StgValueRead(r->container, position->value, position->position, buffer, count, &got);
    if (r->status != kStgOk) TKStreamFail(FailureOf(r->status, kTKErrReadFailed));
    position->position += got;
    return got;
}

void TKcContainerStream::WriteBytes(const void* data, uint32_t count)
{
    TKContainerHandle* r = Record();
    if (!position || !r || !r->container) TKStreamFail(kTKErrWriteFailed);
    r->status = StgValueWrite(r->container, position->value, position->position, data, count);
    if (r->status != kStgOk) TKStreamFail(kTKErrWriteFailed);
    position->position += count;
}

void TKcContainerStream::WriteLine(const char* text, uint32_t length)
{
    WriteBytes(text, length);
    WriteBytes("\r\n", 2);
}

uint64_t TKcContainerStream::SeekTo(int64_t distance, uint32_t method)
{
    TKContainerHandle* r = Record();
    if (!position || !r || !r->container) TKStreamFail(kTKErrTruncateFailed);
    uint64_t base = 0;
    if (method == kTKSeekCurrent) {
        base = position->position;
    } else if (method == kTKSeekEnd) {
        r->status = StgValueSize(r->container, position->value, &base);
        if (r->status != kStgOk) TKStreamFail(FailureOf(r->status, kTKErrTruncateFailed));
    } else if (method != kTKSeekStart) {
        TKStreamFail(kTKErrTruncateFailed);
    }
    if (distance < 0 && uint64_t(-distance) > base) TKStreamFail(kTKErrTruncateFailed);
    position->position = base + uint64_t(distance);
    return position->position;
}

void TKcContainerStream::TruncateAt(uint64_t at)
{
    TKContainerHandle* r = Record();
    if (!position || !r || !r->container) TKStreamFail(kTKErrTruncateFailed);
    r->status = StgValueSetSize(r->container, position->value, at);
    if (r->status != kStgOk) TKStreamFail(kTKErrTruncateFailed);
    position->position = at;
}

void TKcContainerStream::ReleaseHandle()
{
    TKContainerHandle* r = Record();
    uint32_t status = kStgOk;
    if (r && r->file) {
        TKcStream* file = r->file;
        status = r->status = StgContainerAbandon(r->container);
        ForgetHandle();
        DeleteCarrier(file);
    }
    DropNewFile();
    if (status != kStgOk) TKStreamFail(kTKErrCloseFailed);
}

void TKcContainerStream::CloseContent()
{
    TKContainerHandle* r = Record();
    if (!r || !r->file) return;
    TKStreamQuietly([&] { Unlock(); });
    TKcStream* file = r->file;
    r->status = StgContainerClose(r->container);
    ForgetHandle();
    DeleteCarrier(file);
    if (r->status != kStgOk) {
        DropNewFile();
        TKStreamFail(kTKErrCloseFailed);
    }
    if (newFile) PutNewFileInPlace();
}

void TKcContainerStream::CommitContent()
{
    TKContainerHandle* r = Record();
    if (!r || !r->container) return;
    r->status = StgContainerCommit(r->container);
    if (r->status != kStgOk) TKStreamFail(kTKErrWriteFailed);
}
