// Containers: values, sizes, abandoned and failed commits, crashes and damaged files.
#include "platform/storage/tests/stg_fixture.h"

#include <unistd.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST_F(ContainerTest, ValuesComeBackAfterReopening)
{
    std::string big(70000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 23);
    Make(big);
    EXPECT_EQ(Read(), big);
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, 0, &c), kStgOk);
    char type[8];
    EXPECT_EQ(StgContainerType(c, type, sizeof type), kStgOk);
    EXPECT_STREQ(type, "WK3");
    StgValue v = 0;
    EXPECT_EQ(StgValueOpen(c, "Other", StgTypeHandle(c, "T", 0), &v), kStgNotFound);
    EXPECT_LT(StgTypeHandle(c, "U", 0), 0);
    EXPECT_EQ(StgValueCreate(c, "Other", StgTypeHandle(c, "T", 0), &v), kStgReadOnly);
    EXPECT_EQ(StgContainerClose(c), kStgOk);
}

TEST_F(ContainerTest, WritesPastTheEndLeaveZerosAndReadsStopAtTheSize)
{
    Make("ab");
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    StgValue v = 0;
    ASSERT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 5, "z", 1), kStgOk);
    char buf[16];
    uint32_t got = 0;
    ASSERT_EQ(StgValueRead(c, v, 0, buf, sizeof buf, &got), kStgOk);
    EXPECT_EQ(std::string(buf, got), std::string("ab\0\0\0z", 6));
    ASSERT_EQ(StgValueRead(c, v, 100, buf, sizeof buf, &got), kStgOk);
    EXPECT_EQ(got, 0u);
    // Cut and grown again, the cut bytes read as zeros.
    ASSERT_EQ(StgValueSetSize(c, v, 1), kStgOk);
    ASSERT_EQ(StgValueSetSize(c, v, 3), kStgOk);
    ASSERT_EQ(StgValueRead(c, v, 0, buf, sizeof buf, &got), kStgOk);
    EXPECT_EQ(std::string(buf, got), std::string("a\0\0", 3));
    EXPECT_EQ(StgContainerClose(c), kStgOk);
}

TEST_F(ContainerTest, AbandonedOrFailedChangesLeaveTheOldFile)
{
    Make("old");
    const std::string before = carrier.bytes;
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    StgValue v = 0;
    ASSERT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 0, "new", 3), kStgOk);
    EXPECT_EQ(StgContainerAbandon(c), kStgOk);
    EXPECT_EQ(carrier.bytes, before);

    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    ASSERT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
    std::string big(20000, 'n');
    ASSERT_EQ(StgValueWrite(c, v, 0, big.data(), uint32_t(big.size())), kStgOk);
    carrier.failAfter = 0;
    EXPECT_EQ(StgContainerClose(c), kStgIoError);
    EXPECT_FALSE(errors.empty());
    carrier.failAfter = -1;
    EXPECT_EQ(Read(), "old");
}

// A container whose path is known keeps its journal beside it while committing.
TEST_F(ContainerTest, ACommitOnAFullDiskPutsTheOldPagesBack)
{
    const ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/book";
    std::fclose(std::fopen(path.c_str(), "w"));  // the journal takes the container file's permissions
    journal = path.c_str();
    Make(std::string(3000, 'o'));
    const std::string before = carrier.bytes;
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    StgValue v = 0;
    ASSERT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 0, "new", 3), kStgOk);
    const std::string big(50000, 'g');
    ASSERT_EQ(StgValueWrite(c, v, 3000, big.data(), uint32_t(big.size())), kStgOk);
    carrier.failBeyond = int64_t(before.size());
    EXPECT_EQ(StgContainerClose(c), kStgIoError);
    EXPECT_EQ(carrier.bytes.substr(0, before.size()), before);  // at once, on the full disk
    carrier.failBeyond = -1;
    EXPECT_EQ(carrier.bytes.substr(0, before.size()), before);
    EXPECT_EQ(Read(), std::string(3000, 'o'));
    EXPECT_NE(access((path + "-journal").c_str(), F_OK), 0);  // the journal went with the commit
}

// A crash in the middle of a commit leaves a half-written file and the journal beside it:
// opened for reading the file is refused as it is, and the next opening for update puts the
// old pages back.
TEST_F(ContainerTest, AFileLeftByACrashDuringACommitOpensAsTheOldOne)
{
    const ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/book", journalPath = path + "-journal";
    std::fclose(std::fopen(path.c_str(), "w"));
    journal = path.c_str();
    Make(std::string(3000, 'o'));
    const std::string before = carrier.bytes;
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    StgValue v = 0;
    ASSERT_EQ(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
    const std::string big(50000, 'g');
    ASSERT_EQ(StgValueWrite(c, v, 0, big.data(), uint32_t(big.size())), kStgOk);
    // The moment of the crash: the carrier as it was at the first failing write, and the
    // journal as it stood then.
    carrier.failBeyond = int64_t(before.size());
    std::string journalAtCrash;
    carrier.onFailure = [&] {
        std::ifstream in(journalPath, std::ios::binary);
        journalAtCrash.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(StgContainerClose(c), kStgIoError);
    carrier.failBeyond = -1;
    ASSERT_FALSE(journalAtCrash.empty());
    ASSERT_NE(carrier.atFailure.substr(0, before.size()), before);  // the file was half written
    carrier.bytes = carrier.atFailure;
    std::ofstream(journalPath, std::ios::binary) << journalAtCrash;
    EXPECT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, 0, &c), kStgUnfinished);
    EXPECT_EQ(carrier.bytes, carrier.atFailure);
    EXPECT_EQ(access(journalPath.c_str(), F_OK), 0);
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    EXPECT_EQ(StgContainerAbandon(c), kStgOk);
    EXPECT_EQ(Read(), std::string(3000, 'o'));
    EXPECT_NE(access(journalPath.c_str(), F_OK), 0);
}

