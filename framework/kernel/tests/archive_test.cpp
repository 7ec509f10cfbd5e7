// Archives: byte-exact records, blocks, headers, chunks and damaged input.
#include "framework/kernel/tests/tkstream_fixture.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkstreamchunk.h"
#include "testsupport/kernel/archive_bytes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A counted object that saves its header and one text.
class Shared : public TKcRefCountObj {
public:
    explicit Shared(uint16_t mode) { TKConstructed(this, mode); }
};

// Holds one stream and one archive, with the numbering and the load map that saving and loading
// reach through record. A test calls BeginWrite, writes records and takes the finished bytes from
// EndWrite, or hands bytes to BeginRead and loads from them.
class ArchiveTest : public StreamTest {
public:
    void SetUp() override
    {
        StreamTest::SetUp();
        stream.reset(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0));
        archive.reset(new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0));
    }
    // A test that frees the map itself meets this call again, so freeing an already freed map has
    // to work.
    void TearDown() override
    {
        TKLoadMapFree(&map);
        StreamTest::TearDown();
    }
    void BeginWrite()
    {
        archive->Open(stream.get(), kTKArchiveWriting);
        // Only the writer's slot is filled here and only the reader's in BeginRead; the pass
        // number is 1 for writing and 2 for reading. The whole record is replaced, so a test that
        // wants other flags or another pass must set them afterwards.
        record = {0, 1, nullptr, archive.get(), &numbers, &map};
    }
    std::string EndWrite() { return CloseAndReadBack(archive.get(), stream.get()); }
    void BeginRead(const std::string& bytes)
    {
        OpenForReading(archive.get(), stream.get(), bytes);
        record = {0, 2, archive.get(), nullptr, &numbers, &map};
    }

    Owned<TKcMemoryStream> stream;
    Owned<TKcStreamArchive> archive;
    // Neither BeginWrite nor BeginRead resets this, so numbers go on rising through a test even
    // when the archive is opened again.
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{};
};

TEST_F(ArchiveTest, RecordsAreWrittenByteExact)
{
    Owned<Shared> a(new (kTKAllocUnmanaged, kTKGeneralPool) Shared(0));
    Owned<Shared> b(new (kTKAllocUnmanaged, kTKGeneralPool) Shared(0));
    Owned<Shared> alone(new (kTKAllocUnmanaged, kTKGeneralPool) Shared(0));
    // A use count of 1 makes these two shared and so gives them headers. The third object stays
    // unshared: it writes nothing, though the pass is still noted in it.
    a->useCount = b->useCount = 1;
    BeginWrite();
    TKPersistSaveHeader(a.get(), &record);
    TKPersistSaveHeader(b.get(), &record);
    TKPersistSaveHeader(a.get(), &record);  // the same number again in this pass
    TKPersistSaveHeader(alone.get(), &record);  // not shared: no header
    EXPECT_EQ(TKArchiveWriteBlock(archive.get(), "hello", 5), 1u);
    // An empty block still writes one record, with a length of 0, so that reading it back finds
    // its end.
    EXPECT_EQ(TKArchiveWriteBlock(archive.get(), "", 0), 1u);
    const std::string expected = Record(256, Word(1)) + Record(256, Word(2)) + Record(256, Word(1)) +
                                 Record(269, "hello") + Record(269, "");
    EXPECT_EQ(EndWrite(), expected);
    EXPECT_EQ(alone->savedPass, 1u);

    // No record holds more than a piece; the limit is kept, not overrun.
    BeginWrite();
    archive->BeginRecord(1);
    // One byte more than the 2048 a record may hold. The refused put leaves the record open, and
    // EndRecord is still called to finish it.
    const std::string big(2049, 'x');
    EXPECT_EQ(Raised([&] { TKArchivePutBytes(archive.get(), big.data(), uint32_t(big.size())); }),
              kTKErrWriteFailed);
    archive->EndRecord();

    // A later pass numbers afresh.
    record.pass = 5;
    TKPersistSaveHeader(b.get(), &record);
    // b had number 2 in pass 1. A new pass makes it draw again, and since the counter has already
    // given out 1 and 2, it gets 3.
    EXPECT_EQ(b->saveId, 3u);
}

