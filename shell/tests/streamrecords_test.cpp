// The records of a native workbook's stream: header, password, container and window records,
// a protected container file opened with the right password only, and damaged records refused.
#include "testsupport/shell/archive_fixture.h"

#include "shell/vrdstreamrecords.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkstorage.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrderror.h"
#include "testsupport/scratchfolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Writes and reads the records of a workbook stream through one archive, at times over a plain
// memory stream and at times over a container file in a scratch folder mounted as drive D. Saving
// runs header, container record, windows, end, and reading must follow the same order. The
// password goes in with the header, and the records after it depend on it. Errors come back in two
// ways: a wrong password is answered as a code, damaged bytes raise.
class StreamRecordsTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        root = folder.Path();
        W32SetDrive('D', root);
        stream = Make<TKcMemoryStream>();
        archive = Make<VRDcStreamArchive>();
    }
    void TearDown() override
    {
        // The archive goes first because it may still be open on the stream.
        archive.reset();
        stream.reset();
        W32SetDrive('D', {});
        KernelTest::TearDown();
    }
    std::string Contents(const std::string& file)
    {
        // Binary mode keeps the bytes as they are, since the tests search the raw file for text
        // that must not be readable.
        std::ifstream in(root + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A protected workbook's records in a container file: header, password, container
    // record with its counters, two windows, end.
    void SaveBook(const char* file, VRDcFileCipher* password, const VRDContainerRecord& record)
    {
        auto storage = Make<TKcBentoRootStorage>();
        TKPathRecord name;
        name.SetPath((std::string("D:\\") + file).c_str());
        TKcStorageRoot* value = storage->AttachNew(&name);
        storage->Open(true, false);
        // The archive now writes into a stream inside the container file, not into the fixture's
        // memory stream.
        archive->Open(value->CreateStream("Vyn Property", "Vyn"), kTKArchiveWriting);
        VRDWriteStreamHeader(archive.get(), VRDStreamHeaderFor(3, 7, 0), password);
        VRDWriteContainerRecord(archive.get(), record);
        VRDWindowRecord plain{10, 20, 300, 400, 1, ""};
        VRDWindowRecord named{-5, 0, 1, 2, 2, "Budget:2"};
        VRDWriteWindowRecord(archive.get(), plain);
        VRDWriteWindowRecord(archive.get(), named);
        VRDWriteStreamEnd(archive.get());
        // The archive is closed before the storage that owns the file beneath its stream.
        archive->Close();
        storage->Close();
    }
    // Opens the book with the password: 0 and its records, or the code answered or raised.
    uint32_t OpenBook(const char* file, const char* password, VRDContainerRecord* record,
                      VRDWindowRecord* windows)
    {
        auto storage = Make<TKcBentoRootStorage>();
        auto check = Make<VRDcFileCheck>();
        check->fileType = 3;
        TKPathRecord name;
        name.SetPath((std::string("D:\\") + file).c_str());
        uint32_t answer = 0;
        // The whole opening runs under the catch, since attaching and opening can raise as well as
        // the reads.
        const uint32_t raised = Raised([&] {
            TKcStorageRoot* value = storage->Attach(&name, 1);
            storage->Open(false, true);
            archive->Open(value->OpenStream("Vyn Property", "Vyn"), kTKArchiveReading);
            VRDStreamHeader header{};
            answer = VRDReadStreamHeader(archive.get(), &header, check.get(), password);
            // Stops before the container record, so after a wrong password the caller's records
            // are as it passed them.
            if (answer) return;
            EXPECT_EQ(header.format, 0x1005);
            EXPECT_EQ(header.revision, 7);
            VRDReadContainerRecord(archive.get(), record);
            // The windows are read with the version taken from the container record, which
            // therefore has to be read first.
            VRDReadWindowRecord(archive.get(), record->version, &windows[0]);
            VRDReadWindowRecord(archive.get(), record->version, &windows[1]);
            archive->BeginRecord(kVRDTagEnd);
            archive->EndRecord();
        });
        // The archive outlives each opening, so a cipher left on it would reach into the next
        // stream. This runs after a failed opening too.
        archive->cipher = nullptr;
        // A raised code comes first; otherwise the header's answer is given, 0 for success.
        return raised ? raised : answer;
    }

    ScratchFolder folder{"records"};
    std::string root;
    Owned<TKcMemoryStream> stream;
    Owned<VRDcStreamArchive> archive;
};

TEST_F(StreamRecordsTest, ANativeStreamWithoutPasswordIsHeaderObjectsEnd)
{
    archive->Open(stream.get(), kTKArchiveWriting);
    VRDWriteStreamHeader(archive.get(), VRDStreamHeaderFor(3, 1, 0), nullptr);
    VRDWriteStreamEnd(archive.get());
    archive->Close();
    // After the format and the next half come 22 bytes, the same count that the damaged headers
    // below fill with zeros.
    const std::string header = Half(0x1005) + Half(4) + Word(0) + Word(0) + Half(1) + Half(0x8D30) +
                               std::string(2, '\0') + std::string(8, '\0');
    // The end is a record too, with tag 1 and no content.
    EXPECT_EQ(StreamBytes(stream.get()), Record(0, header) + Record(1, ""));
    const VRDStreamHeader early = VRDStreamHeaderFor(1, 0, 0);
    // The format number follows the file type: 1 gives 0x1003, 2 gives 0x1004 and 3 gives 0x1005.
    EXPECT_EQ(early.format, 0x1003);
    EXPECT_EQ(VRDStreamHeaderFor(2, 0, 0).format, 0x1004);
    EXPECT_EQ(VRDStreamHeaderFor(36, 0, 0).word, 5);
}

TEST_F(StreamRecordsTest, AProtectedBookOpensWithItsPasswordOnly)
{
    auto password = Make<VRDcFileCipher>();
    const uint8_t type = 3;
    char text[] = "Quarterly#7";
    VRDFileCipherSetPassword(password.get(), &type, text);
    VRDContainerRecord record;
    // Seventeen keys from 100 to 1700, each started with its own number, enough to make the table
    // grow to 32 places.
    for (uint32_t key = 1; key <= 17; ++key) VRDCounterNext(&record.counters, key * 100, key);
    EXPECT_EQ(record.counters.capacity, 32);
    // The starting number counts only for a new key: 1700 began with 17, so the 0 here is ignored
    // and 18 comes out.
    EXPECT_EQ(VRDCounterNext(&record.counters, 1700, 0), 18u);  // the 17th key moves on
    SaveBook("book.vyn", password.get(), record);
    SaveBook("again.vyn", password.get(), record);  // a second save with the same object
    const std::string bytes = Contents("book.vyn");
    EXPECT_EQ(bytes.find("Quarterly"), std::string::npos);
    EXPECT_EQ(bytes.find("Budget:2"), std::string::npos);  // the caption is enciphered

    for (const char* file : {"book.vyn", "again.vyn"}) {
        VRDContainerRecord back;
        VRDWindowRecord windows[2]{};
        EXPECT_EQ(OpenBook(file, "Quarterly#7", &back, windows), 0u) << file;
        // The count is asserted because the next lines read entry 16, the last of 17.
        ASSERT_EQ(back.counters.count, 17);
        EXPECT_EQ(back.counters.entries[16].key, 1700u);
        // Saved after 18 was handed out, the entry holds the number to give next, so counting goes
        // on at 19 after loading.
        EXPECT_EQ(back.counters.entries[16].next, 19u);
        EXPECT_EQ(VRDCounterNext(&back.counters, 1700, 0), 19u);
        EXPECT_EQ(windows[0].left, 10);
        EXPECT_EQ(windows[0].height, 400);
        EXPECT_STREQ(windows[0].caption, "");
        EXPECT_EQ(windows[1].number, 2);
        EXPECT_STREQ(windows[1].caption, "Budget:2");
        // The entries are freed by hand in each round, as the record is declared anew for the next
        // file.
        VRDCounterFree(&back.counters);
    }
    VRDContainerRecord none;
    VRDWindowRecord windows[2]{};
    // One letter in the wrong case is enough to refuse the password.
    EXPECT_EQ(OpenBook("book.vyn", "quarterly#7", &none, windows), kVRDWarnWrongPassword);
    EXPECT_EQ(OpenBook("book.vyn", "", &none, windows), kVRDWarnWrongPassword);
    // Nothing was read into this record by either refused opening.
    EXPECT_EQ(none.counters.count, 0);
    VRDCounterFree(&record.counters);
}

TEST_F(StreamRecordsTest, ACaptionlessWindowSavesLengthZero)
{
    archive->Open(stream.get(), kTKArchiveWriting);
    VRDWindowRecord w{1, 2, 3, 4, 9, ""};
    VRDWriteWindowRecord(archive.get(), w);
    archive->Close();
    // Four words of position and size, the window number 9, then a caption length of 0 with no
    // bytes after it.
    EXPECT_EQ(StreamBytes(stream.get()),
              Record(265, Word(1) + Word(2) + Word(3) + Word(4) + Half(9) + Half(0)));
}

TEST_F(StreamRecordsTest, DamagedRecordsAreRefused)
{
    const std::string goodHeader = Half(0x1005) + Half(4) + std::string(22, '\0');
    // A good container record up to its counter count; the cases append that count themselves, so
    // that 3 can be claimed with entries for less.
    const std::string container = Word(kVRDContainerVersion) + Half(0) + std::string(16, '\0');
    // Each case keeps the records before its damage good, so the reader gets as far as the damaged
    // one. The last, for example, has a sound header and container, then a caption said to be 40
    // long with only two bytes there.
    struct Case {
        std::string bytes;
        uint32_t code;
    } cases[] = {
        {Record(0, Half(0x2000) + Half(4) + std::string(22, '\0')), kVRDErrNotThisFormat},
        {Record(0, Half(0x1005) + Half(6) + std::string(22, '\0')), kVRDErrNotThisFormat},
        {Record(0, Half(0x1005)), kTKErrReadFailed},  // cut header
        {Record(5, goodHeader), kTKErrTruncateFailed},  // wrong tag
        {Record(0, goodHeader) + Record(266, Word(961008) + Half(0) + std::string(18, '\0')),
         kVRDErrContainerTooOld},
        {Record(0, goodHeader) + Record(266, container + Half(3) + Word(1) + Word(2)), kTKErrReadFailed},
        {Record(0, goodHeader) + Half(266) + Half(900) + container, kTKErrReadFailed},  // length past the end
        {Record(0, goodHeader) + Record(266, container + Half(0)) +
             Record(265, Word(0) + Word(0) + Word(0) + Word(0) + Half(1) + Half(40) + "ab"),
         kTKErrReadFailed},  // caption past the record
    };
    for (const Case& c : cases) {
        FillStream(stream.get(), c.bytes);
        archive->Open(stream.get(), kTKArchiveReading);
        auto check = Make<VRDcFileCheck>();
        // Declared outside the guarded body, so that it can still be freed when a read raises
        // halfway.
        VRDContainerRecord record;
        VRDWindowRecord window{};
        // The first read that raises ends the body, so one sequence of three reads serves damage
        // in the header, the container and the window.
        EXPECT_EQ(Raised([&] {
                      VRDStreamHeader header{};
                      VRDReadStreamHeader(archive.get(), &header, check.get(), nullptr);
                      VRDReadContainerRecord(archive.get(), &record);
                      VRDReadWindowRecord(archive.get(), record.version, &window);
                  }),
                  c.code);
        // Frees whatever counters were taken in before the error.
        VRDCounterFree(&record.counters);
    }
}

}  // namespace
