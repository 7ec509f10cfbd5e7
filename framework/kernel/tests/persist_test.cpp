// Persistent objects: graphs, records and strings saved and loaded, and damaged input.
#include "testsupport/kernel/archive_bytes.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkstring_internal.h"
#include "platform/services/svcmemory.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kTagNode = 0x4000;  // a node's id and its two cells
constexpr uint16_t kTagCount = 0x4001;  // how many nodes follow
constexpr uint16_t kTagRoots = 0x4002;  // the cells the graph is held by
constexpr uint16_t kTagText = 0x4003;  // a string, then a word

// A node of a graph: a safe object with a watched cell to the next node and a plain one to
// any other.
class Node : public TKcSafeObj {
public:
    // The counter belongs to the fixture or to the test that passes it, and must outlive the node.
    // It goes up here and down in the destructor, so a leaked or doubly deleted node shows in it.
    Node(uint32_t id, int* alive) : id(id), alive_(alive)
    {
        ++*alive_;
        TKConstructed(this, 0);
    }
    ~Node() override
    {
        TKPtrHolderDtor(&next, 2);
        TKPtrFree(&other, 0);
        --*alive_;
    }
    void Save(TKArchiveRecord* record) override
    {
        // The base writes the header record with the object's number before the node's own record
        // opens. Load has to read in the same order: header, id, next, other.
        TKcSafeObj::Save(record);
        TKcArchive* a = record->saving;
        a->BeginRecord(kTagNode);
        TKArchivePutWord(a, id);
        TKPtrSave(&next, record);
        TKPtrSave(&other, record);
        a->EndRecord();
    }
    void Load(TKArchiveRecord* record) override
    {
        // The header enters the object in the load map under its number, which is how cells read
        // later, here or in other nodes, find it.
        TKcSafeObj::Load(record);
        TKcArchive* a = record->loading;
        a->BeginRecord(kTagNode);
        id = TKArchiveGetWord(a);
        // The number read may belong to an object that is not loaded yet. The cell then waits in a
        // fix-up until TKResolveLoadFixups, so the node must not move or go away before that,
        // unless the map is freed first.
        TKPtrReadWatched(&next, record);
        TKPtrReadPlain(&other, record);
        a->EndRecord();
    }

    uint32_t id;
    TKPtrCell next;  // watched
    TKPtrCell other;  // plain

private:
    int* alive_;
};

// A self-deleting object that, half loaded, answers no cast but its class (as a worksheet range
// does before it has a reference).
class HalfLoaded : public TKcSafeObj {
public:
    static constexpr TKClassId kId = 0x01FF0200;
    explicit HalfLoaded(int* alive) : alive_(alive)
    {
        ++*alive_;
        TKConstructed(this, 0);
    }
    ~HalfLoaded() override { --*alive_; }
    // Even the ids of its base classes get null, so code that disposes of such an object cannot
    // reach it through a cast to a base.
    void* CastTo(TKClassId id) override { return id == kId ? this : nullptr; }
    void LastRelease(uint16_t) override { delete this; }

private:
    int* alive_;
};

// Unmanaged nodes are left alone by frames and by the undo log, so a load that fails has to delete
// them itself, as LoadGraph does.
Node* NewNode(uint32_t id, int* alive) { return new (kTKAllocUnmanaged, kTKGeneralPool) Node(id, alive); }

// Deleting a node empties the watched cells that hold it; plain cells are emptied first, as
// their owners would.
void DeleteAll(std::vector<Node*>& nodes)
{
    // This needs a pass of its own. In Sample, C's plain cell leads to A, which the second loop
    // deletes before C; a plain cell is not emptied by that and would be left dangling.
    for (Node* n : nodes) TKPtrClear(&n->other);
    for (Node* n : nodes) delete n;
    nodes.clear();
}

class PersistTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKSetUpCodePages(1, 0, "", 1252, "");
        TKStringServicesInit();
        TKStringReserveConvBuffer(nullptr, 64);  // the shared buffer is not a leak
        // Counted after the shared buffer has been reserved, so TearDown can demand exactly this
        // number.
        stringBlocks = TKPoolBlocksInUse(TKStringPool());
        stream.reset(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0));
        archive.reset(new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0));
    }
    void TearDown() override
    {
        TKLoadMapFree(&map);
        // The archive goes before the stream it was opened on.
        archive.reset();
        stream.reset();
        EXPECT_EQ(TKPoolBlocksInUse(TKStringPool()), stringBlocks);
        EXPECT_EQ(alive, 0);
        KernelObjectTest::TearDown();
    }

    void BeginWrite()
    {
        // Both calls are needed before a second save: the bytes of an earlier one must not remain
        // in the stream.
        stream->Rewind();
        stream->Reset();
        archive->Open(stream.get(), kTKArchiveWriting);
        numbers = {};  // every save numbers from 1
        // The loading archive is null and the saving one is set; BeginRead does the reverse. The
        // new pass number makes the mark an object keeps from an earlier save out of date, so it
        // gets a new number instead of its old one.
        record = {0, ++pass, nullptr, archive.get(), &numbers, &map};
    }
    std::string EndWrite() { return CloseAndReadBack(archive.get(), stream.get()); }
    void BeginRead(const std::string& bytes)
    {
        OpenForReading(archive.get(), stream.get(), bytes);
        // The map is not cleared here. Whoever loads must resolve or free it before the next load
        // begins.
        record = {0, ++pass, archive.get(), nullptr, &numbers, &map};
    }

    // The nodes, then the root cells.
    std::string SaveGraph(const std::vector<Node*>& nodes, const std::vector<TKPtrCell*>& roots)
    {
        // Writes a record with the node count, then a header and a node record for each node, then
        // one record with the roots. The number of roots is not stored, so the loader has to know
        // it.
        BeginWrite();
        archive->BeginRecord(kTagCount);
        TKArchivePutWord(archive.get(), uint32_t(nodes.size()));
        archive->EndRecord();
        for (Node* n : nodes) n->Save(&record);
        archive->BeginRecord(kTagRoots);
        // By the time the roots are read all nodes have been loaded, so their numbers are already
        // defined.
        for (TKPtrCell* c : roots) TKPtrSave(c, &record);
        archive->EndRecord();
        return EndWrite();
    }
    // Loads a graph as a document would: a failure frees what was made and the map.
    uint32_t LoadGraph(const std::string& bytes, std::vector<Node*>& nodes, std::vector<TKPtrCell>& roots)
    {
        // Expects roots to have its final size: the cells are filled in place and the file does
        // not tell how many there are. Returns 0 or the error code, and after a failure nodes is
        // empty.
        TKCaught caught = TKCatch([&] {
            BeginRead(bytes);
            archive->BeginRecord(kTagCount);
            const uint32_t count = TKArchiveGetWord(archive.get());
            archive->EndRecord();
            for (uint32_t i = 0; i < count; ++i) {
                // The node goes into the vector before it loads. If Load raises, the clean-up
                // below still finds it.
                nodes.push_back(NewNode(0, &alive));
                nodes.back()->Load(&record);
            }
            archive->BeginRecord(kTagRoots);
            for (TKPtrCell& c : roots) TKPtrReadWatched(&c, &record);
            archive->EndRecord();
            // Forward references stay empty up to this call, which has to come after the last
            // node.
            TKResolveLoadFixups(&map);
        });
        if (caught) {
            // The order matters. The map still holds uses of the nodes and the addresses of cells
            // inside them, so it goes first; then the roots let go, and the nodes can be deleted
            // last.
            TKLoadMapFree(&map);
            for (TKPtrCell& c : roots) TKPtrHolderDtor(&c, 0);
            DeleteAll(nodes);
        }
        return caught ? caught.code : 0;
    }

    std::string SaveString(TKcString* s)
    {
        BeginWrite();
        archive->BeginRecord(kTagText);
        TKArchiveSaveString(archive.get(), s);
        // A marker right behind the string, followed by an empty record. LoadString checks for
        // both, so a loader that stops too early or too late in the string is noticed even if the
        // text came back right.
        TKArchivePutWord(archive.get(), 0xA5A5A5A5);
        archive->EndRecord();
        archive->BeginRecord(kTagCount);
        archive->EndRecord();
        return EndWrite();
    }
    // Loads what SaveString wrote; the word after the string and the next record must follow.
    uint32_t LoadString(const std::string& bytes, TKcString* s)
    {
        TKCaught caught = TKCatch([&] {
            BeginRead(bytes);
            archive->BeginRecord(kTagText);
            TKArchiveLoadString(archive.get(), s);
            EXPECT_EQ(TKArchiveGetWord(archive.get()), 0xA5A5A5A5u);
            archive->EndRecord();
            archive->BeginRecord(kTagCount);
            archive->EndRecord();
            // Nothing may be left in the file once the empty record has been read.
            EXPECT_FALSE(archive->Peek(nullptr, nullptr));
        });
        return caught ? caught.code : 0;
    }

    Owned<TKcMemoryStream> stream;
    Owned<TKcStreamArchive> archive;
    // The record points at these numbers and at the map below, so a test can look at either after
    // a load.
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{};
    uint32_t pass = 0;
    int alive = 0;
    size_t stringBlocks = 0;
};

