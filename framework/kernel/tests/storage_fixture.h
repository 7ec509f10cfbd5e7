// What the storage tests share: documents of two container values saved and read back through
// container storages on drive D:.
#pragma once

#include "framework/kernel/tests/tkstream_fixture.h"
#include "framework/kernel/tkstorage.h"
#include "testsupport/kernel/archive_bytes.h"

#include <memory>
#include <string>

// The object comes from kTKGeneralPool, so a storage that is not released shows up in the leak
// check of the storage tests. T needs a constructor that accepts 0.
template <typename T>
inline Owned<T> Make()
{
    return Owned<T>(new (kTKAllocUnmanaged, kTKGeneralPool) T(0));
}

// Reads from the current position without seeking back. A stream just written to has to be rewound
// or opened anew first.
inline std::string ReadAll(TKcStream* s)
{
    std::string out(s->Size(), '\0');
    uint32_t got = 0;
    s->Read(out.data(), uint32_t(out.size()), &got);
    out.resize(got);
    return out;
}

inline void Write(TKcStream* s, const std::string& bytes) { s->Write(bytes.data(), uint32_t(bytes.size())); }

class StorageTest : public StreamTest {
protected:
    // A container document with the two named values, closed.
    void SaveDocument(const std::string& file, const std::string& property, const std::string& other)
    {
        // If a write raises, Close is skipped and the storage is destroyed unclosed, which leaves
        // an existing file as it was.
        auto storage = Make<TKcBentoRootStorage>();
        std::unique_ptr<TKPathRecord> name(Name(file));
        TKcStorageRoot* root = storage->AttachNew(name.get());
        storage->Open(true, false);
        Write(root->CreateStream("Doc", "Vyn Property"), property);
        Write(root->CreateStream("Doc", "Other"), other);
        storage->Close();
    }
    // Never calls Close: the storage is released on return, after the bytes were copied into the
    // string.
    std::string LoadValue(const std::string& file, const char* object, const char* type)
    {
        auto storage = Make<TKcBentoRootStorage>();
        std::unique_ptr<TKPathRecord> name(Name(file));
        TKcStorageRoot* root = storage->Attach(name.get(), 1);
        storage->Open(false, true);
        return ReadAll(root->OpenStream(object, type));
    }
};