TEST_F(ArchiveTest, BlocksArePiecesOfAtMost2048Bytes)
{
    std::string block(5000, '\0');
    // The period of 253 does not divide 2048, so the pieces start at different values (0, then
    // 24), and a swapped or repeated piece would show.
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i % 253);
    // A piece shorter than 2048 ends a block. So 5000 splits into 2048, 2048 and 904, while 4096,
    // an exact multiple, needs an extra piece of 0 bytes to mark its end.
    const struct {
        uint32_t length;
        std::vector<uint16_t> pieces;
    } cases[] = {{5000, {2048, 2048, 904}}, {4096, {2048, 2048, 0}}, {0, {0}}, {2047, {2047}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The cases share one stream, so it is emptied and rewound; otherwise records of the case
        // before could mix with this one's.
        stream->Reset();
        stream->Seek(0, kTKSeekStart);
        BeginWrite();
        EXPECT_EQ(TKArchiveWriteBlock(archive.get(), block.data(), c.length), c.pieces.size());
        std::string bytes = EndWrite();
        std::string expected;
        // The step adds the length of the piece just used before moving i on, so for 5000 the
        // offsets are 0, 2048 and 4096.
        for (size_t i = 0, at = 0; i < c.pieces.size(); at += c.pieces[i++])
            expected += Record(269, block.substr(at, c.pieces[i]));
        EXPECT_EQ(bytes, expected);

        BeginRead(bytes);
        std::string back(c.length, '\0');
        EXPECT_EQ(TKArchiveReadBlock(archive.get(), back.data(), c.length), c.pieces.size());
        EXPECT_EQ(back, block.substr(0, c.length));
        // Nothing may be left over: reading 4096 bytes must also consume the empty end piece.
        EXPECT_FALSE(archive->Peek(nullptr, nullptr));
    }
}

TEST_F(ArchiveTest, ALargestRecordAcrossABlockBoundaryIsReadWhole)
{
    // 2052 + 2034 bytes put the third record 10 bytes before the first block boundary.
    const std::string third(2048, 'z');
    const std::string bytes = Record(269, std::string(2048, 'a')) + Record(269, std::string(2030, 'b')) +
                              Record(269, third) + Record(7, "tail");
    // The third record starts at 4086 and its 4-byte head, tag and length, comes before the text.
    // That leaves 6 bytes of text in the first block and the rest in the next.
    ASSERT_EQ(bytes.find(third), 4086u + 4);
    BeginRead(bytes);
    std::string buffer(2048, '\0');
    TKArchiveReadPiece(archive.get(), buffer.data(), 2048);
    TKArchiveReadPiece(archive.get(), buffer.data(), 2030);
    TKArchiveReadPiece(archive.get(), buffer.data(), 2048);
    EXPECT_EQ(buffer, third);
    uint16_t tag = 0, length = 0;
    // Finding the small record intact shows that reading across the boundary left the position
    // exactly at the next head.
    ASSERT_TRUE(archive->Peek(&tag, &length));
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(length, 4);
}

TEST_F(ArchiveTest, WritingThroughAFileGivesTheSameBytes)
{
    Owned<TKcFileStream> file(new (kTKAllocUnmanaged, kTKGeneralPool) TKcFileStream(Name("records.bin"), 0));
    file->Open(true, false);
    archive->Open(file.get(), kTKArchiveWriting);
    std::string big(9000, 'q');
    TKArchiveWriteBlock(archive.get(), big.data(), uint32_t(big.size()));
    // The archive is closed while the file it writes through is still open; the contents are
    // compared after both are closed.
    archive->Close();
    file->Close();
    std::string expected;
    // 9000 bytes give four pieces of 2048 and one of 808. The comparison is <= so that a size
    // divisible by 2048 would also get its empty end piece; substr at exactly size() returns an
    // empty string.
    for (uint32_t at = 0; at <= big.size(); at += 2048) expected += Record(269, big.substr(at, 2048));
    EXPECT_EQ(Contents("records.bin"), expected);
    // Progress counts the heads too: 9000 bytes of data and five heads of 4 make 9020.
    EXPECT_EQ(archive->progress, expected.size());
}

TEST_F(ArchiveTest, HeadersLoadIntoTheMapAndObjectsWithoutOneReadNothing)
{
    Owned<Shared> a(new (kTKAllocUnmanaged, kTKGeneralPool) Shared(0));
    Owned<Shared> b(new (kTKAllocUnmanaged, kTKGeneralPool) Shared(0));
    BeginRead(Record(256, Word(70)) + Record(300, "own data"));
    TKPersistLoadHeader(a.get(), &record);
    EXPECT_EQ(TKLoadMapFind(&map, 70), a.get());
    EXPECT_EQ(map.capacity, 128u);
    // The map counts as a user of the object it holds, which raises the count from 0 to 1.
    EXPECT_EQ(a->useCount, 1);
    TKPersistLoadHeader(b.get(), &record);  // the next record is the object's own
    uint16_t tag = 0;
    ASSERT_TRUE(archive->Peek(&tag, nullptr));
    EXPECT_EQ(tag, 300);

    BeginRead(Record(256, Word(3)));
    // Set after BeginRead, which resets the flags. The header is still consumed, so the archive
    // ends up empty, but its number 3 is not entered in the map.
    record.flags = kTKPersistNoNumbers;
    TKPersistLoadHeader(b.get(), &record);
    EXPECT_EQ(TKLoadMapFind(&map, 3), nullptr);
    EXPECT_FALSE(archive->Peek(nullptr, nullptr));
    // Frees the map while a still exists, because this releases the map's use of it and brings the
    // count back to 0.
    TKLoadMapFree(&map);
    EXPECT_EQ(a->useCount, 0);
}

