// Root storages: the file name, the stream that carries the file and the root object.
#include "framework/kernel/tkstorage.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkstorage_internal.h"
#include "framework/kernel/tkstream_internal.h"

#include <cstring>

// Ties the stream that carries a document to the root object that hands out named streams. Attach
// comes first: it copies the file name, builds the stream and then the root object; Open, Close,
// Reopen and Commit pass on to that stream. The container and plain-file kinds differ in the
// classes they make, while the memory kind turns Open and Close into no-ops. Destruction takes the
// root object first, so the streams it made go while the storage's stream still exists.
TKcRootStorage::~TKcRootStorage()
{
    delete root;
    root = nullptr;
    delete stream;
    stream = nullptr;
}

void* TKcRootStorage::CastTo(TKClassId id)
{
    // TKcLinkIface is the second base, so its address differs from this; the cast has to happen
    // here because the result leaves as void*.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    return TKcSafeObj::CastTo(id);
}

TKcRootStorage* TKcRootStorage::Open(bool create, bool readOnly)
{
    if (!stream) return this;
    // A mode set by Attach survives: after AttachNew it stays 3, while an Open that follows Close
    // finds 0 and picks 1 or 2.
    if (mode == 0) mode = readOnly ? 1 : 2;
    stream->Open(create, readOnly);
    return this;
}

TKcRootStorage* TKcRootStorage::Close()
{
    if (!stream) return nullptr;
    stream->Close();
    mode = 0;
    return this;
}

TKcStorageRoot* TKcRootStorage::AttachNew(TKPathRecord* name) { return Attach(name, 3); }

TKcRootStorage* TKcRootStorage::Reopen()
{
    if (!stream) return nullptr;
    stream->Reopen();
    return this;
}

TKcRootStorage* TKcRootStorage::Commit()
{
    if (!stream) return nullptr;
    stream->Commit();
    return this;
}

TKPathRecord* TKcRootStorage::CopyName(const TKPathRecord* name)
{
    // Relies on TKStreamFail not returning, as the copying below reads name unconditionally.
    if (!name) TKStreamFail(kTKErrCannotOpen);
    auto* copy = new TKPathRecord;
    std::memcpy(copy->directory, name->directory, sizeof copy->directory);
    std::memcpy(copy->name, name->name, sizeof copy->name);
    std::memcpy(copy->fullPath, name->fullPath, sizeof copy->fullPath);
    std::memcpy(copy->counts, name->counts, sizeof copy->counts);
    copy->kind = name->kind;
    if (name->altName) TKPathSetAltName(copy, TKPathGetAltName(name));
    return copy;
}

namespace {

// Makes the stream on the name's copy; the copy goes with the stream, or with a failure.
template <typename Make>
TKcStream* StreamOnCopy(TKPathRecord* copy, Make&& make)
{
    TKcStream* made = nullptr;
    TKCaught caught = TKCatch([&] { made = make(); });
    // The storage's stream is still null at this point, so after a failure Attach can be tried
    // again.
    if (caught) {
        delete copy;
        TKThrow(caught.code);
    }
    return made;
}

// A storage is attached once: its stream and root object are its own for its whole life.
void RefuseSecondAttach(const TKcRootStorage* storage)
{
    if (storage->stream) TKStreamFail(kTKErrNotSupported);
}

}  // namespace

TKcBentoRootStorage::TKcBentoRootStorage(uint16_t m) { TKConstructed(this, m); }

void* TKcBentoRootStorage::CastTo(TKClassId id)
{
    return id == kTKcBentoRootStorageId ? this : TKcRootStorage::CastTo(id);
}

TKcStorageRoot* TKcBentoRootStorage::Attach(TKPathRecord* name, uint8_t m)
{
    RefuseSecondAttach(this);
    TKPathRecord* copy = CopyName(name);
    stream =
        StreamOnCopy(copy, [&] { return new (TKAllocType(0), kTKGeneralPool) TKcContainerStream(copy, 0); });
    fileName = copy;
    // If making the root object fails, stream is already set: another Attach is refused, and the
    // destructor still deletes the stream.
    root = new (TKAllocType(0), kTKGeneralPool) TKcBentoRoot(this, 0, 0);
    mode = m;
    return root;
}

TKcStreamRootStorage::TKcStreamRootStorage(uint16_t m) { TKConstructed(this, m); }

void* TKcStreamRootStorage::CastTo(TKClassId id)
{
    return id == kTKcStreamRootStorageId ? this : TKcRootStorage::CastTo(id);
}

TKcStorageRoot* TKcStreamRootStorage::Attach(TKPathRecord* name, uint8_t m)
{
    RefuseSecondAttach(this);
    TKPathRecord* copy = CopyName(name);
    stream = StreamOnCopy(copy, [&] { return new (TKAllocType(0), kTKGeneralPool) TKcFileStream(copy, 0); });
    // Storage and stream now hold the same record; the storage must not delete it, because it goes
    // with the stream.
    fileName = copy;
    root = new (TKAllocType(0), kTKGeneralPool) TKcStreamRoot(this, 0, 0);
    mode = m;
    return root;
}

TKcMemoryRootStorage::TKcMemoryRootStorage(uint16_t m) { TKConstructed(this, m); }

TKcMemoryRootStorage::~TKcMemoryRootStorage()
{
    // The memory stream is not given the name, unlike the streams of the other kinds, so the
    // storage has to delete it itself.
    delete fileName;
    fileName = nullptr;
}

void* TKcMemoryRootStorage::CastTo(TKClassId id)
{
    return id == kTKcMemoryRootStorageId ? this : TKcRootStorage::CastTo(id);
}

TKcRootStorage* TKcMemoryRootStorage::Open(bool, bool) { return this; }
TKcRootStorage* TKcMemoryRootStorage::Close() { return this; }
// The 2 is not stored, since this kind's Attach ignores its mode argument.
TKcStorageRoot* TKcMemoryRootStorage::AttachNew(TKPathRecord* name) { return Attach(name, 2); }

TKcStorageRoot* TKcMemoryRootStorage::Attach(TKPathRecord* name, uint8_t)
{
    RefuseSecondAttach(this);
    // A null name is allowed for memory pages, whereas CopyName would fail on it.
    fileName = name ? CopyName(name) : nullptr;
    stream = new (kTKAllocTracked, kTKGeneralPool) TKcMemoryStream(0);
    root = new (kTKAllocTracked, kTKGeneralPool) TKcMemoryRoot(this, 0, 0);
    return root;
}