// A, B and C held by roots; A and B both lead to C (shared), C's plain cell leads back to A
// and B's to itself, A's watched cell is a reference forward.
struct Sample {
    explicit Sample(int* alive)
    {
        for (uint32_t id : {1u, 2u, 3u}) nodes.push_back(NewNode(id, alive));
        Node *a = nodes[0], *b = nodes[1], *c = nodes[2];
        TKPtrAssign(&a->next, c);
        TKPtrAssign(&b->next, c);
        TKPtrSet(&c->other, a);
        TKPtrSet(&b->other, b);
        // The cells must have their final place before anything is assigned: a watched cell is
        // linked into its object's list by address, and a later resize could move it.
        roots.resize(3);
        for (size_t i = 0; i < 3; ++i) TKPtrAssign(&roots[i], nodes[i]);
    }
    // There is no destructor for this, so each test calls it before TearDown checks that no node
    // is alive. The roots let go before the nodes are deleted.
    void Free()
    {
        for (TKPtrCell& c : roots) TKPtrHolderDtor(&c, 0);
        DeleteAll(nodes);
    }
    std::vector<TKPtrCell*> RootCells()
    {
        std::vector<TKPtrCell*> out;
        for (TKPtrCell& c : roots) out.push_back(&c);
        return out;
    }
    std::vector<Node*> nodes;
    std::vector<TKPtrCell> roots;
};

// Walks the list that the object keeps of the cells watching it. The cells themselves are the
// links, so nothing is allocated for it.
size_t WatchedCells(TKcSafeObj* object)
{
    size_t n = 0;
    for (TKPtrCell* c = object->cells; c; c = c->next) ++n;
    return n;
}

}  // namespace

TEST_F(PersistTest, AGraphComesBackWithItsShapeCountsAndLinkedCells)
{
    Sample sample(&alive);
    // Nodes are written in the order A, B, C. A's reference to C is therefore read before C exists
    // and must go through a fix-up.
    const std::string bytes = SaveGraph(sample.nodes, sample.RootCells());

    std::vector<Node*> nodes;
    std::vector<TKPtrCell> roots(3);
    ASSERT_EQ(LoadGraph(bytes, nodes, roots), 0u);
    ASSERT_EQ(nodes.size(), 3u);
    Node *a = nodes[0], *b = nodes[1], *c = nodes[2];
    EXPECT_EQ(a->id, 1u);
    EXPECT_EQ(b->id, 2u);
    EXPECT_EQ(c->id, 3u);
    EXPECT_EQ(a->next.object, c);  // resolved after the load
    EXPECT_EQ(b->next.object, c);
    EXPECT_EQ(c->next.object, nullptr);
    EXPECT_EQ(c->other.object, a);
    EXPECT_EQ(b->other.object, b);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(roots[i].object, nodes[i]);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The original serves as the measure. C is led to by three watched cells, A's, B's and its
        // root; a use that the load map kept would show as one too many.
        EXPECT_EQ(nodes[i]->useCount, sample.nodes[i]->useCount);  // the map gave back its references
        EXPECT_EQ(WatchedCells(nodes[i]), WatchedCells(sample.nodes[i]));
    }
    EXPECT_EQ(map.entries, nullptr);
    EXPECT_EQ(map.fixups, nullptr);
    // The three originals and three loaded ones. C is reached from several cells but is created
    // once.
    EXPECT_EQ(alive, 6);  // each object once

    // The watched cells are really linked: deleting C empties both cells that led to it.
    TKPtrClear(&c->other);
    // Emptied by hand, so that the cells of A and B are the ones left for the deletion to clear.
    TKPtrHolderDtor(&roots[2], 0);
    delete c;
    // Takes the deleted node out before DeleteAll would touch it.
    nodes.pop_back();
    EXPECT_EQ(a->next.object, nullptr);
    EXPECT_EQ(b->next.object, nullptr);
    for (TKPtrCell& cell : roots) TKPtrHolderDtor(&cell, 0);
    DeleteAll(nodes);
    sample.Free();
}