TEST_F(ArchiveTest, ThirteenChunksSaveTwelveLengthsFirstAndLoadBack)
{
    Owned<TKcChunkStream> chunks(new (kTKAllocUnmanaged, kTKGeneralPool) TKcChunkStream(0));
    TKChunkStreamBegin(chunks.get(), 1, 0);
    std::string all;
    // Chunk i has i * 300 bytes, so the first is empty and the last, with 3600, is too long for
    // one piece.
    for (uint32_t i = 0; i < 13; ++i) {
        std::string piece(i * 300, char('a' + i));
        TKChunkStreamAppend(chunks.get(), piece.data(), uint32_t(piece.size()));
        all += piece;
    }
    TKChunkStreamEnd(chunks.get());
    BeginWrite();
    TKChunkStreamSaveHeader(chunks.get(), &record);
    TKChunkStreamSaveBody(chunks.get(), &record);
    const std::string bytes = EndWrite();

    std::string lengths;
    for (uint32_t i = 0; i < 12; ++i) lengths += Word(i * 300);
    // Twelve lengths of 4 bytes and the 4-byte head make 52 bytes. The thirteenth length, 3600, is
    // not among them and follows later in a 773 record of its own.
    ASSERT_EQ(bytes.substr(0, 52), Record(773, lengths));
    const std::string thirteenth = Record(773, Word(3600));
    EXPECT_NE(bytes.find(thirteenth), std::string::npos);

    BeginRead(bytes);
    Owned<TKcChunkStream> loaded(new (kTKAllocUnmanaged, kTKGeneralPool) TKcChunkStream(0));
    // Room for twelve lengths is enough though thirteen chunks are loaded: the header load fills
    // these, and the body load takes the thirteenth from its own record.
    uint32_t read[12] = {};
    TKChunkStreamLoadHeader(loaded.get(), &record, read, 13);
    TKChunkStreamLoadBody(loaded.get(), &record, read, 13);
    EXPECT_EQ(TKChunkStreamCount(loaded.get()), 13u);
    // Ten bytes longer than the data, so that a read returning too much would show in got instead
    // of being cut off by the buffer.
    std::string back(all.size() + 10, '\0');
    uint32_t got = 0;
    TKChunkStreamBegin(loaded.get(), 0, 0);
    TKChunkStreamRead(loaded.get(), back.data(), uint32_t(back.size()), &got);
    EXPECT_EQ(back.substr(0, got), all);
}

