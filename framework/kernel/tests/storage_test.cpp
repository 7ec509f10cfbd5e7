// Storage containers: values, updates, failed saves, streams and locking.
#include "framework/kernel/tests/storage_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkstorage.h"
#include "platform/services/svcmemory.h"
#include "platform/win32/w32file.h"
#include "testsupport/kernel/archive_bytes.h"

#include <memory>
#include <string>

namespace {

TEST_F(StorageTest, ContainerValuesComeBackAfterAReopen)
{
    std::string big(100000, '\0');
    // Since 31 is odd, each run of 256 bytes holds every byte value once, zero included: 7, 38, 69
    // and so on. Text handling or a stop at a zero byte would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 + 7);
    SaveDocument("book.vyn", big, "second");
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), big);
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Other"), "second");
    // A missing value and a file that is no container raise the same error; only a missing file
    // has its own.
    EXPECT_EQ(Raised([&] { LoadValue("book.vyn", "Missing", "Other"); }), kTKErrCannotOpen);
    EXPECT_EQ(Raised([&] { LoadValue("none.vyn", "Doc", "Other"); }), kTKErrFileNotFound);
    Put("plain.txt", "this is no container");
    EXPECT_EQ(Raised([&] { LoadValue("plain.txt", "Doc", "Other"); }), kTKErrCannotOpen);
}

// The library context closed at shutdown is opened again by the next container use.
TEST_F(StorageTest, TheContainerContextClosesAndReopensOnUse)
{
    // Opens the context, so that the first close below really has something to close.
    ASSERT_NE(TKContainerContext(), nullptr);
    TKContainerContextTerm();
    TKContainerContextTerm();  // a second close has nothing left to close
    SaveDocument("again.vyn", "first", "second");
    EXPECT_EQ(LoadValue("again.vyn", "Doc", "Other"), "second");
}

TEST_F(StorageTest, AnUpdateReplacesAValueAndKeepsTheOthers)
{
    SaveDocument("book.vyn", "a long first property", "kept");
    {
        auto storage = Make<TKcBentoRootStorage>();
        std::unique_ptr<TKPathRecord> name(Name("book.vyn"));
        // Mode 2 with Open(false, false) updates the existing container. AttachNew would start an
        // empty one and lose "Other".
        TKcStorageRoot* root = storage->Attach(name.get(), 2);
        storage->Open(false, false);
        // Creating a value that exists starts it empty, so nothing of the 21 old bytes remains
        // behind the 5 new ones.
        Write(root->CreateStream("Doc", "Vyn Property"), "short");
        storage->Close();
    }
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), "short");
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Other"), "kept");
}

TEST_F(StorageTest, AFailedSaveLeavesTheOldFileWhole)
{
    SaveDocument("book.vyn", "old property", "old other");
    const std::string before = Contents("book.vyn");
    // The storage lives inside the lambda, so the exception destroys it before the file is
    // compared.
    uint32_t code = Raised([&] {
        auto storage = Make<TKcBentoRootStorage>();
        std::unique_ptr<TKPathRecord> name(Name("book.vyn"));
        TKcStorageRoot* root = storage->Attach(name.get(), 2);
        storage->Open(false, false);
        Write(root->CreateStream("Doc", "Vyn Property"), std::string(50000, 'n'));
        Write(root->CreateStream("Doc", "Other"), "new other");
        TKThrow(kTKErrOutOfMemory);  // the save fails before the storage is closed
    });
    EXPECT_EQ(code, kTKErrOutOfMemory);
    EXPECT_EQ(Contents("book.vyn"), before);
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), "old property");
}

TEST_F(StorageTest, ANewContainerOverAnOldFileReplacesItOnlyWhenClosed)
{
    SaveDocument("book.vyn", "old property", "old other");
    const std::string before = Contents("book.vyn");
    // The same promise for AttachNew: opening and writing a new container leaves the file under
    // that name untouched until Close.
    EXPECT_EQ(Raised([&] {
                  auto storage = Make<TKcBentoRootStorage>();
                  std::unique_ptr<TKPathRecord> name(Name("book.vyn"));
                  TKcStorageRoot* root = storage->AttachNew(name.get());
                  storage->Open(true, false);
                  Write(root->CreateStream("Doc", "Vyn Property"), "half");
                  TKThrow(kTKErrWriteFailed);
              }),
              kTKErrWriteFailed);
    EXPECT_EQ(Contents("book.vyn"), before);

    SaveDocument("book.vyn", "new property", "new other");
    EXPECT_EQ(LoadValue("book.vyn", "Doc", "Vyn Property"), "new property");

    // AttachNew does not need the old file to be a container, whereas Attach refuses such a file.
    Put("foreign.txt", "a file of another kind");
    SaveDocument("foreign.txt", "now a container", "");
    EXPECT_EQ(LoadValue("foreign.txt", "Doc", "Vyn Property"), "now a container");
}

