// Loading a native document: the root object made by its class id and loaded, the password
// checked, the container's flags around the load, and damaged or foreign streams refused
// with nothing of them left behind.
#include "testsupport/shell/archive_fixture.h"
#include "testsupport/shell/page_fixture.h"

#include "shell/vrddocload.h"

#include "shell/vrdappl.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkpersist.h"
#include "shell/base/vrderror.h"
#include "shell/vrdcipher.h"
#include "shell/vrdstreamrecords.h"

namespace {

class DocLoadTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        book.reset(new (kTKAllocUnmanaged, kTKGeneralPool) Book);
        stream = Make<TKcMemoryStream>();
        Page::destroyed = 0;
    }
    void TearDown() override
    {
        book.reset();
        stream.reset();
        KernelTest::TearDown();
    }
    // A stream of a page with the values, under the password when given.
    std::string Saved(const std::vector<uint32_t>& values, const char* password = nullptr,
                      TKClassId groupId = kPageId, uint16_t word = 4)
    {
        auto archive = Make<VRDcStreamArchive>();
        auto cipher = Make<VRDcFileCipher>();
        const uint8_t type = 3;
        if (password) VRDFileCipherSetPassword(cipher.get(), &type, password);
        TKObjectNumbers numbers;
        TKArchiveRecord record{0, 1, nullptr, archive.get(), &numbers, nullptr};
        archive->record = &record;
        FillStream(stream.get(), "");
        archive->Open(stream.get(), kTKArchiveWriting);
        VRDStreamHeader header = VRDStreamHeaderFor(3, 2, 1);
        header.word = word;
        VRDWriteStreamHeader(archive.get(), header, password ? cipher.get() : nullptr);
        Page page(nullptr);
        page.values = values;
        page.classId = groupId;
        archive->WriteGroup(&page);
        VRDWriteStreamEnd(archive.get());
        archive->Close();
        archive->cipher = nullptr;
        return StreamBytes(stream.get());
    }
    // Loads the bytes: the code answered or raised.
    uint32_t Load(const std::string& bytes, const char* password = nullptr)
    {
        FillStream(stream.get(), bytes);
        load = {password, 1, {}};
        uint32_t answer = 0;
        const uint32_t raised = Raised([&] { answer = VRDDocLoadStream(book.get(), stream.get(), &load); });
        return raised ? raised : answer;
    }
    std::vector<uint32_t> Values()
    {
        auto* page = dynamic_cast<Page*>(book->streamObject);
        return page ? page->values : std::vector<uint32_t>{};
    }

    Owned<Book> book;
    Owned<TKcMemoryStream> stream;
    VRDDocLoad load{};
};

TEST_F(DocLoadTest, RootObjectIsMadeByItsClassAndLoaded)
{
    std::vector<uint32_t> values;
    for (uint32_t i = 0; i < 2000; ++i) values.push_back(i * 7);  // records across several blocks
    ASSERT_EQ(Load(Saved(values)), 0u);
    EXPECT_EQ(Values(), values);
    EXPECT_EQ(load.header.revision, 2);
    EXPECT_EQ(book->flags & kVRDDocFlagHasPassword, 0u);

    // A second load replaces the object the first one read.
    const std::string second = Saved({5});
    Page::destroyed = 0;
    ASSERT_EQ(Load(second), 0u);
    EXPECT_EQ(Values(), std::vector<uint32_t>{5});
    EXPECT_EQ(Page::destroyed, 1);
}

