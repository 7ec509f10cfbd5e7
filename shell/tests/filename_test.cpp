// File-name objects: names split into parts with their types, completion, limits, extensions,
// comparison and the file system's answers; and clock times as fractions of a day.
#include "testsupport/shell/shell_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/base/vrdtime.h"
#include "shell/vrdfilename.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32drive.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdlanguage.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrdlangchoice.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives each test a small folder tree reached as drive D:, with D:\A\B\C as the working folder.
// The expected paths below depend on that drive and folder.
class FileNameTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        ASSERT_EQ(TKInitLanguage(nullptr), 0u);
        // Many tests raise errors on purpose, so reports go to a quiet hook. The previous hook is
        // kept for TearDown to put back.
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        std::filesystem::create_directories(root + "/A/B/C");
        std::filesystem::create_directory(root + "/Books");
        // One byte long; the size checks in FileSystemAnswers count on it.
        std::ofstream(root + "/Books/Sales.wk4") << "x";
        W32SetDrive('D', root);
        // Changes a copy held in the fixture, so the address handed to VRDSetPreferences stays
        // valid until TearDown replaces it with null.
        prefs_ = *VRDPreferences();
        std::strcpy(prefs_.currentWorkingFolder, "D:\\A\\B\\C");
        VRDSetPreferences(&prefs_);
    }
    void TearDown() override
    {
        // Drive E: and the mount table are set by one test only, but they are reset here for all,
        // so nothing carries over even when that test stops early.
        VRDSetPreferences(nullptr);
        W32SetMountTable("");
        W32SetDrive('D', {});
        W32SetDrive('E', {});
        TKSetErrorReportHook(quiet_);
        TKTermLanguage();
        TKResourceTerm();
        TKSetMainModule(0);
        TKReleaseCodePages();
        TKStringServicesTerm();
        ShellFolders::TearDown();
    }
    // Cuts the part out of the full path by offset and length. An absent part reads "-", which
    // keeps it apart from one that is present but empty, such as the name of "C:\DIR\".
    static std::string Part(VRDFileName& n, const VRDFileName::Part& part)
    {
        return part.present ? std::string(n.fullPath + part.offset, part.length) : "-";
    }

    VRDPreferenceObject prefs_{};
    TKErrorReportHook quiet_ = nullptr;
};

