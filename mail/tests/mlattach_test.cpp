// The temporary file of a send: made 0600 in the user's 0700 folder under drive C:, read back as
// the container that was written, replaced by a second write, and gone after the object, after
// a failed write and after a folder that is a link was refused.
#include "mail/mlattach.h"

#include "testsupport/shell/shell_fixture.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32path.h"
#include "shell/vrdcontainerfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Checks the life of a send's temporary file from its writing to its removal. Drive C is mapped to
// the test's own root, so the folder can be examined by its Linux path. Writer wraps Records in a
// container file, and ReadBack opens the result through its DOS path. The failing cases use the
// emptiness of a folder as proof that nothing was left behind.
constexpr uint16_t kTag = 0x0016;

class AttachmentTest : public ShellLanguageTest {
protected:
    void SetUp() override
    {
        ShellLanguageTest::SetUp();
        W32SetDrive('C', root);
    }
    void TearDown() override
    {
        W32SetDrive('C', {});
        ShellLanguageTest::TearDown();
    }
    // With fail set the error is raised after the record is complete, so the write breaks off when
    // there is already output to clean up.
    static VRDStreamBody Records(const std::string& text, bool fail = false)
    {
        return [text, fail](VRDcStreamArchive* archive) {
            archive->BeginRecord(kTag);
            TKArchivePutBytes(archive, text.data(), uint32_t(text.size()));
            archive->EndRecord();
            if (fail) TKThrow(kTKErrWriteFailed);
        };
    }
    // The container file of the records written through the container file writer.
    std::function<void(TKPathRecord*)> Writer(const std::string& text, bool fail = false)
    {
        // The function keeps copies of its arguments but reaches save through the fixture, so it
        // must not outlive the test.
        return [this, text, fail](TKPathRecord* name) {
            VRDContainerWriteFile(name, save, Records(text, fail));
        };
    }
    // Gives "raised" when reading fails and an empty text when the first record has another tag,
    // so neither can pass for the expected contents.
    static std::string ReadBack(const MailAttachmentTemp& file)
    {
        TKPathRecord name;
        name.SetPath(file.DosPath().c_str());
        VRDContainerOpen open{3, nullptr, {}, nullptr};
        std::string text;
        const TKCaught caught = TKCatch([&] {
            VRDContainerReadFile(&name, &open, [&](VRDcStreamArchive* archive) {
                uint16_t tag = 0, length = 0;
                if (!archive->Peek(&tag, &length) || tag != kTag) return;
                archive->BeginRecord(kTag);
                // The length from Peek sizes the buffer before the record's bytes are read into
                // it.
                text.assign(length, '\0');
                TKMemStreamRead(archive, text.data(), length);
                archive->EndRecord();
            });
        });
        return caught ? "raised" : text;
    }
    VRDContainerSave save{3, 3, 0, nullptr, nullptr};
};

bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

TEST_F(AttachmentTest, WrittenPrivatelyReadBackAndRemoved)
{
    // Declared outside the block so that the path can still be tested after the object has gone.
    std::string path;
    {
        MailAttachmentTemp file;
        file.Write(Writer("first"));
        path = file.LinuxPath();
        // A result of 0 from rfind with start 0 means that the path begins with the folder.
        ASSERT_EQ(path.rfind(root + "/mailtmp/", 0), 0u);
        struct stat folder {};
        ASSERT_EQ(stat((root + "/mailtmp").c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_EQ(ReadBack(file), "first");
        file.Write(Writer("second"));
        EXPECT_EQ(file.LinuxPath(), path);
        EXPECT_EQ(ReadBack(file), "second");
    }
    EXPECT_FALSE(Exists(path));
}

TEST_F(AttachmentTest, FailedWriteLeavesNoFile)
{
    MailAttachmentTemp file;
    EXPECT_EQ(TKCatch([&] { file.Write(Writer("x", true)); }).code, kTKErrWriteFailed);
    EXPECT_TRUE(file.LinuxPath().empty());
    // rmdir succeeds only on an empty folder, so a leftover file would fail the test.
    EXPECT_EQ(rmdir((root + "/mailtmp").c_str()), 0);  // empty
}

TEST_F(AttachmentTest, FolderThatIsALinkIsRefused)
{
    const std::string elsewhere = root + "/elsewhere";
    // The target has the same 0700 mode as a proper folder, so the refusal can't come from its
    // permissions.
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), (root + "/mailtmp").c_str()), 0);
    MailAttachmentTemp file;
    EXPECT_EQ(TKCatch([&] { file.Write(Writer("x")); }).code, kTKErrWriteFailed);
    EXPECT_EQ(rmdir(elsewhere.c_str()), 0);  // nothing was made there
}

}  // namespace
