// Any bytes as strings in an archive: every record's payload loaded string after string into
// growable, heap and fixed strings, texts converted or not. Nothing is read out of bounds, a
// loaded string is always terminated within its buffer, and the string pool gets back every
// block.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkstring_internal.h"

#include <cstdlib>
#include <iterator>

namespace {

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    TKStringServicesInit();
    TKStringReserveConvBuffer(nullptr, 64);  // the shared buffer stays for the process
}

void CheckTerminated(const TKcString& s)
{
    if (s.length == 0) return;
    if (s.length > s.capacity || !s.buffer) std::abort();
    if (s.buffer[s.length - 1] != 0) std::abort();
}

// What a string held before the load, one of each kind.
struct Held {
    const char* bytes;
    uint32_t length;
    uint8_t kind;
};
constexpr Held kHeld[] = {
    {"Abc", 4, kTKKindInterface},  {"Ab\xE9", 4, kTKKindWestern}, {"xyz", 4, kTKKindSystem},
    {"A\0B\0\0", 6, kTKKindUnits}, {"\x01\xFF", 3, kTKKindBytes},
};

void Load(TKcArchive* a, TKcString* s, uint32_t round)
{
    const Held& held = kHeld[round % std::size(kHeld)];
    if (round & 1) TKStringSetText(s, held.bytes, held.length, held.kind);
    TKArchiveLoadString(a, s);
    CheckTerminated(*s);
}

// Strings of each kind of buffer in turn, until the record's payload is used up.
void LoadRecord(TKcArchive* a, uint32_t round)
{
    while (a->cursor < a->recordEnd) {
        switch (round++ % 3) {
        case 0: {
            TKcDynString s;
            Load(a, &s, round);
            break;
        }
        case 1: {
            TKcHeapString s;
            Load(a, &s, round);
            break;
        }
        default: {
            TKcFixedString<8> s;
            Load(a, &s, round);
        }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 1 || size > 65536) return 0;
    const size_t blocks = TKPoolBlocksInUse(TKStringPool());
    const size_t before = TKPoolBytesInUse(kTKGeneralPool);
    auto* stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    stream->Write(data + 1, uint32_t(size - 1));
    stream->Seek(0, kTKSeekStart);
    archive->Open(stream, kTKArchiveReading);
    archive->flags = (data[0] & 1) ? kTKArchiveConvertTexts : 0;
    archive->group = uint8_t(1 + (data[0] >> 1) % 2);
    (void)TKCatch([&] {
        uint16_t tag = 0;
        while (archive->Peek(&tag, nullptr)) {
            archive->BeginRecord(tag);
            LoadRecord(archive, data[0] >> 2);
            archive->EndRecord();
        }
    });
    delete archive;
    delete stream;
    if (TKPoolBlocksInUse(TKStringPool()) != blocks) std::abort();
    if (TKPoolBytesInUse(kTKGeneralPool) != before) std::abort();
    return 0;
}
