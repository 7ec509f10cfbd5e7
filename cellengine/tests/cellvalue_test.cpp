// Cells set and read through the cell API: every kind, at the grid's corners, in both files.
#include "testsupport/engine/engine_fixture.h"

#include "core/formula/fmpacked.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/win32/w32clock.h"

#include <cmath>
#include <cstring>

namespace {

// Positions are zero-based and kept in the order CESetCellValue takes them: column, row, sheet.
// The two read calls take the row before the column, so the helpers below swap the first two when
// they pass a corner on.
struct Corner {
    uint16_t column, row, sheet;
};
// 255 and 65535 are the last column and row. Sheets 0 and 1 exist in both files, while sheet 2
// exists in doc_ but not in second_, so the same list can be used for either document.
constexpr Corner kCorners[] = {{0, 0, 0}, {255, 65535, 0}, {0, 65535, 1}, {255, 0, 1}};

// The expectation makes a double without a packed form fail the test here, not later as a wrong
// cell value.
uint32_t Pack(double x)
{
    uint32_t packed = 0;
    EXPECT_TRUE(FMPackDouble(x, &packed));
    return packed;
}

// All fields but the kind are zero. The caller fills in the payload that belongs to the kind, and
// a text or code pointer put there must stay valid until the record has been used.
CECellValue Record(uint8_t kind)
{
    CECellValue r{};
    r.kind = kind;
    return r;
}

class CellValueTest : public EngineTest {
protected:
    // What both reads give for a cell, as text.
    std::string Raw(const CEDocument* doc, const Corner& c)
    {
        // This read leaves a formula as its code and does not give its result; Value() below asks
        // for the computed result through kCEReadRecalc.
        CECellValue v;
        EXPECT_EQ(CEGetCellValue(doc, c.row, c.column, c.sheet, &v), 0u);
        return Describe(v);
    }
    std::string Value(const CEDocument* doc, const Corner& c)
    {
        CECellValue v;
        EXPECT_EQ(CEGetCellValueRecord(doc, c.row, c.column, c.sheet, nullptr, &v, kCEReadRecalc), 0u);
        return Describe(v);
    }
    // The text starts with the whole kind number, so the formula bit shows, while the switch masks
    // that bit to choose the payload. A computed 3 has kind 1 + 2 and comes out as "3:3.000000";
    // std::to_string gives a double six decimals.
    static std::string Describe(const CECellValue& v)
    {
        std::string kind = std::to_string(v.kind);
        switch (v.kind & ~kCEValueFromFormula) {
        case kCEValueNumber:
            return kind + ":" + std::to_string(v.payload.number);
        case kCEValueString:
            return kind + ":" + v.payload.text;
        case kCEValueFormula:
            return v.kind == kCEValueFormula
                       ? "2:" + std::to_string(v.payload.number) + " code " + std::to_string(v.codeLength)
                       : kind;
        default:
            return kind;
        }
    }
};

TEST_F(CellValueTest, EveryKindAtTheCornersOfBothFiles)
{
    struct Case {
        const char* id;
        CECellValue record;
        const char* raw;
        const char* value;
    };
    // A packed number is an input form: it is written as kCEValuePacked but both reads return it
    // as kind 1, an ordinary number. ERR, NA and blank carry no payload, so their expected text is
    // the kind alone.
    CECellValue number = Record(kCEValueNumber), label = Record(kCEValueString),
                packed = Record(kCEValuePacked);
    number.payload.number = 2.5;
    label.payload.text = "abc";
    packed.payload.packed = Pack(1e9);
    const Case cases[] = {
        {"number", number, "1:2.500000", "1:2.500000"},
        {"label", label, "16:abc", "16:abc"},
        {"packed", packed, "1:1000000000.000000", "1:1000000000.000000"},
        {"ERR", Record(kCEValueErr), "64", "64"},
        {"NA", Record(kCEValueNA), "128", "128"},
        {"blank", Record(kCEValueBlank), "0", "0"},
    };
    // The cases go one after another into the same cell, so each write must replace a value of
    // another kind. Blank comes last and leaves every corner empty.
    for (CEDocument* doc : {doc_, second_})
        for (const Corner& c : kCorners)
            for (const Case& k : cases) {
                SCOPED_TRACE(std::string(k.id) + " at " + std::to_string(c.column) + "," +
                             std::to_string(c.row) + "," + std::to_string(c.sheet) + " of file " +
                             std::to_string(doc->fileId));
                EXPECT_EQ(CESetCellValue(doc, &k.record, c.column, c.row, c.sheet), 0u);
                EXPECT_EQ(Raw(doc, c), k.raw);
                EXPECT_EQ(Value(doc, c), k.value);
            }
}

TEST_F(CellValueTest, LabelsReadWithoutTheirPrefix)
{
    for (char prefix : {'\'', '"', '^', '\\', '|'}) {
        CMCellAddr g;
        // CMPutLabel takes a global address, so the position within the second file is first
        // converted with that file's id. The label is stored directly because a value record has
        // no field here for the prefix.
        ASSERT_EQ(CEAddrToGlobal({CMAddrMake(1, 1, 1), uint16_t(second_->fileId)}, &g), 0u);
        ASSERT_EQ(CMPutLabel(g, "text", uint8_t(prefix)), 0u);
        EXPECT_EQ(Raw(second_, {1, 1, 1}), "16:text") << prefix;
    }
}

TEST_F(CellValueTest, FormulaRawAndComputed)
{
    Compiled c = Compile("1+2", false);
    ASSERT_EQ(c.result, 0u);
    CECellValue formula = Record(kCEValueFormula);
    // The record points at the compiled code and does not copy it, so the Compiled object must
    // live until the cell is set.
    formula.code = c.code.data();
    formula.codeLength = c.length;
    formula.formulaFlags = c.flags;
    ASSERT_EQ(CESetCellValue(second_, &formula, 255, 65535, 1), 0u);
    CECellValue raw;
    ASSERT_EQ(CEGetCellValue(second_, 65535, 255, 1, &raw), 0u);
    EXPECT_EQ(raw.kind, kCEValueFormula);
    EXPECT_EQ(raw.codeLength, c.length);
    ASSERT_NE(raw.code, nullptr);
    // The raw read must give back the same bytes that were stored, not just a formula of the same
    // length.
    EXPECT_EQ(std::memcmp(raw.code, c.code.data(), c.length), 0);
    EXPECT_EQ(Value(second_, {255, 65535, 1}), "3:3.000000");

    // A text result and an ERR result keep the formula bit.
    for (auto [text, expected] :
         {std::pair{"\"a\"&\"b\"", "18:ab"}, std::pair{"1/0", "66"}, std::pair{"@NA", "130"}}) {
        // The expected kinds are the plain ones plus 2: text 16 gives 18, ERR 64 gives 66 and NA
        // 128 gives 130. The last two have no payload to print.
        Compiled t = Compile(text, false);
        ASSERT_EQ(t.result, 0u) << text;
        formula.code = t.code.data();
        formula.codeLength = t.length;
        ASSERT_EQ(CESetCellValue(doc_, &formula, 0, 0, 2), 0u);
        EXPECT_EQ(Value(doc_, {0, 0, 2}), expected) << text;
    }
}

TEST_F(CellValueTest, BadAddressesGiveTheCodeAndNoCell)
{
    // Each triple is tried on the document at the same index in docs. Column 256 is one past the
    // last, doc_ has no sheet 3, and second_ has no sheet 2. Cut to their low bits, the first
    // would name A1 and the last the far corner of sheet 1, which is why those two cells are
    // looked at afterwards.
    const Corner bad[] = {{256, 0, 0}, {0, 0, 3}, {0, 0, 2}, {65535, 65535, 65535}};
    const CEDocument* docs[] = {doc_, doc_, second_, second_};
    CECellValue number = Record(kCEValueNumber);
    for (size_t i = 0; i < std::size(bad); ++i) {
        const Corner& c = bad[i];
        CECellValue v;
        // A read reports a bad address by its return code and still sets the record to blank, so
        // the caller never sees leftover contents. The write below raises the same code instead of
        // returning it.
        EXPECT_EQ(CEGetCellValue(docs[i], c.row, c.column, c.sheet, &v), kCMErrOutOfBounds) << i;
        EXPECT_EQ(v.kind, kCEValueBlank);
        EXPECT_EQ(CEGetCellValueRecord(docs[i], c.row, c.column, c.sheet, nullptr, &v, 0), kCMErrOutOfBounds)
            << i;
        TKCaught caught = TKCatch([&] { CESetCellValue(docs[i], &number, c.column, c.row, c.sheet); });
        EXPECT_TRUE(caught) << i;
        EXPECT_EQ(caught.code, kCMErrOutOfBounds) << i;
    }
    CECellValue v;
    EXPECT_EQ(CEGetCellValue(nullptr, 0, 0, 0, &v), kCMErrOutOfBounds);
    // Nothing was written into the cells that the low bits of the bad triples name.
    EXPECT_EQ(Raw(doc_, {0, 0, 0}), "0");
    EXPECT_EQ(Raw(second_, {255, 65535, 1}), "0");
}

TEST_F(CellValueTest, ConversionsAndTheStack)
{
    CECellValue v;
    EXPECT_EQ(CEIntegerToValue(-7, &v), 1u);
    EXPECT_EQ(Describe(v), "1:-7.000000");
    CECellValue packed = Record(kCEValuePacked);
    packed.payload.packed = Pack(-1);
    double x = 0;
    CEValuePush(&packed, &x);
    EXPECT_EQ(x, -1);
    // The assignment yields v itself, whose address may be taken; the temporary from Record()
    // could not be passed this way. NA travels as a double that FMNumberErrKind recognises.
    CEValuePush(&(v = Record(kCEValueNA)), &x);
    EXPECT_EQ(FMNumberErrKind(x), kFMTagNA);

    TKValue typed;
    // One typed value serves all the conversions, each replacing the type the previous one left,
    // and is cleared once at the end.
    TKValueInitRecord(&typed);
    CEValueToTyped(&typed, &packed);
    EXPECT_EQ(typed.type, kTKValReal);
    EXPECT_EQ(TKValueReal(&typed), -1);
    // The formula bit set beside the string kind must not keep the text from being recognised.
    CECellValue label = Record(kCEValueString | kCEValueFromFormula);
    label.payload.text = "xy";
    CEValueToTyped(&typed, &label);
    EXPECT_STREQ(TKValueText(&typed), "xy");
    CEValueToTyped(&typed, &(v = Record(kCEValueErr)));
    EXPECT_EQ(typed.type, kTKValText);  // the text of the ERR value, from the language module
    CEValueToTyped(&typed, &(v = Record(kCEValueBlank)));
    EXPECT_EQ(typed.type, kTKValNone);
    TKValueClear(&typed);
}

TEST_F(CellValueTest, DateTimeNowIsTheTestClocksDay)
{
    // The third SYSTEMTIME field is the day of the week, so the 1 after it is the day of the month
    // and 12 the hour.
    SYSTEMTIME start{2000, 3, 0, 1, 12, 0, 0, 0};
    W32ClockSetTest(1000, &start);
    CECellValue v;
    CEDateTimeNow(&v);
    // The system clock comes back before the checks, so the fixed time does not carry over into
    // other tests.
    W32ClockUseSystem();
    EXPECT_EQ(v.kind, kCEValueNumber);
    EXPECT_DOUBLE_EQ(v.payload.number, 36586.5);  // 1 March 2000 at noon
}

TEST_F(CellValueTest, AHoldersFileIsTheOneRead)
{
    CECellValue number = Record(kCEValueNumber);
    number.payload.number = 8;
    ASSERT_EQ(CESetCellValue(second_, &number, 1, 1, 1), 0u);
    // The holder spans A1..D4 over sheets 0 and 1 of the second file. The read below is given
    // doc_, but the 8 was stored in second_, so getting 8 shows that the holder's file id decides.
    const CMRefRecord inSecond{kCMRefPlainRange, 0xFF, second_->fileId, CMAddrMake(0, 0, 0),
                               CMAddrMake(3, 3, 1)};
    CECellValue v;
    ASSERT_EQ(CEGetCellValueRecord(doc_, 1, 1, 1, &inSecond, &v, 0), 0u);
    EXPECT_EQ(Describe(v), "1:8.000000");
    // A link whose file is not loaded has no cells to read.
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("ELSEWHERE.WK4", &link), 0u);
    const CMRefRecord linked{kCMRefCell, 0xFF, link, CMAddrMake(0, 0, 0), CMAddrMake(3, 3, 0)};
    // The call itself succeeds with 0; that the file is not loaded shows in the value, which is
    // ERR.
    ASSERT_EQ(CEGetCellValueRecord(doc_, 1, 1, 0, &linked, &v, 0), 0u);
    EXPECT_EQ(v.kind, kCEValueErr);
}

