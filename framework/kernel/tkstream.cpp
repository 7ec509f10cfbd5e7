// The stream base and the public operations that file and container streams share.
#include "framework/kernel/tkstream.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstorage.h"

TKcStream::TKcStream(TKcStorageRoot* owner, uint8_t access)
    : TKcBasicObject(kTKModeBase), owner(owner), access(access)
{
    link.MakeSelfLinked(this);
}

TKcStream::~TKcStream()
{
    if (owner && link.Linked()) owner->streams.Remove(&link, 1, 0);
}

TKcRootStorage* TKGetOwner(TKcStream* stream)
{
    return stream && stream->owner ? stream->owner->storage : nullptr;
}

uint32_t TKcFileStreamBase::Read(void* buffer, uint32_t count, uint32_t* got)
{
    if (got) *got = 0;
    if (!buffer) return 0;
    uint32_t n = ReadBytes(buffer, count);
    if (got) *got = n;
    return 0;
}

void TKcFileStreamBase::Write(const void* data, uint32_t count) { WriteBytes(data, count); }
uint64_t TKcFileStreamBase::Seek(int64_t distance, uint32_t method) { return SeekTo(distance, method); }
uint64_t TKcFileStreamBase::Tell() { return SeekTo(0, kTKSeekCurrent); }

uint64_t TKcFileStreamBase::Size()
{
    uint64_t here = SeekTo(0, kTKSeekCurrent);
    uint64_t end = SeekTo(0, kTKSeekEnd);
    SeekTo(int64_t(here), kTKSeekStart);
    return end;
}

void TKcFileStreamBase::Truncate(uint64_t position) { TruncateAt(position); }
void TKcFileStreamBase::Reopen() { ReopenContent(); }
void TKcFileStreamBase::Commit() { CommitContent(); }

void TKcFileStreamBase::Open(bool create, bool readOnly)
{
    access = readOnly ? kTKAccessRead : create ? kTKAccessCreate : kTKAccessUpdate;
    DoOpen();
}

void TKcFileStreamBase::Close() { DoClose(); }

// A read-only stream stays read-only: reopening never widens what the stream may do. A
// created file is opened again as it is now, not created anew.
void TKcFileStreamBase::ReopenContent()
{
    const uint8_t kept = access;
    CloseContent();
    access = kept == kTKAccessCreate ? uint8_t(kTKAccessUpdate) : kept;
    TKCaught caught = TKCatch([&] { OpenContent(); });
    access = kept;
    if (caught) TKThrow(caught.code);
}

void TKcFileStreamBase::AttachSource(TKPathRecord* from)
{
    NewHandleRecord();
    flags |= kTKStreamOwnsSource;
    source = from;
}
