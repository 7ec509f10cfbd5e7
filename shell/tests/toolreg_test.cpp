// The tool registry: the built-in table, ids, flags, the cache and missing lists.
#include "shell/vrdconfig.h"
#include "shell/vrdtoolreg.h"
#include "testsupport/shell/main_module.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknamereg.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the tool registry into a VRDToolRegistry and checks both the tables it fills and the
// records the read leaves in the name registry's cache. The fixture points XDG_CONFIG_HOME at a
// scratch folder, reloads the W32 registry and starts the name registry before each test, and
// undoes this in TearDown. Tool finds an entry of the filled table by name, and Cached fetches one
// cache record as raw bytes. AnswerNothing stands in for the configuration lookup in the last
// test: it returns 0 for every question and leaves the output buffer alone.
uint32_t AnswerNothing(uint32_t, const char*, const char*, const char*, const char*, const char*, char*,
                       uint32_t)
{
    return 0;
}

class ToolRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        root_ = folder_.Path();
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        W32RegReload();
        TKNameRegistryInit(nullptr);
    }
    void TearDown() override
    {
        // The loaded tool objects are deleted while the table that points to them still exists.
        // Entries whose tool was not loaded hold null, and deleting null does nothing.
        for (uint16_t i = 0; i < registry_.tools.toolCount; ++i) delete registry_.tools.tools[i].tool;
        VRDFreeToolRegistry(&registry_);
        TKNameRegistryTerm();
        unsetenv("XDG_CONFIG_HOME");
        // The reload comes after the variable is unset, just as SetUp reloads after setting it, so
        // each reload runs under the environment that is meant to apply.
        W32RegReload();
        TKMMTerm();
    }
    // Case is ignored, and the result points into the table itself, so subtracting the table's
    // start gives the tool's index. An unknown name gives null, which the first test uses for the
    // skipped tools.
    const TKToolEntry* Tool(const char* name)
    {
        for (uint16_t i = 0; i < registry_.tools.toolCount; ++i)
            if (strcasecmp(registry_.tools.tools[i].name, name) == 0) return &registry_.tools.tools[i];
        return nullptr;
    }
    std::vector<uint8_t> Cached(uint16_t record)
    {
        uint32_t size = 0;
        uint8_t type = 0;
        EXPECT_EQ(TKRegQuery(record, &size, &type), 1) << record;
        // The spare byte keeps the buffer from being empty even for a record of size 0. The resize
        // after the read cuts the vector to the size reported, so the tests can compare exact
        // lengths.
        std::vector<uint8_t> bytes(size + 1);
        TKRegData data{};
        data.data = bytes.data();
        data.kind = 1;
        TKRegRead(record, &data, &size);
        bytes.resize(size);
        return bytes;
    }

    TKQuietSection quiet_;
    ScratchFolder folder_{"toolreg"};
    std::string root_;
    VRDToolRegistry registry_;
};

TEST_F(ToolRegistryTest, BuiltinTableGivesFortyEightToolsAndPreloadsCorvexOnly)
{
    VRDReadToolRegistry(&registry_);
    const TKToolRegistry& tools = registry_.tools;
    EXPECT_EQ(tools.toolCount, 48);
    EXPECT_EQ(tools.classCount, 99);
    EXPECT_EQ(registry_.viewKindCount, 10);
    EXPECT_EQ(registry_.traitCount, 110);
    EXPECT_EQ(registry_.scopeCount, 62);
    for (const char* skipped : {"FRMMGMT", "SCRIPT", "SOLVER", "FFWJ"})
        EXPECT_EQ(Tool(skipped), nullptr) << skipped;
    // Both sides are truth values, so the test fails if CORVEX is not loaded and also if another
    // tool is.
    for (uint16_t i = 0; i < tools.toolCount; ++i)
        EXPECT_EQ(tools.tools[i].tool != nullptr, std::strcmp(tools.tools[i].name, "CORVEX") == 0)
            << tools.tools[i].name;
    const TKToolEntry* corvex = Tool("CORVEX");
    EXPECT_EQ(corvex->tool->module, TestMainModule());
    EXPECT_EQ(corvex->tool->resourceModule, TestCorvexTexts());
    EXPECT_EQ(corvex->flags, kTKToolIdGiven | kTKToolPreload);
}

