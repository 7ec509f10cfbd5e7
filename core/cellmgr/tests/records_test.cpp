// Cell records of every kind: putting, getting, copying, moving and refusals.
#include "testsupport/store/store_fixture.h"

#include "core/cellmgr/cmstore_internal.h"

namespace {

// The corner addresses go up to sheet 255, which the four sheets of the plain fixture would
// refuse.
class FullStoreTest : public StoreTest {
protected:
    uint32_t Sheets() const override { return 256; }
};

// One way of storing a cell, with the kind byte and the text expected back. The text is what the
// fixture's Value makes of the cell: packed values start with P and errors with E, followed by the
// number in decimal.
struct Put {
    const char* name;
    uint32_t (*put)(CMCellAddr);
    uint8_t kind;
    const char* value;
};

// 0x1234 reads back as P4660, its decimal form. The short 6 is converted on the way in, so it
// comes back as P212 with the packed kind.
const Put kPuts[] = {
    {"label", [](CMCellAddr a) { return CMPutLabel(a, "'north", 0); }, kCMKindLabel, "'north"},
    {"number",
     [](CMCellAddr a) {
         double v = -2.5;
         return CMPutNumber(a, &v);
     },
     kCMKindNumber, "-2.500000"},
    {"packed", [](CMCellAddr a) { return CMPutPacked(a, 0x1234); }, kCMKindPacked, "P4660"},
    {"short", [](CMCellAddr a) { return CMPutNumberFromShort(a, 6); }, kCMKindPacked, "P212"},
    {"err", [](CMCellAddr a) { return CMPutError(a, kCMValueErr); }, kCMKindError, "E192"},
    {"na", [](CMCellAddr a) { return CMPutError(a, kCMValueNA); }, kCMKindError, "E208"},
};

// The lowest and highest addresses, and two pairs of adjacent rows, 511 with 512 and 7 with 8,
// that must stay separate cells.
const CMCellAddr kCorners[] = {
    CMAddrMake(0, 0, 0), CMAddrMake(255, 65535, 255), CMAddrMake(3, 511, 7),   CMAddrMake(3, 512, 7),
    CMAddrMake(9, 7, 1), CMAddrMake(9, 8, 1),         CMAddrMake(8, 65535, 0), CMAddrMake(255, 0, 128),
};

TEST_F(FullStoreTest, EveryKindRoundTripsAtCornersAndBoundaries)
{
    // Each kind is written over the one before at the same addresses, so replacing a record of
    // another kind is tested along with storing one.
    for (const Put& p : kPuts) {
        for (CMCellAddr a : kCorners) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(a));
            ASSERT_EQ(p.put(a), 0u);
            EXPECT_EQ(CMCellTypeByte(a), p.kind);
            EXPECT_EQ(Value(a), p.value);
        }
        // Every corner keeps its own value: neighbours across spans and blocks did not merge.
        for (CMCellAddr a : kCorners) EXPECT_EQ(Value(a), p.value) << p.name << " " << a;
        // Rows 510 and 513 touch the stored pair and were never written, so they must still read
        // as having no kind.
        EXPECT_EQ(CMCellTypeByte(CMAddrMake(3, 510, 7)), 0u);
        EXPECT_EQ(CMCellTypeByte(CMAddrMake(3, 513, 7)), 0u);
    }
    CMColumnEntry* last = CMColumnFor(CMAddrMake(255, 65535, 255));
    ASSERT_NE(last, nullptr);
    // 65536 rows taken 512 at a time make 128, the count needed for the last row to be reachable.
    EXPECT_EQ(last->count, 128);
    EXPECT_EQ(CMSheetTable(255)->lastColumn, 255);
}

