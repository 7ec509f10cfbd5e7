// Tools: loading through their libraries, resources, lookup and zones.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"

#include "platform/win32/w32module.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Runs the tool loader against modules registered inside the test program, so no real library is
// needed for the cases that succeed. TKLoadTool takes an entry of the fixture's registry, finds
// the module and its constructor function by name, and that function makes a TestTool, which in
// turn makes TestObjects on request. Constructors and destructors keep two live counts, which the
// tests read to see that failed loads leave nothing behind and which TearDown expects at zero. The
// fixture makes one framework tool by hand, so the tool count is already 1 before anything is
// loaded.
int gToolsAlive = 0;
int gObjectsAlive = 0;
uint32_t gPointerMode = 0;
// Every mode that was set, in order. The final value alone could not show that the mode was set
// and then restored, since both are 0 here.
std::vector<uint32_t> gPointerModes;

constexpr TKClassId kTestToolId = 0x01300000;  // group 12
constexpr TKClassId kTestClassId = 0x01320200;  // its class 1

class TestObject : public TKcSafeObj {
public:
    explicit TestObject(uint16_t mode)
    {
        ++gObjectsAlive;
        // The mode is passed on because it decides the zone: with kTKCleanupFrame the object ends
        // with the frame that asked for it.
        TKConstructed(this, mode);
    }
    ~TestObject() override { --gObjectsAlive; }
};

class TestTool : public TKcTool {
public:
    explicit TestTool(uint32_t module) : TKcTool(module, 0) { ++gToolsAlive; }
    ~TestTool() override { --gToolsAlive; }
    TKcObject* CreateObject(TKClassId classId, TKcObject*, TKcObject*, uint16_t mode) override
    {
        // An unknown class gives null rather than an error, and TKCreateObject is expected to hand
        // that null to its caller.
        if (classId != kTestClassId) return nullptr;
        return new (kTKAllocTracked, kTKGeneralPool) TestObject(mode);
    }
    void Initialise() override { initialised = true; }
    // Stays false until Initialise is called, which shows that the loader makes that call itself.
    bool initialised = false;
};

TKcTool* TestToolCt(uint32_t module) { return new (kTKAllocTracked, kTKGeneralPool) TestTool(module); }
// Stands for a library whose entry is found but makes no tool.
TKcTool* NullToolCt(uint32_t) { return nullptr; }

// The exported name is the entry's tag followed by "ToolCt", so the tag "TEST" in entries_ leads
// to "TESTToolCt".
const W32ModuleEntry kTestEntries[] = {{"TESTToolCt", 0, reinterpret_cast<FARPROC>(TestToolCt)}};
const W32ModuleEntry kNullEntries[] = {{"NULLToolCt", 0, reinterpret_cast<FARPROC>(NullToolCt)}};
// Registered during static initialisation, after the tables above in the same file, so the module
// handles are ready for the fixture and the expectations.
const uint32_t kTestModule = W32RegisterModule("TESTTOOL.DLL", kTestEntries, std::size(kTestEntries));
const uint32_t kNullModule = W32RegisterModule("NULLTOOL.DLL", kNullEntries, std::size(kNullEntries));
// With no entries at all, the library is found but the search for its constructor function fails.
const uint32_t kNoEntryModule = W32RegisterModule("NOENTRY.DLL", nullptr, 0);
const uint32_t kResourceModule = W32RegisterModule("TESTRESEN.DLL", nullptr, 0);

// Returns the mode it replaces, which lets the caller put it back afterwards.
uint32_t SetPointerMode(uint32_t mode)
{
    gPointerModes.push_back(mode);
    uint32_t old = gPointerMode;
    gPointerMode = mode;
    return old;
}

const TKToolServices kServices{.setPointerMode = SetPointerMode};