TEST_F(PersistTest, ObjectAndReferenceRecordsAreByteExact)
{
    Sample sample(&alive);
    Node* c = sample.nodes[2];
    BeginWrite();
    // Numbers are given at the first mention. C gets 1 from its header; its empty next is written
    // as 0, and its other cell mentions A for the first time, which becomes 2. The references
    // below then repeat 1 and 2.
    c->Save(&record);  // numbered 1 in this pass
    archive->BeginRecord(kTagRoots);
    c->SaveReference(&record);  // the same number
    sample.nodes[0]->SaveReference(&record);
    archive->EndRecord();
    const std::string expected = Record(256, Word(1)) + Record(kTagNode, Word(3) + Word(0) + Word(2)) +
                                 Record(kTagRoots, Word(1) + Word(2));
    EXPECT_EQ(EndWrite(), expected);
    EXPECT_EQ(c->savedPass, pass);

    // The next save numbers afresh; an object nobody holds saves no header.
    Life life;
    TestObj* loose = NewObj(&life);
    BeginWrite();
    // Nothing is written and no number is used up: B, saved next, still gets 1. Its next cell
    // makes C number 2 and its other cell, which leads to itself, repeats 1. The loose object is
    // marked with the pass all the same.
    loose->Save(&record);
    sample.nodes[1]->Save(&record);
    EXPECT_EQ(EndWrite(), Record(256, Word(1)) + Record(kTagNode, Word(2) + Word(2) + Word(1)));
    EXPECT_EQ(loose->savedPass, pass);

    loose->SetLoadNumber(&record);
    EXPECT_EQ(loose->loadPass, pass);
    delete loose;
    sample.Free();
}

TEST_F(PersistTest, AStringOfEachKindIsByteExactAndComesBack)
{
    // The lengths are given explicitly because the texts hold zero bytes. They count bytes, not
    // characters: "AB" in units takes 6, with a terminator of two bytes.
    struct Case {
        const char* name;
        std::string bytes;  // as set, terminator included
        uint8_t kind;
    } cases[] = {
        {"interface", std::string("Abc", 4), kTKKindInterface},
        {"western", std::string("Ab\xE9", 4), kTKKindWestern},
        {"system", std::string("xyz", 4), kTKKindSystem},
        {"units", std::string("A\0B\0\0\0", 6), kTKKindUnits},
        {"bytes", std::string("\x01\xFF\x7F", 4), kTKKindBytes},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TKcDynString s;
        TKStringSetText(&s, k.bytes.data(), uint32_t(k.bytes.size()), k.kind);
        const std::string bytes = SaveString(&s);
        // A short string is a 16-bit length, a 16-bit kind and the bytes. "Abc" is written with
        // length 4, and the marker word follows in the same record.
        const std::string payload =
            Half(uint16_t(k.bytes.size())) + Half(k.kind) + k.bytes + Word(0xA5A5A5A5);
        EXPECT_EQ(bytes, Record(kTagText, payload) + Record(kTagCount, ""));

        TKcDynString back;
        EXPECT_EQ(LoadString(bytes, &back), 0u);
        EXPECT_EQ(back.kind, k.kind);
        EXPECT_EQ(std::string(back.buffer, back.length), k.bytes);
    }
    TKcDynString never;  // never set: length and kind 0
    // The zero word is the two halves together, length 0 and kind 0, with no bytes behind them.
    EXPECT_EQ(SaveString(&never), Record(kTagText, Word(0) + Word(0xA5A5A5A5)) + Record(kTagCount, ""));
}

