// Word tables, reserved names, add-in hooks and the engine's error reporter.
#include "testsupport/engine/engine_fixture.h"

#include "core/formula/fminterp.h"
#include "core/formula/fmwords.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "platform/services/svcmemory.h"

#include <cstring>
#include <string>

namespace {

using WordsTest = EngineTest;

TEST_F(WordsTest, NamesFoundWithoutRegardToCase)
{
    // Index 80 - 31 = 49 is checked both ways: from the index to SUM, then from three spellings
    // back to 49.
    const char* sum = CEFunctionName(80 - 31, false);
    ASSERT_STREQ(sum, "SUM");
    for (const char* text : {"SUM", "sum", "Sum"}) EXPECT_EQ(CEFunctionIndex(text), 80 - 31) << text;
    EXPECT_EQ(CEFunctionIndex("NOSUCHFUNCTION"), -1);
    EXPECT_EQ(CEFunctionIndex(""), -1);
    // An index without a name gives null, so a caller must test the result before using it as
    // text.
    EXPECT_EQ(CEFunctionName(351, false), nullptr);
}

TEST_F(WordsTest, AlternativeSpellings)
{
    // An alternative entry has a name of its own, but looking that name up gives -1; only the
    // second argument, true, leads from it to the main spelling.
    for (const auto& [alternative, main] : kFMAlternativeSpellings) {
        const char* name = CEFunctionName(alternative, false);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(CEFunctionIndex(name), -1) << name;
        EXPECT_STREQ(CEFunctionName(alternative, true), CEFunctionName(main, false));
        EXPECT_STREQ(CEInterchangeFunctionName(alternative, true), CEInterchangeFunctionName(main, false));
    }
}

TEST_F(WordsTest, ATableBuiltShortOfMemoryIsBuiltWholeLater)
{
    const char* first = FMWordText(kFMWordsReserved, 0);
    ASSERT_NE(first, nullptr);
    // Copied, because the loop resets the word tables this pointer came from.
    const std::string reserved = first;
    for (uint32_t nth = 1;; ++nth) {
        FMWordsReset();
        SvcFailAllocation(nth);
        uint32_t during = 0;
        TKCaught caught = TKCatch([&] { during = CEIsReservedName(reserved.c_str()); });
        // Read before the injection is switched off, as this count decides whether the loop goes
        // on.
        uint32_t injected = SvcFailuresInjected();
        SvcFailAllocation(0);
        if (caught) {
            // A failed allocation may be raised or absorbed; if it is raised, it must be the
            // framework's out-of-memory code. The answer given meanwhile is not checked, only
            // printed.
            EXPECT_EQ(caught.code, kTKErrOutOfMemory) << nth;
        }
        // With memory back, the same question must succeed: a table left half built by the failure
        // would miss the word here or give a null text below.
        EXPECT_EQ(CEIsReservedName(reserved.c_str()), 1u) << "allocation " << nth << " answered " << during;
        for (uint32_t i = 0; i < FMWordCount(kFMWordsReserved); ++i)
            ASSERT_NE(FMWordText(kFMWordsReserved, i), nullptr) << "allocation " << nth << ", word " << i;
        // No failure injected means the build needs fewer than nth allocations, so each one has
        // had its turn. With three allocations, rounds 1 to 3 fail and round 4 ends the loop.
        if (!injected) break;
        ASSERT_LT(nth, 200u);
    }
}

TEST_F(WordsTest, EveryTableHoldsEachWordOnce)
{
    for (uint32_t t = 0; t < kFMWordTableCount; ++t) {
        auto table = FMWordTable(t);
        for (uint32_t i = 0; i < FMWordCount(table); ++i) {
            const char* word = FMWordText(table, i);
            ASSERT_NE(word, nullptr) << "table " << t << " index " << i;
            // Alternative spellings occur only in the tables up to kFMWordsInterchange, so
            // FMMainSpelling is asked for those alone. They are left out because their lookup does
            // not lead back to their own index.
            bool alternative = table <= kFMWordsInterchange && FMMainSpelling(i) != i;
            if (!alternative) {
                // A word held twice fails here, since one lookup cannot return both indices.
                EXPECT_EQ(FMWordIndex(table, word, uint32_t(std::strlen(word))), int32_t(i)) << word;
            }
        }
    }
    // The interchange spelling is never the user's.
    for (uint32_t i = 0; i < kFMFunctionNameCount; ++i)
        EXPECT_STRNE(CEInterchangeFunctionName(i, false), CEFunctionName(i, false));
}

TEST_F(WordsTest, KeywordsUnitsAndPrefixes)
{
    EXPECT_EQ(CEInfoKeywordIndex(FMWordText(kFMWordsInfo, 31)), 31);
    std::string upper = FMWordText(kFMWordsInfo, 6);
    for (char& c : upper) c = char(std::toupper(c));
    EXPECT_EQ(CEInfoKeywordIndex(upper.c_str()), 6);  // case ignored
    EXPECT_EQ(CEInfoKeywordIndex("nosuchkeyword"), -1);
    // Units and prefixes: case counts.
    EXPECT_EQ(CEUnitIndex("C"), 38);
    // "C" and "c" are different units, 38 and 26, so a lookup that folded case would confuse them.
    // The prefixes "E" and "e" below, 0 and 7, are the same kind of pair.
    EXPECT_EQ(CEUnitIndex("c"), 26);
    EXPECT_EQ(CEUnitIndex("m"), 5);
    EXPECT_EQ(CEUnitIndex("M"), -1);
    EXPECT_EQ(CEUnitPrefixIndex("k"), 5);
    EXPECT_EQ(CEUnitPrefixIndex("K"), -1);
    EXPECT_EQ(CEUnitPrefixIndex("E"), 0);
    EXPECT_EQ(CEUnitPrefixIndex("e"), 7);
}

TEST_F(WordsTest, ReservedNames)
{
    // The word itself is reserved but its lower-case form is not, so this comparison respects
    // case, unlike the one for function names.
    const char* reserved = FMWordText(kFMWordsReserved, 36);
    ASSERT_NE(reserved, nullptr);
    std::string lower = reserved;
    for (char& c : lower) c = char(std::tolower(c));
    struct Case {
        std::string name;
        uint32_t expected;
    };
    // Besides whole words, a name is reserved by its third and fourth characters, here XS, Q2 or
    // P3, whatever follows them. "aXS" has the pair one place too early, "XSab" two places, and
    // "abxs" has it in lower case.
    const Case cases[] = {
        {reserved, 1}, {lower, 0},  {"abXS", 1}, {"abXSwhatever", 1}, {"zzQ2", 1}, {"__P3x", 1}, {"aXS", 0},
        {"abxs", 0},   {"XSab", 0}, {"", 0},     {"SALES", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CEIsReservedName(c.name.c_str()), c.expected) << c.name;
}

// A scripting side with one add-in @function, DOUBLE, that doubles its one argument, also named
// with its module M.
uint32_t g_runs;
bool FindDouble(const CEDocument*, const char* name, uint32_t length, uint16_t* declared)
{
    *declared = 1;
    // The name comes with a length, so the text is cut to that length before it is compared.
    const std::string text(name, length);
    return text == "DOUBLE" || text == "<<M>>DOUBLE";
}
uint32_t RunDouble(const CEDocument*, const char* name, uint32_t length, uint32_t count)
{
    // Counted before the checks, so a refused call counts too.
    ++g_runs;
    if (length != 6 || std::strncmp(name, "DOUBLE", 6) != 0 || count != 1) return 0;
    // The argument is copied and the two are added, which leaves one result in its place: 21
    // becomes 21, 21 and then 42.
    FMNStackDup();
    FMNStackAdd();
    return 1;
}
uint16_t RunCommand(const char* text)
{
    // "fail" is four characters long, so returning normally would give 4; a result of 0 can only
    // come from the raised error.
    if (std::strcmp(text, "fail") == 0) TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
    return uint16_t(std::strlen(text));
}
const CEScriptServices kScripts{
    .runFunction = RunDouble, .findFunction = FindDouble, .runCommand = RunCommand};

TEST_F(WordsTest, AddInFoundThroughTheHookAndRun)
{
    CESetScriptServices(&kScripts);
    FMSetAddInFinder(CEAddInFinder);
    char* text = nullptr;
    uint16_t declared = 0;
    const char* source = "DOUBLE(4)";
    const char* cursor = source;
    // The result counts the terminating zero: "@DOUBLE(" is 8 characters, so 9. The cursor moves
    // past the name only, 6 characters, and stops at the parenthesis. The text belongs to the
    // caller, who frees it with TKMemFree.
    ASSERT_EQ(CEFindAddIn(&text, &cursor, &declared, doc_->fileId), 9u);
    EXPECT_STREQ(text, "@DOUBLE(");
    EXPECT_EQ(cursor, source + 6);
    EXPECT_EQ(declared, 1);
    TKMemFree(text);
    source = "<<M>>DOUBLE(4)";
    cursor = source;
    ASSERT_EQ(CEFindAddIn(&text, &cursor, &declared, doc_->fileId), 14u)
        << "the qualifier belongs to the name";
    EXPECT_STREQ(text, "@<<M>>DOUBLE(");
    // The qualifier <<M>> takes 5 characters and DOUBLE 6.
    EXPECT_EQ(cursor, source + 11);
    TKMemFree(text);
    // FindDouble knows the qualifier M alone, so the same function under N is not found.
    cursor = "<<N>>DOUBLE(4)";
    EXPECT_EQ(CEFindAddIn(&text, &cursor, &declared, doc_->fileId), 0u);
    cursor = "OTHER(1)";
    EXPECT_EQ(CEFindAddIn(&text, &cursor, &declared, doc_->fileId), 0u);
    EXPECT_EQ(CEFindAddIn(&text, &cursor, &declared, 99), 0u);  // no such document

    // CEIsAddInName takes no document, so the active one is set first.
    CESetActiveDoc(doc_);
    EXPECT_EQ(CEIsAddInName("DOUBLE"), 1u);
    EXPECT_EQ(CEIsAddInName("OTHER"), 0u);

    // Typed through the compiler, run through the evaluator's hook.
    static const FMEvalHooks kEval{.addInCall = CEAddInCall};
    FMSetEvalHooks(&kEval);
    Compiled c = Compile("@DOUBLE(21)", false);
    ASSERT_EQ(c.result, 0u);
    CECellValue formula{};
    formula.kind = kCEValueFormula;
    // The record points into the compiled code, so c has to outlive the call that stores the
    // formula.
    formula.code = c.code.data();
    formula.codeLength = c.length;
    ASSERT_EQ(CESetCellValue(doc_, &formula, 1, 1, 0), 0u);
    CECellValue v;
    ASSERT_EQ(CEGetCellValueRecord(doc_, 1, 1, 0, nullptr, &v, kCEReadRecalc), 0u);
    EXPECT_EQ(v.kind, kCEValueNumber | kCEValueFromFormula);
    EXPECT_EQ(v.payload.number, 42);
    // At least one run, not exactly one: the evaluator is free to calculate the cell more than
    // once.
    EXPECT_GE(g_runs, 1u);

    EXPECT_EQ(CERunScriptText("four"), 4);
    EXPECT_EQ(CERunScriptText("fail"), 0);  // raised inside: 0, and the presenter is back
    EXPECT_EQ(TKGetErrorReportHook(), TKQuietReportHook);

    // The hooks are global to the engine and would otherwise stay in place for later tests; the
    // last check shows that the name is no longer found without them.
    FMSetEvalHooks(nullptr);
    FMSetAddInFinder(nullptr);
    CESetScriptServices(nullptr);
    EXPECT_EQ(CEIsAddInName("DOUBLE"), 0u);
}

TEST_F(WordsTest, ReportErrorRaisesToTheCallersFrame)
{
    struct Case {
        uint32_t code, raised;
    };
    // Only the engine's out-of-memory code changes on the way, into the framework's; the other
    // three arrive as they were reported.
    const Case cases[] = {
        {kCMErrOutOfMemory, kTKErrOutOfMemory},
        {kCMErrChangeRefused, kCMErrChangeRefused},
        {kCEErrNotAValue, kCEErrNotAValue},
        {kCMRefErrUnusable, kCMRefErrUnusable},
    };
    for (const Case& c : cases) {
        // Stays false if CEReportError leaves by raising; a plain return would run the next
        // statement and set it.
        bool after = false;
        TKCaught caught = TKCatch([&] {
            CEReportError(c.code);
            after = true;
        });
        EXPECT_TRUE(caught) << std::hex << c.code;
        EXPECT_EQ(caught.code, c.raised) << std::hex << c.code;
        EXPECT_FALSE(after);
    }
}

// What the presenter was shown.
std::vector<uint32_t> g_shown;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { g_shown.push_back(code); }

TEST_F(WordsTest, ReportShowsTheFrameworksOutOfMemoryAndNothingForARefusal)
{
    static const TKReportServices kApp{.appExists = [] { return true; }};
    TKSetReportServices(&kApp);
    // The earlier presenter is kept and put back before the check, so a failing expectation cannot
    // leave Record installed.
    TKErrorReportHook old = TKSetErrorReportHook(Record);
    g_shown.clear();
    // What is raised is ignored here; only what reaches the presenter counts.
    TKCatch([] { CEReportError(kCMErrOutOfMemory); });
    TKCatch([] { CEReportError(kCMErrChangeRefused); });
    TKSetErrorReportHook(old);
    TKSetReportServices(nullptr);
    // A list of one code: the refusal added nothing, and the memory error was shown once, under
    // the framework's number.
    EXPECT_EQ(g_shown, std::vector<uint32_t>{kTKErrOutOfMemory});
}

}  // namespace
