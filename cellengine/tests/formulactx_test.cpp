// Formulas typed into cells through the formula context, read back as values and as text.
#include "testsupport/engine/engine_fixture.h"

#include "core/formula/fmsyntax.h"
#include "core/formula/fmxchg.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/services/svcmemory.h"

#include <cmath>
#include <cstring>

namespace {

// Gives each test an empty context. A cell is passed as three numbers, column, row and sheet, each
// counted from 0, so {1, 0, 0} is B1 on the first sheet.
class FormulaCtxTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CEFormulaCtxReset(&ctx_);
    }
    void TearDown() override
    {
        // Runs before the engine is torn down, because a context may still hold references that
        // have to be given back. A context already emptied by a store or an earlier destroy may be
        // destroyed again.
        CEFormulaCtxDestroy(&ctx_, 2);
        EngineTest::TearDown();
    }

    // Types text into a cell of the document as data entry does; the compiler's status.
    uint32_t Enter(const CEDocument* doc, const uint16_t cell[3], const char* text)
    {
        CEFormulaContext c;
        CEFormulaCtxReset(&c);
        uint32_t offset = 0;
        uint32_t rc = CEFormulaCtxCompile(&c, text, doc, cell, &offset, 0);
        // Only compiled code is stored. The destroy below runs on either outcome; after a
        // successful store the cell owns the references, so it takes nothing from the cell.
        if (!rc) rc = CEFormulaCtxStore(&c, 0);
        CEFormulaCtxDestroy(&c, 2);
        return rc;
    }
    std::string ValueOf(const CEDocument* doc, const uint16_t cell[3])
    {
        CECellValue v;
        // The row goes first here, unlike in the cell array, hence the swapped indexes.
        EXPECT_EQ(CEGetCellValueRecord(doc, cell[1], cell[0], cell[2], nullptr, &v, kCEReadRecalc), 0u);
        char buffer[64];
        // The flag is masked off so that a formula's result is matched by its plain kind. Kinds
        // not listed read as "blank".
        switch (v.kind & ~kCEValueFromFormula) {
        case kCEValueNumber:
            std::snprintf(buffer, sizeof buffer, "%.15g", v.payload.number);
            return buffer;
        case kCEValueString:
            return std::string("\"") + v.payload.text + "\"";
        case kCEValueErr:
            return "ERR";
        case kCEValueNA:
            return "NA";
        default:
            return "blank";
        }
    }
    std::string TextOf(const CEDocument* doc, const uint16_t cell[3])
    {
        CEFormulaContext c;
        CEFormulaCtxReset(&c);
        std::string text = "no formula";
        if (CEFormulaCtxLoadCell(&c, doc, cell) == 0) {
            char buffer[513];
            uint32_t needed = 0;
            int32_t length = CEFormulaCtxText(&c, buffer, sizeof buffer, 0, &needed);
            text = length > 0 ? std::string(buffer) : "decompile " + std::to_string(length);
            // The returned length counts the terminating zero and needed does not: for "1/0" they
            // are 4 and 3. This holds only while the text fits the buffer.
            EXPECT_EQ(needed + 1, uint32_t(length)) << text;
        }
        CEFormulaCtxDestroy(&c, 2);
        return text;
    }
    void Number(const CEDocument* doc, uint16_t column, uint16_t row, double x)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(CESetCellValue(doc, &v, column, row, 0), 0u);
    }

    CEFormulaContext ctx_;
};

