// What the evaluator reads of each kind of cell, and evaluator values stored back into cells.
#include "core/cellmgr/cmevalcell.h"
#include "testsupport/store/formula_fixture.h"

namespace {

// Cells of each kind are put on sheet 0 and read through the view the evaluator gets of them; then
// views are stored back and the resulting cells checked. A view comes either from a cell or is
// built by hand, and formula cells are given their values directly, without a recalculation. The
// tests that expect a store to be skipped compare addresses of records or label text before and
// after, since equal contents alone would not tell a skipped store from a repeated one.
constexpr CMCellAddr At(uint32_t column, uint32_t row) { return CMAddrMake(column, row, 0); }

class EvalCellTest : public FormulaTest {
protected:
    // A formula cell holding the value as its current value.
    void PutFormulaValue(CMCellAddr a, uint32_t kind, double number, const char* text)
    {
        // The code Num(0) only makes the cell a formula. The tests read the value stored below,
        // which a recalculation would replace with 0.
        Put(a, Formula({Num(0)}), 0, 0);
        // Text is duplicated into the core string pool, so the stored value does not point at the
        // caller's string; a null text stays null.
        CMEvalValue v{kind, number, text ? CMPoolDupString(CMCoreStringPool(), text) : nullptr};
        CMFormulaStoreValue(CMCellFormula(a), &v);
    }
    static CMCellView View(CMCellAddr a)
    {
        CMCellView v;
        CMCellViewAt(a, &v);
        return v;
    }
    static CMCellView Value(CMCellViewKind kind, double number = 0, uint32_t word = 0,
                            const char* text = nullptr)
    {
        // The view borrows the text pointer without copying it, so the string must outlive the
        // view; the tests pass literals.
        return CMCellView{kind, false, word, number, text};
    }
};

TEST_F(EvalCellTest, EveryCellKindGivesItsValue)
{
    const double pi = 3.25;
    // Row 0 is left without a cell, as the case for an absent one.
    ASSERT_EQ(CMPutNumber(At(0, 1), &pi), 0u);
    // The leading apostrophe is the label's prefix and is left out of the view's text, whereas a
    // label stored without a prefix comes through whole.
    ASSERT_EQ(CMPutLabel(At(0, 2), "'abc", 0), 0u);
    ASSERT_EQ(CMPutLabel(At(0, 3), "plain", 0), 0u);
    ASSERT_EQ(CMPutPacked(At(0, 4), 0x40), 0u);
    ASSERT_EQ(CMPutError(At(0, 5), kCMValueErr), 0u);
    ASSERT_EQ(CMPutError(At(0, 6), kCMValueNA), 0u);
    PutFormulaValue(At(0, 7), kCMValueNumber, 7.5, nullptr);
    PutFormulaValue(At(0, 8), kCMValueErr, 0, nullptr);
    PutFormulaValue(At(0, 9), kCMValueNA, 0, nullptr);
    PutFormulaValue(At(0, 10), kCMValueString, 0, "text");

    struct Case {
        CMCellAddr at;
        CMCellViewKind kind;
        bool formula;
        double number;
        const char* text;
    } const cases[] = {
        {At(0, 0), kCMViewAbsent, false, 0, nullptr}, {At(0, 1), kCMViewNumber, false, 3.25, nullptr},
        {At(0, 2), kCMViewLabel, false, 0, "abc"},    {At(0, 3), kCMViewLabel, false, 0, "plain"},
        {At(0, 4), kCMViewPacked, false, 0, nullptr}, {At(0, 5), kCMViewErr, false, 0, nullptr},
        {At(0, 6), kCMViewNA, false, 0, nullptr},     {At(0, 7), kCMViewNumber, true, 7.5, nullptr},
        {At(0, 8), kCMViewErr, true, 0, nullptr},     {At(0, 9), kCMViewNA, true, 0, nullptr},
        {At(0, 10), kCMViewString, true, 0, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CMAddrRow(c.at));
        CMCellView v = View(c.at);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.formula, c.formula);
        EXPECT_EQ(v.number, c.number);
        // Text is compared only for cases that name one; for the others the pointer is not
        // checked.
        if (c.text) {
            EXPECT_STREQ(v.text, c.text);
        }
    }
    // A packed number is handed over as its raw word, with the view's number left at 0.
    EXPECT_EQ(View(At(0, 4)).word, 0x40u);
}