TEST_F(PersistTest, LoadingIntoAFixedBufferKeepsWhatFits)
{
    TKcDynString s;
    TKStringSetText(&s, "abcdefghij", 10, kTKKindInterface);
    const std::string bytes = SaveString(&s);
    TKcFixedString<6> small;
    EXPECT_EQ(LoadString(bytes, &small), 0u);  // the rest of the text is passed over
    // Six bytes hold five letters and the terminator. LoadString has already checked the marker,
    // so the letters that did not fit were skipped in the file too.
    EXPECT_EQ(std::string(small.buffer, small.length), std::string("abcde", 6));
}

TEST_F(PersistTest, AConvertedTextIsReadThroughTheArchiveAndLeavesTheCursorAfterIt)
{
    TKcDynString s;
    TKStringSetText(&s, "plain", 6, kTKKindInterface);
    const std::string bytes = SaveString(&s);
    // Set between saving and loading, so that the bytes are the ordinary ones and just the reading
    // side converts.
    archive->flags = kTKArchiveConvertTexts;
    TKcDynString back;
    EXPECT_EQ(LoadString(bytes, &back), 0u);
    archive->flags = 0;
    EXPECT_STREQ(back.buffer, "plain");
    EXPECT_EQ(back.length, 6u);
}

TEST_F(PersistTest, TextsTooLongForARecordSaveAndLoadWhole)
{
    // 3000 is more than one piece of 2048 bytes, 0xFFFF is the value that marks the long form and
    // so cannot serve as a plain length, and 70000 does not fit in 16 bits.
    for (uint32_t size : {3000u, 0xFFFFu, 70000u}) {
        SCOPED_TRACE(size);
        std::string text(size - 1, '\0');
        // The pattern repeats every 26 letters, which does not divide 2048. A piece that is lost
        // or read twice therefore shifts the letters after it.
        for (uint32_t i = 0; i < size - 1; ++i) text[i] = char('a' + i % 26);
        text.push_back('\0');
        TKcDynString s;
        TKStringSetText(&s, text.data(), size, kTKKindBytes);
        const std::string bytes = SaveString(&s);
        // The long form ends the record; the pieces follow and the record goes on.
        const std::string head = Record(kTagText, Half(0xFFFF) + Half(kTKKindBytes) + Word(size));
        EXPECT_EQ(bytes.substr(0, head.size()), head);
        // The first piece has tag 269 and is full. For the text of 3000 bytes this leaves 952 for
        // what follows.
        EXPECT_EQ(bytes.substr(head.size(), 4), Half(269) + Half(2048));

        TKcDynString back;
        EXPECT_EQ(LoadString(bytes, &back), 0u);
        EXPECT_EQ(back.kind, kTKKindBytes);
        EXPECT_EQ(back.length, size);
        // Compared inside EXPECT_TRUE so that a failure does not print the whole text.
        EXPECT_TRUE(std::string(back.buffer, back.length) == text);
    }
    // A long text of the interface kind is converted from the file's texts when they are.
    const std::string text(3000, 'k');
    TKcDynString s;
    TKStringSetText(&s, text.data(), uint32_t(text.size()), kTKKindInterface);
    const std::string bytes = SaveString(&s);
    archive->flags = kTKArchiveConvertTexts;
    TKcDynString back;
    EXPECT_EQ(LoadString(bytes, &back), 0u);
    archive->flags = 0;
    EXPECT_EQ(back.kind, kTKKindInterface);
    EXPECT_TRUE(std::string(back.buffer) == text);
    // This text was set without a terminator, and the length that comes back counts one: 3001.
    EXPECT_EQ(back.length, text.size() + 1);
}