TEST_F(ToolRegistryTest, IdsFlagsAndRecords)
{
    VRDReadToolRegistry(&registry_);
    EXPECT_EQ(Tool("DESKTOP")->toolId, 0u);
    EXPECT_STREQ(Tool("DESKTOP")->library, "NONE");
    EXPECT_EQ(Tool("HI")->toolId, 0x01B40000u);  // HLIGHTER, tool 45
    EXPECT_EQ(Tool("PREFS")->toolId, 0x01740000u);
    EXPECT_EQ(Tool("DATAFORM")->toolId, 0u);  // not one of the tool names
    EXPECT_EQ(Tool("PREFS")->resourceLibrary, nullptr);
    EXPECT_STREQ(Tool("SHEET")->resourceLibrary, "SHEET");
    EXPECT_EQ(Tool("SHEET")->flags, kTKToolHasMenuResource);  // a view kind cleared "id given"
    EXPECT_EQ(Tool("SERVER")->flags, kTKToolIdGiven | kTKToolHasMenuResource);  // "NO" sets it too
    // DESKTOP's two objects are classes of group 0; PREFS, the first tool, comes first.
    std::vector<TKClassId> desktop;
    // The class map refers to tools by their position in the table, not by tool id, so the
    // position is worked out from the entry's address.
    uint16_t desktopIndex = uint16_t(Tool("DESKTOP") - registry_.tools.tools);
    for (uint16_t i = 0; i < registry_.tools.classCount; ++i)
        if (registry_.tools.classMap[i].toolIndex == desktopIndex)
            desktop.push_back(registry_.tools.classMap[i].id);
    // The vector comparison also fixes the order in the class map: object 6 comes before object 9.
    EXPECT_EQ(desktop, (std::vector<TKClassId>{TKMakeClassId(0, 6), TKMakeClassId(0, 9)}));
    EXPECT_EQ(registry_.tools.classMap[0].toolIndex, 0);
    bool styleTrait = false;
    for (uint16_t i = 0; i < registry_.traitCount; ++i)
        styleTrait = styleTrait || registry_.traits[i].id == 0x01FCC800;
    EXPECT_TRUE(styleTrait);
    const VRDViewKindRecord* book = nullptr;
    for (uint16_t i = 0; i < registry_.viewKindCount; ++i)
        if (std::strcmp(registry_.viewKinds[i].name, "Book") == 0) book = &registry_.viewKinds[i];
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->kind, uint32_t(kVRDViewDefFile));
    // A view kind reaches its tool in two steps: objectIndex picks a row of the class map, and
    // that row's toolIndex picks the tool.
    EXPECT_EQ(registry_.tools.classMap[book->objectIndex].toolIndex, Tool("BOOK") - registry_.tools.tools);
}

TEST_F(ToolRegistryTest, CacheHoldsThePackedTables)
{
    VRDReadToolRegistry(&registry_);
    TKRegData count{};
    uint32_t size = 0;
    TKRegRead(0, &count, &size);
    EXPECT_EQ(count.number, 48u);
    std::vector<uint8_t> table = Cached(1);
    // The table begins with 48 rows of 22 bytes, 1056 in all. Stopping here when it is shorter
    // keeps the reads of the first row inside the vector.
    ASSERT_GE(table.size(), 48u * 22);
    // The fields are copied out because offsets such as 6, 10 and 14 are not multiples of 4, so a
    // direct 32-bit read would be misaligned.
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, &table[at], 4);
        return v;
    };
    EXPECT_EQ(u32(0), 0x01740000u);  // PREFS, the first of TOOLS
    // The field at 6 holds an offset from the start of the whole record, not from the row. The one
    // at 10 works the same way.
    EXPECT_STREQ(reinterpret_cast<const char*>(&table[u32(6)]), "MAINVYNW");
    EXPECT_STREQ(reinterpret_cast<const char*>(&table[u32(10)]), "PREFS");
    EXPECT_EQ(u32(14), 0u);  // no resource library
    // These sizes are row count times row size, here 99 rows of 10 bytes, or 990. A changed count
    // or a changed packing would both show.
    EXPECT_EQ(Cached(3).size(), 99u * 10);
    EXPECT_EQ(Cached(7).size(), 110u * 6);
    EXPECT_EQ(Cached(9).size(), 62u * 6);
    std::vector<uint8_t> path = Cached(10);
    EXPECT_STREQ(reinterpret_cast<const char*>(path.data()), "TVYNR6.CFG");
    EXPECT_EQ(Cached(11).size(), 8u);
}

TEST_F(ToolRegistryTest, NumbersInConfigurationValues)
{
    struct {
        const char* text;
        int ok;
        uint32_t value;
    } cases[] = {{"0x1fcc800", 1, 0x01FCC800},
                 {"0X1FCC800", 1, 0x01FCC800},
                 {"42abc", 1, 42},
                 {"0", 1, 0},
                 {"0x", 1, 0},
                 {"HLIGHTER", 0, 0},
                 {"", 0, 0}};
    for (auto& c : cases) {
        // The value is reset for each text, so a number from an earlier case cannot pass for the
        // answer. Parsing stops at the first character that does not fit, which makes "42abc" 42,
        // while a text with no leading digit is refused.
        uint32_t value = 0;
        EXPECT_EQ(VRDParseNumber(c.text, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(ToolRegistryTest, NoToolListEndsTheProcess)
{
    // The read runs in a child process, so its exit code can be checked without ending the test
    // run, and registry_ in this process stays unread.
    EXPECT_EXIT(VRDReadToolRegistry(&registry_, AnswerNothing), testing::ExitedWithCode(0x16), "");
}

}  // namespace
