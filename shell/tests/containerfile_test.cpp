// A workbook's container file: its stream and document information saved and read back, a
// protected file opened with its password only and never holding it, a save that fails
// part-way leaving the previous file whole, and damaged or foreign files refused.
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrdcontainerfile.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrderror.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Save writes its records under this tag and Load stops at the first record with another one, so
// both must use the same value.
constexpr uint16_t kCellTag = 0x0123;

class ContainerFileTest : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        name.SetPath("D:\\book.vyn");
    }
    // A missing file reads as an empty string, so a search for text that must not be there means
    // something only after a save that succeeded.
    std::string Contents()
    {
        std::ifstream in(root + "/book.vyn", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Saves count records of the text, titled by it; the body raises after failAfter of them
    // (0: never).
    uint32_t Save(const std::string& text, uint32_t count, VRDcFileCipher* password = nullptr,
                  uint32_t failAfter = 0)
    {
        VRDDocInfo info;
        // With a password the title is a neutral word instead of the text, so that a search of the
        // raw file for the text tells about the records alone.
        info.texts[0] = password ? "Locked" : text;
        info.revision = 3;
        VRDContainerSave save{3, 3, 0, password, &info};
        return TKCatch([&] {
                   VRDContainerWriteFile(&name, save, [&](VRDcStreamArchive* archive) {
                       for (uint32_t i = 0; i < count; ++i) {
                           // The raise comes between two records, never inside one: failAfter 1
                           // leaves one whole record written, 5000 leaves 5000. A value not below
                           // count never raises.
                           if (failAfter && i == failAfter) TKThrow(kTKErrWriteFailed);
                           archive->BeginRecord(kCellTag);
                           TKArchivePutBytes(archive, text.data(), uint32_t(text.size()));
                           archive->EndRecord();
                       }
                   });
               })
            .code;
    }
    // Reads the records back: 0 and their texts with the title, or the code answered or raised.
    uint32_t Load(const char* password, std::vector<std::string>* texts, std::string* title = nullptr)
    {
        VRDDocInfo info;
        VRDContainerOpen open{3, password, {}, &info};
        uint32_t answer = 0;
        const TKCaught caught = TKCatch([&] {
            answer = VRDContainerReadFile(&name, &open, [&](VRDcStreamArchive* archive) {
                uint16_t tag = 0, length = 0;
                // Peek gives the tag and length before the record is begun; the length is needed
                // to size the text, and a foreign tag must end the loop with its record unread.
                while (archive->Peek(&tag, &length) && tag == kCellTag) {
                    archive->BeginRecord(kCellTag);
                    std::string text(length, '\0');
                    TKMemStreamRead(archive, text.data(), length);
                    archive->EndRecord();
                    texts->push_back(text);
                }
            });
        });
        // The title is copied even when the read was refused or raised, so it counts only beside a
        // result of 0.
        if (title) *title = info.texts[0];
        // After a raise the answer still holds its initial 0, which would pass for success, so the
        // raised code goes first.
        return caught ? caught.code : answer;
    }

    TKPathRecord name;
};

TEST_F(ContainerFileTest, SavedStreamAndInformationComeBack)
{
    ASSERT_EQ(Save("Budget", 5), 0u);
    std::vector<std::string> texts;
    std::string title;
    ASSERT_EQ(Load(nullptr, &texts, &title), 0u);
    EXPECT_EQ(texts, std::vector<std::string>(5, "Budget"));
    EXPECT_EQ(title, "Budget");
}

TEST_F(ContainerFileTest, AProtectedFileOpensWithItsPasswordOnly)
{
    auto* password = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcFileCipher(0);
    const uint8_t type = 3;
    // The key is set for type 3, the same type that Save and Load use here.
    VRDFileCipherSetPassword(password, &type, "Sesame42");
    ASSERT_EQ(Save("Plaintext cell", 40, password), 0u);
    // The save only borrows the cipher; whoever made it deletes it, after the write is over.
    delete password;
    const std::string file = Contents();
    EXPECT_EQ(file.find("Sesame42"), std::string::npos);
    EXPECT_EQ(file.find("Plaintext cell"), std::string::npos) << "the records are enciphered";

    std::vector<std::string> texts;
    EXPECT_EQ(Load("sesame", &texts), kVRDWarnWrongPassword);
    EXPECT_EQ(Load(nullptr, &texts), kVRDWarnWrongPassword);
    // Load appends to the vector and does not clear it, so an empty one shows that neither refused
    // read delivered a single record, and the next load can reuse it.
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(Load("Sesame42", &texts), 0u);
    EXPECT_EQ(texts, std::vector<std::string>(40, "Plaintext cell"));
}

TEST_F(ContainerFileTest, ASaveThatFailsPartWayLeavesThePreviousFileWhole)
{
    ASSERT_EQ(Save("first", 3), 0u);
    // Early, and after enough records that the archive has handed blocks to the file.
    for (uint32_t failAfter : {1u, 5000u}) {
        SCOPED_TRACE(failAfter);
        // Each record has 200 bytes, so the two rounds fail after 200 and after 1,000,000 bytes of
        // text.
        EXPECT_EQ(Save(std::string(200, 'n'), 6000, nullptr, failAfter), kTKErrWriteFailed);
        std::vector<std::string> texts;
        std::string title;
        ASSERT_EQ(Load(nullptr, &texts, &title), 0u);
        EXPECT_EQ(texts, std::vector<std::string>(3, "first"));
        EXPECT_EQ(title, "first");
    }
    // After two failed saves a good one must still replace the file, so the failures may leave
    // nothing behind that blocks it.
    ASSERT_EQ(Save("second", 2), 0u);
    std::vector<std::string> texts;
    ASSERT_EQ(Load(nullptr, &texts), 0u);
    EXPECT_EQ(texts, std::vector<std::string>(2, "second"));
}

TEST_F(ContainerFileTest, ForeignAndDamagedFilesAreRefused)
{
    std::vector<std::string> texts;
    EXPECT_EQ(Load(nullptr, &texts), kTKErrFileNotFound) << "no file";
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load opens it.
        std::ofstream(root + "/book.vyn", std::ios::binary) << "not a container at all, just text";
    }
    EXPECT_NE(Load(nullptr, &texts), 0u);
    EXPECT_EQ(Contents(), "not a container at all, just text") << "reading changes nothing";

    VRDContainerSave plain{8, 0, 0, nullptr, nullptr};
    // This refusal is raised, not answered, hence the catch around a call whose body writes
    // nothing.
    EXPECT_EQ(TKCatch([&] { VRDContainerWriteFile(&name, plain, [](VRDcStreamArchive*) {}); }).code,
              kTKErrBadArgument);

    // A stream cut before its end record.
    VRDContainerSave save{3, 1, 0, nullptr, nullptr};
    TKPathRecord cut;
    cut.SetPath("D:\\cut.vyn");
    VRDContainerWriteFile(&cut, save, [](VRDcStreamArchive*) {});
    {
        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        TKcStorageRoot* value = storage->Attach(&cut, kTKAccessUpdate);
        storage->Open(false, false);
        TKcStream* stream = value->OpenStream("Vyn Property", "Vyn");
        // The cut is measured from the stream's own size, so it hits the tail whatever the
        // header's length; the empty body above leaves no records of its own to lose.
        stream->Truncate(stream->Size() - 4);
        // The storage is closed and deleted before the file is read again by name below.
        storage->Close();
        delete storage;
    }
    VRDContainerOpen open{3, nullptr, {}, nullptr};
    const TKCaught caught = TKCatch([&] { VRDContainerReadFile(&cut, &open, [](VRDcStreamArchive*) {}); });
    EXPECT_TRUE(caught);
}