// Damaged input: each is refused with its code, reads nothing past the data and takes no
// memory beyond what the data could fill.
TEST_F(ArchiveTest, DamagedArchivesAreRefused)
{
    char text[8];
    Owned<Shared> object(new (kTKAllocUnmanaged, kTKGeneralPool) Shared(0));
    Owned<TKcChunkStream> chunks(new (kTKAllocUnmanaged, kTKGeneralPool) TKcChunkStream(0));
    uint32_t lengths[12] = {};
    // Each case pairs damaged bytes with the load that must refuse them. The first has 3 bytes
    // where a head needs 4; the second promises 3 bytes of data and has 1. A wrong tag raises
    // kTKErrTruncateFailed, every other kind of damage here kTKErrReadFailed.
    const struct {
        const char* id;
        std::string bytes;
        std::function<void(ArchiveTest*)> load;
        uint32_t code;
    } cases[] = {
        {"cut inside the head", std::string("\x0D\x01\x05", 3),
         [](ArchiveTest* t) { t->archive->Peek(nullptr, nullptr); }, kTKErrReadFailed},
        {"length beyond the data", Record(269, "abc").substr(0, 5),
         [](ArchiveTest* t) { t->archive->BeginRecord(269); }, kTKErrReadFailed},
        {"longer than any record", Record(269, std::string(2049, 'x')),
         [](ArchiveTest* t) { t->archive->BeginRecord(269); }, kTKErrReadFailed},
        {"65535 claimed", std::string("\x0D\x01\xFF\xFF", 4) + std::string(100, 'x'),
         [](ArchiveTest* t) { t->archive->BeginRecord(269); }, kTKErrReadFailed},
        {"no record left", "", [](ArchiveTest* t) { t->archive->BeginRecord(269); }, kTKErrReadFailed},
        {"unexpected tag", Record(270, "abc"), [](ArchiveTest* t) { t->archive->BeginRecord(269); },
         kTKErrTruncateFailed},
        {"piece shorter than the block", Record(269, "abc"),
         [](ArchiveTest* t) {
             // Ten bytes have to arrive as one piece of 10, so a piece of 3 is refused and not
             // taken as a shorter block.
             char b[10];
             TKArchiveReadBlock(t->archive.get(), b, 10);
         },
         kTKErrReadFailed},
        {"a piece of another tag", Record(270, "abc"),
         [](ArchiveTest* t) {
             // The length matches the piece exactly, which leaves the tag as the only reason to
             // refuse it.
             char b[3];
             TKArchiveReadBlock(t->archive.get(), b, 3);
         },
         kTKErrTruncateFailed},
        {"huge object number", Record(256, Word(0xFFFFFFF0)),
         [&](ArchiveTest* t) { TKPersistLoadHeader(object.get(), &t->record); }, kTKErrReadFailed},
        {"object number just too high", Record(256, Word(kTKLoadMapLimit)),
         [&](ArchiveTest* t) { TKPersistLoadHeader(object.get(), &t->record); }, kTKErrReadFailed},
        {"header without its number", Record(256, "\x01\x00"),
         [&](ArchiveTest* t) { TKPersistLoadHeader(object.get(), &t->record); }, kTKErrReadFailed},
        {"text without its end", Record(1, "abc"),
         [&](ArchiveTest* t) {
             t->archive->BeginRecord(1);
             // The buffer could hold the three letters and a zero, so the refusal comes from the
             // record ending before any zero byte.
             t->archive->ReadText(text, sizeof text);
         },
         kTKErrReadFailed},
        {"thirteen lengths in the header", Record(773, std::string(52, '\0')),
         [&](ArchiveTest* t) { TKChunkStreamLoadHeader(chunks.get(), &t->record, lengths, 13); },
         kTKErrReadFailed},
        {"lengths not whole words", Record(773, std::string(6, '\0')),
         [&](ArchiveTest* t) { TKChunkStreamLoadHeader(chunks.get(), &t->record, lengths, 2); },
         kTKErrReadFailed},
        {"a chunk of 4 GB in one piece", Record(269, "abc"),
         [&](ArchiveTest* t) {
             // The claimed length has only 3 bytes of data behind it, so it must be refused before
             // memory of that size is taken.
             lengths[0] = 0xFFFFFFFF;
             TKChunkStreamLoadBody(chunks.get(), &t->record, lengths, 1);
         },
         kTKErrReadFailed},
        {"more chunks than records", Record(269, ""),
         [&](ArchiveTest* t) {
             // The array is shared by the cases and the one before put a huge length here. With 0,
             // the empty record satisfies the first chunk and the second finds no record, which
             // ends the load despite the claimed count.
             lengths[0] = 0;
             TKChunkStreamLoadBody(chunks.get(), &t->record, lengths, 0xFFFFFFFF);
         },
         kTKErrReadFailed},
    };
    for (const auto& c : cases) {
        BeginRead(c.bytes);
        // Measured after the archive is opened, so that only memory taken by the load itself
        // counts towards the 65536 bytes allowed.
        const size_t before = TKPoolBytesInUse(kTKGeneralPool);
        EXPECT_EQ(Raised([&] { c.load(this); }), c.code) << c.id;
        EXPECT_LT(TKPoolBytesInUse(kTKGeneralPool), before + 65536) << c.id;
        // A refused object number must not have left an entry in the map.
        EXPECT_EQ(TKLoadMapFind(&map, 0xFFFFFFF0), nullptr) << c.id;
    }
}

TEST_F(ArchiveTest, TextsAreCutToTheBufferAtACharacter)
{
    // The length 20 is given because the data contains zero bytes: 6 for the first text and 14 for
    // the second, each with its end.
    BeginRead(Record(1, std::string("short\0a longer text\0", 20)));
    archive->BeginRecord(1);
    char buffer[8];
    archive->ReadText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "short");
    archive->ReadText(buffer, sizeof buffer);
    // Eight bytes hold seven characters and the closing zero. The rest of the text is skipped, not
    // left for the next read, so the cursor stands at the record's end.
    EXPECT_STREQ(buffer, "a longe");
    EXPECT_EQ(archive->cursor, archive->recordEnd);
    archive->EndRecord();

    // Texts stored converted come back in the interface's code page.
    BeginRead(Record(1, std::string("plain\0", 6)));
    // Set once the archive is open and before the text is read. Plain letters must come through
    // the conversion unchanged and the cursor must still reach the record's end.
    archive->flags = kTKArchiveConvertTexts;
    archive->BeginRecord(1);
    archive->ReadText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "plain");
    EXPECT_EQ(archive->cursor, archive->recordEnd);
}

}  // namespace