TEST_F(StorageTest, ValueStreamsSeekCutAndReadAtPositions)
{
    auto storage = Make<TKcBentoRootStorage>();
    std::unique_ptr<TKPathRecord> name(Name("v.vyn"));
    TKcStorageRoot* root = storage->AttachNew(name.get());
    storage->Open(true, false);
    TKcStream* s = root->CreateStream("Doc", "T");
    Write(s, "0123456789");
    // Four back from the end of ten bytes is position 6. The write then gives "012345ab89", and
    // the cut to 7 leaves "012345a".
    EXPECT_EQ(s->Seek(-4, kTKSeekEnd), 6u);
    Write(s, "ab");
    s->Truncate(7);
    EXPECT_EQ(s->Size(), 7u);
    s->Seek(2, kTKSeekStart);
    char buffer[16];
    uint32_t got = 0;
    // Asks for 16 bytes, but only the five from position 2 to the end exist, so got is 5.
    s->Read(buffer, sizeof buffer, &got);
    EXPECT_EQ(std::string(buffer, got), "2345a");
    // The read ended at position 7, so going back 8 would land before the start. The refused seek
    // leaves the position at 7, where the "!" is written next.
    EXPECT_EQ(Raised([&] { s->Seek(-8, kTKSeekCurrent); }), kTKErrTruncateFailed);
    // Unlike Close, a commit leaves the storage and its streams in use: the same stream is written
    // to afterwards.
    storage->Commit();
    s->WriteLine("!", 1);
    storage->Close();
    EXPECT_EQ(LoadValue("v.vyn", "Doc", "T"), "012345a!\r\n");
}

// Every allocation of a save over an existing document fails once in turn: the save raises
// out of memory, the document is the old one or the new one, never a mix, and nothing leaks.
TEST_F(StorageTest, EveryFailedAllocationOfASaveLeavesOneWholeDocument)
{
    SaveDocument("book.vyn", "old property", "old other");
    // The messages' string block is loaded before memory runs out, as it is in the application.
    char text[256];
    uint16_t length = sizeof text;
    TKFormatResMessage(kTKErrOutOfMemory, text, &length, nullptr, nullptr, nullptr, 0);
    // The reserve may be held at one measurement and spent at another, so its 16384 bytes are left
    // out of both sides of the comparison.
    const size_t general = TKPoolBytesInUse(kTKGeneralPool) - (TKMemHasReserve() ? 16384 : 0);
    const size_t objects = TKPoolBytesInUse(kTKObjectsPool);
    // Ends with the first round in which no allocation failed, that is, when nth exceeds the
    // number of allocations a save makes.
    for (uint32_t nth = 1;; nth++) {
        SvcFailAllocation(nth, true);  // the reserve goes first, then the save meets the failure again
        TKCaught caught = TKCatch([&] { SaveDocument("book.vyn", "new property", "new other"); });
        const bool failed = SvcFailuresInjected() > 0;
        // Has to be switched off before the values are loaded, or the load could meet the failure
        // itself.
        SvcFailAllocation(0);
        const std::string property = LoadValue("book.vyn", "Doc", "Vyn Property");
        const std::string other = LoadValue("book.vyn", "Doc", "Other");
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool) - (TKMemHasReserve() ? 16384 : 0), general) << nth;
        EXPECT_EQ(TKPoolBytesInUse(kTKObjectsPool), objects) << nth;
        if (!failed) {
            EXPECT_FALSE(caught);
            EXPECT_EQ(property, "new property");
            // Guards against an empty pass: at least five rounds must have met a failure before
            // one got through.
            EXPECT_GT(nth, 5u);
            break;
        }
        EXPECT_EQ(caught.code, kTKErrOutOfMemory) << nth;
        // As a failed round leaves the old document, the next round starts from the same file
        // without saving it again.
        EXPECT_EQ(property, "old property") << nth;
        EXPECT_EQ(other, "old other") << nth;
    }
}

TEST_F(StorageTest, AContainerOpenForUpdateIsLockedAgainstASecondWriter)
{
    SaveDocument("book.vyn", "p", "o");
    auto first = Make<TKcBentoRootStorage>();
    std::unique_ptr<TKPathRecord> name(Name("book.vyn"));
    first->Attach(name.get(), 2);
    first->Open(false, false);
    first->root->OpenStream("Doc", "Other");
    auto second = Make<TKcBentoRootStorage>();
    second->Attach(name.get(), 2);
    // The refusal comes at Open, not at the first write; attaching the second storage was still
    // allowed.
    EXPECT_EQ(Raised([&] { second->Open(false, false); }), kTKErrSharing);
}