TEST_F(FormulaCtxTest, TypedFormulasReadBackAsValuesAndText)
{
    Number(doc_, 0, 0, 1);
    Number(doc_, 0, 1, 2);
    Number(doc_, 0, 2, 4);
    Number(second_, 0, 0, 10);
    struct Case {
        const char* typed;
        const char* value;
        const char* text;
    };
    // With A1, A2 and A3 at 1, 2 and 4, precedence shows in 1+2*4 = 9 against (1+2)*4 = 12, and
    // the list A1;A3 skips A2: 1+4+1 = 6. The text is rebuilt from the code, not kept as typed, so
    // @sum comes back in capitals and 5 as +5.
    const Case cases[] = {
        {"@SUM(A1..A3)", "7", "@SUM(A1..A3)"},
        {"+A1+A2*A3", "9", "+A1+A2*A3"},
        {"(A1+A2)*A3", "12", "(A1+A2)*A3"},
        {"5", "5", "+5"},
        {"1/0", "ERR", "1/0"},
        {"@NA", "NA", "@NA"},
        {"\"a\"&\"b\"", "\"ab\"", "+\"a\"&\"b\""},
        {"@sum(A1;A3)+1", "6", "@SUM(A1;A3)+1"},
    };
    const uint16_t cell[3] = {1, 0, 0};
    for (const Case& c : cases) {
        ASSERT_EQ(Enter(doc_, cell, c.typed), 0u) << c.typed;
        EXPECT_EQ(ValueOf(doc_, cell), c.value) << c.typed;
        EXPECT_EQ(TextOf(doc_, cell), c.text) << c.typed;
    }
    // The second file's cells, at the grid's far corner.
    const uint16_t corner[3] = {255, 65535, 1};
    // The formula lies on sheet 1 in the last column and row, yet A: makes it read the first
    // sheet, where A1 holds 10.
    ASSERT_EQ(Enter(second_, corner, "A:A1*3"), 0u);
    EXPECT_EQ(ValueOf(second_, corner), "30");
}

TEST_F(FormulaCtxTest, CompileFailuresLeaveTheContextEmpty)
{
    const uint16_t cell[3] = {0, 0, 0};
    uint32_t offset = 0;
    EXPECT_EQ(CEFormulaCtxCompile(&ctx_, "1>>2", doc_, cell, &offset, 0), kFMCompileSyntax);
    EXPECT_EQ(ctx_.code, nullptr);
    EXPECT_EQ(ctx_.holdsRefs, 0u);
    EXPECT_GT(offset, 0u);
    FMCode destination[kFMCodeBuffer];
    // The fill shows that copying from an empty context returns 0 and leaves the destination
    // alone.
    std::memset(destination, 0xAB, sizeof destination);
    EXPECT_EQ(CEFormulaCtxCopyCode(&ctx_, destination), 0u);
    EXPECT_EQ(destination[0], 0xAB);
    CEFormulaCtxDestroy(&ctx_, 2);  // releases nothing, frees nothing
    EXPECT_EQ(ctx_.code, nullptr);
    // Cells outside the grid or the document are refused before the compiler runs.
    const uint16_t bad[][3] = {{256, 0, 0}, {0, 0, 3}, {0, 0, 256}};
    // Column 256 and sheet 256 are both 0 once cut to a byte, so the check has to see the full
    // 16-bit numbers.
    for (const auto& b : bad) {
        EXPECT_EQ(CEFormulaCtxCompile(&ctx_, "1", doc_, b, &offset, 0), kCMErrOutOfBounds);
        EXPECT_EQ(CEFormulaCtxLoadCell(&ctx_, doc_, b), -1);
    }
    EXPECT_EQ(CEFormulaCtxCompile(&ctx_, "1", nullptr, cell, &offset, 0), kCMErrOutOfBounds);
}