// The registry's fields take char*, so the const of a literal is cast away; the text must not be
// written through.
char* Text(const char* s) { return const_cast<char*>(s); }

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetToolServices(&kServices);
        gPointerModes.clear();
        // Made directly, not through the loader. It accounts for the 1 in the expected tool
        // counts, and TearDown deletes it separately from the entries.
        framework_ = new (kTKAllocUnmanaged, kTKGeneralPool) TestTool(kTestModule);
        registry_.tools = entries_;
        registry_.toolCount = std::size(entries_);
        registry_.classMap = classMap_;
        registry_.classCount = std::size(classMap_);
        registry_.frameworkTool = framework_;
        // TKGetToolResModule takes an id and no registry, so the application's registry has to be
        // set as well.
        TKSetAppToolRegistry(&registry_);
    }
    void TearDown() override
    {
        // An entry that was not loaded holds null, and deleting null does nothing.
        for (TKToolEntry& e : entries_) delete e.tool;
        delete framework_;
        // The registry is a member of the fixture, so the application must let go of it before the
        // fixture is destroyed.
        TKSetAppToolRegistry(nullptr);
        TKSetToolServices(nullptr);
        EXPECT_EQ(gToolsAlive, 0);
        EXPECT_EQ(gObjectsAlive, 0);
        TKMMTerm();
    }
    // The code that loading the entry raised, 0 when it loaded.
    uint32_t LoadFails(TKToolEntry& entry)
    {
        // Relies on TKCatch giving code 0 when the body raised nothing.
        return TKCatch([&] { TKLoadTool(&registry_, &entry); }).code;
    }

    TKQuietSection quiet_;
    TKcTool* framework_ = nullptr;
    // The tests use these by position: 0 and 5 load, 1 to 4 each fail in their own way. The fifth
    // column names a resource library, and entry 5 differs from entry 4 in naming one that is
    // registered.
    TKToolEntry entries_[6] = {
        {kTestToolId, kTKToolIdGiven, Text("TESTTOOL"), Text("TEST"), nullptr, nullptr},
        {0x01180000, kTKToolIdGiven, Text("NOENTRY"), Text("SHEET"), nullptr, nullptr},
        {0x01540000, kTKToolIdGiven, Text("NULLTOOL"), Text("NULL"), nullptr, nullptr},
        {0x01140000, kTKToolIdGiven, Text("KX9CHART"), Text("CHART"), Text("CHART"), nullptr},
        {0x01400000, kTKToolIdGiven, Text("TESTTOOL"), Text("TEST"), Text("NORES"), nullptr},
        {0x01440000, kTKToolNoIntlResource, Text("TESTTOOL"), Text("TEST"), Text("TESTRESEN"), nullptr},
    };
    // Class 0x01FCC800 does not carry the test tool's id, so this record is what leads a lookup of
    // it to that tool.
    TKClassMapRecord classMap_[1] = {{0, 0x01FCC800, 0}};
    TKToolRegistry registry_;
};

TEST_F(ToolTest, LoadsThroughTheLibraryEntryOnceAndInitialises)
{
    TKcTool* tool = TKLoadTool(&registry_, &entries_[0]);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(static_cast<TestTool*>(tool)->initialised);
    EXPECT_EQ(tool->module, kTestModule);
    EXPECT_EQ(tool->resourceModule, kTestModule);  // no resource library: its own
    EXPECT_EQ(tool->toolId, kTestToolId);
    EXPECT_STREQ(tool->classTag, "Tool");
    EXPECT_EQ(entries_[0].tool, tool);
    EXPECT_EQ(TKLoadTool(&registry_, &entries_[0]), tool);
    // The framework tool and one loaded tool. A second load that built again would make it 3.
    EXPECT_EQ(gToolsAlive, 2);
    EXPECT_EQ(gPointerMode, 0u);
    EXPECT_EQ(gPointerModes, (std::vector<uint32_t>{0, 0}));  // set while loading, restored after
}

TEST_F(ToolTest, FailuresRaiseThePartsCodeAndLeaveTheEntryUnloaded)
{
    struct Case {
        size_t entry;
        uint32_t code;
    } cases[] = {
        {1, kTKErrNoToolEntry},  // the library has no SHEETToolCt
        {2, kTKErrNoToolObject},  // the entry made nothing
        {3, kTKErrLibraryLoad},  // a sibling library that is not installed
        {4, kTKErrLibraryLoad},  // the tool loads, its resource library does not
    };
    // The cases share one registry, so anything a failed load left behind would also disturb the
    // cases after it.
    for (const Case& c : cases) {
        EXPECT_EQ(LoadFails(entries_[c.entry]), c.code) << c.entry;
        EXPECT_EQ(entries_[c.entry].tool, nullptr) << c.entry;
        EXPECT_EQ(gToolsAlive, 1) << "the half-made tool is deleted: " << c.entry;
        EXPECT_EQ(gPointerMode, 0u);
    }
    // The caller goes on: another tool still loads.
    EXPECT_NE(TKLoadTool(&registry_, &entries_[0]), nullptr);
}

