// Streams: memory, shared, chunk and file streams, and container handlers.
#include "framework/kernel/tests/tkstream_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkstreamchunk.h"
#include "testsupport/kernel/archive_bytes.h"

#include <memory>
#include <string>

namespace {

// Runs memory, chunk and file streams against known bytes, then calls file streams through the
// container handler table. Most tests hold a stream in Owned, fill it by writing or appending,
// move its position and compare what comes back with what went in. Position is state of the
// stream, so the order of seeks, reads and writes within a test matters. File tests also look at
// the file itself through Contents, which shows what reached the disk rather than what the stream
// reports.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    // The second term shifts the sequence so that pages do not look alike: byte 0 is 0, while byte
    // 1024 is 7168 + 4, which is 4 as a char. Without it the values would repeat every 256 bytes
    // and swapped pages would compare equal.
    for (size_t i = 0; i < n; ++i) s[i] = char(i * 7 + i / 251);
    return s;
}

std::string ReadAll(TKcStream* s, uint32_t count)
{
    // Room for the full request is made first and then cut to the bytes delivered, so a short read
    // at the end of a stream is a normal result here.
    std::string out(count, '\0');
    uint32_t got = 0;
    EXPECT_EQ(s->Read(out.data(), count, &got), 0u);
    out.resize(got);
    return out;
}

// --- Memory streams ---

TEST_F(StreamTest, MemoryStreamKeepsItsBytesInPagesAndReportsTheHighWaterMark)
{
    Owned<TKcMemoryStream> s(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0));
    const std::string bytes = Pattern(3000);
    s->Write(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(s->Size(), 3000u);  // not three whole pages
    // 3000 bytes need three pages of 1024, although the last one is only partly used.
    EXPECT_EQ(TKPoolBlocksInUse(s->Pages()->pool), 3u);
    // Offset 1500 lies 476 bytes into the second page, which leaves 548. Offset 5000 is past the
    // last page, so nothing is left there.
    EXPECT_EQ(s->BytesLeftInPage(1500), 1024u - 1500 % 1024);
    EXPECT_EQ(s->BytesLeftInPage(5000), 0u);

    s->Seek(0, kTKSeekStart);
    EXPECT_EQ(ReadAll(s.get(), 4000), bytes);  // stops where the bytes end
    EXPECT_EQ(s->Tell(), 3000u);

    // Writing inside leaves the size alone; seeking back and forth round-trips.
    s->Seek(-1000, kTKSeekEnd);
    // The seek landed on 3000 - 1000 = 2000, so these bytes replace 2000 to 2002 and stay well
    // inside the end.
    s->Write("xyz", 3);
    EXPECT_EQ(s->Size(), 3000u);
    s->Seek(2000, kTKSeekStart);
    EXPECT_EQ(ReadAll(s.get(), 3), "xyz");
    EXPECT_EQ(Raised([&] { s->Seek(-1, kTKSeekStart); }), kTKErrTruncateFailed);
}

TEST_F(StreamTest, SharedMemoryStreamsSeeOnePageListAndCreatingEmptiesIt)
{
    Owned<TKcMemoryStream> owner(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0));
    owner->Write("hello", 5);
    Owned<TKcMemoryStream> reader(new (kTKAllocUnmanaged, kTKGeneralPool)
                                      TKcMemoryStream(owner->Pages(), nullptr, kTKAccessUpdate, 0));
    // The reader has its own position: it starts at 0 although the owner stands at 5 after its
    // write.
    EXPECT_EQ(ReadAll(reader.get(), 16), "hello");
    Owned<TKcMemoryStream> creator(new (kTKAllocUnmanaged, kTKGeneralPool)
                                       TKcMemoryStream(owner->Pages(), nullptr, kTKAccessCreate, 0));
    EXPECT_EQ(owner->Size(), 0u);
    EXPECT_EQ(owner->PageAt(0, false), nullptr);
}

// --- Chunked memory streams ---