TEST_F(StorageTest, PlainStreamsShareOneHandleAndLockInUpdateMode)
{
    Put("data.txt", "plain file");
    auto storage = Make<TKcStreamRootStorage>();
    std::unique_ptr<TKPathRecord> name(Name("data.txt"));
    TKcStorageRoot* root = storage->Attach(name.get(), 2);
    storage->Open(false, false);
    // A plain file is a single stream, so the object and type names make no difference: both calls
    // reach the same file.
    TKcStream* a = root->OpenStream("ignored", nullptr);
    TKcStream* b = root->OpenStream(nullptr, nullptr);
    EXPECT_EQ(a->handle, b->handle);
    EXPECT_EQ(a->handle, storage->stream->handle);
    EXPECT_TRUE(a->flags & kTKStreamLocked);
    EXPECT_EQ(ReadAll(b), "plain file");

    auto reader = Make<TKcStreamRootStorage>();
    reader->Attach(name.get(), 1);
    // Opening beside the writer succeeds; it is the reading that fails while the lock is held.
    reader->Open(false, true);
    TKcStream* r = reader->root->OpenStream(nullptr, nullptr);
    EXPECT_FALSE(r->flags & kTKStreamLocked);  // read-only streams do not lock
    EXPECT_EQ(Raised([&] { r->Lock(); }), kTKErrLockFailed);
    EXPECT_NE(Raised([&] { ReadAll(r); }), 0u);  // the writer's lock holds

    // The storage takes both streams with it and closes the file once.
    HANDLE h = static_cast<TKFileHandleRecord*>(storage->stream->handle)->handle;
    // The handle was copied out first because the stream that holds it goes with the storage.
    // CloseHandle failing afterwards shows that it was already closed.
    storage.reset();
    EXPECT_FALSE(CloseHandle(h));
    // The lock went with the writer, so the same reader now gets the whole file; its failed read
    // had not moved the position.
    EXPECT_EQ(ReadAll(r), "plain file");
}

TEST_F(StorageTest, MemoryStreamsShareThePagesAndCreatingStartsEmpty)
{
    auto storage = Make<TKcMemoryRootStorage>();
    std::unique_ptr<TKPathRecord> name(Name("memory"));
    TKcStorageRoot* root = storage->Attach(name.get(), 2);
    EXPECT_EQ(storage->Open(false, true), storage.get());
    EXPECT_EQ(storage->mode, 0);  // memory storages keep their mode
    Write(root->OpenStream(nullptr, nullptr), "written");
    // The second stream begins at position 0 although the first stands at the end: the pages are
    // shared, the positions are not.
    EXPECT_EQ(ReadAll(root->OpenStream(nullptr, nullptr)), "written");
    EXPECT_EQ(root->CreateStream(nullptr, nullptr)->Size(), 0u);
    // Creating a stream emptied the shared pages, so a stream opened afterwards finds nothing
    // either.
    EXPECT_EQ(root->OpenStream(nullptr, nullptr)->Size(), 0u);
}

TEST_F(StorageTest, OpenModesFollowTheFirstDecision)
{
    Put("m.txt", "x");
    std::unique_ptr<TKPathRecord> name(Name("m.txt"));
    auto never = Make<TKcStreamRootStorage>();
    // Without an attached file, Close returns null and Open returns the storage with its mode
    // still 0.
    EXPECT_EQ(never->Close(), nullptr);
    EXPECT_EQ(never->Open(false, true), never.get());
    EXPECT_EQ(never->mode, 0);

    auto storage = Make<TKcStreamRootStorage>();
    storage->Attach(name.get(), 2);
    storage->Open(false, true);
    // The mode given to Attach stays, while the stream follows the read-only request of Open.
    EXPECT_EQ(storage->mode, 2);
    EXPECT_EQ(storage->stream->access, kTKAccessRead);
    storage->Close();
    EXPECT_EQ(storage->mode, 0);
    storage->Open(false, true);
    // Close reset the mode to 0, so this Open decides it: read-only gives 1. The Open for writing
    // below no longer changes it.
    EXPECT_EQ(storage->mode, 1);
    storage->Open(false, false);
    EXPECT_EQ(storage->mode, 1);
    EXPECT_EQ(storage->CastTo(kTKcStreamRootStorageId), storage.get());
    EXPECT_NE(storage->CastTo(kTKTraitLinkIface), nullptr);
    // A storage takes one file: attaching again is refused, even with the same name.
    EXPECT_EQ(Raised([&] { storage->Attach(name.get(), 1); }), kTKErrNotSupported);
}

}  // namespace