TEST_F(ContainerTest, ForeignOrDamagedBytesAreNoContainer)
{
    for (std::string bytes :
         {std::string(), std::string("not a container at all"), std::string(4096, '\xFF')}) {
        carrier.bytes = bytes;
        StgContainer* c = nullptr;
        EXPECT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, 0, &c), kStgNotContainer)
            << bytes.size();
        EXPECT_EQ(c, nullptr);
    }
    carrier.bytes.clear();
    Make("text");
    carrier.bytes.resize(carrier.bytes.size() / 2);
    StgContainer* c = nullptr;
    uint32_t status = StgContainerOpen(context, Lookup, &carrier, journal, 0, &c);
    if (status == kStgOk) {
        StgValue v = 0;
        EXPECT_NE(StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v), kStgOk);
        StgContainerClose(c);
    }
}

}  // namespace

namespace {

// Appends read back at once, and interleaved with reads of another value; a commit keeps what
// was appended and an abandoned append gives the old size back.
TEST_F(ContainerTest, AppendedValuesKeepTheirSizeThroughCommitsAndAbandon)
{
    Make("start");
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerOpen(context, Lookup, &carrier, journal, kStgOpenUpdate, &c), kStgOk);
    const int32_t type = StgTypeHandle(c, "T", 0);
    StgValue doc = 0, other = 0;
    ASSERT_EQ(StgValueOpen(c, "Doc", type, &doc), kStgOk);
    ASSERT_EQ(StgValueCreate(c, "Other", type, &other), kStgOk);
    std::string expected = "start";
    for (int i = 0; i < 40; ++i) {
        const std::string piece(4096, char('a' + i % 26));
        ASSERT_EQ(StgValueWrite(c, doc, expected.size(), piece.data(), uint32_t(piece.size())), kStgOk);
        expected += piece;
        ASSERT_EQ(StgValueWrite(c, other, 0, "x", 1), kStgOk);
        uint64_t size = 0;
        ASSERT_EQ(StgValueSize(c, doc, &size), kStgOk);
        ASSERT_EQ(size, expected.size());
        char last = 0;
        uint32_t got = 0;
        ASSERT_EQ(StgValueRead(c, doc, size - 1, &last, 1, &got), kStgOk);
        ASSERT_EQ(last, piece[0]);
    }
    ASSERT_EQ(StgContainerCommit(c), kStgOk);
    ASSERT_EQ(StgValueWrite(c, doc, expected.size(), "more", 4), kStgOk);
    ASSERT_EQ(StgContainerAbandon(c), kStgOk);
    EXPECT_EQ(Read(), expected);
}

// A value written from its start in small pieces, with its size asked, a read and a change in
// its middle along the way: it comes back whole, its pages were each written about once, and the
// file holds no room beyond it.
TEST_F(ContainerTest, AValueWrittenFromItsStartComesBackWhole)
{
    StgContainer* c = nullptr;
    ASSERT_EQ(StgContainerCreate(context, Lookup, &carrier, journal, "WK3", &c), kStgOk);
    StgValue v = 0;
    ASSERT_EQ(StgValueCreate(c, "Doc", StgTypeHandle(c, "T", kStgTypeCreate), &v), kStgOk);
    std::string expected;
    for (int i = 0; expected.size() < (3u << 20); ++i) {
        const std::string piece(4096, char('a' + i % 26));
        ASSERT_EQ(StgValueWrite(c, v, expected.size(), piece.data(), uint32_t(piece.size())), kStgOk);
        expected += piece;
        if (i == 300) {
            uint64_t size = 0;
            ASSERT_EQ(StgValueSize(c, v, &size), kStgOk);
            EXPECT_EQ(size, expected.size());
        }
    }
    ASSERT_EQ(StgContainerClose(c), kStgOk);
    EXPECT_EQ(Read(), expected);
    EXPECT_LT(carrier.bytes.size(), expected.size() * 21 / 20);
    EXPECT_LT(carrier.written, carrier.bytes.size() * 6 / 5);

    ASSERT_EQ(StgContainerCreate(context, Lookup, &carrier, journal, "WK3", &c), kStgOk);
    ASSERT_EQ(StgValueCreate(c, "Doc", StgTypeHandle(c, "T", kStgTypeCreate), &v), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 0, "abcdef", 6), kStgOk);
    char middle[3] = {};
    uint32_t got = 0;
    ASSERT_EQ(StgValueRead(c, v, 2, middle, 2, &got), kStgOk);
    EXPECT_EQ(std::string(middle, got), "cd");
    ASSERT_EQ(StgValueWrite(c, v, 6, "gh", 2), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 1, "B", 1), kStgOk);
    ASSERT_EQ(StgValueWrite(c, v, 8, "ij", 2), kStgOk);
    ASSERT_EQ(StgContainerClose(c), kStgOk);
    EXPECT_EQ(Read(), "aBcdefghij");
}

}  // namespace
