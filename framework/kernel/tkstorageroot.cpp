// Root objects: the named streams of a storage, kept in the root object's list.
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkstorage_internal.h"

namespace {

// Makes streams over the handle record that the storage's own stream already holds, so several
// stream objects can work on one container, file or page list. Creating and opening differ in the
// access mode passed to a shared helper, which allocates the stream, links it into the root's list
// and, for containers and files, rewinds it. The storage's stream must therefore exist, with its
// handle set, before a root is asked for a stream.
uint8_t OpenAccess(const TKcRootStorage* storage)
{
    return storage->mode == 1 ? kTKAccessRead : kTKAccessUpdate;
}

}  // namespace

TKcStorageRoot::TKcStorageRoot(TKcRootStorage* of, uint32_t v) : TKcObject(kTKModeBase), storage(of), value(v)
{
}

TKcStorageRoot::~TKcStorageRoot()
{
    // The storage may already point to another root, so the pointer is cleared only while it still
    // names this one.
    if (storage && storage->root == this) storage->root = nullptr;
    streams.DetachAll(0);
}

void TKStorageRootAddStream(TKcStorageRoot* root, TKcStream* stream)
{
    // The stream's destructor takes this link out through its owner, so root must be the owner the
    // stream was constructed with.
    root->streams.Insert(&stream->link, &root->streams.sentinel, 0);
}

TKcBentoRoot::TKcBentoRoot(TKcRootStorage* of, uint32_t v, uint16_t m) : TKcStorageRoot(of, v)
{
    TKConstructed(this, m);
}

namespace {

TKcStream* ValueStream(TKcBentoRoot* root, uint8_t access, const char* objectName, const char* typeName)
{
    auto* shared = static_cast<TKContainerHandle*>(root->storage->stream->handle);
    auto* s = new (TKAllocType(0), kTKGeneralPool) TKcContainerStream(shared, root, access, 0);
    TKStorageRootAddStream(root, s);
    // Rewind can raise; the stream is listed first, so it can still be reached through the root
    // then.
    s->Rewind(objectName, typeName);
    return s;
}

TKcStream* SharedFile(TKcStreamRoot* root, uint8_t access)
{
    auto* shared = static_cast<TKFileHandleRecord*>(root->storage->stream->handle);
    auto* s = new (TKAllocType(0), kTKGeneralPool) TKcFileStream(shared, root, access, 0);
    TKStorageRootAddStream(root, s);
    s->Rewind(nullptr, nullptr);
    return s;
}

TKcStream* SharedPages(TKcMemoryRoot* root, uint8_t access)
{
    auto* pages = static_cast<TKPageList*>(root->storage->stream->handle);
    auto* s = new (kTKAllocTracked, kTKGeneralPool) TKcMemoryStream(pages, root, access, 0);
    TKStorageRootAddStream(root, s);
    return s;
}

}  // namespace

TKcStream* TKcBentoRoot::CreateStream(const char* objectName, const char* typeName)
{
    return ValueStream(this, kTKAccessCreate, objectName, typeName);
}

TKcStream* TKcBentoRoot::OpenStream(const char* objectName, const char* typeName)
{
    return ValueStream(this, OpenAccess(storage), objectName, typeName);
}

TKcStreamRoot::TKcStreamRoot(TKcRootStorage* of, uint32_t v, uint16_t m) : TKcStorageRoot(of, v)
{
    TKConstructed(this, m);
}

TKcStream* TKcStreamRoot::CreateStream(const char*, const char*) { return SharedFile(this, kTKAccessCreate); }
TKcStream* TKcStreamRoot::OpenStream(const char*, const char*)
{
    return SharedFile(this, OpenAccess(storage));
}

TKcMemoryRoot::TKcMemoryRoot(TKcRootStorage* of, uint32_t v, uint16_t m) : TKcStorageRoot(of, v)
{
    TKConstructed(this, m);
}

TKcStream* TKcMemoryRoot::CreateStream(const char*, const char*)
{
    return SharedPages(this, kTKAccessCreate);
}
// Opens for update whatever the storage's mode, unlike the other two kinds.
TKcStream* TKcMemoryRoot::OpenStream(const char*, const char*) { return SharedPages(this, kTKAccessUpdate); }
