// Resource strings: blocks, locks, layouts and missing blocks.
#include "framework/kernel/tests/string_blocks.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"

#include "platform/win32/w32resource.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>

#include <string>

namespace {

const uint32_t kMain = TestModule("TKMAIN.DLL");

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetMainModule(kMain);
    }
    void TearDown() override
    {
        TKResourceTerm();
        ClearBlocks();
        TKSetMainModule(0);
        TKSetToolResModuleResolver(nullptr);
        TKMMTerm();
    }
    static std::string Load(uint32_t id, uint16_t expectLength = 0xFFFF)
    {
        uint16_t length = 0xFFFF;
        const char* text = TKLoadString(id, &length);
        if (expectLength != 0xFFFF) {
            EXPECT_EQ(length, expectLength) << std::hex << id;
        }
        std::string s = text ? text : "<none>";
        if (text) TKResourceRelease(text);
        return s;
    }
};

}  // namespace

TEST_F(ResourceTest, AnErrorTextIsReadFromBlock41OfTheMainModule)
{
    InstallBlock(kMain, 0x41, PlainBlock({{0x54, "Out of memory."}}));
    EXPECT_EQ(Load(0x003F4154, 15), "Out of memory.");
    EXPECT_EQ(Load(0x003F4153, 0), "<none>");
}

TEST_F(ResourceTest, StringsOfOneBlockShareARecordUntilTheLastRelease)
{
    InstallBlock(kMain, 2, PlainBlock({{1, "one"}, {2, "two"}}));
    uint16_t length;
    const char* one = TKLoadString(0x003F0201, &length);
    const char* two = TKLoadString(0x003F0202, &length);
    TKResourceRecord* r = TKResourceFind(0, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lockCount, 2);
    EXPECT_EQ(r->next, nullptr);
    TKResourceRelease(one);
    EXPECT_EQ(r->lockCount, 1);
    TKResourceRelease(two);
    EXPECT_EQ(TKResourceFind(0, 2), nullptr);
    int local = 0;
    TKResourceRelease(&local);  // in no block: nothing happens
}

// A block whose header names clean-up kind 1 hands its locks to the calling frame; a caller
// that releases the text as well takes that lock back, so no lock is released twice.
TEST_F(ResourceTest, AKindOneBlockReleasesItsLockWhenTheFrameEnds)
{
    InstallBlock(kMain, 3, PlainBlock({{1, "a"}, {2, "b"}}, 1));
    TKCatch([] {
        uint16_t length;
        TKLoadString(0x003F0301, &length);
        const char* b = TKLoadString(0x003F0302, &length);
        EXPECT_EQ(TKResourceFind(0, 3)->lockCount, 2);
        TKResourceRelease(b);
        EXPECT_EQ(TKResourceFind(0, 3)->lockCount, 1);
    });
    EXPECT_EQ(TKResourceFind(0, 3), nullptr);
}

// Offsets must lie inside the block and the text must end inside it; the bound is the
// smaller of the stated and the real size.
TEST_F(ResourceTest, OffsetsOutsideTheBlockGiveNoString)
{
    Bytes b = PlainBlock({{1, "ok"}, {2, "cut"}});
    uint16_t size = uint16_t(b.size());
    PutWord(b, 4 + 2 * 3, size);  // offset equal to the size
    PutWord(b, 4 + 2 * 4, uint16_t(size + 40));
    b.back() = 'x';  // string 2 loses its terminator
    InstallBlock(kMain, 4, b);
    EXPECT_EQ(Load(0x003F0401, 3), "ok");
    EXPECT_EQ(Load(0x003F0402, 0), "<none>");
    EXPECT_EQ(Load(0x003F0403, 0), "<none>");
    EXPECT_EQ(Load(0x003F0404, 0), "<none>");
    EXPECT_EQ(Load(0x003F0405, 0), "<none>");

    Bytes shortBlock = PlainBlock({{0, "zero"}});
    PutWord(shortBlock, 0, 0xFFF0);  // states more than it holds
    shortBlock.resize(shortBlock.size() - 1);
    InstallBlock(kMain, 5, shortBlock);
    EXPECT_EQ(Load(0x003F0500, 0), "<none>");

    Bytes tiny = {6, 0, 0};  // too short for a header
    InstallBlock(kMain, 6, tiny);
    EXPECT_EQ(Load(0x003F0600, 0), "<none>");
    for (uint16_t block : {4, 5, 6}) EXPECT_EQ(TKResourceFind(0, block), nullptr);
}