TEST_F(FormulaCtxTest, ReferencesAreGivenBackExactlyOnce)
{
    const uint16_t cell[3] = {2, 2, 0};
    uint32_t offset = 0;
    // The count covers more than this context, so the test compares it with earlier readings and
    // not with fixed numbers.
    uint32_t live = CMRefLiveCount();
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "@SUM(A1..B5)", doc_, cell, &offset, 0), 0u);
    EXPECT_GT(CMRefLiveCount(), live);
    // Compiling again releases the first code's references.
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "@SUM(C1..D5)", doc_, cell, &offset, 0), 0u);
    uint32_t one = CMRefLiveCount();
    CEFormulaCtxDestroy(&ctx_, 2);
    // Had the second compile kept the first code's references, the count would still be above the
    // starting one here.
    EXPECT_EQ(CMRefLiveCount(), live);
    EXPECT_LT(CMRefLiveCount(), one);

    // Stored: the cell owns them; destroying the context afterwards releases nothing.
    CEFormulaCtxReset(&ctx_);
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "@SUM(A1..B5)", doc_, cell, &offset, 0), 0u);
    ASSERT_EQ(CEFormulaCtxStore(&ctx_, 0), 0u);
    EXPECT_EQ(ctx_.code, nullptr);
    EXPECT_EQ(ctx_.holdsRefs, 0u);
    // From here on this count, with the cell's own references in it, is the level each later step
    // must return to.
    uint32_t stored = CMRefLiveCount();
    CEFormulaCtxDestroy(&ctx_, 2);
    EXPECT_EQ(CMRefLiveCount(), stored);
    // Loaded: borrowed, the cell keeps them.
    CEFormulaCtxReset(&ctx_);
    ASSERT_EQ(CEFormulaCtxLoadCell(&ctx_, doc_, cell), 0);
    EXPECT_EQ(ctx_.holdsRefs, 0u);
    CEFormulaCtxDestroy(&ctx_, 2);
    EXPECT_EQ(CMRefLiveCount(), stored);
    // A store refused for a sheet past the file's last gives the references back too.
    CEFormulaCtxReset(&ctx_);
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "@SUM(A1..B5)", doc_, cell, &offset, 0), 0u);
    // The address is changed after compiling, since the compile itself refuses a cell outside the
    // document and the store would never be reached.
    ctx_.cell.address = CMAddrMake(0, 0, 7);
    EXPECT_EQ(CEFormulaCtxStore(&ctx_, 0), kCMErrOutOfBounds);
    // Checked with no destroy in between: the refused store itself must have released the
    // references.
    EXPECT_EQ(CMRefLiveCount(), stored);
    // And so does a store that the document refuses.
    CMStoreHooks refuse{};
    refuse.allowChange = [](CMCellAddr, CMCellAddr, uint16_t) -> uint32_t { return 1; };
    CMStoreSetHooks(&refuse);
    CEFormulaCtxReset(&ctx_);
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "@SUM(A1..B5)", doc_, cell, &offset, 0), 0u);
    EXPECT_EQ(CEFormulaCtxStore(&ctx_, 0), kCMErrChangeRefused);
    // The hooks are set for the whole store, not for this context, so they are taken out before
    // anything else changes a cell.
    CMStoreSetHooks(nullptr);
    EXPECT_EQ(CMRefLiveCount(), stored);
    CMCellErase(CMAddrMake(2, 2, 0), 1);
}

TEST_F(FormulaCtxTest, LoadEvaluateAndResult)
{
    const uint16_t label[3] = {0, 5, 0};
    CMCellAddr g;
    ASSERT_EQ(CEAddrToGlobal({CMAddrMake(0, 5, 0), 0}, &g), 0u);
    ASSERT_EQ(CMPutLabel(g, "text", '\''), 0u);
    // A label gives the same -1 as a cell outside the grid, so the result alone does not tell the
    // two apart.
    EXPECT_EQ(CEFormulaCtxLoadCell(&ctx_, doc_, label), -1);
    EXPECT_EQ(ctx_.code, nullptr);
    FMCode destination[kFMCodeBuffer];
    EXPECT_EQ(CEFormulaCtxCopyCode(&ctx_, destination), 0u);

    const uint16_t cell[3] = {3, 3, 1};
    struct Case {
        const char* typed;
        uint32_t type;
        uint8_t kind;
    };
    // The string case has to stay last: the checks after the loop expect "xy" to be the context's
    // latest result.
    const Case cases[] = {
        {"2*3", kCMValueNumber, kCEValueNumber},
        {"1/0", kCMValueErr, kCEValueErr},
        {"@NA", kCMValueNA, kCEValueNA},
        {"\"x\"&\"y\"", kCMValueString, kCEValueString},
    };
    for (const Case& c : cases) {
        uint32_t offset = 0;
        ASSERT_EQ(CEFormulaCtxCompile(&ctx_, c.typed, doc_, cell, &offset, 0), 0u) << c.typed;
        ASSERT_EQ(CEFormulaCtxEvaluateAt(&ctx_, 1), 0u);
        EXPECT_EQ(ctx_.resultType, c.type) << c.typed;
        CECellValue v{};
        CEFormulaCtxResult(&ctx_, &v);
        EXPECT_EQ(v.kind, c.kind) << c.typed;
        if (c.kind == kCEValueNumber) {
            EXPECT_EQ(v.payload.number, 6);
        }
        if (c.kind == kCEValueErr) {
            // An error travels as a specially tagged number, so its kind is read from
            // payload.number.
            EXPECT_EQ(FMNumberErrKind(v.payload.number), kFMTagErr);
        }
        if (c.kind == kCEValueString) {
            EXPECT_STREQ(v.payload.text, "xy");
            // The value only borrows this text from the context, so a caller that needs it beyond
            // the context's next evaluation or its destruction must copy it.
            EXPECT_EQ(v.payload.text, ctx_.result.text.text);  // the result's text, not a copy
            // The length counts the terminating zero: two letters and one more.
            EXPECT_EQ(ctx_.result.text.length, 3u);
        }
    }
    // An evaluation that fails keeps the last text result readable.
    const CMFormulaHooks* hooks = CMFormulaGetHooks();
    // Without hooks the evaluation fails. They are put back before the results are checked, so
    // that later tests find them in place.
    CMFormulaSetHooks(nullptr);
    EXPECT_NE(CEFormulaCtxEvaluateAt(&ctx_, 0), 0u);
    CMFormulaSetHooks(hooks);
    EXPECT_EQ(ctx_.resultType, kCMValueString);
    EXPECT_STREQ(ctx_.result.text.text, "xy");
    // The code copied out is the whole buffer.
    std::memset(destination, 0, sizeof destination);
    EXPECT_EQ(CEFormulaCtxCopyCode(&ctx_, destination), 1u);
    EXPECT_EQ(std::memcmp(destination, ctx_.buffer, kFMCodeBuffer), 0);
}