TEST_F(FileNameTest, SplitsIntoDriveFolderNameAndExtensionWithTheirTypes)
{
    // The last column is a mask of the parts found: 1 drive, 2 folder, 4 name, 8 extension.
    // NAME.TXT alone gives 4 + 8 = 12, and a folder gives 1 + 2 = 3. The flags matter as well:
    // C:\DIR\NAME stays as it is with 0xA007 but gains .VYN with 0xA00F, and 0xA02F takes the last
    // piece as a folder and closes it with a backslash. Type 255 goes with a missing extension or
    // one like "c".
    struct {
        const char* text;
        uint16_t flags;
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        int32_t type;
        uint32_t parts;
    } cases[] = {
        {"C:\\A\\B\\report.wk4", 0xA00F, "C:\\A\\B\\report.wk4", "C:", "\\A\\B\\", "report", "wk4", 7, 15},
        {"\\\\server\\share\\x.txt", 0xA00F, "\\\\server\\share\\x.txt", "\\\\server", "\\share\\", "x",
         "txt", 13, 15},
        {"C:\\a.b.c", 0xA00F, "C:\\a.b.c", "C:", "\\", "a.b", "c", 255, 15},
        {"C:\\DIR\\report.", 0xA007, "C:\\DIR\\report.", "C:", "\\DIR\\", "report", "-", 255, 7},
        {"C:\\DIR\\NAME", 0xA007, "C:\\DIR\\NAME", "C:", "\\DIR\\", "NAME", "-", 255, 7},
        {"C:\\DIR\\NAME", 0xA00F, "C:\\DIR\\NAME.VYN", "C:", "\\DIR\\", "NAME", "VYN", 3, 15},
        {"C:\\x.XLQ", 0xA00F, "C:\\x.XLQ", "C:", "\\", "x", "XLQ", 17, 15},
        {"C:\\x.wb3", 0xA00F, "C:\\x.wb3", "C:", "\\", "x", "wb3", 45, 15},
        {"C:\\x.html-wk", 0xA00F, "C:\\x.html-wk", "C:", "\\", "x", "html-wk", 22, 15},
        {"C:\\x.jpeg", 0xA00F, "C:\\x.jpeg", "C:", "\\", "x", "jpeg", 30, 15},
        {"C:\\x.VYM", 0xA00F, "C:\\x.VYM", "C:", "\\", "x", "VYM", 6, 15},
        {"C:\\x.csv", 0xA00F, "C:\\x.csv", "C:", "\\", "x", "csv", 48, 15},
        // Relative names from the current working folder; ".." stops at the root.
        {"x.wk4", 0xA00F, "D:\\A\\B\\C\\x.wk4", "D:", "\\A\\B\\C\\", "x", "wk4", 7, 15},
        {"..\\..\\x.wk4", 0xA00F, "D:\\A\\x.wk4", "D:", "\\A\\", "x", "wk4", 7, 15},
        {"..\\..\\..\\..\\..\\x.wk4", 0xA00F, "D:\\x.wk4", "D:", "\\", "x", "wk4", 7, 15},
        {"\\x.wk4", 0xA00F, "D:\\x.wk4", "D:", "\\", "x", "wk4", 7, 15},
        {"C:\\A\\.\\B\\..\\x.wk4", 0xA00F, "C:\\A\\x.wk4", "C:", "\\A\\", "x", "wk4", 7, 15},
        // Without a folder to complete from, a bare name stays bare.
        {"NAME.TXT", 0, "NAME.TXT", "-", "-", "NAME", "TXT", 13, 12},
        {"C:\\DIR", 0xA02F, "C:\\DIR\\", "C:", "\\DIR\\", "", "-", 255, 3},
    };
    for (const auto& c : cases) {
        VRDFileName n(c.text, 0, c.flags);
        EXPECT_STREQ(n.GetPath(), c.path) << c.text;
        EXPECT_EQ(Part(n, n.drive), c.drive) << c.text;
        EXPECT_EQ(Part(n, n.directory), c.directory) << c.text;
        EXPECT_EQ(Part(n, n.name), c.name) << c.text;
        EXPECT_EQ(Part(n, n.extension), c.extension) << c.text;
        EXPECT_EQ(n.GetTypeCode(), c.type) << c.text;
        EXPECT_EQ(VRDFileNameParts(&n), c.parts) << c.text;
        EXPECT_EQ(n.PathLength(), std::strlen(c.path)) << c.text;
    }
    // In a UNC name the server takes the place of the drive, so the drive part alone cannot tell
    // the two kinds apart.
    VRDFileName unc("\\\\server\\share\\x.txt", 0, 0xA00F);
    VRDFileName local("C:\\x.txt", 0, 0xA00F);
    EXPECT_TRUE(unc.IsUnc());
    EXPECT_FALSE(local.IsUnc());
}