TEST_F(StreamTest, ChunkStreamAppendsReusesSkipsAndReadsAcrossChunks)
{
    Owned<TKcChunkStream> s(new (kTKAllocUnmanaged, kTKGeneralPool) TKcChunkStream(0));
    // A 1 begins a writing pass and a 0, used further down, begins a reading pass.
    TKChunkStreamBegin(s.get(), 1, 0);
    // The empty piece still makes a chunk, so four chunks hold 3 + 0 + 4 + 1 = 8 bytes, and the
    // read below has to pass over an empty one.
    for (const char* piece : {"abc", "", "defg", "h"})
        TKChunkStreamAppend(s.get(), piece, uint32_t(strlen(piece)));
    TKChunkStreamEnd(s.get());
    EXPECT_EQ(TKChunkStreamCount(s.get()), 4u);
    EXPECT_EQ(s->total, 8u);

    char buffer[16] = {};
    uint32_t got = 0;
    EXPECT_EQ(TKChunkStreamSkip(s.get(), 9), 1u);  // more than there is: nothing moves
    EXPECT_EQ(s->readPos, 0u);
    EXPECT_EQ(TKChunkStreamSkip(s.get(), 2), 0u);
    TKChunkStreamRead(s.get(), buffer, sizeof buffer, &got);
    EXPECT_EQ(std::string(buffer, got), "cdefgh");
    // Reading at the end is not an error; it sets the count to 0.
    TKChunkStreamRead(s.get(), buffer, sizeof buffer, &got);
    EXPECT_EQ(got, 0u);

    // Writing again reuses the chunks and drops those beyond the new count.
    TKChunkStreamBegin(s.get(), 1, 0);
    // The first chunk held only three bytes before, so reusing it must also cope with a longer
    // piece.
    TKChunkStreamAppend(s.get(), "0123456789", 10);
    TKChunkStreamEnd(s.get());
    EXPECT_EQ(s->chunks.Count(), 1u);
    TKChunkStreamBegin(s.get(), 0, 0);
    TKChunkStreamRead(s.get(), buffer, sizeof buffer, &got);
    EXPECT_EQ(std::string(buffer, got), "0123456789");
}

// --- File streams ---

TEST_F(StreamTest, FileStreamWritesSeeksReadsAndTruncates)
{
    Owned<TKcFileStream> s(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("a.bin"), 0));
    // The first argument asks for a new file, the second for read-only access.
    s->Open(true, false);
    EXPECT_EQ(s->access, kTKAccessCreate);
    const std::string bytes = Pattern(10000);
    s->Write(bytes.data(), uint32_t(bytes.size()));
    // WriteLine adds CR LF to the three bytes, which makes 10000 + 3 + 2 = 10005.
    s->WriteLine("end", 3);
    EXPECT_EQ(s->Size(), 10005u);
    EXPECT_EQ(s->Tell(), 10005u);  // the size leaves the position where it was
    s->Seek(-5, kTKSeekEnd);
    EXPECT_EQ(ReadAll(s.get(), 16), "end\r\n");
    s->Seek(0, kTKSeekStart);
    EXPECT_EQ(ReadAll(s.get(), 10000), bytes);
    // The position is 10000 at this moment, so the cut follows the size given and not the
    // position.
    s->Truncate(100);
    EXPECT_EQ(s->Size(), 100u);
    s->Close();
    EXPECT_EQ(Contents("a.bin"), bytes.substr(0, 100));
}

TEST_F(StreamTest, FileStreamOpenFailuresCarryTheirCodes)
{
    // The cases separate a missing file, a missing folder and a name with a forward slash, which
    // is refused although a.bin is a good name elsewhere.
    const struct {
        const char* path;
        uint32_t code;
    } cases[] = {
        {"D:\\missing.bin", kTKErrFileNotFound},
        {"D:\\no-folder\\x.bin", kTKErrPathNotFound},
        {"D:/a.bin", kTKErrBadFileName},
    };
    for (const auto& c : cases) {
        auto* name = new TKPathRecord;
        name->SetPath(c.path);
        Owned<TKcFileStream> s(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(name, 0));
        EXPECT_EQ(Raised([&] { s->Open(false, true); }), c.code) << c.path;
        // A failed open leaves no handle behind.
        EXPECT_EQ(s->FileHandle(), INVALID_HANDLE_VALUE) << c.path;
    }
}

