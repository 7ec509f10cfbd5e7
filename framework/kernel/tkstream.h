// Streams: the framework's byte channels. The file stream over a Win32 file, the container
// stream over a container file or one of its values (platform/storage), and their common
// base; memory streams are in tkmemstream.h. Streams are objects (`new (type, pool)`,
// deleted with `delete`); every failure is reported with the file codes of tkerror.h and
// so raised. User-interface thread only.
#pragma once

#include "framework/kernel/tkfile.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkpath.h"
#include "platform/storage/storage.h"

#include <cstdint>

class TKcRootStorage;
class TKcStorageRoot;

// Access modes.
enum : uint8_t { kTKAccessNone = 0, kTKAccessRead = 1, kTKAccessUpdate = 2, kTKAccessCreate = 3 };
// Bits of a stream's flags.
enum : uint8_t {
    kTKStreamOwnsSource = 0x01,  // deletes its source and closes the file with itself
    kTKStreamLocked = 0x02,
    kTKStreamNoLocking = 0x04,  // a plain storage's stream while a container opens through it
};
// Seek methods.
enum : uint32_t { kTKSeekStart = 0, kTKSeekCurrent = 1, kTKSeekEnd = 2 };

class TKcStream : public TKcBasicObject {
public:
    ~TKcStream() override;  // takes the stream out of its owner's list

    // The public operations.
    virtual uint32_t Read(void* buffer, uint32_t count,
                          uint32_t* got) = 0;  // answers 0; null buffer: nothing
    virtual void Write(const void* data, uint32_t count) = 0;
    virtual void WriteLine(const char* text, uint32_t length) = 0;  // the bytes, then CR LF
    virtual uint64_t Seek(int64_t distance, uint32_t method) = 0;  // the new position
    virtual uint64_t Tell() = 0;
    virtual uint64_t Size() = 0;
    virtual void Truncate(uint64_t position) = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void Reopen() = 0;  // closes and opens again in the stream's own access mode
    virtual void Commit() = 0;
    // Read-only gives access mode 1, else create gives 3, else 2; then opens.
    virtual void Open(bool create, bool readOnly) = 0;
    virtual void Close() = 0;

    TKPathRecord* source = nullptr;  // the file it opened, or null for a shared stream
    TKcStorageRoot* owner;  // the root object that made it, or null
    TKListLink link;  // in the owner's list of streams
    uint8_t access;
    uint8_t flags = 0;
    void* handle = nullptr;  // the handle record, shared by the streams of one storage

protected:
    TKcStream(TKcStorageRoot* owner, uint8_t access);
};

// The storage of the root object that made the stream, or null for a stream without owner.
TKcRootStorage* TKGetOwner(TKcStream* stream);

// The operations by their framework names.
inline uint32_t TKStreamRead(TKcStream* s, void* buffer, uint32_t count, uint32_t* got)
{
    return s->Read(buffer, count, got);
}
inline void TKStreamWrite(TKcStream* s, const void* data, uint32_t count) { s->Write(data, count); }
inline void TKStreamWriteLine(TKcStream* s, const char* text, uint32_t length) { s->WriteLine(text, length); }
inline uint64_t TKStreamSeek(TKcStream* s, int64_t distance, uint32_t method)
{
    return s->Seek(distance, method);
}
inline uint64_t TKStreamTell(TKcStream* s) { return s->Tell(); }
inline uint64_t TKStreamSize(TKcStream* s) { return s->Size(); }
inline void TKStreamTruncate(TKcStream* s, uint64_t position) { s->Truncate(position); }
inline void TKStreamLock(TKcStream* s) { s->Lock(); }
inline void TKStreamUnlock(TKcStream* s) { s->Unlock(); }
inline void TKStreamReopen(TKcStream* s) { s->Reopen(); }
inline void TKStreamCommit(TKcStream* s) { s->Commit(); }
inline void TKStreamOpen(TKcStream* s, bool create, bool readOnly) { s->Open(create, readOnly); }
inline void TKStreamClose(TKcStream* s) { s->Close(); }

// What file and container streams share: the public operations over the class operations.
class TKcFileStreamBase : public TKcStream {
public:
    uint32_t Read(void* buffer, uint32_t count, uint32_t* got) override;
    void Write(const void* data, uint32_t count) override;
    uint64_t Seek(int64_t distance, uint32_t method) override;
    uint64_t Tell() override;
    uint64_t Size() override;
    void Truncate(uint64_t position) override;
    void Reopen() override;
    void Commit() override;
    void Open(bool create, bool readOnly) override;
    void Close() override;

    // The class operations.
    virtual void ForgetHandle() = 0;
    virtual void OpenContent() = 0;
    virtual void OpenFile() = 0;
    virtual void NewHandleRecord() = 0;  // makes the handle record, then ForgetHandle
    // Positions at the start, opening what is closed; a container stream opens or creates
    // the named value.
    virtual void Rewind(const char* objectName, const char* typeName) = 0;
    virtual void ReleaseHandle() = 0;
    virtual void DoOpen() { OpenContent(); }
    virtual void DoClose() { CloseContent(); }
    virtual uint32_t ReadBytes(void* buffer, uint32_t count) = 0;
    virtual void WriteBytes(const void* data, uint32_t count) = 0;
    virtual uint64_t SeekTo(int64_t distance, uint32_t method) = 0;
    virtual void CloseContent() = 0;
    virtual void CommitContent() = 0;
    virtual void FreeHandleRecord() = 0;
    virtual void ReopenContent();
    virtual void TruncateAt(uint64_t position) = 0;

protected:
    using TKcStream::TKcStream;
    // Takes the file-name object as the stream's own source and makes its handle record.
    void AttachSource(TKPathRecord* source);
};