// The hook is a plain function without a context argument, so the codes are gathered in a variable
// outside the test and cleared in each round.
std::vector<uint32_t> reported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { reported.push_back(code); }

TEST_F(ContainerFileTest, RoutingInformationIsToldOnlyWhenThere)
{
    for (bool routed : {false, true}) {
        auto* made = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        // Each round starts a new container under the same name, so the second inherits nothing
        // from the first.
        TKcStorageRoot* value = made->AttachNew(&name);
        made->Open(true, false);
        delete value->CreateStream("Vyn Property", "Vyn");
        if (routed) {
            TKcStream* routing = value->CreateStream("Routed Range Property", "Routed Range");
            // One byte is enough: the check is expected to report that the stream is there,
            // whatever it holds.
            routing->Write("R", 1);
            delete routing;
        }
        made->Close();
        delete made;

        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        value = storage->Attach(&name, kTKAccessRead);
        storage->Open(false, true);
        reported.clear();
        // Messages are shown only once an application exists.
        TKReportServices app;
        app.appExists = [] { return true; };
        TKSetReportServices(&app);
        TKErrorReportHook previous = TKSetErrorReportHook(Record);
        // Catching here lets the next two lines run even after a raise; otherwise the hook and a
        // pointer to the local services would outlive this round.
        const TKCaught caught = TKCatch([&] { VRDRoutedRangeCheck(value); });
        TKSetErrorReportHook(previous);
        TKSetReportServices(nullptr);
        delete storage;
        EXPECT_FALSE(caught) << routed;
        // The whole list is compared, so a message told twice fails as well as a missing one.
        EXPECT_EQ(reported, routed ? std::vector<uint32_t>{kVRDInfoRoutedRange} : std::vector<uint32_t>{});
    }
}

}  // namespace
