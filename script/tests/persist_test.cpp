// The script module in the document's archive: the record of its counts, its global subs, the
// debugger's stream records while the debugger uses them, its holders; a damaged record is
// reported once and the module reads as if it held no scripts, the archive after it intact.
#include "script/tests/module_archive_fixture.h"

#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkpersist.h"
#include "framework/windows/tkwapp.h"
#include "script/idecallback.h"
#include "script/idepersist.h"
#include "script/vhandle.h"
#include "shell/vrddocprops.h"

#include <string>
#include <vector>

namespace {

// Saves a script module through a real archive into a memory stream, takes the bytes apart into
// tag and payload pairs, and loads them into a second document's module. The fixture holds the one
// archive and stream that saving and loading share, so a load reads whatever the last save or
// refill left there. Tests that need damage replace a payload in the split records and frame the
// list again before loading. Globals and accelerators outlive a module, so tests that change them
// put them back.
struct Stored {
    uint16_t tag;
    std::string payload;
};

class PersistTest : public ModuleArchiveTest {
protected:
    // The module's records, then the end of its object, as the document's collection frames it.
    std::vector<Stored> Save(IDEcMViewDSet* of)
    {
        // Object numbering starts fresh for each save, and Load starts its own, so neither run
        // depends on numbers given out earlier.
        TKObjectNumbers numbers;
        TKArchiveRecord saving{0, 1, nullptr, archive.get(), &numbers, nullptr};
        archive->record = &saving;
        archive->Open(stream.get(), kTKArchiveWriting);
        of->Save(&saving);
        // The module writes no end of its own here. Load looks for this tag to prove that reading
        // stopped exactly behind the module's records.
        archive->BeginRecord(kTKTagObjectEnd);
        archive->EndRecord();
        archive->Close();
        return Records(StreamBytes(stream.get()));
    }
    // Each record is a little-endian tag and length of two bytes each, then the payload. The bytes
    // 05 00 03 00 give tag 5 and length 3, so the next record starts 7 bytes on. Fewer than four
    // bytes left over are ignored.
    static std::vector<Stored> Records(const std::string& bytes)
    {
        std::vector<Stored> records;
        for (size_t at = 0; at + 4 <= bytes.size();) {
            // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended into the
            // other half of the word.
            const uint16_t tag = uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
            const uint16_t length = uint16_t(uint8_t(bytes[at + 2]) | uint8_t(bytes[at + 3]) << 8);
            records.push_back({tag, bytes.substr(at + 4, length)});
            at += 4 + length;
        }
        return records;
    }
    static std::vector<uint16_t> Tags(const std::vector<Stored>& records)
    {
        std::vector<uint16_t> tags;
        for (const Stored& r : records) tags.push_back(r.tag);
        return tags;
    }
    // Loads into another document's module; whether the archive then stands at the object's end.
    bool Load(IDEcMViewDSet* into)
    {
        stream->Seek(0, kTKSeekStart);
        TKObjectNumbers numbers;
        TKArchiveRecord loading{kTKPersistDeep, 1, archive.get(), nullptr, &numbers, nullptr};
        archive->record = &loading;
        archive->Open(stream.get(), kTKArchiveReading);
        into->Load(&loading);
        uint16_t tag = 0;
        // Peek leaves the tag unread. Any other tag here means the module read too little or too
        // much.
        return archive->Peek(&tag, nullptr) && tag == kTKTagObjectEnd;
    }
    // The result is handed to a stream record, which owns it from then on; the chunk boundaries
    // stay as given.
    static TKcChunkStream* StreamOf(const std::vector<std::string>& chunks)
    {
        auto* stream = new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0);
        TKChunkStreamBegin(stream, 1, 0);
        for (const std::string& chunk : chunks)
            TKChunkStreamAppend(stream, chunk.data(), uint32_t(chunk.size()));
        TKChunkStreamEnd(stream);
        return stream;
    }
    // Begins the stream anew for reading, so it can be called before a save without the caller
    // rewinding anything.
    static std::string Bytes(TKcChunkStream* stream)
    {
        std::string text(stream->total, '\0');
        uint32_t got = 0;
        TKChunkStreamBegin(stream, 0, 0);
        TKChunkStreamRead(stream, text.data(), stream->total, &got);
        return text;
    }
};

