// The platform wrappers: global memory under error frames, file attributes around trailing
// backslashes, filtered directory searches, program starts, the worker call, the system
// version and the shared resource pixmaps.
#include "platform/gfx/gfxpixmap.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/windows/wintest.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

class Platform : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        W32SetDrive('T', folder.Path());
    }
    void TearDown() override
    {
        W32SetDrive('T', "");
        WindowTest::TearDown();
    }
    void MakeDirs(std::initializer_list<const char*> names)
    {
        // create_directories makes missing parents too and does not fail on a folder that is
        // already there.
        for (const char* n : names) std::filesystem::create_directories(folder.Path() + "/" + n);
    }
    ScratchFolder folder{"vyn-windows"};
};

TEST_F(Platform, GlobalMemoryWithoutCleanUpAnswersNullInsteadOfRaising)
{
    // The failure is set anew before each of the two allocations and put back to 0 at the end, so
    // that it does not reach into later tests.
    W32GlobalFailAllocation(1);
    EXPECT_EQ(TKGlobalAlloc(64, GMEM_FIXED, kTKNoCleanup), 0u);
    W32GlobalFailAllocation(1);
    // The same failed allocation raises an out-of-memory error here because the block is asked for
    // under a cleanup frame. With kTKNoCleanup the caller gets 0 and has to check for it.
    TKCaught caught = TKCatch([] { TKGlobalAlloc(64, GMEM_FIXED, kTKCleanupFrame); });
    EXPECT_TRUE(caught);
    EXPECT_EQ(caught.code, kTKErrOutOfMemory);
    W32GlobalFailAllocation(0);
}