// The handle record of file streams: the Win32 handle, INVALID_HANDLE_VALUE when closed,
// and how many of the streams sharing it hold the file's lock.
struct TKFileHandleRecord {
    HANDLE handle;
    uint32_t lockers;
};

class TKcFileStream : public TKcFileStreamBase, public TKFileHandleStream {
public:
    // On a file-name object, which the stream then owns (TKFileStreamCtor).
    TKcFileStream(TKPathRecord* source, uint16_t mode);
    // On another stream's handle record (TKSharedFileStreamCtor).
    TKcFileStream(TKFileHandleRecord* shared, TKcStorageRoot* owner, uint8_t access, uint16_t mode);
    // An owner closes the file and deletes its source; a sharer only unlocks.
    ~TKcFileStream() override;

    void WriteLine(const char* text, uint32_t length) override;
    // The whole file, unless it has no owner or the owner's storage says not; streams on one
    // handle share the lock, which goes when the last of them unlocks.
    void Lock() override;
    void Unlock() override;

    void ForgetHandle() override;
    void OpenContent() override { OpenFile(); }
    void OpenFile() override;
    void NewHandleRecord() override;
    void Rewind(const char* objectName, const char* typeName) override;  // names ignored
    void ReleaseHandle() override;
    uint32_t ReadBytes(void* buffer, uint32_t count) override;
    void WriteBytes(const void* data, uint32_t count) override;
    uint64_t SeekTo(int64_t distance, uint32_t method) override;
    void CloseContent() override;  // unlocks, then releases the handle
    void CommitContent() override;
    void FreeHandleRecord() override;
    void TruncateAt(uint64_t position) override;

    HANDLE FileHandle() override;
    TKFileHandleRecord* Record() const { return static_cast<TKFileHandleRecord*>(handle); }
};

// The handle record of container streams: the container, carried by a file stream that a
// plain storage of its own opened, and the library's answers.
class TKContainerHandle : public TKcObject {
public:
    explicit TKContainerHandle(uint16_t mode);

    TKcStream* file = nullptr;  // the file stream carrying the container, null while closed
    StgContainer* container = nullptr;
    uint32_t status = kStgOk;  // of the last library call
    uint32_t fileSystemKind = 0;
};

// Where a value stream stands: the value and the position in it.
struct TKValuePosition {
    StgValue value;
    uint64_t position;
};

class TKcContainerStream : public TKcFileStreamBase {
public:
    // On a file-name object, which the stream then owns (TKContainerStreamCtor).
    TKcContainerStream(TKPathRecord* source, uint16_t mode);
    // One value of another container stream's container (TKValueStreamCtor); the names
    // are given to Rewind.
    TKcContainerStream(TKContainerHandle* shared, TKcStorageRoot* owner, uint8_t access, uint16_t mode);
    // An owner abandons what was not committed and closes the container; a value stream
    // only unlocks.
    ~TKcContainerStream() override;

    void WriteLine(const char* text, uint32_t length) override;  // the bytes, then CR LF
    void Lock() override;  // locks the carrying file stream
    void Unlock() override;

    void ForgetHandle() override;
    void OpenContent() override;
    void OpenFile() override;
    void NewHandleRecord() override;
    // Opens the named value; in access mode 3 makes it, empty, when it is missing or not.
    void Rewind(const char* objectName, const char* typeName) override;
    void ReleaseHandle() override;  // drops uncommitted changes (in mode 3 the new file)
    uint32_t ReadBytes(void* buffer, uint32_t count) override;
    void WriteBytes(const void* data, uint32_t count) override;
    uint64_t SeekTo(int64_t distance, uint32_t method) override;
    // Keeps the changes; in mode 3 the new file, on the disk, then takes the old one's place.
    void CloseContent() override;
    // Keeps the changes, the container stays open; in mode 3 they stay in the new file until
    // the close puts it in place.
    void CommitContent() override;
    void FreeHandleRecord() override;
    void TruncateAt(uint64_t position) override;  // cuts the value, or grows it with zeros

    TKContainerHandle* Record() const { return static_cast<TKContainerHandle*>(handle); }

    TKValuePosition* position = nullptr;  // value streams only
    // In access mode 3 the container is written into a new file beside the stream's file, which
    // it replaces whole at the close: the file being replaced, held open for update so that no
    // one else writes it meanwhile (null when there is none yet), and the new file's name.
    TKcRootStorage* replaced = nullptr;
    TKPathRecord* newFile = nullptr;

private:
    // Makes the new file beside the stream's file and holds that file (tkstreamreplace.cpp).
    TKcStorageRoot* StartNewFile(TKcRootStorage* carrier);
    // Puts the new file, on the disk, in place of the stream's file; raises when it cannot.
    void PutNewFileInPlace();
    // Deletes the new file and lets the stream's file go; the file stays as it was.
    void DropNewFile();
    // Plays back the journal that a commit cut short left beside the stream's file, which the
    // stream then reopens in its own access mode; raises when the file cannot be written.
    void PlayBackJournal();
};

// The container library's handler routines by name, for the carrying file stream.
StgHandler TKContainerHandlers(const char* name);
// The library context of every container, made on first use.
StgContext* TKContainerContext();
// Closes the library context at shutdown.
void TKContainerContextTerm();
// The context's error routine: records the class of the last container error (7, 8 or 35);
// TKContainerLastError answers it.
void TKContainerErrorClass(StgContext* context, uint32_t number, void* data);
uint32_t TKContainerLastError();
