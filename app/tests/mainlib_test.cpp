// The main library loaded as a shared object: its named exports and the ordinal table.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"

#include "platform/services/svcframe.h"
#include "platform/win32/w32module.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The tools whose entries the main library exports by name once they are built.
const char* const kToolNames[] = {"PREFS",  "UDF",   "CELLENGINE", "PRINT",     "BOOK",
                                  "VARDLE", "SHEET", "DRAW",       "DATABASE",  "WSL",
                                  "WKVI",   "ANIM",  "SYSTEM",     "DATAOTHER", "SPELLFIND",
                                  "FMEM",   "SBOBJ", "CORVEX",     "TRAITS",    "RIDIDIRI"};
// Every other entry exported by name, and the ordinal table.
const char* const kOtherNamed[] = {"bootstrap",
                                   "DQC_CreateMatrix",
                                   "DQC_DeleteMatrix",
                                   "DQC_GetMatrixInfo",
                                   "DQC_AddRow",
                                   "DQC_AddColumn",
                                   "DQC_DeleteRow",
                                   "DQC_DeleteColumn",
                                   "DQC_GetCell",
                                   "DQC_SetCell",
                                   "DQC_DeleteCell",
                                   "DQC_GetCellInfo",
                                   "DQC_GetDQACell",
                                   "DQC_SetDQACell",
                                   "DQC_DeleteDQACell",
                                   "DQC_GetDQACellInfo",
                                   "DCLCompile",
                                   "CILCoreCallBack",
                                   "TKMMInit",
                                   "SEDefaultClassControl",
                                   W32_MODULE_ENTRIES_SYMBOL};

// Runs nm over the dynamic symbol table of the main library and collects the name column of its
// output. The set comes back empty when the command cannot be started or prints nothing usable, so
// callers must check for that first.
std::set<std::string> DefinedDynamicSymbols()
{
    std::set<std::string> names;
    std::string command = std::string(VYN_NM) + " -D --defined-only " + VYN_MAIN_LIBRARY;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        // The scan widths are one less than the buffers, leaving room for the terminating zero. A
        // line without the three fields address, type and name is skipped.
        char address[64], type[8], name[900];
        if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3) names.insert(name);
    }
    pclose(pipe);
    return names;
}

// The allowed names are an upper bound: a symbol outside them fails the test, while a listed tool
// entry that is absent does not, since a tool may not be built yet. Just the two entries checked
// at the end must be there.
TEST(MainLibrary, ExportsTheNamedEntriesAndNothingElseOfOurs)
{
    std::set<std::string> allowed(std::begin(kOtherNamed), std::end(kOtherNamed));
    // PREFS becomes PREFSToolCt, for example, the same spelling that
    // ToolEntriesLoadThroughTheirLibraries looks up with dlsym.
    for (const char* tool : kToolNames) allowed.insert(std::string(tool) + "ToolCt");
    // What the linker itself defines in every shared object.
    const std::set<std::string> linker = {"_init", "_fini", "_edata", "_end", "__bss_start"};
    std::set<std::string> symbols = DefinedDynamicSymbols();
    // Stops here when nm gave nothing, because the loop below would pass over an empty set without
    // checking anything.
    ASSERT_FALSE(symbols.empty());
    for (const std::string& name : symbols)
        EXPECT_TRUE(allowed.count(name) || linker.count(name)) << "exported: " << name;
    EXPECT_TRUE(symbols.count("TKMMInit"));
    EXPECT_TRUE(symbols.count(W32_MODULE_ENTRIES_SYMBOL));
}