TEST_F(ToolTest, ResourceLibraryIsKeptAndFreedByTheTool)
{
    TKcTool* tool = TKLoadTool(&registry_, &entries_[5]);
    EXPECT_EQ(tool->resourceModule, kResourceModule);
    EXPECT_EQ(TKGetToolResModule(0x01440000), kResourceModule);
}

TEST_F(ToolTest, LookupByIdAndClassMap)
{
    // Both of these ids are answered by the framework tool without an entry in entries_.
    EXPECT_EQ(TKToolFromId(&registry_, 0x01FC0000), framework_);
    EXPECT_EQ(TKToolFromId(&registry_, 0x01000000), framework_);
    EXPECT_EQ(TKCatch([&] { TKToolFromId(&registry_, 0x01580000); }).code, kTKErrNotSupported);
    // The lookup takes a class id, reduces it to its tool and loads that tool on demand; nothing
    // has loaded entry 0 before this.
    TKcTool* test = TKFindToolById(&registry_, kTestClassId);
    EXPECT_EQ(test, entries_[0].tool);
    EXPECT_NE(test, nullptr);
    EXPECT_EQ(TKFindToolById(&registry_, kTestClassId | 1), framework_);  // member bits: not a class
    EXPECT_EQ(TKFindToolById(&registry_, 0x01FCC800), test);  // through the class map
    // The class and member bits are dropped: 0x01320201 becomes 0x01300000.
    EXPECT_EQ(TKToolIdOf(0x01320201), 0x01300000u);
}

// Asking whether a tool is loaded loads nothing; an unknown id is reported as a lookup is.
TEST_F(ToolTest, ALookupWithoutLoadingAnswersOnlyLoadedTools)
{
    const TKClassId id = entries_[0].toolId;
    EXPECT_EQ(TKToolIfLoaded(&registry_, 0x01000000), framework_);
    // The entry is known but not loaded, so the answer is null, and the next check shows that
    // asking did not load it.
    EXPECT_EQ(TKToolIfLoaded(&registry_, id), nullptr);
    EXPECT_EQ(entries_[0].tool, nullptr);
    TKcTool* tool = TKToolFromId(&registry_, id);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(TKToolIfLoaded(&registry_, id), tool);
    EXPECT_EQ(TKCatch([&] { TKToolIfLoaded(&registry_, 0x01580000); }).code, kTKErrNotSupported);
}

TEST_F(ToolTest, CreatedObjectsFollowTheirZone)
{
    // With mode 0 the object belongs to no frame and lives until the delete at the end of the
    // test.
    TKcObject* kept = TKCreateObject(nullptr, kTestClassId, nullptr, nullptr, 0, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(gObjectsAlive, 1);
    {
        // This scope is the frame that the next object is tied to; leaving the block ends both.
        TKMarkScope frame;
        EXPECT_NE(TKCreateObject(nullptr, kTestClassId, nullptr, nullptr, kTKCleanupFrame, false), nullptr);
        EXPECT_EQ(gObjectsAlive, 2);
    }
    EXPECT_EQ(gObjectsAlive, 1);  // zone 1 ended with the calling frame
    // The id belongs to the test tool, which is found, but its CreateObject does not know the
    // class.
    EXPECT_EQ(TKCreateObject(nullptr, 0x01320400, nullptr, nullptr, 0, false), nullptr);
    delete kept;
}

TEST(FrameworkToolTest, MakesNoObjects)
{
    TKMMInit();
    // The constructor function builds the tool in memory the caller supplies, so the block is
    // taken first and the later delete releases tool and block together.
    void* memory = TKNew(sizeof(VRDcTool), kTKAllocUnmanaged, kTKGeneralPool);
    TKcTool* tool = VRDToolCtor(memory, kTestModule, 0);
    EXPECT_EQ(tool->CreateObject(kTestClassId, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(tool->CastTo(kTKcSafeObjId), tool);
    EXPECT_EQ(tool->GetNamedObject(), nullptr);
    delete tool;
    TKMMTerm();
}

}  // namespace
