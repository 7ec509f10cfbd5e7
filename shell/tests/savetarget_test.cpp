// The checks before a save to a named file: the table of refusals by file type, the
// request's password buffer, the backup names and the backup copies of a replaced file.
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrdsavetarget.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrderror.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The tests write under root, and the code under test reaches the same files as drive D:.
class SaveTargetTest : public ShellLanguageTest {
protected:
    void Put(const std::string& file, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the next call reads it. An existing file is replaced.
        std::ofstream(root + "/" + file, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so tests ask Has when existence
    // matters.
    std::string Get(const std::string& file)
    {
        std::ifstream in(root + "/" + file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Has(const std::string& file) { return std::filesystem::exists(root + "/" + file); }
};

TEST_F(SaveTargetTest, TheFirstRefusalOfTheTableHolds)
{
    struct Case {
        uint8_t type;
        VRDSaveSubject subject;
        uint32_t code;
    };
    const VRDSaveSubject plain{false, false, 1, 0, 100, false};
    // The order of the checks shows in the first two cases of type 10: three sheets and sealed
    // gives the sealed refusal, and the same subject unsealed gives the one about sheets.
    const Case cases[] = {
        {3, plain, 0},
        {10, {true, false, 3, 0, 100, false}, kVRDErrSealedToWk1},
        {10, {false, false, 3, 0, 100, false}, kVRDErrOneSheetOnly},
        {17, {false, true, 1, 0, 100, false}, kVRDErrPasswordNotKept},
        {20, {false, true, 1, 0, 100, false}, 0},
        {10, {false, false, 1, 8193, 0, false}, kVRDErrRangeTooLong},
        {10, {false, false, 1, 8192, 90000, false}, 0},
        {3, {false, false, 1, 9000, 0, false}, 0},
        {10, {false, false, 1, 0, 8191, false}, 0},
        {10, {false, false, 1, 0, 8192, false}, kVRDErrTooManyRows},
        {18, {false, false, 1, 0, 16383, false}, 0},
        {18, {false, false, 1, 0, 16384, false}, kVRDErrTooManyRowsLarge},
        {36, {false, false, 1, 0, 1000000, false}, 0},
        {1, {false, false, 1, 0, 10, true}, kVRDErrOlderFormatRefused},
        {6, {false, false, 1, 0, 10, true}, 0},
    };
    // The row limits are tried on both sides: type 10 takes 8191 and refuses 8192, type 18 takes
    // 16383 and refuses 16384. A range of 8192 passes for type 10 even beside 90000, so with a
    // range given the last row is not judged.
    for (const Case& c : cases) {
        EXPECT_EQ(VRDPreSaveRefusal(c.type, c.subject), c.code) << int(c.type);
        // The check raises the code that the query returns; where nothing is refused, TKCatch
        // reports 0.
        EXPECT_EQ(TKCatch([&] { VRDPreSaveCheck(c.type, c.subject); }).code, c.code) << int(c.type);
    }
}

TEST_F(SaveTargetTest, APasswordOfSixteenCharactersIsRefused)
{
    uint8_t buffer[16];
    // Filled with a value other than zero, so the zeros found later must have been written by the
    // call.
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(VRDSavePassword("fifteen chars!!", buffer), 1u);
    EXPECT_EQ(std::memcmp(buffer, "fifteen chars!!\0", 16), 0);
    // The buffer still holds the longer password, so a copy without padding would leave its tail
    // behind "ab".
    EXPECT_EQ(VRDSavePassword("ab", buffer), 1u);
    EXPECT_EQ(std::memcmp(buffer, "ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0) << "zero-padded";
    // The result 0 means that there is no password; an empty text and a null pointer count alike.
    EXPECT_EQ(VRDSavePassword("", buffer), 0u);
    EXPECT_EQ(VRDSavePassword(nullptr, buffer), 0u);
    // Sixteen characters leave no room for the terminator. The password raises an error and is not
    // shortened, as the file would otherwise open with a different one than was typed.
    EXPECT_EQ(TKCatch([&] { VRDSavePassword("sixteen chars!!!", buffer); }).code, kVRDErrPasswordTooLong);
}

TEST_F(SaveTargetTest, BackupNamesReplaceTheExtension)
{
    struct Case {
        const char* file;
        const char* backup;
    };
    // Only a dot in the last part of the path starts an extension: the one in BOOKS.OLD stays and
    // PLAN gets .BAK appended, while A.B.WK3 loses just .WK3.
    const Case cases[] = {
        {"D:\\BOOKS\\PLAN.VYN", "D:\\BOOKS\\PLAN.BAK"},
        {"D:\\BOOKS.OLD\\PLAN", "D:\\BOOKS.OLD\\PLAN.BAK"},
        {"D:\\A.B.WK3", "D:\\A.B.BAK"},
    };
    for (const Case& c : cases) {
        char buffer[260];
        ASSERT_TRUE(VRDBackupName(c.file, 366, buffer, sizeof buffer)) << c.file;
        EXPECT_STREQ(buffer, c.backup);
    }
    // D:\PLAN.BAK needs 12 bytes with its terminator, so 8 are too few.
    char small[8];
    EXPECT_FALSE(VRDBackupName("D:\\PLAN.VYN", 366, small, sizeof small)) << "never cut into another name";
}

TEST_F(SaveTargetTest, TheReplacedFileIsCopiedToItsBackup)
{
    // A first save under a new name has no file to copy; the call returns without an error.
    VRDBackupCopy("D:\\NEW.VYN", 3);
    EXPECT_FALSE(Has("NEW.BAK")) << "nothing to back up";

    // An older backup is overwritten, and the current file stays in place: it is copied, not
    // renamed.
    Put("PLAN.VYN", "current");
    Put("PLAN.BAK", "older backup");
    VRDBackupCopy("D:\\PLAN.VYN", 3);
    EXPECT_EQ(Get("PLAN.BAK"), "current");
    EXPECT_EQ(Get("PLAN.VYN"), "current");

    // With type 8 the format file beside the sheet is backed up as well, under an extension of its
    // own, since both would otherwise claim SHEET.BAK.
    Put("SHEET.WK3", "sheet");
    Put("SHEET.FM3", "format");
    VRDBackupCopy("D:\\SHEET.WK3", 8);
    EXPECT_EQ(Get("SHEET.BAK"), "sheet");
    EXPECT_EQ(Get("SHEET.FMB"), "format");

    // A directory that is not empty holds the backup's name, so the copy cannot be made. The error
    // must come out, because the save would go on to replace a file that has no backup.
    std::filesystem::create_directory(root + "/LOCKED.BAK");
    Put("LOCKED.BAK/x", "in the way");
    Put("LOCKED.VYN", "current");
    EXPECT_EQ(TKCatch([] { VRDBackupCopy("D:\\LOCKED.VYN", 3); }).code, kVRDErrBackupRefused);
}

}  // namespace