// Opens the main library for each test and reaches its entries through the ordinal table. The
// fixture object is new for each test, but the library is never closed, so its own state carries
// over between tests run in one process. Tests should therefore compare with what they find rather
// than assume a fresh library.
class Loaded : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tools read and write the user's settings: here a folder of the test's own.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Keeps a copy, because the pointer from getenv may no longer be valid after setenv. Null
        // records that the variable was not set, so that TearDown removes it instead of setting it
        // to an empty text.
        oldConfig_ = old ? std::make_unique<std::string>(old) : nullptr;
        setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        // RTLD_NOW makes a function symbol that cannot be resolved fail here, with the reason in
        // dlerror, rather than at its first call. RTLD_LOCAL keeps the library's symbols from
        // serving libraries loaded later, so the tests go through dlsym or the table.
        handle_ = dlopen(VYN_MAIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        auto list = reinterpret_cast<W32ModuleEntriesFn>(dlsym(handle_, W32_MODULE_ENTRIES_SYMBOL));
        ASSERT_NE(list, nullptr);
        // Fills the table and its count together; Ordinal finds nothing until this has run, so it
        // comes before the hook is set below.
        entries_ = list(&count_);
        reinterpret_cast<uint32_t (*)()>(dlsym(handle_, "TKMMInit"))();
        // Entry 1043 is itself handed over as the report hook. With it in place a failure reaches
        // the test as a thrown SvcRaise, which LoadFails depends on.
        auto setHook = reinterpret_cast<TKErrorReportHook (*)(TKErrorReportHook)>(Ordinal(162));
        setHook(reinterpret_cast<TKErrorReportHook>(Ordinal(1043)));  // quiet: raise without a box
    }
    void TearDown() override
    {
        // Runs before config_ is destroyed, so the variable does not go on naming a folder that is
        // gone.
        if (oldConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // The library stays open: its pools belong to it for the rest of the process.
    FARPROC Ordinal(uint16_t ordinal) const
    {
        // The first match wins, so a second entry with the same number could not be reached; the
        // table test checks that numbers are distinct. An unknown number gives null, which callers
        // should check before calling through the cast pointer.
        for (size_t i = 0; i < count_; ++i)
            if (entries_[i].ordinal == ordinal) return entries_[i].address;
        return nullptr;
    }
    // Loads a tool through entry 2988 into the fixture's registry. The tool is also stored in
    // entry.tool, and the caller deletes it. The entry is changed by the call, so it cannot be
    // const.
    TKcTool* Load(TKToolEntry& entry)
    {
        auto load = reinterpret_cast<TKcTool* (*)(TKToolRegistry*, TKToolEntry*)>(Ordinal(2988));
        return load(&registry_, &entry);
    }
    // Gives the code of the raise that ended the load, or 0 when nothing was raised. Other kinds
    // of exception pass through and fail the test.
    uint32_t LoadFails(TKToolEntry& entry)
    {
        try {
            Load(entry);
        } catch (const SvcRaise& raise) {
            return raise.code;
        }
        return 0;
    }

    void* handle_ = nullptr;
    const W32ModuleEntry* entries_ = nullptr;
    size_t count_ = 0;
    TKToolRegistry registry_;
    ScratchFolder config_{"config"};
    std::unique_ptr<std::string> oldConfig_;
};

TEST_F(Loaded, OrdinalTableHasDistinctNumbersAndAddresses)
{
    std::set<uint16_t> seen;
    for (size_t i = 0; i < count_; ++i) {
        EXPECT_NE(entries_[i].ordinal, 0);
        EXPECT_NE(entries_[i].address, nullptr) << entries_[i].ordinal;
        // The second member of insert's result is false for a number already seen, so a duplicate
        // is reported with its ordinal.
        EXPECT_TRUE(seen.insert(entries_[i].ordinal).second) << entries_[i].ordinal;
    }
    for (uint16_t ordinal : {135, 294, 2909, 2988, 3011}) EXPECT_NE(Ordinal(ordinal), nullptr) << ordinal;
}

TEST_F(Loaded, CoreEntriesResolveByOrdinalAndWork)
{
    // Cell engine, compiler, recalculation and string entries resolve too.
    for (uint16_t ordinal : {84, 930, 1071, 1134, 2113, 2538})
        EXPECT_NE(Ordinal(ordinal), nullptr) << ordinal;
    auto make = reinterpret_cast<uint32_t (*)(uint32_t, uint32_t, uint32_t)>(Ordinal(1189));
    auto unpack = reinterpret_cast<void (*)(uint32_t, uint16_t*, uint16_t*, uint16_t*)>(Ordinal(1459));
    auto valid = reinterpret_cast<uint32_t (*)(uint32_t, uint32_t, uint32_t)>(Ordinal(1481));
    ASSERT_TRUE(make && unpack && valid);
    // The packed form has the column in the top byte, the sheet in the next and the row in the low
    // 16 bits: column 2, row 9, sheet 1 gives 0x02000000 + 0x00010000 + 9 = 0x02010009. The third
    // case fills every field to its limit, and the last three each go one past a limit.
    struct {
        uint32_t column, row, sheet, packed, valid;
    } cases[] = {
        {0, 0, 0, 0, 1},   {2, 9, 1, 0x02010009, 1}, {255, 65535, 255, 0xFFFFFFFF, 1},
        {256, 0, 0, 0, 0}, {0, 65536, 0, 0, 0},      {0, 0, 256, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valid(c.column, c.row, c.sheet), c.valid) << c.column << " " << c.row << " " << c.sheet;
        // A cell out of range has no packed form, as column 256 does not fit in eight bits; the 0
        // in those rows is not compared.
        if (!c.valid) continue;
        uint32_t packed = make(c.column, c.row, c.sheet);
        EXPECT_EQ(packed, c.packed);
        uint16_t column = 0, row = 0, sheet = 0;
        unpack(packed, &column, &row, &sheet);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(sheet, c.sheet);
    }

    auto push = reinterpret_cast<double* (*)(const double*)>(Ordinal(443));
    auto add = reinterpret_cast<void (*)()>(Ordinal(893));
    auto pop = reinterpret_cast<uint32_t (*)(double*)>(Ordinal(1087));
    auto depth = reinterpret_cast<uint32_t (*)()>(Ordinal(2566));
    ASSERT_TRUE(push && add && pop && depth);
    // The stack belongs to the library, which outlives a single test, so depths are measured from
    // here. The two pushes give before + 2, the addition replaces both with 5.0, and the pop
    // returns to before.
    uint32_t before = depth();
    const double two = 2.0, three = 3.0;
    push(&two);
    push(&three);
    EXPECT_EQ(depth(), before + 2);
    add();
    double sum = 0;
    EXPECT_EQ(pop(&sum), 1u);
    // Exact comparison is sound here because 2, 3 and 5 have exact binary forms.
    EXPECT_EQ(sum, 5.0);
    EXPECT_EQ(depth(), before);
}

TEST_F(Loaded, KernelTextUndoAndTaskEntriesResolveByOrdinal)
{
    // Undo log, text, hash, value and task entries resolve; the integer reader works.
    for (uint16_t ordinal : {155, 159, 165, 183, 215, 221, 1024, 1025, 1147, 1150, 2944})
        EXPECT_NE(Ordinal(ordinal), nullptr) << ordinal;
    auto parse = reinterpret_cast<int (*)(const char**, int32_t*)>(Ordinal(118));
    ASSERT_NE(parse, nullptr);
    // A result of 0 means a number was read, and read is how far the cursor moved. "42x" stops at
    // the x after two characters. "x1" has no leading digit and 2147483648 is one above the
    // largest int32_t; both give 1 and leave the cursor at the start.
    struct {
        const char* text;
        int result;
        int32_t value;
        size_t read;
    } cases[] = {
        {"42x", 0, 42, 2},
        {"-7", 0, -7, 2},
        {"x1", 1, 0, 0},
        {"2147483648", 1, 0, 0},
    };
    for (const auto& c : cases) {
        const char* cursor = c.text;
        int32_t value = 0;
        EXPECT_EQ(parse(&cursor, &value), c.result) << c.text;
        EXPECT_EQ(size_t(cursor - c.text), c.read) << c.text;
        if (c.result != 0) continue;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// The four entries called here get zero, null or no arguments, so they can run without a window or
// document having been made.
TEST_F(Loaded, WindowServicesResolveByOrdinal)
{
    for (uint16_t ordinal : {507, 614, 628, 746, 769, 770, 1615, 1745, 2056, 2965})
        EXPECT_NE(Ordinal(ordinal), nullptr) << ordinal;
    auto zero = reinterpret_cast<uint32_t (*)()>(Ordinal(590));
    auto none = reinterpret_cast<void* (*)()>(Ordinal(593));
    auto owner = reinterpret_cast<int (*)(uint32_t, uint32_t)>(Ordinal(2749));
    auto protect = reinterpret_cast<void* (*)(void*)>(Ordinal(2236));
    ASSERT_TRUE(zero && none && owner && protect);
    EXPECT_EQ(zero(), 0u);
    EXPECT_EQ(none(), nullptr);
    EXPECT_EQ(owner(0, 0), 0) << "no window has no owner to set";
    EXPECT_EQ(protect(nullptr), nullptr) << "no document has no protection to apply";
}

TEST_F(Loaded, ToolEntriesLoadThroughTheirLibraries)
{
    char main[] = "MAINVYNW", test[] = "VYNTESTTOOL";
    std::string names[std::size(kToolNames)];
    int built = 0;
    for (size_t i = 0; i < std::size(kToolNames); ++i) {
        names[i] = kToolNames[i];
        // A tool that is not built has no such symbol and is passed over, so the loop holds for
        // any number of built tools.
        if (!dlsym(handle_, (names[i] + "ToolCt").c_str())) continue;
        TKToolEntry entry{TKToolIdOfGroup(0), 0, main, names[i].data(), nullptr, nullptr};
        TKcTool* tool = Load(entry);
        EXPECT_NE(tool, nullptr) << names[i];
        delete tool;
        ++built;
    }
    char testName[] = "TEST";
    TKToolEntry entry{0x01300000, 0, test, testName, nullptr, nullptr};
    TKcTool* tool = Load(entry);
    ASSERT_NE(tool, nullptr);
    // The loader writes the tool back into the entry and gives it the entry's id. With the last
    // two fields of the entry null, the tool's resources come from its own module.
    EXPECT_EQ(entry.tool, tool);
    EXPECT_EQ(tool->toolId, 0x01300000u);
    EXPECT_EQ(tool->resourceModule, tool->module);
    delete tool;
    // Puts the count into the test report, where tools passed over above can be noticed although
    // they fail nothing.
    RecordProperty("tool entries built", built);
}

// Calls the tool's entry directly, without the loader or the registry, then asks it for objects by
// class id.
TEST_F(Loaded, TheCellEngineToolMakesEachOfItsClassesById)
{
    auto entry = reinterpret_cast<TKToolCtFn>(dlsym(handle_, "CELLENGINEToolCt"));
    ASSERT_NE(entry, nullptr);
    TKcTool* tool = entry(0);
    ASSERT_NE(tool, nullptr);
    // The document first: it makes the calculation object, which the tool keeps and deletes.
    const TKClassId classes[] = {0x01320400, 0x01320200, 0x01320600, 0x01320800};
    std::vector<TKcObject*> made;
    for (TKClassId id : classes) {
        TKcObject* object = tool->CreateObject(id, nullptr, nullptr, 0);
        ASSERT_NE(object, nullptr) << std::hex << id;
        EXPECT_EQ(object->GetClassId(), id);
        // The calculation object is left out because the tool deletes it; deleting it here as well
        // would free it twice.
        if (id != 0x01320200) made.push_back(object);
    }
    EXPECT_EQ(tool->CreateObject(0x01320A00, nullptr, nullptr, 0), nullptr)
        << "a class the tool does not make";
    EXPECT_EQ(tool->CreateObject(0x01300A00, nullptr, nullptr, 0), nullptr) << "a trait";
    // Deletes in reverse order of making, so the document goes last of the objects, and the tool
    // that made them goes after it.
    for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
    delete tool;
}

TEST_F(Loaded, MissingEntriesAndLibrariesFailAndTheCallerGoesOn)
{
    char main[] = "MAINVYNW", test[] = "VYNTESTTOOL", chart[] = "KX9CHART";
    char table[] = "TABLE", none[] = "NULL", chartName[] = "CHART", testName[] = "TEST";
    // Three different ways to fail: a library without the entry asked for, an entry that yields no
    // tool, and a library that cannot be loaded. Each has its own code.
    struct {
        TKToolEntry entry;
        uint32_t code;
    } cases[] = {
        {{0x01580000, 0, main, table, nullptr, nullptr}, kTKErrNoToolEntry},
        {{0x01300000, 0, test, none, nullptr, nullptr}, kTKErrNoToolObject},
        {{0x01540000, 0, chart, chartName, chartName, nullptr}, kTKErrLibraryLoad},
    };
    for (auto& c : cases) {
        EXPECT_EQ(LoadFails(c.entry), c.code) << c.entry.name;
        // A failed load must leave the entry without a tool, so that nobody takes it for a loaded
        // one.
        EXPECT_EQ(c.entry.tool, nullptr);
    }
    // Uses the same registry as the failures above, which shows that they leave it able to load a
    // good tool.
    TKToolEntry good{0x01300000, 0, test, testName, nullptr, nullptr};
    TKcTool* tool = Load(good);
    EXPECT_NE(tool, nullptr);
    delete tool;
}

}  // namespace