TEST_F(PersistTest, AnEmptyModuleWritesItsCountsAsZerosAndNoSubsOrStreams)
{
    // Records the debugger does not use are not written, nor counted.
    module->streamRecords.Add(3, StreamOf({"kept"}));
    const std::vector<Stored> records = Save(module);
    ASSERT_FALSE(records.empty());
    // A persist header may come first, so the module's record is at index 1 or 0.
    const size_t first = records[0].tag == kTKTagPersistHeader ? 1 : 0;
    ASSERT_EQ(records[first].tag, kIDETagModule);
    // The words are the format, the number of global subs, the debugger's use count and the number
    // of stream records. The one record added above is not counted because the use count is zero.
    EXPECT_EQ(records[first].payload, Word(1) + Word(0) + Word(0) + Word(0));
    for (const Stored& r : records) {
        EXPECT_NE(r.tag, kIDETagGlobalSub);
        EXPECT_NE(r.tag, kIDETagStreamRecord);
    }
    IDEcMViewDSet* loaded = OtherModule();
    EXPECT_TRUE(Load(loaded));
    EXPECT_EQ(loaded->streamRecords.Count(), 0u);
}

TEST_F(PersistTest, StreamRecordsTravelWhileInUseAndAStreamOfManyChunksRoundTrips)
{
    std::vector<std::string> chunks;
    // The chunks are 100 to 114 bytes long and filled with 'a' to 'o', so a lost, swapped or cut
    // chunk changes the joined bytes.
    for (int i = 0; i < 15; ++i) chunks.push_back(std::string(size_t(100 + i), char('a' + i)));
    TKcChunkStream* many = StreamOf(chunks);
    module->streamRecords.Add(5, many);
    // A record without a stream is still written, which makes two stream records in the file, but
    // loading drops it and keeps one.
    module->streamRecords.Add(6, nullptr);
    module->streamRecords.useCount = 2;
    const std::string expected = Bytes(many);
    const std::vector<Stored> records = Save(module);
    size_t streamRecords = 0, lengths = 0;
    for (const Stored& r : records) {
        streamRecords += r.tag == kIDETagStreamRecord;
        lengths += r.tag == kTKTagChunkLengths;
    }
    EXPECT_EQ(streamRecords, 2u);
    // Fifteen chunks give one lengths record for the first twelve and one each for the 13th, 14th
    // and 15th, four in all.
    EXPECT_EQ(lengths, 1u + 3u) << "the chunks after the 12th each carry their own length";

    // Cleared first, so that finding it set afterwards shows the load did it.
    gIDEDebuggerWanted = false;
    IDEcMViewDSet* loaded = OtherModule();
    EXPECT_TRUE(Load(loaded));
    EXPECT_EQ(loaded->streamRecords.useCount, 2u);
    ASSERT_EQ(loaded->streamRecords.Count(), 1u) << "a record without content is not kept";
    IDEStreamRecord* read = loaded->streamRecords.Find(5);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(TKChunkStreamCount(read->stream.get()), 15u);
    EXPECT_EQ(Bytes(read->stream.get()), expected);
    EXPECT_TRUE(gIDEDebuggerWanted);
    gIDEDebuggerWanted = false;
}

TEST_F(PersistTest, EachGlobalSubOfALoadedFileKeepsItsOwnRecord)
{
    constexpr uint32_t kKeyA = 'A' + kIDEQuickKeyBase;
    ASSERT_NE(IDESetGlobalSub(module, "First", "&First", "", kKeyA), nullptr);
    ASSERT_NE(IDESetGlobalSub(module, "Second", "&Second", "Runs the second", 0), nullptr);
    ASSERT_NE(IDESetGlobalSub(module, "Third", "", "", 'C' + kIDEQuickKeyBase), nullptr);
    Save(module);
    // The saving module gives up its subs, so the accelerator found later can only be the loaded
    // module's.
    IDEGlobalSubsRemove(module, nullptr, 0);

    IDEcMViewDSet* loaded = OtherModule();
    // A current procedure of the module does not draw the loaded subs onto its record.
    IDESetProcedureName(loaded, "First");
    EXPECT_TRUE(Load(loaded));
    ASSERT_EQ(loaded->globalSubs.size(), 3u);
    struct Expected {
        const char *procedure, *menu, *prompt;
        uint32_t key;
    };
    const Expected expected[] = {{"First", "&First", "", kKeyA},
                                 {"Second", "&Second", "Runs the second", 0},
                                 {"Third", "", "", 'C' + kIDEQuickKeyBase}};
    auto sub = loaded->globalSubs.begin();
    for (const Expected& e : expected) {
        EXPECT_STREQ(sub->procedure, e.procedure);
        EXPECT_STREQ(sub->menuText, e.menu) << e.procedure;
        EXPECT_STREQ(sub->prompt, e.prompt) << e.procedure;
        EXPECT_EQ(sub->key, e.key) << e.procedure;
        // A key of 0 means the sub has no accelerator, so nothing may be bound for "Second".
        EXPECT_EQ(sub->keyBound, e.key != 0) << e.procedure;
        ++sub;
    }
    const TKAccelerator* bound = TKAppFindAccelerator(kKeyA);
    ASSERT_NE(bound, nullptr);
    // The accelerator carries the address of the sub itself, so a sub must not move in memory
    // while its key is bound.
    EXPECT_EQ(bound->argument, reinterpret_cast<uintptr_t>(&loaded->globalSubs.front()));
    IDEGlobalSubsRemove(loaded, nullptr, 0);
}

