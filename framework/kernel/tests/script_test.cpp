// The scripting tables: classes by code with the default last, constant codes both ways,
// names case-blind, registration of every class and name, the call depth's bound and the
// script error numbers.
#include "framework/kernel/tests/report_fixture.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Installs one small set of script tables and checks lookups, registration, call depth and error
// numbers against it. The fixture sets the tables before each test and resets them afterwards, so
// a test may replace them. Its ReportCapture collects errors that are reported rather than raised.
// The order of rows matters: the last class is the default, and a constant's code follows from its
// position.
const TKScriptClassIdRecord kClasses[] = {{{0x29130001, 1, 2, 3}}, {{0x2913005D, 4, 5, 6}}, {{0, 7, 8, 9}}};
// Codes count from 1 above 0x3F000000, so "Left" is 0x3F000001 and "Right" 0x3F000002. The second
// name may be null, which a search by name has to allow for.
const TKScriptConstant kConstants[] = {{"Left", "AlignLeft", 10}, {"Right", nullptr, 20}};
const TKScriptName kNames[] = {{"Application", 3}, {"Selection", 4}};
const char* const kParts[] = {"Sheet", "Chart"};
const TKScriptTypeLibrary kLibrary{{1, 2, 3, 4}, 1, 0};

// Asked after the tables' own names; 0 means that this lookup does not know the name either.
uint32_t Further(const char* text) { return std::string(text) == "Other" ? 77 : 0; }

const TKScriptTablesRecord kTables{&kLibrary, kClasses, 3, kConstants, 2, kNames, 2, kParts, 2, Further};

class ScriptTables : public ::testing::Test {
protected:
    ScriptTables() { TKSetScriptTables(&kTables); }
    ~ScriptTables() override { TKResetScriptTables(); }
    ReportCapture report;
};

// Gives 0 when nothing was raised, so a missing error fails the comparison with the expected code.
uint32_t RaisedBy(auto&& body)
{
    TKCaught caught = TKCatch(body);
    return caught ? caught.code : 0;
}

TEST_F(ScriptTables, ClassesByCodeFallBackToTheLastRecord)
{
    EXPECT_EQ(TKScriptClassIdByCode(0x2913005D).words[1], 4u);
    EXPECT_EQ(TKScriptClassIdByCode(0x29139999).words[1], 7u);
    TKScriptClassIdRecord first, fallback;
    TKScriptClassIdFirst(&first);
    TKScriptClassIdDefault(&fallback);
    EXPECT_EQ(first.words[0], 0x29130001u);
    EXPECT_EQ(fallback.words[3], 9u);
    // Without tables there is no last row to fall back to, and the answer is a record of zeros.
    TKSetScriptTables(nullptr);
    EXPECT_EQ(TKScriptClassIdByCode(0x2913005D).words[0], 0u);
}

TEST_F(ScriptTables, ConstantCodesAndValues)
{
    EXPECT_EQ(TKScriptEnumCode(20), 0x3F000002u);
    EXPECT_EQ(TKScriptEnumCode(0x3F000001), 0x3F000001u);
    EXPECT_EQ(TKScriptEnumValue(0x3F000002), 20u);
    // 15 is no constant's value but passes through unchanged, whereas the other direction raises
    // for an unknown value such as 30.
    EXPECT_EQ(TKScriptEnumValue(15), 15u);
    EXPECT_STREQ(TKScriptConstantText(0x3F000001), "Left");
    EXPECT_STREQ(TKScriptConstantText(2), "Right");
    // With two rows only positions 1 and 2 exist, so these are the nearest codes on either side.
    for (uint32_t bad : {0x3F000000u, 0x3F000003u})
        EXPECT_EQ(RaisedBy([&] { TKScriptEnumCode(bad); }), kTKErrListIndex) << std::hex << bad;
    EXPECT_EQ(RaisedBy([] { TKScriptEnumCode(30); }), kTKErrListIndex);
    EXPECT_EQ(RaisedBy([] { TKScriptEnumValue(0x3F000003); }), kTKErrListIndex);
    report.shown().clear();
    // Unlike the code and value lookups, this one returns null and reports the error without
    // raising it.
    EXPECT_EQ(TKScriptConstantText(3), nullptr);
    ASSERT_EQ(report.shown().size(), 1u);
    EXPECT_EQ(report.shown()[0].code, kTKErrListIndex);
}

