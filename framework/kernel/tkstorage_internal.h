// The root objects of the three storage kinds.
#pragma once

#include "framework/kernel/tkstorage.h"

// Named values of the container: value streams on the storage stream's container.
class TKcBentoRoot : public TKcStorageRoot {
public:
    TKcBentoRoot(TKcRootStorage* storage, uint32_t value, uint16_t mode);
    TKcStream* CreateStream(const char* objectName, const char* typeName) override;
    TKcStream* OpenStream(const char* objectName, const char* typeName) override;
};

// Every named stream is the plain file, on the storage stream's system handle.
class TKcStreamRoot : public TKcStorageRoot {
public:
    TKcStreamRoot(TKcRootStorage* storage, uint32_t value, uint16_t mode);
    TKcStream* CreateStream(const char* objectName, const char* typeName) override;
    TKcStream* OpenStream(const char* objectName, const char* typeName) override;
};

// Every named stream shares the storage stream's pages; creating one empties them.
class TKcMemoryRoot : public TKcStorageRoot {
public:
    TKcMemoryRoot(TKcRootStorage* storage, uint32_t value, uint16_t mode);
    TKcStream* CreateStream(const char* objectName, const char* typeName) override;
    TKcStream* OpenStream(const char* objectName, const char* typeName) override;
};