TEST_F(FileNameTest, TextsHandedOut)
{
    VRDFileName n("C:\\A\\B\\report.wk4", 0, kVRDParseAll);
    char buffer[kVRDPathBuffer];
    EXPECT_STREQ(n.GetName(), "report");
    EXPECT_STREQ(n.GetNameWithExtension(), "report.wk4");
    EXPECT_STREQ(VRDFileNameGetNameExt(&n), "report.wk4");
    EXPECT_STREQ(n.GetDirectoryPath(true), "C:\\A\\B\\");
    EXPECT_STREQ(n.GetDirectoryPath(false), "C:\\A\\B");
    EXPECT_STREQ(n.GetDirectory(), "\\A\\B\\");
    EXPECT_EQ(n.GetExtension(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "wk4");
    EXPECT_EQ(n.GetDrive(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "C:");
    // Counts the dot: 6 for "report", 1 and 3 for "wk4".
    EXPECT_EQ(n.NameAndExtensionLength(), 10u);
    // The last argument picks the text between the brackets: 1 the name, 0 the full path. With 3
    // the buffer ends up empty, without brackets.
    n.DecoratedName(buffer, sizeof buffer, 1);
    EXPECT_STREQ(buffer, "<<report>>");
    n.DecoratedName(buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "<<C:\\A\\B\\report.wk4>>");
    n.DecoratedName(buffer, sizeof buffer, 3);
    EXPECT_STREQ(buffer, "");
    VRDFileName bare("C:\\A\\NAME", 0, 0xA007);
    // A name without an extension answers 2 and an empty text, so a caller can tell it from
    // success, which is 0.
    EXPECT_EQ(bare.GetExtension(buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "");
    VRDFileName copy(n);
    EXPECT_STREQ(copy.GetPath(), n.GetPath());
    EXPECT_STREQ(copy.GetName(), "report");
    EXPECT_EQ(copy.GetTypeCode(), 7);
    // Kind 2 keeps no extension.
    n.SetKind(2);
    // The extension goes but its dot stays in the path.
    EXPECT_STREQ(n.GetPath(), "C:\\A\\B\\report.");
    EXPECT_FALSE(n.extension.present);
}

TEST_F(FileNameTest, PartsReplacedAndExtensionsAdded)
{
    VRDFileName n("C:\\DIR\\REPORT", 0, 0xA007);
    // The answer is the type that belongs to the added extension, 7 for WK4.
    EXPECT_EQ(VRDFileNameAddExtension(&n, "WK4"), 7);
    EXPECT_STREQ(n.GetPath(), "C:\\DIR\\REPORT.WK4");
    VRDFileName dot("C:\\DIR\\REPORT.", 0, 0xA007);
    // A dot that already ends the name is not reused; the extension brings its own, hence the two
    // dots.
    EXPECT_EQ(dot.AddExtension("WK4"), 7);
    EXPECT_STREQ(dot.GetPath(), "C:\\DIR\\REPORT..WK4");
    VRDFileNameSetName(&n, "BUDGET");
    EXPECT_STREQ(n.GetPath(), "C:\\DIR\\BUDGET.WK4");
    n.SetExtension("TXT");
    EXPECT_STREQ(n.GetPath(), "C:\\DIR\\BUDGET.TXT");
    EXPECT_EQ(n.GetTypeCode(), 13);
    // The three setters reach differently far: this one replaces drive and folder together,
    // SetDirectoryPartFrom keeps the drive E:, and SetDriveFrom keeps the folder \THIRD\.
    n.SetDirectoryFrom("E:\\OTHER");
    EXPECT_STREQ(n.GetPath(), "E:\\OTHER\\BUDGET.TXT");
    n.SetDirectoryPartFrom("\\THIRD\\");
    EXPECT_STREQ(n.GetPath(), "E:\\THIRD\\BUDGET.TXT");
    n.SetDriveFrom("F:");
    EXPECT_STREQ(n.GetPath(), "F:\\THIRD\\BUDGET.TXT");
    n.SetNameAndExtensionFrom("PLAN.WK3");
    EXPECT_STREQ(n.GetPath(), "F:\\THIRD\\PLAN.WK3");
    EXPECT_EQ(n.GetTypeCode(), 13);  // replacing parts leaves the type to the caller
    // Null removes the extension but leaves the dot, and the type stays 13 as with the other
    // replacements.
    n.SetExtension(nullptr);
    EXPECT_STREQ(n.GetPath(), "F:\\THIRD\\PLAN.");
    EXPECT_EQ(n.GetTypeCode(), 13);
    n.MarkNative();
    EXPECT_TRUE(TKIsNativeFileType(&n));
}

// Every text the object builds is checked against the limit; a refused one leaves the object
// as it was, never cut into the name of another file.
TEST_F(FileNameTest, LimitsAt259And260Characters)
{
    // With 254 characters used, five are left below the limit of 259. "A" plus ".VYN" fills them
    // exactly; "AB" plus ".VYN" makes 260 and is refused.
    std::string folder = "C:\\" + std::string(250, 'D') + "\\";  // 254 characters
    struct {
        std::string text;
        uint32_t code;  // 0: accepted
    } cases[] = {
        {folder + "A.WK4", 0},  // 259
        {folder + "AB.WK4", 0x8000C10F},  // 260
        {folder + "A", 0},  // 259 with the default extension
        {folder + "AB", 0x8000C10F},  // the default extension would pass 259
        {std::string(300, 'A'), 0x8000C10F},
        {std::string(250, 'A') + ".WK4", 0x8000C10F},  // completed from the working folder
    };
    for (const auto& c : cases) {
        VRDFileName n("C:\\KEEP.WK4", 0, kVRDParseAll);
        TKCaught caught = TKCatch([&] { n.SetPath(c.text.c_str()); });
        EXPECT_EQ(caught ? caught.code : 0u, c.code) << c.text.size();
        // A refused text must leave the old path in place. Among the accepted ones, only the text
        // ending in 'A' has no extension and so gains the default one.
        std::string kept = c.code ? "C:\\KEEP.WK4" : c.text + (c.text.back() == 'A' ? ".VYN" : "");
        EXPECT_EQ(n.GetPath(), kept) << c.text.size();
    }
    // A folder's backslash that would pass the limit.
    EXPECT_EQ(TKCatch([&] { VRDFileName((folder + "ABCD").c_str(), 0, 0xA02F); }).code, 0u);
    // The folder text is already 259 long, and its closing backslash would make 260. One character
    // less, as above, just fits.
    EXPECT_EQ(TKCatch([&] { VRDFileName((folder + "ABCDE").c_str(), 0, 0xA02F); }).code, 0x8000C10Fu);
    // An extension that would pass the limit is refused with its own message.
    VRDFileName n((folder + "ABC").c_str(), 0, 0xA007);
    // 257 characters plus ".WK4" make 261. The code differs from that of a path too long, and the
    // path is left without the extension.
    TKCaught caught = TKCatch([&] { n.AddExtension("WK4"); });
    EXPECT_EQ(caught.code, 0x8000C10Eu);
    EXPECT_STREQ(n.GetPath(), (folder + "ABC").c_str());
    // A name that does not fit is refused before anything is made.
    size_t blocks = TKPoolBlocksInUse(kTKObjectsPool);
    VRDFileName* made = nullptr;
    // The pool must hold as many blocks after the refusal as before, so a failed creation leaves
    // no half-made object behind.
    caught = TKCatch([&] { made = VRDNewFileName((folder + "ABCDEF").c_str()); });
    EXPECT_EQ(caught.code, 0x8000C10Fu);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(TKPoolBlocksInUse(kTKObjectsPool), blocks);
    char buffer[kVRDPathBuffer] = "C:\\";
    // 3 + 257 = 260 characters are refused and the buffer keeps "C:\"; 3 + 256 = 259 are accepted.
    EXPECT_TRUE(TKCatch([&] { VRDFileNameAppendText(buffer, std::string(257, 'X').c_str()); }));
    EXPECT_STREQ(buffer, "C:\\");
    VRDFileNameAppendText(buffer, std::string(256, 'X').c_str());
    EXPECT_EQ(std::strlen(buffer), 259u);
}

TEST_F(FileNameTest, UniqueNamesAndTemporaryFiles)
{
    // With an empty text the object supplies a name itself, in the working folder. The name is
    // then present but not marked as given.
    VRDFileName fresh("", 0, 0xA01F);
    EXPECT_STREQ(fresh.GetPath(), "D:\\A\\B\\C\\FILE.VYN");
    EXPECT_FALSE(fresh.name.given);
    // These flags also create the file on disk, so the test has to delete it.
    VRDFileName temporary("", 0, 0x900F);
    EXPECT_EQ(temporary.GetTypeCode(), 255);  // ".TMP"
    EXPECT_TRUE(temporary.Exists());
    char system[800];
    // The path is converted before it goes to a Win32 call that takes system text; the same is
    // done for CreateFileA further down.
    TKStrToSecondCodePage(temporary.GetPath(), system, sizeof system);
    EXPECT_TRUE(DeleteFileA(system));
}

TEST_F(FileNameTest, ComparesByPartsAndByAbsolutePath)
{
    // A name without an extension equals the same name with the native one, in both directions and
    // whatever the letter case. Against .WK4 it does not. Compare answers 1 for equal.
    VRDFileName bare("D:\\A\\REPORT", 0, 0xA007);
    VRDFileName native("d:\\a\\report.vyn", 0, 0xA007);
    VRDFileName other("D:\\A\\REPORT.WK4", 0, 0xA007);
    EXPECT_EQ(bare.Compare(&native, 0), 1);
    EXPECT_EQ(native.Compare(&bare, 0), 1);
    EXPECT_EQ(bare.Compare(&other, 0), 0);
    // The mask limits the comparison to the parts it names, with the same bits as the parts mask:
    // 3 is drive and folder, which agree here, and 8 is the extension, which does not.
    EXPECT_EQ(other.Compare(&native, 3), 1);
    EXPECT_EQ(other.Compare(&native, 8), 0);
    VRDFileName relative("x.wk4", 0, kVRDParseAll);
    VRDFileName absolute("D:\\A\\B\\C\\X.WK4", 0, kVRDParseAll);
    VRDFileName same("D:\\A\\B\\C\\X.WK4", 0, kVRDParseAll);
    // The relative name matches once it is completed to D:\A\B\C\x.wk4. The 0 for the next pair
    // does not mean that they differ, since VRDFileNameCompare finds them equal.
    EXPECT_EQ(relative.CompareFurther(&absolute), 1);
    EXPECT_EQ(same.CompareFurther(&absolute), 0);
    EXPECT_EQ(VRDFileNameCompare(&same, &absolute, 0), 1);
    // Only the parts written in the text count, not those filled in from the working folder: name
    // and extension here, all four for the absolute name.
    EXPECT_EQ(VRDFileNameCompareFlags(&relative), 4u | 8u);
    EXPECT_EQ(VRDFileNameCompareFlags(&absolute), 15u);
    // A placeholder compares by name only.
    VRDFileName untitled("C:\\ELSEWHERE\\X.TXT", 0, kVRDParseAll);
    untitled.SetTypeCode(kVRDTypePlaceholder);
    EXPECT_EQ(untitled.Compare(&absolute, 0), 1);
}

TEST_F(FileNameTest, PartsOfCharactersOfSeveralBytesCompareByTheirOwnBytes)
{
    // Byte 0x10 begins a character of three bytes: the name part "\x10AB" is one character, and
    // what follows it (".W" or ".X") is no part of the name.
    const std::string folder = std::string("D:\\A\\") + '\x10';
    VRDFileName a((folder + "AB.WK4").c_str(), 0, 0xA00F);
    VRDFileName b((folder + "AB.XK4").c_str(), 0, 0xA00F);
    VRDFileName c("D:\\A\\QAB.WK4", 0, 0xA00F);
    EXPECT_EQ(a.Compare(&b, 4), 1);
    EXPECT_EQ(a.Compare(&b, 3), 1);
    // QAB is as long as the three-byte character and shares its last two bytes, so the names
    // differ in the first byte alone.
    EXPECT_EQ(a.Compare(&c, 4), 0);
}

// A text set as a whole is parsed with every part, and one longer than 255 bytes is cut there,
// never inside a character (byte 0x10 begins one of three bytes).
TEST_F(FileNameTest, TextSetAsAWholeIsCutAtACharacterWithin255Bytes)
{
    // "C:\" and 251 letters take 254 bytes, so the three-byte character would cross byte 255. It
    // is dropped whole, leaving 254 bytes before ".VYN" is added.
    const std::string over = "C:\\" + std::string(251, 'A') + '\x10' + "BCDEF";
    struct {
        std::string text, path;
        int32_t type;
    } cases[] = {
        {"C:\\DIR\\NAME", "C:\\DIR\\NAME.VYN", 3},
        {"C:\\DIR\\x.csv", "C:\\DIR\\x.csv", 48},
        {"C:\\" + std::string(300, 'A'), "C:\\" + std::string(252, 'A') + ".VYN", 3},
        {over, "C:\\" + std::string(251, 'A') + ".VYN", 3},
    };
    for (const auto& c : cases) {
        VRDFileName n("C:\\KEEP.WK4", 0, kVRDParseAll);
        // The object starts out as a WK4 file, so the returned type must come from the new text.
        // In the third row the cut leaves 3 + 252 = 255 bytes, and ".VYN" brings the path to 259,
        // still within the limit.
        EXPECT_EQ(VRDFileNameSetText(&n, c.text.c_str()), c.type) << c.text.size();
        EXPECT_EQ(n.GetPath(), c.path) << c.text.size();
    }
}

TEST_F(FileNameTest, DisplayTextsAndTitles)
{
    char buffer[kVRDPathBuffer];
    // Two shortenings apply independently: drive and folder are dropped when they are the working
    // folder, and the extension is dropped when it is the native .VYN.
    struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"D:\\A\\B\\C\\PLAN.VYN", "PLAN"},
        {"D:\\A\\B\\C\\PLAN.WK4", "PLAN.WK4"},
        {"D:\\OTHER\\PLAN.VYN", "D:\\OTHER\\PLAN"},
        {"D:\\OTHER\\PLAN.WK4", "D:\\OTHER\\PLAN.WK4"},
    };
    for (const auto& c : cases) {
        VRDFileName n(c.path, 0, kVRDParseAll);
        n.GetDisplayText(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.shown) << c.path;
    }
    // The high codes tell apart a path without a file name, a wildcard and a control character. A
    // buffer that is too small gets the size needed instead: 8 characters of PLAN.WK4 and the
    // terminator make 9.
    EXPECT_EQ(VRDFileTitle("C:\\DIR\\", buffer, sizeof buffer), 0xFFFDu);
    EXPECT_EQ(VRDFileTitle("C:\\DIR\\A*.WK4", buffer, sizeof buffer), 0xFFFEu);
    EXPECT_EQ(VRDFileTitle("C:\\DIR\\A\x01", buffer, sizeof buffer), 0xFFFCu);
    EXPECT_EQ(VRDFileTitle("C:\\DIR\\PLAN.WK4", buffer, 5), 9u);
    EXPECT_EQ(VRDFileTitle("C:\\DIR\\PLAN.WK4", buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "PLAN.WK4");
}

TEST_F(FileNameTest, FileSystemAnswers)
{
    std::string dos = W32LinuxToDos(root);
    // The file was created as Books/Sales.wk4, so finding it in capitals shows that the lookup
    // ignores letter case.
    VRDFileName sales((dos + "\\BOOKS\\SALES.WK4").c_str(), 0, kVRDParseAll);
    EXPECT_TRUE(sales.Exists());
    EXPECT_FALSE(sales.IsEmptyFile());
    uint32_t size = 0;
    EXPECT_EQ(sales.GetSize(&size), 0u);
    EXPECT_EQ(size, 1u);
    VRDFileDate date{};
    VRDFileClock clock{};
    EXPECT_EQ(sales.GetLastWriteTime(&date, &clock), 0u);
    EXPECT_GE(date.year, 2024);
    EXPECT_EQ(sales.GetLastAccessTime(&date, &clock), 0u);
    VRDFileInfo info{};
    EXPECT_EQ(sales.GetFileInfo(&info), 0u);
    EXPECT_EQ(info.sizeLow, 1u);
    // Filled beforehand, so the empty text below must have been written by the call. A file
    // without a short name still answers 0; only a missing file answers 1.
    char shortName[16] = "x";
    EXPECT_EQ(sales.GetShortName(shortName, sizeof shortName), 0u);
    EXPECT_STREQ(shortName, "");
    EXPECT_FALSE(sales.IsReadOnly());
    EXPECT_FALSE(sales.IsLocked());

    VRDFileName folder((dos + "\\Books").c_str(), 0, 0xA007);
    // The path is there on disk, but it is a folder, and Exists answers for files.
    EXPECT_FALSE(folder.Exists());
    VRDFileName missing((dos + "\\Books\\None.wk4").c_str(), 0, kVRDParseAll);
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.GetSize(&size), 1u);
    EXPECT_EQ(missing.GetLastWriteTime(&date, &clock), 1u);
    EXPECT_EQ(missing.GetFileInfo(&info), 1u);
    EXPECT_EQ(missing.GetShortName(shortName, sizeof shortName), 1u);
    EXPECT_FALSE(missing.IsLocked());
    // The same missing path, made with 1 as its second argument, counts as existing without a file
    // on disk.
    VRDFileName placeholder((dos + "\\Books\\None.wk4").c_str(), 1, kVRDParseAll);
    EXPECT_TRUE(placeholder.Exists());

    std::ofstream(root + "/Books/Empty.wk4");
    VRDFileName empty((dos + "\\Books\\Empty.wk4").c_str(), 0, kVRDParseAll);
    EXPECT_TRUE(empty.IsEmptyFile());
    // Missing is not the same as empty: the file has to be there with no bytes in it.
    EXPECT_FALSE(missing.IsEmptyFile());

    // The create test leaves no file behind, and an existing file as it was.
    EXPECT_TRUE(missing.CanCreate());
    EXPECT_FALSE(std::filesystem::exists(root + "/Books/None.wk4"));
    EXPECT_TRUE(sales.CanCreate());
    EXPECT_EQ(std::filesystem::file_size(root + "/Books/Sales.wk4"), 1u);
    VRDFileName nowhere((dos + "\\Nowhere\\X.wk4").c_str(), 0, kVRDParseAll);
    // The folder itself is missing, so no file can be made in it.
    EXPECT_FALSE(nowhere.CanCreate());

    // Held open by another without shared writing, the file is locked.
    char system[800];
    TKStrToSecondCodePage(sales.GetPath(), system, sizeof system);
    // A share mode of 0 denies every other opening until the handle is closed, which is what
    // IsLocked has to notice.
    HANDLE held = CreateFileA(system, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(sales.IsLocked());
    CloseHandle(held);
    chmod((root + "/Books/Sales.wk4").c_str(), 0444);
    EXPECT_TRUE(sales.IsReadOnly());
    chmod((root + "/Books/Sales.wk4").c_str(), 0644);
}

// Drive kinds and file-system kinds come from the mount table.
TEST_F(FileNameTest, DriveKindsFromTheMountTable)
{
    std::filesystem::create_directories(root + "/net/share");
    std::filesystem::create_directories(root + "/cd");
    std::filesystem::create_directories(root + "/stick");
    // Each line gives a mount point and, after the dash, its file system. The last case below lies
    // under none of the three inner mounts and so takes its answer from the ext4 root.
    std::ofstream(root + "/mountinfo") << "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                       << "40 22 0:50 / " << root << "/net rw - nfs4 host:/x rw\n"
                                       << "41 22 11:0 / " << root << "/cd ro - iso9660 /dev/sr0 ro\n"
                                       << "42 22 8:17 / " << root << "/stick rw - vfat /dev/sdb1 rw\n";
    W32SetMountTable(root + "/mountinfo");
    std::string dos = W32LinuxToDos(root);
    struct {
        const char* tail;
        bool remote, cdRom;
        uint32_t fileSystem;
    } cases[] = {
        {"\\net\\share\\x.wk4", true, false, 4},
        {"\\cd\\x.wk4", false, true, 4},
        {"\\stick\\x.wk4", false, false, 3},
        {"\\x.wk4", false, false, 4},
    };
    for (const auto& c : cases) {
        VRDFileName n((dos + c.tail).c_str(), 0, kVRDParseAll);
        EXPECT_EQ(n.IsRemote(), c.remote) << c.tail;
        EXPECT_EQ(n.IsCdRom(), c.cdRom) << c.tail;
        // Even the vfat stick is not removable when it is reached through the mount table; drive
        // E: below is, because it is declared so.
        EXPECT_FALSE(n.IsRemovable()) << c.tail;
        EXPECT_TRUE(n.IsAccessible()) << c.tail;
        EXPECT_EQ(n.GetFileSystemKind(), c.fileSystem) << c.tail;
    }
    // A removable drive that is not ready has no file-system kind.
    W32SetDrive('E', root + "/gone", DRIVE_REMOVABLE);
    VRDFileName gone("E:\\X.WK4", 0, kVRDParseAll);
    EXPECT_TRUE(gone.IsRemovable());
    EXPECT_FALSE(gone.IsAccessible());
    EXPECT_EQ(gone.GetFileSystemKind(), 0u);
}

TEST_F(FileNameTest, TypeGroups)
{
    EXPECT_TRUE(VRDFileTypeIn(VRDFileTypeGroup::Native, 36));
    EXPECT_FALSE(VRDFileTypeIn(VRDFileTypeGroup::Native, 7));
    EXPECT_TRUE(VRDFileTypeIn(VRDFileTypeGroup::ContainerFile, 7));
    EXPECT_TRUE(VRDFileTypeIn(VRDFileTypeGroup::FormattingCompanion, 55));
    EXPECT_TRUE(VRDFileTypeIn(VRDFileTypeGroup::OlderWorksheet, 44));
    VRDFileName xls("C:\\X.XLS", 0, kVRDParseAll);
    EXPECT_TRUE(VRDIsCompoundTypeCode(&xls));
}

TEST_F(FileNameTest, FormatChoicesThatFit)
{
    VRDFileName native("C:\\X.VYN", 0, kVRDParseAll);
    VRDFileName exchange("C:\\X.XLS", 0, kVRDParseAll);
    VRDFileName text("C:\\X.TXT", 0, kVRDParseAll);
    // The choice is judged against the type of the name: 3, the type of .VYN, fits the native file
    // but not the text file.
    EXPECT_TRUE(VRDFormatChoiceFits(&native, 3));
    EXPECT_FALSE(VRDFormatChoiceFits(&native, 16));
    EXPECT_TRUE(VRDFormatChoiceFits(&exchange, 19));
    EXPECT_FALSE(VRDFormatChoiceFits(&exchange, 2));
    EXPECT_FALSE(VRDFormatChoiceFits(&text, 3));
}

// Any text is split into parts inside its path, or refused; nothing built passes the limit.
TEST_F(FileNameTest, AnyTextIsSplitOrRefusedWithinTheLimit)
{
    const char alphabet[] = "\\.:Ab< *?~";
    const uint16_t flagSets[] = {0, 0xA00F, 0xA007, 0xA02F, 0xC00F, 0x8207};
    // A fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    // Advances the seed, then answers 15 bits from its upper half, a number from 0 to 32767.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 299, so the texts fall on both sides of the limit of 259.
        std::string text(next() % 300, 'x');
        // The size less one leaves out the terminating null, which would otherwise cut texts
        // short.
        for (char& c : text) c = alphabet[next() % (sizeof alphabet - 1)];
        uint16_t flags = flagSets[next() % std::size(flagSets)];
        TKCaught caught = TKCatch([&] {
            VRDFileName n(text.c_str(), uint8_t(next() % 3), flags);
            size_t length = std::strlen(n.GetPath());
            // A failed assertion here leaves only the lambda, so the loop goes on with the next
            // text.
            ASSERT_LE(length, kVRDPathMaxChars) << text;
            for (const VRDFileName::Part* p : {&n.drive, &n.directory, &n.name, &n.extension}) {
                ASSERT_LE(p->offset + p->length, length) << text;
            }
            char buffer[kVRDPathBuffer];
            n.GetNameAndExtension(buffer, sizeof buffer);
            n.GetDisplayText(buffer, sizeof buffer);
            // Comes last because it may be refused even for a valid path, when the added extension
            // passes the limit. That explains the second code allowed below.
            n.AddExtension("WK4");
        });
        if (caught) {
            EXPECT_TRUE(caught.code == 0x8000C10F || caught.code == 0x8000C10E) << std::hex << caught.code;
        }
    }
}

// The fraction is the seconds since midnight over 86400: 23:59:59 is 86399 / 86400, and 6:00:36 is
// a quarter of a day plus 36 seconds. The ranges end at 23, 59 and 59, so 24:00:00 is refused.
TEST(DayFraction, HoursMinutesAndSecondsInTheirRanges)
{
    struct {
        VRDTimeRecord time;
        uint32_t result;
        double fraction;
    } cases[] = {
        {{0, 0, 0}, 0, 0.0},
        {{12, 0, 0}, 0, 0.5},
        {{23, 59, 59}, 0, 86399 / 86400.0},
        {{6, 0, 36}, 0, 0.25 + 36 / 86400.0},
        {{24, 0, 0}, 1, -1},
        {{-1, 0, 0}, 1, -1},
        {{0, 60, 0}, 1, -1},
        {{0, -1, 0}, 1, -1},
        {{0, 0, 60}, 1, -1},
        {{0, 0, -1}, 1, -1},
    };
    for (const auto& c : cases) {
        // The refused rows expect -1 again, so a refused time must leave the output as it was.
        double out = -1;
        EXPECT_EQ(VRDTimeToDayFraction(&c.time, &out), c.result) << c.time.hour << ":" << c.time.minute;
        EXPECT_DOUBLE_EQ(out, c.fraction) << c.time.hour << ":" << c.time.minute;
    }
}

}  // namespace