TEST_F(ScriptTables, NamesIgnoreCaseThenAskTheFurtherLookup)
{
    EXPECT_EQ(TKScriptEnumByName("right"), 0x3F000002u);
    EXPECT_EQ(TKScriptEnumByName("ALIGNLEFT"), 0x3F000001u);
    EXPECT_EQ(TKScriptEnumByName("Other"), 77u);
    EXPECT_EQ(TKScriptEnumByName("None"), 0u);
    uint32_t count = 0;
    const char* const* parts = TKScriptPartNames(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(parts[1], "Chart");
}

class Registrar : public TKScriptRegistrar {
public:
    void RegisterClass(uint32_t kind, const char* module, const char* entry,
                       const TKScriptTypeLibrary* library, const TKScriptClassIdRecord& record) override
    {
        // A " ?" at the end marks a library pointer other than the table's own, which makes the
        // comparison fail.
        calls.push_back("class " + std::to_string(kind) + " " + module + " " + entry + " " +
                        std::to_string(record.words[1]) + (library == &kLibrary ? "" : " ?"));
    }
    void RegisterName(uint32_t kind, const char* name, uint16_t code, const TKScriptTypeLibrary*) override
    {
        calls.push_back("name " + std::to_string(kind) + " " + name + " " + std::to_string(code));
    }
    std::vector<std::string> calls;
};

TEST_F(ScriptTables, EveryClassAndNameIsRegistered)
{
    Registrar registrar;
    TKClassControlEntry entry{"MAINVYNW.DLL", "SEDefaultClassControl"};
    TKScriptRegisterClassControl(&registrar, &entry);
    // The default class, the one with 7, is registered like the others, and the classes come
    // before the names.
    std::vector<std::string> expected = {
        "class 5 MAINVYNW.DLL SEDefaultClassControl 1", "class 5 MAINVYNW.DLL SEDefaultClassControl 4",
        "class 5 MAINVYNW.DLL SEDefaultClassControl 7", "name 5 Application 3", "name 5 Selection 4"};
    EXPECT_EQ(registrar.calls, expected);
}

// Recursion that enters once per level ends with an error at the bound, and every level
// that entered leaves again.
void Recurse(uint32_t* levels)
{
    TKScriptCall call;
    // Ends the recursion if no error ever comes, so that the test fails on its checks and not by
    // running out of stack.
    if (++*levels > 2 * kTKScriptCallBound) return;
    Recurse(levels);
}

TEST_F(ScriptTables, CallDepthEndsRecursionWithAnError)
{
    uint32_t levels = 0;
    EXPECT_EQ(RaisedBy([&] { Recurse(&levels); }), kTKErrScriptTooDeep);
    // The error comes from creating the call object, before the counter moves, so exactly as many
    // levels as the bound were entered.
    EXPECT_EQ(levels, kTKScriptCallBound);
    EXPECT_EQ(TKScriptCallDepth(), 0u);
    // One leave too many must stay at 0, as an unsigned depth would otherwise wrap to a huge
    // number.
    TKScriptCallLeave();
    EXPECT_EQ(TKScriptCallDepth(), 0u);
}

TEST_F(ScriptTables, ErrorNumbersComeFromTheToolsRows)
{
    static const TKScriptErrorRow rows[] = {{0x800FC10A, 440}};
    EXPECT_EQ(TKScriptErrorNumber(0x800FC10A), 0u);
    TKRegisterScriptErrorNumbers(rows, 1);
    // Registering the same rows a second time must not change the answer.
    TKRegisterScriptErrorNumbers(rows, 1);
    EXPECT_EQ(TKScriptErrorNumber(0x800FC10A), 440u);
    EXPECT_EQ(TKScriptErrorNumber(0x800FC10B), 0u);
}

}  // namespace
