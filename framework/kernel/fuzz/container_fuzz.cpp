// Any bytes as a container file: opened by the streams library over a carrier in memory,
// its type and values read, then opened as a document through a root storage and its named
// streams read. Damaged files are refused, never read out of bounds, and leave nothing
// behind.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"
#include "platform/storage/storage.h"
#include "platform/win32/w32path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Tried in every pairing with kTypes, nine in all; a value is read only when the input holds one
// of these pairs, and the rest are skipped.
constexpr const char* kObjects[] = {"Doc", "Missing", ""};
constexpr const char* kTypes[] = {"Vyn Property", "Other", "T"};

// Borrows the input bytes, which must outlive the container opened over them. pos may be set
// beyond size; the read handler copes with that.
struct Carrier {
    const uint8_t* bytes;
    size_t size;
    uint64_t pos = 0;
};

Carrier* From(void* c) { return static_cast<Carrier*>(c); }

// A read-only carrier: writes fail, as a file opened for reading would.
StgHandler Lookup(const char* name)
{
    // Handlers of different signatures share one pointer type here, so each lambda's parameters
    // and result must match what the library calls under that name. The unary plus turns the
    // lambda into a plain function pointer, which reinterpret_cast needs.
    static const struct {
        const char* name;
        StgHandler fn;
    } table[] = {
        {"Apple:OpenStream", reinterpret_cast<StgHandler>(+[](void*) -> uint32_t { return 0; })},
        {"Apple:CloseStream", reinterpret_cast<StgHandler>(+[](void*) {})},
        {"Apple:SetPosStream", reinterpret_cast<StgHandler>(+[](void* c, uint64_t p) { From(c)->pos = p; })},
        {"Apple:GetPosStream",
         reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t { return From(c)->pos; })},
        {"Apple:ReadStream", reinterpret_cast<StgHandler>(+[](void* v, void* b, uint32_t n) -> uint32_t {
             Carrier* c = From(v);
             // Comes before the subtraction below, which would wrap round for a position past the
             // end.
             if (c->pos >= c->size) return 0;
             // With 100 bytes, position 90 and a request for 512, 10 are copied.
             const uint32_t got = uint32_t(std::min<uint64_t>(n, c->size - c->pos));
             std::memcpy(b, c->bytes + c->pos, got);
             c->pos += got;
             return got;
         })},
        {"Apple:WriteStream",
         reinterpret_cast<StgHandler>(+[](void*, const void*, uint32_t) -> uint32_t { return 0; })},
        {"Apple:SizeStream",
         reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t { return From(c)->size; })},
        {"Apple:FlushStream", reinterpret_cast<StgHandler>(+[](void*) {})},
        {"Apple:TruncateStream", reinterpret_cast<StgHandler>(+[](void*, uint64_t) {})},
    };
    for (const auto& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    return nullptr;
}

// Also the mark that set-up is done: empty until StartOnce has made the folder.
std::string gFolder;

void StartOnce()
{
    if (!gFolder.empty()) return;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/vyn-fuzz-container-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    gFolder = pattern;
    // Makes the D:\book.vyn that ReadDocument opens the book.vyn it writes in this folder.
    W32SetDrive('D', gFolder);
    std::atexit([] { std::filesystem::remove_all(gFolder); });
}

void ReadContainer(const uint8_t* data, size_t size)
{
    StgContext* context = nullptr;
    if (StgContextOpen([](StgContext*, uint32_t, void*) {}, nullptr, &context) != kStgOk) std::abort();
    Carrier carrier{data, size};
    StgContainer* c = nullptr;
    if (StgContainerOpen(context, Lookup, &carrier, nullptr, 0, &c) == kStgOk) {
        char type[16];
        // A type reported as read must be terminated within its 16 bytes.
        if (StgContainerType(c, type, sizeof type) == kStgOk && !std::memchr(type, 0, sizeof type))
            std::abort();
        for (const char* typeName : kTypes) {
            const int32_t t = StgTypeHandle(c, typeName, 0);
            for (const char* object : kObjects) {
                StgValue v = 0;
                if (StgValueOpen(c, object, t, &v) != kStgOk) continue;
                // Stays 0 if the size cannot be had, so the loop below then reads nothing.
                uint64_t length = 0;
                StgValueSize(c, v, &length);
                uint8_t buffer[512];
                uint32_t got = 0;
                // Stops at 64 KiB however long the value claims to be. A read that yields nothing
                // ends the loop, since at would no longer advance.
                for (uint64_t at = 0; at < std::min<uint64_t>(length, 1u << 16); at += got)
                    if (StgValueRead(c, v, at, buffer, sizeof buffer, &got) != kStgOk || got == 0) break;
            }
        }
        StgContainerAbandon(c);
    } else if (c) {
        // A refused open must leave the container pointer null.
        std::abort();
    }
    if (StgContextClose(context) != kStgOk) std::abort();
}

struct Deleter {
    void operator()(TKcObject* o) const { delete o; }
};

void ReadDocument(const uint8_t* data, size_t size)
{
    // The temporary stream is closed at the end of this statement, so the whole file is written
    // before the storage opens it.
    std::ofstream(gFolder + "/book.vyn", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // The document is opened afresh for each type, so a failure on one does not keep the next from
    // being tried.
    for (const char* typeName : kTypes) {
        (void)TKCatch([&] {
            std::unique_ptr<TKcBentoRootStorage, Deleter> storage(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                                      TKcBentoRootStorage(0));
            std::unique_ptr<TKPathRecord> name(new TKPathRecord);
            name->SetPath("D:\\book.vyn");
            TKcStorageRoot* root = storage->Attach(name.get(), 1);
            storage->Open(false, true);
            TKcStream* stream = root->OpenStream("Doc", typeName);
            uint8_t buffer[512];
            uint32_t got = 0;
            // A full buffer means there may be more: 1200 bytes come as 512, 512 and 176, and the
            // short read ends the loop.
            while (stream->Read(buffer, sizeof buffer, &got) == 0 && got == sizeof buffer) {}
            storage->Close();
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size > (1u << 18)) return 0;
    // Taken after StartOnce, so that what set-up keeps allocated does not count as a leak.
    const size_t before = TKPoolBytesInUse(kTKGeneralPool);
    ReadContainer(data, size);
    ReadDocument(data, size);
    if (TKPoolBytesInUse(kTKGeneralPool) != before) std::abort();
    return 0;
}