TEST_F(PersistTest, DamagedStringsAreRefused)
{
    TKcDynString longText;
    const std::string filler(5000, 'x');
    TKStringSetText(&longText, filler.data(), 5000, kTKKindBytes);
    const std::string whole = SaveString(&longText);
    // Each case breaks one promise of the format. The first claims 40 bytes and has 3. The cut at
    // 2000 falls inside the first piece, whose data starts at byte 16, after a head of 12 and a
    // piece header of 4. The last claims almost 4 GB with 2048 bytes present, and must fail as a
    // bad read, not for lack of memory.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"longer than its record", Record(kTagText, Half(40) + Half(1) + "abc")},
        {"kind unknown", Record(kTagText, Half(4) + Half(9) + std::string("abc", 4))},
        {"length cut", Record(kTagText, Half(4))},
        {"long form with bytes after it", Record(kTagText, Half(0xFFFF) + Half(5) + Word(10) + "zz")},
        {"long form without its pieces", Record(kTagText, Half(0xFFFF) + Half(5) + Word(10))},
        {"long form cut in a piece", whole.substr(0, 2000)},
        {"long form claiming more than the file",
         Record(kTagText, Half(0xFFFF) + Half(5) + Word(0xFFFFFFF0)) + Record(269, std::string(2048, 'y'))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TKcDynString back;
        EXPECT_EQ(LoadString(k.bytes, &back), kTKErrReadFailed);
        // A text that arrived in part is not kept.
        EXPECT_EQ(back.length, 0u);
    }
}

