// Any bytes as the "Vyn Property" stream of a document: the file header detected, then the
// stream loaded into a container whose pages read their own records, without a password and
// with one. Damaged streams are refused, never read out of bounds, and leave nothing half
// loaded in the container.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "shell/vrddocload.h"
#include "shell/vrdfileheader.h"

#include <cstdlib>

namespace {

constexpr TKClassId kPageId = 0x01320400;
constexpr uint16_t kPageTag = 300;

class Page : public TKcNRoot {
public:
    explicit Page(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
    TKClassId GetClassId() override { return kPageId; }
    void Load(TKArchiveRecord* r) override
    {
        uint16_t tag = 0;
        while (r->loading->Peek(&tag, nullptr) && tag == kPageTag) {
            r->loading->BeginRecord(kPageTag);
            char text[64];
            r->loading->ReadText(text, sizeof text);
            r->loading->EndRecord();
        }
    }
};

class Book : public VRDcCNVardle {
public:
    Book() : VRDcCNVardle(nullptr, 0) {}
    TKcObject* NewChild(TKClassId classId, const char*, TKcObject*, uint16_t, bool) override
    {
        return classId == kPageId ? new (kTKAllocUnmanaged, kTKGeneralPool) Page(this) : nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = [] {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKSetErrorReportHook(TKQuietReportHook);
        return true;
    }();
    (void)ready;
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    stream->Write(data, uint32_t(size));

    stream->Seek(0, kTKSeekStart);
    VRDFileHeader header{};
    uint8_t second[kVRDSecondRecordBytes];
    int32_t type = 255;
    VRDDetectHeader(stream, size && data[0] & 1 ? 32 : 255, true, &header, second, &type);

    auto* book = new (kTKAllocUnmanaged, kTKGeneralPool) Book;
    for (const char* password : {static_cast<const char*>(nullptr), "Secret"}) {
        stream->Seek(0, kTKSeekStart);
        VRDDocLoad load{password, 1, {}};
        TKcObject* before = book->streamObject;
        uint32_t answer = 0;
        TKCaught caught = TKCatch([&] { answer = VRDDocLoadStream(book, stream, &load); });
        // A load refused or failed keeps nothing of the stream.
        if ((caught || answer) && book->streamObject != before) std::abort();
    }
    delete book;
    delete stream;
    return 0;
}