TEST_F(ResourceTest, TheExtendedLayoutIsReadByItsMarker)
{
    InstallBlock(kMain, 1, ExtendedBlock({{0x13, "extended"}}, 1));
    EXPECT_EQ(Load(0x003F0113, 9), "extended");
    Bytes zeroMarker = ExtendedBlock({{0, "x"}}, 0);  // read as plain: 12 bytes, kind 0
    InstallBlock(kMain, 7, zeroMarker);
    EXPECT_EQ(Load(0x003F0700, 0), "<none>");
}

TEST_F(ResourceTest, AResourceStringHoldsItsLockUntilItIsDestroyed)
{
    InstallBlock(kMain, 9, PlainBlock({{1, "held"}}));
    alignas(TKcResString) unsigned char memory[sizeof(TKcResString)];
    TKcResString* s = TKStringFromResourceCtor(memory, 0x003F0901);
    EXPECT_STREQ(s->Text(), "held");
    EXPECT_EQ(TKResourceFind(0, 9)->lockCount, 1);
    s->~TKcResString();
    EXPECT_EQ(TKResourceFind(0, 9), nullptr);
}

TEST_F(ResourceTest, AMissingBlockGivesNoStringsAndNoRecord)
{
    EXPECT_EQ(Load(0x003F0801, 0), "<none>");
    EXPECT_EQ(TKResourceFind(0, 8), nullptr);
}

TEST_F(ResourceTest, PinnedBlocksStayAfterTheirLastLock)
{
    InstallBlock(kMain, 0x41, PlainBlock({{0x54, "Out of memory."}}));
    TKKeepStringBlock(0, 0xC154);
    TKResourceRecord* r = TKResourceFind(0, 0x41);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Load(0x803FC154 & 0x3FFF7FFF), "Out of memory.");
    EXPECT_EQ(TKResourceFind(0, 0x41), r);
    EXPECT_EQ(r->lockCount, 0);
    EXPECT_EQ(r->data, nullptr);
}

TEST_F(ResourceTest, OtherToolsTextsComeFromTheirResourceModules)
{
    static uint32_t asked;
    TKSetToolResModuleResolver([](uint32_t toolId) {
        asked = toolId;
        return TestModule("TKTOOL.DLL");
    });
    InstallBlock(TestModule("TKTOOL.DLL"), 0x41, PlainBlock({{0x05, "cell engine"}}));
    EXPECT_EQ(Load(0x800CC105 & 0x3FFF7FFF), "cell engine");
    EXPECT_EQ(asked, 0x01300000u);
    TKKeepToolString(0x000C4105);
    EXPECT_NE(TKResourceFind(TestModule("TKTOOL.DLL"), 0x41), nullptr);
}

// The cell engine's own module holds none of its texts: they are in the main module.
TEST_F(ResourceTest, TextsAToolsModuleLacksComeFromTheMainModule)
{
    TKSetToolResModuleResolver([](uint32_t) { return TestModule("CELLEN.DLL"); });
    InstallBlock(TestModule("CELLEN.DLL"), 0x41, PlainBlock({{0x05, "own"}}));
    InstallBlock(kMain, 0x43, PlainBlock({{0x31, "@"}}));
    EXPECT_EQ(Load(0x000C4105), "own");
    EXPECT_EQ(Load(0x000C4331), "@");
    EXPECT_EQ(Load(0x000C4332), "<none>");
}

// The language module that the build compiles from resources/en: a text for every listed
// code, and block 1 in the extended layout with the module's code-page set.
TEST_F(ResourceTest, TheEnglishModuleHasATextForEveryListedCode)
{
    char exe[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    std::string path = exe;
    path = path.substr(0, path.rfind('/')) + "/../../resources/en/tken.dll";
    uint32_t module = TestModule("TKEN.DLL");
    ASSERT_TRUE(W32AttachModuleResources(module, path)) << path;
    TKSetMainModule(module);
#define CHECK_TEXT(name, code) EXPECT_NE(Load(TKErrorTextId(code)), "<none>") << #name;
    TK_ERROR_CODES(CHECK_TEXT)
#undef CHECK_TEXT
    char buffer[200];
    uint16_t length = sizeof buffer;
    TKFormatResMessage(kTKErrLibraryLoad, buffer, &length, "SPELL.DLL", nullptr, nullptr, 0);
    EXPECT_STREQ(buffer, "The library SPELL.DLL cannot be loaded.");
    HRSRC first = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(kTKStringBlockType));
    ASSERT_NE(first, 0u);
    auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, first)));
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(bytes[6], 1);
    TKResourceTerm();
    TKSetMainModule(0);
    W32UnregisterModule(module);
}