// What a damaged file's module records may say; each is refused, reported once, and the module
// reads without scripts while the archive goes on after it.
TEST_F(PersistTest, ARefusedRecordIsReportedOnceAndTheModuleReadsWithoutScripts)
{
    ASSERT_NE(IDESetGlobalSub(module, "Report", "&Report", "", 0), nullptr);
    module->streamRecords.Add(5, StreamOf({"debugger data"}));
    module->streamRecords.useCount = 1;
    // The saved module holds a sub and a used stream record, so every tag named in the cases below
    // occurs at least once.
    const std::vector<Stored> saved = Save(module);
    IDEGlobalSubsRemove(module, nullptr, 0);
    const std::string name(300, 'n');
    struct Case {
        const char* id;
        uint16_t tag;
        std::string payload;
    };
    // Each payload breaks one rule. "debugger data" is 13 bytes in one chunk, so a stream record
    // of format 1, id 5, length 13 and one chunk would be right; 99 contradicts the chunk, and a
    // chunk count of 0 leaves 13 bytes with no source. Likewise a count of 9 subs exceeds the
    // single one saved.
    const Case cases[] = {
        {"unknown format", kIDETagModule, Word(2) + Word(1) + Word(1) + Word(1)},
        {"streams counted while unused", kIDETagModule, Word(1) + Word(1) + Word(0) + Word(1)},
        {"more subs than records", kIDETagModule, Word(1) + Word(9) + Word(1) + Word(1)},
        {"a name longer than its field", kIDETagGlobalSub, Word(0) + name + '\0' + "m" + '\0' + '\0'},
        {"a text without its end", kIDETagGlobalSub, Word(0) + "Report" + '\0' + "&Rep"},
        {"an unknown stream-record format", kIDETagStreamRecord, Word(7) + Word(5) + Word(13) + Word(1)},
        {"a length the chunks do not give", kIDETagStreamRecord, Word(1) + Word(5) + Word(99) + Word(1)},
        {"content without chunks", kIDETagStreamRecord, Word(1) + Word(5) + Word(13) + Word(0)},
    };
    for (const Case& c : cases) {
        std::string bytes;
        bool changed = false;
        for (const Stored& r : saved) {
            // Only the first record of the tag is replaced; the others go through unchanged.
            const bool replace = r.tag == c.tag && !changed;
            changed |= replace;
            // Framing anew gives the record a length that fits the new payload, so the damage lies
            // in the content and the archive can still step over it.
            bytes += Record(r.tag, replace ? c.payload : r.payload);
        }
        ASSERT_TRUE(changed) << c.id;
        FillStream(stream.get(), bytes);
        Reported().clear();
        IDEcMViewDSet* loaded = OtherModule();
        EXPECT_TRUE(Load(loaded)) << c.id << ": the archive stands after the module";
        EXPECT_EQ(Reported().size(), 1u) << c.id;
        EXPECT_TRUE(loaded->globalSubs.empty()) << c.id;
        EXPECT_EQ(loaded->streamRecords.Count(), 0u) << c.id;
        // Each case gets a fresh document; the pointer is cleared so the fixture is not left with
        // a deleted one.
        delete other;
        other = nullptr;
    }
}

}  // namespace

namespace {

// A module read into a protected document (flag word bit 0x20) tells the runtime so in the
// record of every object it describes; one read into another document does not.
TEST_F(PersistTest, AModuleReadIntoAProtectedDocumentFlagsEveryObjectRecord)
{
    // One save serves both passes, since Load goes back to the start of the stream.
    Save(module);
    for (const bool protectedDocument : {true, false}) {
        IDEcMViewDSet* loaded = OtherModule();
        // The flag must be set before Load, because it is the reading that passes the protection
        // on.
        if (protectedDocument) other->flags |= kVRDDocFlagSubKind5;
        EXPECT_TRUE(Load(loaded));
        for (VHandle* handle : {loaded->moduleHandle, loaded->documentHandle}) {
            VHObjectRecord record;
            ASSERT_EQ(
                IDERuntimeCallback(runtime, IDEModuleWord(loaded), kIDEMsgDescribe, handle->serial, &record),
                0u);
            EXPECT_EQ((record.flags & kVHRecordProtected) != 0, protectedDocument) << record.name;
        }
        delete other;
        other = nullptr;
    }
}

}  // namespace