TEST_F(Platform, AnErrorFreesTheGlobalBlocksOfItsFrame)
{
    // Declared outside the lambda so that the handle value outlives the unwinding and can still be
    // asked for its size.
    HGLOBAL block = 0;
    TKCatch([&] {
        block = TKGlobalAlloc(64, GMEM_FIXED, kTKCleanupOnError);
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_EQ(GlobalSize(block), 0u);  // freed by the unwinding frame
}

TEST_F(Platform, AttributesAreAskedWithoutTheTrailingBackslashExceptAtARoot)
{
    MakeDirs({"sub"});
    // A writable array, since the wrapper takes a path it may change for the call. The comparison
    // afterwards shows that the caller gets the trailing backslash back.
    char dir[] = "T:\\sub\\";
    EXPECT_EQ(TKIsDirectory(dir, 1), 1u);
    EXPECT_STREQ(dir, "T:\\sub\\");
    // The backslash of a root has to stay: on Windows, T: alone means the current folder of that
    // drive, not its root.
    char root[] = "T:\\";
    EXPECT_NE(TKGetFileAttributes(root), INVALID_FILE_ATTRIBUTES);
    EXPECT_STREQ(root, "T:\\");
    char missing[] = "T:\\none\\";
    EXPECT_EQ(TKIsDirectory(missing, 0), 0u);
}

TEST_F(Platform, SearchesFilterDirectoriesAndFiles)
{
    MakeDirs({"beta", ".config", "alpha"});
    std::ofstream(folder.Path() + "/file.txt") << "x";
    char name[kTKPathBuffer] = {};
    std::set<std::string> dirs;
    HANDLE search = TKFindFirstFile("T:\\*.*", kTKFindDirectories, name);
    ASSERT_NE(search, 0u);
    // The first match is already in name when the search opens, so it is taken before the next one
    // is asked for. A set is used because the order of the matches is not part of the test. The
    // entries . and .. must not turn up, yet .config must, so the filter cannot go by the leading
    // dot alone.
    do dirs.insert(name);
    while (TKFindNextFile(search, kTKFindDirectories, name));
    TKFindClose(search);
    EXPECT_EQ(dirs, (std::set<std::string>{".config", "alpha", "beta"}));

    search = TKFindFirstFile("T:\\*.*", kTKFindFiles, name);
    ASSERT_NE(search, 0u);
    EXPECT_STREQ(name, "file.txt");
    // The three folders also match the pattern but are passed over, so file.txt is the only answer
    // and the next call gives 0.
    EXPECT_EQ(TKFindNextFile(search, kTKFindFiles, name), 0u);
    TKFindClose(search);
    // A search without a match answers 0, not INVALID_HANDLE_VALUE as the Win32 call does, and
    // leaves nothing to close.
    EXPECT_EQ(TKFindFirstFile("T:\\*.none", kTKFindFiles, name), 0u);
}

TEST_F(Platform, TemporaryNamesAreMadeInTheTemporaryFolder)
{
    char dir[kTKPathBuffer] = {};
    ASSERT_EQ(TKGetTempDir(dir), 0u);
    // The folder ends in a backslash, which lets a file name be joined to it directly. The prefix
    // comparison below depends on that.
    EXPECT_EQ(dir[std::strlen(dir) - 1], '\\');
    char name[kTKPathBuffer] = {};
    ASSERT_EQ(TKGetTempFileName(name), 0u);
    EXPECT_EQ(std::strncmp(name, dir, std::strlen(dir)), 0);
    // The name comes with its file already made, so whoever asks for one also has to delete it.
    // The first delete answers 0 and the second, with the file gone, 1.
    EXPECT_NE(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(TKDeleteFile(name), 0u);
    EXPECT_EQ(TKDeleteFile(name), 1u);
}

TEST_F(Platform, ProgramStartsAnswerThirtyTwoOrTheClassicCodes)
{
    // Called for its effect: starts recorded earlier must not count towards the single one
    // expected below.
    W32TakeProgramStarts();
    EXPECT_EQ(TKStartProgram(nullptr, 1), 0u);
    // As with WinExec, answers above 31 mean success, and this wrapper gives exactly 32. A missing
    // program gives ERROR_FILE_NOT_FOUND, which is 2 and so falls in the range of failures.
    EXPECT_EQ(TKStartProgram("Z:\\bin\\true --flag", SW_SHOWMINNOACTIVE), 32u);
    auto starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"Z:\\bin\\true", "--flag"}));
    EXPECT_EQ(starts[0].show, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(TKStartProgram("T:\\missing.exe", 1), ERROR_FILE_NOT_FOUND);
}

TEST_F(Platform, TheWorkerCallAnswersTheServiceWhileMessagesOfItsKindAreDispatched)
{
    auto add = [](uint32_t a, uint32_t b) { return a + b; };
    EXPECT_EQ(TKCallOnWorker(add, 40, 2), 42u);
    // With a quit already waiting, the call gives up and answers 0xFFFFFFFF in place of 1 + 1 = 2.
    // A service whose real result is 0xFFFFFFFF could not be told from this.
    PostQuitMessage(3);
    EXPECT_EQ(TKCallOnWorker(add, 1, 1), 0xFFFFFFFFu);
    MSG m;
    EXPECT_TRUE(PeekMessageA(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit stays for its loop";
    // Takes out done messages that the abandoned call may have left, so they do not reach a later
    // test.
    while (PeekMessageA(&m, 0, kTKWorkerDone, kTKWorkerDone, PM_REMOVE)) {}
}

TEST_F(Platform, TheSystemVersionIsSplitIntoMajorAndMinor)
{
    // Starting values that differ from the expected 4 and 50, so an output left unwritten would
    // show.
    uint32_t major = 9, minor = 9;
    EXPECT_EQ(TKGetOsVersion(&major, &minor), 1u);
    EXPECT_EQ(major, 4u);
    EXPECT_EQ(minor, 50u);
}

// A module whose resources hold two bitmaps: id 52 (shared) and 7.
class Pixmaps : public Platform {
protected:
    void SetUp() override
    {
        Platform::SetUp();
        // 40 bytes of header and the pixels of a 2 by 2 bitmap at 32 bits: 2 * 2 * 4 = 16.
        std::vector<uint8_t> dib(40 + 16);
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = 2;
        h.biHeight = 2;
        h.biPlanes = 1;
        h.biBitCount = 32;
        std::memcpy(dib.data(), &h, sizeof h);
        std::string archive = folder.Path() + "/pixmaps.res";
        // A fatal assertion in SetUp keeps the test body from running, so no test works with a
        // module that lacks its resources.
        ASSERT_TRUE(W32WriteResourceFile({{RT_BITMAP, 52, dib}, {RT_BITMAP, 7, dib}}, archive));
        module = W32RegisterModule("PIXTEST.DLL", nullptr, 0);
        ASSERT_TRUE(W32AttachModuleResources(module, archive));
    }
    void TearDown() override
    {
        // The shared pixmap outlives TKDestroyPixmap, so the cache has to be emptied here before
        // the next test.
        TKReleaseCachedPixmaps();
        Platform::TearDown();
    }
    HMODULE module = 0;
};

TEST_F(Pixmaps, ASharedPixmapIsLoadedOnceAndSurvivesItsDestruction)
{
    WGLHPIXMAP first = TKLoadResPixmap(52, module, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(TKLoadResPixmap(52, module, 0), first);
    TKDestroyPixmap(first, 0, 0);
    WGLPIXMAPINFO info{};
    // WGLGetPixmapInfo answers 0 for a living pixmap. The destroy call above therefore had no
    // effect on the shared one.
    EXPECT_EQ(WGLGetPixmapInfo(first, &info), 0u);

    WGLHPIXMAP own = TKLoadResPixmap(7, module, 0);
    ASSERT_NE(own, 0u);
    // Id 7 is not shared: each load gives a handle of its own, and destroying that handle really
    // ends it.
    EXPECT_NE(TKLoadResPixmap(7, module, 0), own);
    TKDestroyPixmap(own, 0, 0);
    EXPECT_NE(WGLGetPixmapInfo(own, &info), 0u);
}

}  // namespace

// Stands outside the unnamed namespace but can still use the fixture, as both are in the same
// source file.
TEST_F(Platform, FlushingInputTakesOnlyTheKindsAsked)
{
    TestHost host("host", 50, 50);
    MSG m;
    // Empties the queue of older messages first. The ranges are 0x100 to 0x109 for keys, 0x200 to
    // 0x209 for the mouse, and WM_USER by itself.
    for (UINT first : {UINT(WM_KEYDOWN), UINT(WM_MOUSEMOVE), UINT(WM_USER)})
        while (PeekMessageA(&m, 0, first, first == WM_USER ? first : first + 9, PM_REMOVE)) {}
    for (UINT message :
         {UINT(WM_KEYDOWN), UINT(WM_CHAR), UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_USER)})
        PostMessageA(host.nativeWindow, message, 0, 0);
    // The first argument asks for keyboard messages and the second for mouse messages. The checks
    // in between use PM_NOREMOVE, so the mouse messages are still there for the second flush.
    EXPECT_EQ(TKFlushInputMessages(1, 0), 0u);
    EXPECT_FALSE(PeekMessageA(&m, 0, WM_KEYDOWN, 0x108, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&m, 0, WM_MOUSEMOVE, 0x209, PM_NOREMOVE)) << "mouse messages stay";
    TKFlushInputMessages(0, 1);
    EXPECT_FALSE(PeekMessageA(&m, 0, WM_MOUSEMOVE, 0x209, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&m, 0, WM_USER, WM_USER, PM_REMOVE)) << "other messages stay";
}