TEST_F(EvalCellTest, ValuesStoredBackByKind)
{
    ASSERT_EQ(CMPutLabel(At(5, 0), "'abc", 0), 0u);
    CMCellView label = View(At(5, 0));

    // The view's text is "abc" without its prefix, so the prefix passed here is what restores
    // "'abc".
    ASSERT_EQ(CMStoreCellValue(At(1, 0), &label, '\'', 0), 0u);
    EXPECT_STREQ(CMLabelText(At(1, 0)), "'abc");
    CMCellView string = Value(kCMViewString, 0, 0, "xyz");
    // With no prefix given, a string still becomes a label with an apostrophe in front.
    ASSERT_EQ(CMStoreCellValue(At(1, 1), &string, 0, 0), 0u);
    EXPECT_STREQ(CMLabelText(At(1, 1)), "'xyz");

    CMCellView packed = Value(kCMViewPacked, 0, 0x40);
    ASSERT_EQ(CMStoreCellValue(At(1, 2), &packed, 0, 0), 0u);
    EXPECT_EQ(CMCellTypeByte(At(1, 2)) & kCMKindMask, kCMKindPacked);
    CMCellView number = Value(kCMViewNumber, 0.1);
    ASSERT_EQ(CMStoreCellValue(At(1, 3), &number, 0, 0), 0u);
    EXPECT_EQ(CMCellNumber(At(1, 3)), 0.1);
    CMCellView na = Value(kCMViewNA);
    ASSERT_EQ(CMStoreCellValue(At(1, 4), &na, 0, 0), 0u);
    EXPECT_EQ(View(At(1, 4)).kind, kCMViewNA);

    CMCellView blank = Value(kCMViewBlank);
    // Storing a blank removes the 0.1 put there above, down to a type byte of 0.
    ASSERT_EQ(CMStoreCellValue(At(1, 3), &blank, 0, 0), 0u);
    EXPECT_EQ(CMCellTypeByte(At(1, 3)), 0u);
}

TEST_F(EvalCellTest, CompareLeavesACellThatHoldsTheValue)
{
    // Journalled stores show whether the cell was touched at all.
    struct Case {
        const char* what;
        CMCellView value;
        uint8_t prefix;
        bool untouched;
    } const cases[] = {
        {"same packed number", Value(kCMViewPacked, 0, 0x40), 0, true},
        {"other packed number", Value(kCMViewPacked, 0, 0x80), 0, false},
        {"same 8-byte number", Value(kCMViewNumber, 0.1), 0, true},
        {"same error", Value(kCMViewErr), 0, true},
        {"NA over ERR", Value(kCMViewNA), 0, false},
        {"same label and prefix", Value(kCMViewString, 0, 0, "abc"), '\'', true},
        {"same label, other prefix", Value(kCMViewString, 0, 0, "abc"), '"', false},
    };
    const double tenth = 0.1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases may replace the cells, so all four are put afresh for each one.
        ASSERT_EQ(CMPutPacked(At(2, 0), 0x40), 0u);
        ASSERT_EQ(CMPutNumber(At(2, 1), &tenth), 0u);
        ASSERT_EQ(CMPutError(At(2, 2), kCMValueErr), 0u);
        ASSERT_EQ(CMPutLabel(At(2, 3), "abc", '\''), 0u);
        // Each value goes to the cell that already holds its own kind. Both error values go to row
        // 2, which holds ERR, so NA has something different to replace.
        CMCellAddr target = c.value.kind == kCMViewPacked   ? At(2, 0)
                            : c.value.kind == kCMViewNumber ? At(2, 1)
                            : c.value.kind == kCMViewString ? At(2, 3)
                                                            : At(2, 2);
        // The old record address is only compared later, never read through, so it does not matter
        // if the store releases the record.
        const void* before = CMCellRecord(target);
        uint8_t typeBefore = CMCellTypeByte(target);
        // The final 1 asks for the comparison; the stores in the test above pass 0.
        ASSERT_EQ(CMStoreCellValue(target, &c.value, c.prefix, 1), 0u);
        CMCellView after = View(target);
        if (c.untouched) {
            EXPECT_EQ(CMCellRecord(target), before);
            EXPECT_EQ(CMCellTypeByte(target), typeBefore);
        } else if (c.value.kind == kCMViewString) {
            // The text is the same in this case, so only the first character, the prefix, can show
            // the change.
            EXPECT_EQ(uint8_t(CMLabelText(target)[0]), c.prefix);
        } else {
            EXPECT_EQ(after.kind, c.value.kind);
            EXPECT_EQ(after.word, c.value.word);
        }
    }
}

TEST_F(EvalCellTest, LabelStoredOnlyWhenItChanged)
{
    ASSERT_EQ(CMPutLabel(At(3, 0), "abc", '\''), 0u);
    const char* before = CMLabelText(At(3, 0));
    EXPECT_EQ(CMPutLabelIfChanged(At(3, 0), 0, "abc", '\''), 0u);
    // This compares pointers and not characters: equal addresses mean the label was not written
    // again.
    EXPECT_EQ(CMLabelText(At(3, 0)), before);
    // A different prefix counts as a change even though the text is the same.
    EXPECT_EQ(CMPutLabelIfChanged(At(3, 0), 0, "abc", '^'), 0u);
    EXPECT_STREQ(CMLabelText(At(3, 0)), "^abc");
    EXPECT_EQ(CMPutLabelIfChanged(At(3, 0), 0, "abcd", '^'), 0u);
    EXPECT_STREQ(CMLabelText(At(3, 0)), "^abcd");
    // Here a prefix of 0 stores the text as it stands, unlike CMStoreCellValue, which puts an
    // apostrophe before a string.
    EXPECT_EQ(CMPutLabelIfChanged(At(3, 0), 0, "x", 0), 0u);
    EXPECT_STREQ(CMLabelText(At(3, 0)), "x");
    // The address itself is valid; it is the second argument, 200, that is refused.
    EXPECT_EQ(CMPutLabelIfChanged(At(0, 0), 200, "x", 0), uint32_t(kCMErrOutOfBounds));
}

}  // namespace
