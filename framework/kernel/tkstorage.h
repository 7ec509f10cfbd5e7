// Root storages: a document file reached as a container of named values, as one plain file,
// or as memory pages, and the root object that hands out its named streams. A storage is
// made with `new (type, pool)` by its user; deleting it deletes its root object and every
// stream that the root object made, so those streams must not outlive it.
#pragma once

#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkstream.h"

#include <cstdint>

class TKcRootStorage : public TKcSafeObj, public TKcLinkIface {
public:
    ~TKcRootStorage() override;  // deletes the root object, then the stream

    void* CastTo(TKClassId id) override;  // the link trait, kTKcSafeObjId, kTKcRefCountObjId and 0
    TKcObject* GetNamedObject() override { return this; }
    TKClassId GetClassId() override { return 0; }

    // Sets the mode when still 0 (1 read-only, else 2), then opens the stream; the storage.
    virtual TKcRootStorage* Open(bool create, bool readOnly);
    // Closes the stream (a container keeps what was written) and sets the mode to 0; null
    // without a stream.
    virtual TKcRootStorage* Close();
    virtual TKcStorageRoot* AttachNew(TKPathRecord* fileName);  // Attach in mode 3
    // Copies the file name, makes the stream on the copy and the root object; the root object.
    virtual TKcStorageRoot* Attach(TKPathRecord* fileName, uint8_t mode) = 0;
    virtual TKcRootStorage* Reopen();  // null without a stream
    virtual TKcRootStorage* Commit();  // null without a stream

    TKPathRecord* fileName = nullptr;  // the storage's own copy
    TKcStream* stream = nullptr;  // carries the whole file (owned)
    TKcStorageRoot* root = nullptr;  // owned
    uint8_t mode = 0;  // 0 closed, 1 read-only, 2 update, 3 create

protected:
    TKcRootStorage() = default;
    // The copy of a file-name object that the storage and its stream keep (objects pool).
    static TKPathRecord* CopyName(const TKPathRecord* name);
};

// A container of named values (platform/storage).
class TKcBentoRootStorage : public TKcRootStorage {
public:
    explicit TKcBentoRootStorage(uint16_t mode);
    void* CastTo(TKClassId id) override;
    TKcStorageRoot* Attach(TKPathRecord* fileName, uint8_t mode) override;
};

// One plain file: every named stream is that file, read from its start.
class TKcStreamRootStorage : public TKcRootStorage {
public:
    explicit TKcStreamRootStorage(uint16_t mode);
    void* CastTo(TKClassId id) override;
    TKcStorageRoot* Attach(TKPathRecord* fileName, uint8_t mode) override;
};

// Memory pages: every named stream shares the storage's pages. Open and Close do nothing.
class TKcMemoryRootStorage : public TKcRootStorage {
public:
    explicit TKcMemoryRootStorage(uint16_t mode);
    ~TKcMemoryRootStorage() override;  // also deletes its copy of the file name
    void* CastTo(TKClassId id) override;
    TKcRootStorage* Open(bool create, bool readOnly) override;
    TKcRootStorage* Close() override;
    TKcStorageRoot* AttachNew(TKPathRecord* fileName) override;  // Attach in mode 2
    TKcStorageRoot* Attach(TKPathRecord* fileName, uint8_t mode) override;  // the mode stays
};

// The root object: makes and opens the named streams of its storage and keeps them in its
// list; they are the storage's, and go with it.
class TKcStorageRoot : public TKcObject {
public:
    ~TKcStorageRoot() override;  // forgets itself in the storage, deletes every stream it made

    // A new stream for the named value (created, or emptied where the kind cannot keep it).
    virtual TKcStream* CreateStream(const char* objectName, const char* typeName) = 0;
    // The named value's stream; read-only when the storage is.
    virtual TKcStream* OpenStream(const char* objectName, const char* typeName) = 0;

    TKcRootStorage* storage;
    uint32_t value;
    TKcList streams;

protected:
    TKcStorageRoot(TKcRootStorage* storage, uint32_t value);
};

// Links the stream first into the root object's list.
void TKStorageRootAddStream(TKcStorageRoot* root, TKcStream* stream);