TEST_F(FormulaCtxTest, EvaluateReadsTheCellsTheCodeNames)
{
    Number(doc_, 0, 0, 21);
    const uint16_t cell[3] = {3, 3, 0};
    uint32_t offset = 0;
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "A1*2", doc_, cell, &offset, 0), 0u);
    // Nothing has been stored in D4; the context's own code is run and fetches 21 from A1.
    ASSERT_EQ(CEFormulaCtxEvaluate(&ctx_, 1), 0u);
    CECellValue v{};
    CEFormulaCtxResult(&ctx_, &v);
    EXPECT_EQ(v.kind, kCEValueNumber);
    EXPECT_EQ(v.payload.number, 42);
}

TEST_F(FormulaCtxTest, StoreWithTheValueOnTheStack)
{
    const uint16_t cell[3] = {4, 4, 0};
    uint32_t offset = 0;
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "1+1", doc_, cell, &offset, 0), 0u);
    // The code itself would give 2, so reading back 90 proves that the value came from the stack.
    // The store also takes it off, which leaves the depth at 0.
    double ninety = 90;
    FMNStackPushNumber(&ninety);
    ASSERT_EQ(CEFormulaCtxStore(&ctx_, 1), 0u);
    EXPECT_EQ(FMNStackDepth(), 0u);
    CECellValue v;
    ASSERT_EQ(CEGetCellValue(doc_, 4, 4, 0, &v), 0u);
    EXPECT_EQ(v.kind, kCEValueFormula);
    EXPECT_EQ(v.payload.number, 90);  // not evaluated

    // With nothing on the stack there is no value to store: refused, the cell is kept.
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "2+2", doc_, cell, &offset, 0), 0u);
    EXPECT_EQ(CEFormulaCtxStore(&ctx_, 1), kCMErrBadRecord);
    // A refused store empties the context too, so trying again means compiling again. The cell
    // keeps its earlier 90 and does not get 4.
    EXPECT_EQ(ctx_.code, nullptr);
    EXPECT_EQ(ctx_.holdsRefs, 0u);
    ASSERT_EQ(CEGetCellValue(doc_, 4, 4, 0, &v), 0u);
    EXPECT_EQ(v.payload.number, 90);
}

TEST_F(FormulaCtxTest, TextCutIsReportedWithTheWholeLength)
{
    // Each quoted half is 202 characters, so with the & the entry has 405 and its text, with the
    // added plus sign, 406.
    std::string typed = "\"" + std::string(200, 'a') + "\"&\"" + std::string(200, 'b') + "\"";
    const uint16_t cell[3] = {0, 9, 0};
    uint32_t offset = 0;
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, typed.c_str(), doc_, cell, &offset, 0), 0u);
    char small[100];
    uint32_t needed = 0;
    int32_t length = CEFormulaCtxText(&ctx_, small, sizeof small, 0, &needed);
    EXPECT_LE(length, int32_t(sizeof small));
    std::string text = "+" + typed;  // a formula that starts with a text is written with its "+"
    EXPECT_EQ(needed, text.size());
    char whole[513];
    // A buffer of 513 holds all of it, and the return is 407 with the terminating zero.
    EXPECT_EQ(CEFormulaCtxText(&ctx_, whole, sizeof whole, 0, &needed), int32_t(text.size() + 1));
    EXPECT_EQ(whole, text);
}