// Taking the contents empties the source at once, so until CMPutCell accepts them the local
// contents are what leads to the record.
TEST_F(StoreTest, GetCellHandsTheRecordOverAndPutCellTakesItBack)
{
    CMCellAddr from = CMAddrMake(1, 1, 0), to = CMAddrMake(2, 700, 1);
    for (const Put& p : kPuts) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.put(from), 0u);
        std::string expected = Value(from);
        CMCellContents c{};
        ASSERT_EQ(CMGetCell(from, &c, 1, 1), 0u);
        EXPECT_EQ(CMCellTypeByte(from), 0u);
        ASSERT_EQ(CMPutCell(to, &c, 1), 0u);
        EXPECT_EQ(Value(to), expected);
        // The target is erased so that the next kind arrives in a cell without content.
        EXPECT_EQ(CMCellErase(to, 1), 0u);
    }
    CMCellContents none{};
    // Taking from a cell that holds nothing is not an error: it succeeds with a null record and
    // type 0.
    EXPECT_EQ(CMGetCell(from, &none, 1, 1), 0u);
    EXPECT_EQ(none.record, nullptr);
    EXPECT_EQ(none.type, 0u);
}

TEST_F(StoreTest, LabelsAreCutAtACharacterAndTakeAControlPrefix)
{
    std::string text(600, 'x');
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 0, 0), text.c_str(), 0), 0u);
    EXPECT_EQ(std::strlen(CMLabelText(CMAddrMake(0, 0, 0))), 512u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 1, 0), text.c_str(), '^'), 0u);
    // The limit of 512 includes the prefix, so with '^' in front only 511 characters of the text
    // are kept.
    EXPECT_EQ(std::strlen(CMLabelText(CMAddrMake(0, 1, 0))), 512u);
    EXPECT_EQ(CMLabelText(CMAddrMake(0, 1, 0))[0], '^');
    // A two-byte control character at the cut is not split.
    std::string two(510, 'y');
    two += "\x05\x41";
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 2, 0), two.c_str(), '\''), 0u);
    EXPECT_EQ(std::strlen(CMLabelText(CMAddrMake(0, 2, 0))), 511u);
    // With prefix 0 the leading control byte stays as the label's own prefix, and CMSetLabelPrefix
    // then replaces that byte instead of adding another in front.
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 3, 0), "\x19rest", 0), 0u);
    EXPECT_STREQ(CMLabelText(CMAddrMake(0, 3, 0)), "\x19rest");
    ASSERT_EQ(CMSetLabelPrefix(CMAddrMake(0, 3, 0), '"'), 0u);
    EXPECT_STREQ(CMLabelText(CMAddrMake(0, 3, 0)), "\"rest");
}

TEST_F(StoreTest, NaNBecomesTheErrorValue)
{
    uint64_t bits = 0xFFFF00E000001234ull;  // the pattern of a tagged string value
    double crafted;
    // The bits are copied rather than converted, because a conversion from the integer would give
    // an ordinary number and not the NaN.
    std::memcpy(&crafted, &bits, sizeof crafted);
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &crafted), 0u);
    EXPECT_EQ(Value(CMAddrMake(0, 0, 0)), "E192");
}

TEST_F(StoreTest, BadAddressesAndValuesAreRefused)
{
    double v = 1;
    // The fixture has sheets 0 to 3, so sheet 4 is the first one out of bounds.
    EXPECT_EQ(CMPutNumber(CMAddrMake(0, 0, 4), &v), kCMErrOutOfBounds);
    EXPECT_EQ(CMPutLabel(CMAddrMake(0, 0, 200), "x", 0), kCMErrOutOfBounds);
    EXPECT_EQ(CMPutError(CMAddrMake(0, 0, 0), 7), kCMErrBadRecord);
    EXPECT_EQ(CMPutNumberFromShort(CMAddrMake(0, 0, 0), 0x0D), kCMErrBadRecord);
    CMCellContents formula{nullptr, kCMKindFormula};
    EXPECT_EQ(CMPutCell(CMAddrMake(0, 0, 0), &formula, 1), kCMErrBadRecord);
    EXPECT_EQ(CMAddrIsValid(256, 0, 0), 0u);
    // This address is accepted although the fixture has only four sheets: the check covers the
    // limits of the address itself, not whether the sheet exists.
    EXPECT_EQ(CMAddrIsValid(255, 65535, 255), 1u);
    EXPECT_EQ(CMAddrIsValid(0, 65536, 0), 0u);
    // Several refused calls were aimed at this cell, and none of them may leave anything behind.
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(0, 0, 0)), 0u);
}

}  // namespace