TEST_F(PersistTest, DamagedGraphsAreRefusedWithNothingLeftBehind)
{
    Sample sample(&alive);
    const std::string good = SaveGraph(sample.nodes, sample.RootCells());
    // A's record: {id, next, other} after its header; patch A's next.
    const size_t aNext = Record(kTagCount, Word(3)).size() + Record(256, Word(1)).size() + 4 + 4;
    auto withNext = [&](uint32_t number) {
        // Works on a copy, so that each case starts from the intact file.
        std::string bytes = good;
        bytes.replace(aNext, 4, Word(number));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t code;
    } cases[] = {
        {"number out of range", withNext(kTKLoadMapLimit), kTKErrReadFailed},
        {"number never defined", withNext(77), kTKErrReadFailed},
        {"cut record", good.substr(0, good.size() - 3), kTKErrReadFailed},
        {"cut between records", good.substr(0, aNext + 12), kTKErrReadFailed},
        {"a node record missing", Record(kTagCount, Word(1)) + Record(256, Word(1)), kTKErrReadFailed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<Node*> nodes;
        std::vector<TKPtrCell> roots(3);
        EXPECT_EQ(LoadGraph(k.bytes, nodes, roots), k.code);
        EXPECT_TRUE(nodes.empty());
        // The three nodes of the sample are all that may be alive; those of the failed load are
        // gone.
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(map.entries, nullptr);
        EXPECT_EQ(map.fixups, nullptr);
    }
    sample.Free();
}

TEST_F(PersistTest, AnObjectDroppedFromAFailedLoadGoesOnceThoughTheMapHeldItsLastUse)
{
    auto* object = new (kTKAllocUnmanaged, kTKGeneralPool) HalfLoaded(&alive);
    BeginRead(Record(kTKTagPersistHeader, Word(1)));
    TKPersistLoadHeader(object, &record);
    // The one use is the map's own, taken when the header was read.
    ASSERT_EQ(object->useCount, 1);
    // Giving back the map's use calls LastRelease, which deletes the object. The drop must not
    // delete it again: that would bring alive to -1.
    TKArchiveDropLoaded(&record, nullptr, object);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(map.entries, nullptr);
}

TEST_F(PersistTest, AnUndefinedNumberLinksNoCellAtAll)
{
    // B's watched cell waits for C (defined), A's for 77 (never): neither may be linked.
    Sample sample(&alive);
    std::vector<Node*> nodes;
    std::vector<TKPtrCell> roots(3);
    std::string bytes = SaveGraph(sample.nodes, sample.RootCells());
    const size_t aNext = Record(kTagCount, Word(3)).size() + Record(256, Word(1)).size() + 4 + 4;
    bytes.replace(aNext, 4, Word(77));
    TKCaught caught = TKCatch([&] {
        BeginRead(bytes);
        archive->BeginRecord(kTagCount);
        // The count is not read here. EndRecord passes over what is left of the record, and the
        // loop uses the known number.
        archive->EndRecord();
        for (int i = 0; i < 3; ++i) {
            nodes.push_back(NewNode(0, &alive));
            nodes.back()->Load(&record);
        }
        // All numbers have to be checked before the first cell is linked. Linking as it goes could
        // fill B's cell before the raise.
        TKResolveLoadFixups(&map);
    });
    EXPECT_EQ(caught.code, kTKErrReadFailed);
    EXPECT_EQ(nodes[0]->next.object, nullptr);
    EXPECT_EQ(nodes[1]->next.object, nullptr);
    EXPECT_EQ(nodes[2]->cells, nullptr);
    // No cell holds C, and the map has given back its own use as well, so C can be deleted right
    // away.
    EXPECT_EQ(nodes[2]->useCount, 0);
    DeleteAll(nodes);
    sample.Free();
}

TEST_F(PersistTest, NumberZeroEmptiesACellAndMakesNoFixup)
{
    Life life;
    TestObj* held = NewObj(&life);
    TKPtrCell watched, plain;
    // The cell starts out filled, so reading 0 has to release what it holds: the use count goes
    // from 1 to 0 and the cell leaves the object's list.
    TKPtrAssign(&watched, held);
    BeginRead(Record(kTagRoots, Word(0) + Word(0)));
    archive->BeginRecord(kTagRoots);
    TKPtrReadWatched(&watched, &record);
    TKPtrReadPlain(&plain, &record);
    archive->EndRecord();
    EXPECT_EQ(watched.object, nullptr);
    EXPECT_EQ(held->cells, nullptr);
    EXPECT_EQ(held->useCount, 0);
    EXPECT_EQ(map.fixups, nullptr);
    // Number 0 means no object and takes no place in the map.
    EXPECT_EQ(map.highest, 0u);
    delete held;
}

// Every allocation of a load fails in turn (and all after it): the load raises out of memory
// and leaves no object, no fix-up and no byte behind.
TEST_F(PersistTest, EveryFailedAllocationOfALoadLeavesNothingBehind)
{
    Sample sample(&alive);
    const std::string graph = SaveGraph(sample.nodes, sample.RootCells());
    TKcDynString longText;
    const std::string filler(9000, 'q');
    TKStringSetText(&longText, filler.data(), uint32_t(filler.size()), kTKKindBytes);
    const std::string text = SaveString(&longText);
    const bool hadReserve = TKMemHasReserve();
    // The memory reserve lies in the same pool and may be used up by a failure. It is left out of
    // the figure here and in the comparison below, so that its loss does not look like a leak.
    const size_t general = TKPoolBytesInUse(kTKGeneralPool) - (hadReserve ? 16384 : 0);

    // There is no fixed bound. The loop ends with the first round in which no allocation was
    // failed, and that round must load both the graph and the text.
    for (uint32_t nth = 1;; nth++) {
        SCOPED_TRACE(nth);
        std::vector<Node*> nodes;
        std::vector<TKPtrCell> roots(3);
        TKcDynString back;
        SvcFailAllocation(nth, true);
        const uint32_t graphCode = LoadGraph(graph, nodes, roots);
        const uint32_t textCode = LoadString(text, &back);
        const bool failed = SvcFailuresInjected() > 0;
        // Switched off before any check, so that the clean-up and the comparisons below run with
        // working allocations.
        SvcFailAllocation(0);
        if (!failed) {
            EXPECT_EQ(graphCode, 0u);
            EXPECT_EQ(textCode, 0u);
            EXPECT_EQ(back.length, filler.size() + 1);
            EXPECT_GT(nth, 8u);  // the map, the fix-ups and the pieces' block were all failed
            for (TKPtrCell& c : roots) TKPtrHolderDtor(&c, 0);
            DeleteAll(nodes);
            break;
        }
        // The graph may load if the nth allocation comes after its last one. The text is loaded
        // second and all later allocations fail as well, so it cannot succeed in such a round.
        EXPECT_TRUE(graphCode == 0 || graphCode == kTKErrOutOfMemory) << graphCode;
        EXPECT_EQ(textCode, kTKErrOutOfMemory);
        if (graphCode) {
            EXPECT_TRUE(nodes.empty());
        }
        // Needed when the graph loaded and just the text failed. After a failed graph the nodes
        // are already gone and the vector is empty.
        for (TKPtrCell& c : roots) TKPtrHolderDtor(&c, 0);
        DeleteAll(nodes);
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(map.fixups, nullptr);
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool) - (TKMemHasReserve() ? 16384 : 0), general);
    }
    if (hadReserve && !TKMemHasReserve()) bytesBefore -= 16384;  // the reserve went to the first failure
    sample.Free();
}
