// Resource archives: finding blobs, attaching archives and refusing damaged ones.
#include "platform/win32/w32resource.h"

#include "platform/win32/w32resourcepack.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

// Packs small archives onto a test drive and reads them back through the Win32 resource calls. One
// test loads an archive as a library and checks sizes, data and error codes, another attaches one
// to a registered module, and the last writes damaged copies that both routes must refuse. The
// fixture points the library folders at its drive for the length of a test, so bare file names can
// be loaded.
std::vector<uint8_t> Bytes(const char* text) { return {text, text + std::strlen(text)}; }

class W32ResourceTest : public ::testing::Test {
protected:
    void SetUp() override { W32SetLibraryFolders({drive.Root()}); }
    void TearDown() override { W32SetLibraryFolders({}); }
    // A failed write is reported but does not stop the test, since EXPECT_TRUE lets the path be
    // returned either way.
    std::string Pack(const std::string& name, const std::vector<W32ResourceBlob>& blobs)
    {
        EXPECT_TRUE(W32WriteResourceFile(blobs, drive.Root() + "/" + name));
        return drive.Root() + "/" + name;
    }
    W32TestDrive drive;
};

}  // namespace

TEST_F(W32ResourceTest, FindsBlobsByTypeAndIdInALoadedArchive)
{
    Pack("vynen.dll",
         {{303, 1, Bytes("block one")}, {303, 0x41, Bytes("oom")}, {10, 10003, Bytes("raw")}, {305, 7, {}}});
    HMODULE m = LoadLibraryA("VYNEN.DLL");
    ASSERT_NE(m, 0u) << GetLastError();
    HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(0x41), MAKEINTRESOURCEA(W32_RT_STRINGBLOCK));
    ASSERT_NE(r, 0u);
    // "#65" is the decimal spelling of 0x41, so both lookups name one blob.
    EXPECT_EQ(FindResourceA(m, "#65", "#303"), r);  // the same resource, the same handle
    HGLOBAL data = LoadResource(m, r);
    ASSERT_NE(data, 0u);
    EXPECT_EQ(SizeofResource(m, r), 3u);
    EXPECT_EQ(std::memcmp(LockResource(data), "oom", 3), 0);
    HRSRC raw = FindResourceA(m, MAKEINTRESOURCEA(10003), MAKEINTRESOURCEA(RT_RCDATA));
    EXPECT_EQ(SizeofResource(m, raw), 3u);
    EXPECT_EQ(SizeofResource(m, FindResourceA(m, MAKEINTRESOURCEA(7), MAKEINTRESOURCEA(305))), 0u);

    // The error tells two kinds of miss apart: type 303 exists but has no id 2, while type 306
    // below is not there at all.
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(303)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(0x42), MAKEINTRESOURCEA(303)), 0u);  // past the last id
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(306)), 0u);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(FindResourceA(m, "NAMED", MAKEINTRESOURCEA(303)), 0u);

    EXPECT_TRUE(FreeLibrary(m));  // the data goes with the module
    EXPECT_EQ(LockResource(data), nullptr);
    EXPECT_EQ(SizeofResource(m, r), 0u);
}

TEST_F(W32ResourceTest, AttachesAnArchiveToABuiltInModule)
{
    std::string path = Pack("res.bin", {{303, 3, Bytes("xyz")}});
    HMODULE m = W32RegisterModule("RESHOLDER.DLL", nullptr, 0);
    // Nothing is found before the attach, so the later hit must come from res.bin.
    EXPECT_EQ(FindResourceA(m, MAKEINTRESOURCEA(3), MAKEINTRESOURCEA(303)), 0u);
    ASSERT_TRUE(W32AttachModuleResources(m, path));
    HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(3), MAKEINTRESOURCEA(303));
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(m, r)), "xyz", 3), 0);
}

TEST_F(W32ResourceTest, RefusesTruncatedAndCorruptArchives)
{
    std::vector<uint8_t> sound;
    ASSERT_TRUE(W32PackResources({{303, 1, Bytes("hello")}, {303, 2, Bytes("world")}}, sound));
    // The assignment empties sound on its way into the call, so the archive is packed again below
    // before the cases are cut from it.
    EXPECT_FALSE(W32PackResources({{303, 1, {}}, {303, 1, {}}}, sound = {}));  // a pair twice
    ASSERT_TRUE(W32PackResources({{303, 1, Bytes("hello")}, {303, 2, Bytes("world")}}, sound));
    // The stream is a temporary that ends with its statement, so the file is closed before its
    // path is handed out.
    auto write = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(drive.Root() + "/bad.res", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return drive.Root() + "/bad.res";
    };
    auto patched = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = sound;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // The patches rely on the layout: the count at byte 8, the first entry from byte 16, with its
    // id at +4, data offset at +8 and size at +12. Writing 9 over the first id puts it ahead of id
    // 2 and breaks the ascending order.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut in the data", {sound.begin(), sound.end() - 1}},
        {"cut in the entries", {sound.begin(), sound.begin() + 20}},
        {"cut in the header", {sound.begin(), sound.begin() + 10}},
        {"count past the end", patched(8, 0x10000000)},
        {"offset past the end", patched(16 + 8, 0xFFFFFFF0)},
        {"size past the end", patched(16 + 12, 0xFFFFFFFF)},
        {"offset inside the entries", patched(16 + 8, 4)},
        {"entries out of order", patched(16 + 4, 9)},
    };
    HMODULE m = W32RegisterModule("BADRES.DLL", nullptr, 0);
    for (auto& c : cases) {
        std::string path = write(c.bytes);
        EXPECT_FALSE(W32AttachModuleResources(m, path)) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT) << c.what;
        EXPECT_EQ(LoadLibraryA("bad.res"), 0u) << c.what;
    }
    // The same module still takes a sound archive after all the refusals.
    EXPECT_TRUE(W32AttachModuleResources(m, write(sound)));
}