namespace {

CMCellAddr reported = 0;
uint32_t refusals = 0;
// A nonzero answer from allowChange refuses the change. Column 7 is refused by returning the
// incremented counter, which is nonzero and counts the refusal in one step.
const CMStoreHooks kWatch = {
    .allowChange = [](CMCellAddr first, CMCellAddr, uint16_t) -> uint32_t {
        return CMAddrColumn(first) == 7 ? ++refusals : 0;
    },
    .contentsChanged = [](CMCellAddr a, CMCellAddr) { reported = a; },
};

TEST_F(StoreTest, TheDocumentMayRefuseAChangeAndHearsEveryOther)
{
    CMStoreSetHooks(&kWatch);
    EXPECT_EQ(CMPutLabel(CMAddrMake(7, 1, 0), "'no", 0), kCMErrChangeRefused);
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(7, 1, 0)), 0u);
    ASSERT_EQ(CMPutPacked(CMAddrMake(6, 1, 0), 5), 0u);
    EXPECT_EQ(reported, CMAddrMake(6, 1, 0));
    CMBulkChangeFlagSet();
    // While the bulk flag is set, neither hook is called: column 7 is accepted, and the last
    // reported address stays the one from before.
    ASSERT_EQ(CMPutPacked(CMAddrMake(7, 2, 0), 5), 0u);  // inside a range change: checked at its end
    EXPECT_EQ(reported, CMAddrMake(6, 1, 0));
    CMBulkChangeFlagClear();
    CMStoreSetHooks(nullptr);
    EXPECT_EQ(refusals, 1u);
    const CMSheetEntry* e = CMSheetAt(0);
    EXPECT_EQ(e->changed[0], 1u);
    EXPECT_EQ(e->changed[1], 6u);
}

}  // namespace

namespace {

TEST_F(StoreTest, CopyAndMoveCarryEveryKind)
{
    CMCellAddr from = CMAddrMake(0, 5, 0), copy = CMAddrMake(1, 900, 2), moved = CMAddrMake(4, 65535, 3);
    for (const Put& p : kPuts) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.put(from), 0u);
        // From the second kind on, the last target still holds the previous kind, so the move also
        // has to replace a record.
        ASSERT_EQ(CMCellCopy(from, copy), 0u);
        EXPECT_EQ(Value(copy), p.value);
        EXPECT_EQ(Value(from), p.value);
        ASSERT_EQ(CMCellMove(copy, moved), 0u);
        EXPECT_EQ(Value(moved), p.value);
        EXPECT_EQ(CMCellTypeByte(copy), 0u);
    }
    ASSERT_EQ(CMCellErase(from, 1), 0u);
    ASSERT_EQ(CMCellCopy(from, moved), 0u);  // an empty source empties the target
    EXPECT_EQ(CMCellTypeByte(moved), 0u);
}

uint8_t gAligned = 0;

TEST_F(StoreTest, ATypedLabelHandsItsPrefixToTheCellsStyle)
{
    // Only labelAlign is set. The store must manage with the remaining hooks null.
    CMStoreHooks hooks{};
    hooks.labelAlign = [](CMCellAddr, uint16_t, uint8_t prefix, uint32_t) { gAligned = prefix; };
    CMStoreSetHooks(&hooks);
    // The prefix argument is 0, so the '^' comes from the text. It goes to the style hook and also
    // stays in the label.
    ASSERT_EQ(CMSetCellFromText(CMAddrMake(0, 0, 1), uint16_t(file_), "^centred", 0, 0), 0u);
    EXPECT_STREQ(CMLabelText(CMAddrMake(0, 0, 1)), "^centred");
    EXPECT_EQ(gAligned, '^');
    EXPECT_EQ(CMSetCellFromText(CMAddrMake(0, 0, 9), uint16_t(file_), "x", '\'', 0), kCMErrOutOfBounds);
    CMStoreSetHooks(nullptr);
}

}  // namespace