TEST_F(StreamTest, ReopenKeepsTheStreamsOwnAccessMode)
{
    Put("r.bin", "read me");
    Owned<TKcFileStream> s(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("r.bin"), 0));
    s->Open(false, true);
    s->Reopen();
    EXPECT_EQ(s->access, kTKAccessRead);
    // Still read-only after the reopen: the file cannot be written through it.
    EXPECT_NE(Raised([&] { s->Write("x", 1); }), 0u);
    EXPECT_EQ(ReadAll(s.get(), 16), "read me");

    // A created file is reopened as it stands, not created again.
    Owned<TKcFileStream> c(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("c.bin"), 0));
    c->Open(true, false);
    c->Write("kept", 4);
    // Creating the file again would empty it, so a size of 4 shows that the existing file was
    // opened even though the access mode still says create.
    c->Reopen();
    EXPECT_EQ(c->access, kTKAccessCreate);
    EXPECT_EQ(c->Size(), 4u);
}

TEST_F(StreamTest, DeletingASharerLeavesTheSharedHandleOpen)
{
    Put("s.bin", "shared");
    Owned<TKcFileStream> owner(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("s.bin"), 0));
    owner->Open(false, true);
    // The second stream is built on the owner's record and deleted at once. If its destructor
    // closed the handle, the owner's read below would fail.
    delete new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(owner->Record(), nullptr, kTKAccessRead, 0);
    EXPECT_EQ(ReadAll(owner.get(), 16), "shared");
}

// --- Container handlers ---

TEST_F(StreamTest, ContainerHandlersCatchTheirCarriersErrors)
{
    for (const char* name : {"Apple:OpenStream", "Apple:CloseStream", "Apple:SetPosStream",
                             "Apple:GetPosStream", "Apple:ReadStream", "Apple:WriteStream",
                             "Apple:SizeStream", "Apple:FlushStream", "Apple:TruncateStream"})
        EXPECT_NE(TKContainerHandlers(name), nullptr) << name;
    EXPECT_EQ(TKContainerHandlers("Apple:EofStream"), nullptr);
    EXPECT_EQ(TKContainerHandlers(nullptr), nullptr);

    // A write through a read-only carrier fails inside the handler: it answers 0 bytes and
    // the error reaches the context as a class.
    Put("ro.bin", "abc");
    Owned<TKcFileStream> s(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("ro.bin"), 0));
    s->Open(false, true);
    // The table hands out untyped pointers, so each must be cast to the signature of the handler
    // named.
    auto write = reinterpret_cast<StgWriteFn>(TKContainerHandlers("Apple:WriteStream"));
    EXPECT_EQ(write(s.get(), "x", 1), 0u);
    EXPECT_EQ(TKContainerLastError(), 35u);
    auto size = reinterpret_cast<StgSizeFn>(TKContainerHandlers("Apple:SizeStream"));
    // The failed write does not stop later calls on the same stream.
    EXPECT_EQ(size(s.get()), 3u);
    auto truncate = reinterpret_cast<StgTruncateFn>(TKContainerHandlers("Apple:TruncateStream"));
    // This handler has no result, so the error class is the only sign that it failed.
    truncate(s.get(), 1);
    EXPECT_EQ(TKContainerLastError(), 35u);
    EXPECT_EQ(Contents("ro.bin"), "abc");

    // On a writable carrier the file is cut, and what was written is flushed to the disk.
    Owned<TKcFileStream> w(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("ro.bin"), 0));
    w->Open(false, false);
    truncate(w.get(), 1);
    reinterpret_cast<StgFlushFn>(TKContainerHandlers("Apple:FlushStream"))(w.get());
    // The stream is still open when the file is inspected, which is why the flush comes first.
    EXPECT_EQ(Contents("ro.bin"), "a");

    const struct {
        // 24 and 116 give class 7, 11 and 102 give class 8, and the last two give 35, the class
        // seen after the failed write above.
        uint32_t number, errorClass;
    } classes[] = {{24, 7}, {116, 7}, {11, 8}, {102, 8}, {1008, 35}, {43, 35}};
    for (const auto& c : classes) {
        TKContainerErrorClass(nullptr, c.number, nullptr);
        EXPECT_EQ(TKContainerLastError(), c.errorClass) << c.number;
    }
}

}  // namespace