TEST_F(CellValueTest, OtherKindsStoreTheTopOfTheStack)
{
    // Kind 8 is none of the kinds a record can carry a value for, so the write takes its value
    // from the evaluation stack and removes it, leaving a depth of 0.
    CECellValue other = Record(8);
    FMNStackPushString("from the stack");
    ASSERT_EQ(CESetCellValue(doc_, &other, 2, 2, 0), 0u);
    EXPECT_EQ(FMNStackDepth(), 0u);
    EXPECT_EQ(Raw(doc_, {2, 2, 0}), "16:from the stack");
    // With the stack now empty the same write raises, and the label stored before must survive.
    TKCaught caught = TKCatch([&] { CESetCellValue(doc_, &other, 2, 2, 0); });
    EXPECT_EQ(caught.code, kCMErrBadRecord);  // nothing on the stack
    EXPECT_EQ(Raw(doc_, {2, 2, 0}), "16:from the stack");
}

}  // namespace

TEST_F(CellValueTest, AnArgumentBecomesANumberInPlace)
{
    struct Case {
        const char* id;
        uint8_t type;
        uintptr_t payload;
        const char* text;
        double expected;
    };
    CECellValue four{};
    four.kind = kCEValueNumber;
    four.payload.number = 4;
    // Column 1, row 0 is B1, which the last case reads: 1+2*4 is 9.
    CESetCellValue(doc_, &four, 1, 0, 0);
    const Case cases[] = {
        {"a long", kTKValLong, 7, nullptr, 7},
        {"a truth value", kTKValBool, 1, nullptr, 1},
        {"a value text", kTKValText, 0, "2.5", 2.5},
        {"a formula text", kTKValText, 0, "1+2*B1", 9},
    };
    for (const Case& c : cases) {
        TKValue v;
        TKValueInitRecord(&v);
        // A case with a text ignores its type and payload columns, since TKValueSetString sets
        // both.
        if (c.text)
            TKValueSetString(&v, c.text, 0);
        else
            TKValueSet(&v, c.payload, c.type);
        CEArgToNumber(&v, doc_);
        EXPECT_EQ(v.type, kTKValReal) << c.id;
        EXPECT_EQ(TKValueReal(&v), c.expected) << c.id;
        TKValueClear(&v);
    }
    TKValue v;
    TKValueInitRecord(&v);
    // The text is neither a number nor a formula, so the conversion raises. "@NA" below can be
    // evaluated but has no number as its result, and raises the same code.
    TKValueSetString(&v, "abc", 0);
    EXPECT_EQ(TKCatch([&] { CEArgToNumber(&v, doc_); }).code, kCEErrNotAValue) << "a label's text";
    TKValueClear(&v);
    TKValueSetString(&v, "@NA", 0);
    EXPECT_EQ(TKCatch([&] { CEArgToNumber(&v, doc_); }).code, kCEErrNotAValue)
        << "a formula without a number";
    TKValueClear(&v);
}