// The container's own part written by hand: record 266 with a counter, empty lists of windows
// and items, then the content; a container inside its own stream is damage.
TEST_F(DocLoadTest, TheContainersOwnPartCarriesItsCountersAndContent)
{
    const std::string header = Saved({}).substr(0, 30);
    const auto group = [](uint32_t id, const std::string& inside) {
        return Record(kVRDTagGroupBegin, Word(id)) + inside + Record(kVRDTagGroupEnd, Word(id));
    };
    const std::string own =
        Record(kVRDTagContainer,
               Word(kVRDContainerVersion) + Half(0) + std::string(16, '\0') + Half(1) + Word(5) + Word(9)) +
        Record(262, "") + Record(263, "") + Record(262, "") + Record(263, "");
    const std::string page = group(kPageId, Record(kPageTag, Word(4)) + Record(kPageTag, Word(5)));
    ASSERT_EQ(Load(header + group(kVRDcCNDefaultPackMgrId, own + page) + Record(kVRDTagEnd, "")), 0u);
    EXPECT_EQ(Values(), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(book->NextNumber(5, 0), 9u);

    TKcObject* before = book->streamObject;
    const std::string nested = group(kVRDcCNDefaultPackMgrId, own + group(kVRDcCNDefaultPackMgrId, own));
    EXPECT_EQ(Load(header + group(kVRDcCNDefaultPackMgrId, own + nested) + Record(kVRDTagEnd, "")),
              uint32_t(kTKErrTruncateFailed));
    EXPECT_EQ(book->streamObject, before);
    EXPECT_EQ(book->loadedContent, nullptr);
}

TEST_F(DocLoadTest, SubKindFiveMarksTheContainer)
{
    ASSERT_EQ(Load(Saved({1}, nullptr, kPageId, 5)), 0u);
    EXPECT_NE(book->flags & kVRDDocFlagSubKind5, 0u);
}

TEST_F(DocLoadTest, ProtectedStreamOpensWithItsPasswordOnly)
{
    const std::string bytes = Saved({11, 12, 13}, "Secret");
    EXPECT_EQ(bytes.find("Secret"), std::string::npos);
    EXPECT_EQ(Load(bytes, "wrong"), uint32_t(kVRDWarnWrongPassword));
    EXPECT_EQ(book->streamObject, nullptr);
    EXPECT_EQ(book->made, 0);
    EXPECT_EQ(Load(bytes, nullptr), uint32_t(kVRDWarnWrongPassword));
    ASSERT_EQ(Load(bytes, "Secret"), 0u);
    EXPECT_EQ(Values(), (std::vector<uint32_t>{11, 12, 13}));
    EXPECT_NE(book->flags & kVRDDocFlagHasPassword, 0u);
}

TEST_F(DocLoadTest, DamagedStreamsLeaveNothingBehind)
{
    ASSERT_EQ(Load(Saved({1, 2})), 0u);
    TKcObject* before = book->streamObject;
    const std::string good = Saved({3, 4, 5});
    const std::string header = Record(0, good.substr(4, 26));
    const struct {
        const char* id;
        std::string bytes;
        uint32_t code;
    } cases[] = {
        {"empty", "", kTKErrReadFailed},
        {"no-end", good.substr(0, good.size() - 4), kTKErrReadFailed},
        {"other-format", Record(0, Half(0x1000) + good.substr(6, 24)), kVRDErrNotThisFormat},
        {"unknown-class", Saved({1}, nullptr, 0x01990400), kTKErrTruncateFailed},
        {"application-class", Saved({1}, nullptr, kVRDApplId), kTKErrTruncateFailed},
        {"no-group", header + Record(kPageTag, Word(1)) + Record(1, ""), kTKErrTruncateFailed},
        {"end-of-other-class",
         header + Record(260, Word(kPageId)) + Record(261, Word(0x01990400)) + Record(1, ""),
         kTKErrTruncateFailed},
        {"length-past-end", header + Half(260) + Half(400) + Word(kPageId), kTKErrReadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Load(c.bytes), c.code);
        EXPECT_EQ(book->streamObject, before);
    }
    // Every cut of a good stream is refused and keeps what was loaded.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_NE(Load(good.substr(0, cut)), 0u);
        EXPECT_EQ(book->streamObject, before);
    }
    EXPECT_EQ(Values(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(DocLoadTest, StorageLoadMarksTheContainerLoadingOnlyWhileItRuns)
{
    const std::string good = Saved({9});
    auto storage = Make<TKcMemoryRootStorage>();
    TKPathRecord name;
    storage->Attach(&name, 2);
    storage->Open(true, false);
    TKcStream* value = storage->root->CreateStream("Vyn Property", "Vyn");
    value->Write(good.data(), uint32_t(good.size()));
    value->Seek(0, kTKSeekStart);
    book->flags = kVRDDocFlagIdle;
    load = {nullptr, 1, {}};
    ASSERT_EQ(VRDDocLoadFromStorage(book.get(), storage.get(), &load), 0u);
    EXPECT_EQ(Values(), std::vector<uint32_t>{9});
    EXPECT_EQ(
        book->flags & (kVRDDocFlagIdle | kVRDDocFlagLoading | kVRDDocFlagContentLow | kVRDDocFlagContentHigh),
        kVRDDocFlagIdle);

    // A value cut inside its header is damaged, not of another format.
    auto cut = Make<TKcMemoryRootStorage>();
    cut->Attach(&name, 2);
    cut->Open(true, false);
    TKcStream* shortValue = cut->root->CreateStream("Vyn Property", "Vyn");
    shortValue->Write(good.data(), 7);
    shortValue->Seek(0, kTKSeekStart);
    EXPECT_EQ(Raised([&] { VRDDocLoadFromStorage(book.get(), cut.get(), &load); }), kTKErrReadFailed);

    // A storage without its root object fails, and the container is idle again.
    auto empty = Make<TKcMemoryRootStorage>();
    EXPECT_EQ(Raised([&] { VRDDocLoadFromStorage(book.get(), empty.get(), &load); }), kTKErrCannotOpen);
    EXPECT_EQ(book->flags & (kVRDDocFlagIdle | kVRDDocFlagLoading), kVRDDocFlagIdle);
}

}  // namespace