TEST_F(FormulaCtxTest, CodeLeavesAndEntersThroughTheInterchangeForm)
{
    // From B2 to D6 is two columns right and four rows down, which turns A1 into C5 and A1..A3
    // into C5..C7.
    const uint16_t from[3] = {1, 1, 0}, to[3] = {3, 5, 1};
    uint32_t offset = 0;
    ASSERT_EQ(CEFormulaCtxCompile(&ctx_, "+A1+@SUM(A1..A3)*2", doc_, from, &offset, 0), 0u);
    for (uint32_t format : {kFMFormat4098, kFMFormat4099}) {
        FMCode exported[kFMCodeBuffer];
        // Goes in as the room in bytes and comes back as the size used, which the import below
        // needs.
        uint32_t length = sizeof exported;
        ASSERT_EQ(CEFormulaCtxExport(&ctx_, exported, &length, kFMXchgRelativeMarked, format), 0u) << format;
        uint32_t tiny = 3;
        // The import still reads this buffer afterwards, so the refused export must not have
        // spoiled it.
        EXPECT_EQ(CEFormulaCtxExport(&ctx_, exported, &tiny, kFMXchgRelativeMarked, format), kFMErrXchgRoom);

        CEFormulaContext imported;
        CEFormulaCtxReset(&imported);
        ASSERT_EQ(CEFormulaCtxConvertForeign(&imported, exported, length, doc_, to, kFMXchgConvert, format),
                  0u);
        // Unlike code loaded from a cell, imported code owns its references, so this context has
        // to be destroyed.
        EXPECT_EQ(imported.holdsRefs, 1u);
        char text[513];
        ASSERT_GT(CEFormulaCtxText(&imported, text, sizeof text, 0, nullptr), 0);
        EXPECT_STREQ(text, "+C5+@SUM(C5..C7)*2") << format;  // the same offsets from the new cell
        CEFormulaCtxDestroy(&imported, 2);
    }
    CEFormulaContext bad;
    CEFormulaCtxReset(&bad);
    const FMCode garbage[] = {200, 1, 2};
    EXPECT_NE(
        CEFormulaCtxConvertForeign(&bad, garbage, sizeof garbage, doc_, to, kFMXchgConvert, kFMFormat4099),
        0u);
    EXPECT_EQ(bad.code, nullptr);
    CEFormulaCtxDestroy(&bad, 2);
}

// Every allocation of a typed entry fails once in turn: the entry fails or succeeds whole, nothing
// is left on the stack or held by the context, and a failure raises nothing.
TEST_F(FormulaCtxTest, EntryUnderAllocationFailures)
{
    const uint16_t cell[3] = {5, 5, 0};
    Number(doc_, 0, 0, 3);
    uint32_t live = CMRefLiveCount();
    ASSERT_EQ(CEFunctionIndex("SUM"), 80 - 31);  // the word table is built before, whole
    // Round nth lets the nth allocation fail. The loop ends with the first round in which no
    // failure was injected, when nth has passed the last allocation the entry makes.
    for (uint32_t nth = 1;; ++nth) {
        CEFormulaCtxReset(&ctx_);
        uint32_t offset = 0, rc = 0;
        SvcFailAllocation(nth);
        TKCaught caught = TKCatch([&] {
            rc = CEFormulaCtxCompile(&ctx_, "@SUM(A1..B3)+A1", doc_, cell, &offset, 0);
            if (!rc) rc = CEFormulaCtxStore(&ctx_, 0);
        });
        uint32_t injected = SvcFailuresInjected();
        // Switched off before the checks, whose own strings also allocate. The number of injected
        // failures is read first.
        SvcFailAllocation(0);
        EXPECT_FALSE(caught) << "allocation " << nth << " raised " << std::hex << caught.code;
        EXPECT_EQ(ctx_.holdsRefs, 0u) << nth;
        CEFormulaCtxDestroy(&ctx_, 2);
        // An entry may succeed although an allocation failed; then its value must be right: the
        // sum 3 plus A1, again 3, is 6.
        if (rc == 0) {
            EXPECT_EQ(ValueOf(doc_, cell), "6") << nth;
        }
        // Gives back the stored formula's references and empties the cell, so that the count can
        // return to live and the next round starts alike.
        CMCellErase(CMAddrMake(5, 5, 0), 1);
        EXPECT_EQ(CMRefLiveCount(), live) << nth;
        if (!injected) break;
        // Stops the test if the entry never gets through without an injected failure.
        ASSERT_LT(nth, 200u);
    }
}

}  // namespace
