// Range names found by the range they name.
#include "testsupport/formula/formula_fixture.h"

namespace {

class RangeNameTest : public FormulaTest {
protected:
    // Uses EXPECT_EQ because a fatal assertion returns without a value, which a function that
    // returns a handle cannot do.
    static CMRefHandle Define(const char* name, CMCellAddr first, CMCellAddr last)
    {
        CMRefHandle handle = 0;
        EXPECT_EQ(CMNameCreateForRange(name, first, last, 0x40, &handle), 0u);
        return handle;
    }
    static CMRefRecord Range(CMCellAddr first, CMCellAddr last, uint8_t flags)
    {
        CMRefRecord r;
        // The flags and the file are set after this call so that the test's own values stand in
        // the record.
        CMRefMakeRange(&r, first, last);
        r.flags = flags;
        r.fileId = 0;
        return r;
    }
};

// Totalsx is defined first, yet Totals must be found, so name order decides and not the order of
// definition. Other ends one row earlier, at B3, and must not match A1..B4.
TEST_F(RangeNameTest, TheFirstNameInNameOrderNamesARange)
{
    CMCellAddr a1 = CMAddrMake(0, 0, 0), b4 = CMAddrMake(1, 3, 0);
    Define("Totalsx", a1, b4);
    Define("Totals", b4, a1);  // normalised to the same range
    Define("Other", a1, CMAddrMake(1, 2, 0));
    Define("Cell", b4, b4);
    CMRefRecord range = Range(a1, b4, 0xFF);
    EXPECT_STREQ(CMRefFindName(&range, 0), "Totals");
    // The bits 0x38 belong to the first corner and 0x07 to the second, so 0xC7 leaves the first
    // one relative. CMRefFindName wants both corners absolute; CMRefFindNameAlways ignores the
    // flags.
    CMRefRecord mixed = Range(a1, b4, 0xC7);  // first corner relative, second absolute
    EXPECT_EQ(CMRefFindName(&mixed, 0), nullptr);
    EXPECT_STREQ(CMRefFindNameAlways(&mixed), "Totals");
    EXPECT_STREQ(CMCellFindName(b4, 0x07, 0), "Cell");
    // 0x05 lacks one of the three bits of an absolute cell, so only CMCellFindNameAny still finds
    // the name.
    EXPECT_EQ(CMCellFindName(b4, 0x05, 0), nullptr);
    EXPECT_STREQ(CMCellFindNameAny(b4, 0x05), "Cell");
    // A1 is a corner of named ranges, but no name stands for that cell alone.
    EXPECT_EQ(CMCellFindName(a1, 0x07, 0), nullptr);
}

TEST_F(RangeNameTest, ADeletedNameLeavesTheIndexAtTheNextLookup)
{
    CMCellAddr a1 = CMAddrMake(0, 0, 0), b4 = CMAddrMake(1, 3, 0);
    CMRefHandle first = Define("Alpha", a1, b4);
    Define("Beta", a1, b4);
    CMRefRecord range = Range(a1, b4, 0xFF);
    // This lookup comes before the deletion on purpose: the name has to disappear from an index
    // that has already been used, and Beta, which names the same range, has to take its place.
    EXPECT_STREQ(CMRefFindName(&range, 0), "Alpha");
    ASSERT_EQ(CMNameDelete(first, nullptr), 0u);
    EXPECT_STREQ(CMRefFindName(&range, 0), "Beta");
    EXPECT_EQ(Compile("Alpha").result, kFMCompileSyntax);

    int visited = 0;
    auto count = [](const CMRefRecord*, const char*, void* user) -> int32_t {
        // The comma operator counts the visit and then returns 0. A nonzero return would become
        // the result of the walk, as the 7 below does.
        return ++*static_cast<int*>(user), 0;
    };
    EXPECT_EQ(CMRangeNameForEach(count, &visited, 0), 0);
    EXPECT_EQ(visited, 1);
    auto stop = [](const CMRefRecord*, const char*, void*) -> int32_t { return 7; };
    EXPECT_EQ(CMRangeNameForEach(stop, nullptr, 0), 7);
}

TEST_F(RangeNameTest, NormalisingTellsWhatWasSwapped)
{
    CMRefRecord r = Range(CMAddrMake(3, 9, 2), CMAddrMake(1, 4, 2), 0xC7);
    // Columns 3 and 1 and rows 9 and 4 are both in the wrong order, so both pairs of bits come
    // back, each pair with one bit for either corner. The sheets are equal and add nothing. The
    // record's own flags stay as they were, so the return value is what tells of the swap.
    EXPECT_EQ(CMRangeOrder(&r), 0x12u | 0x09u);
    EXPECT_EQ(r.first, CMAddrMake(1, 4, 2));
    EXPECT_EQ(r.last, CMAddrMake(3, 9, 2));
    EXPECT_EQ(r.flags, 0xC7);
    // Starts at 1 so that the 0 afterwards proves the call wrote it. An empty name is no error,
    // but it yields no handle.
    CMRefHandle none = 1;
    EXPECT_EQ(CMNameCreateForRange("", 0, 0, 0, &none), 0u);
    EXPECT_EQ(none, 0u);
}

}  // namespace

namespace {

class FileRelativeTest : public FormulaTest {};

TEST_F(FileRelativeTest, GlobalSheetsAndTheSheetsOfAFile)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);  // a second file on global sheets 3 and 4
    FMCellPosition cell{CMAddrMake(2, 7, 1), int16_t(second)};
    // Sheet 1 of the second file is global sheet 3 + 1 = 4. The range below goes the other way,
    // from global sheets 3 and 4 to sheets 0 and 1 of the file.
    EXPECT_EQ(CMAddrFromFileRelative(cell), CMAddrMake(2, 7, 4));
    CMRefRecord global, relative;
    CMRefMakeRange(&global, CMAddrMake(0, 0, 3), CMAddrMake(1, 1, 4));
    ASSERT_EQ(CMRangeToFileRelative(&global, &relative), 1);
    EXPECT_EQ(relative.fileId, second);
    EXPECT_EQ(relative.first, CMAddrMake(0, 0, 0));
    EXPECT_EQ(relative.last, CMAddrMake(1, 1, 1));
    EXPECT_EQ(CMRefToFileRange(&global, &relative), 1);
    EXPECT_EQ(relative.fileId, second);
}

TEST_F(FileRelativeTest, AnAddressReadAtACellIsAPlainRangeOfItsFile)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);  // a second file on global sheets 3 and 4
    // An address without a sheet letter takes the sheet of the cell it is read at, and B: means
    // the second sheet of that cell's file, not global sheet 1. Resolving the range adds the
    // file's first sheet, so B: ends up on global sheet 4.
    const struct {
        const char* text;
        uint32_t sheet;  // of the file
    } cases[] = {{"A1..B2", 0}, {"B:A1..B:B2", 1}};
    for (const auto& c : cases) {
        // The parser moves the pointer it is given, so it gets a copy and c.text stays whole for
        // the messages.
        const char* text = c.text;
        CMRefHandle own = 0;
        CMRefRecord range{};
        ASSERT_EQ(CMParseRefAtCell(&text, {CMAddrMake(2, 7, 0), int16_t(second)}, &own, &range, 0), 0u);
        // A plain address comes back in the range record alone, with no handle.
        EXPECT_EQ(own, 0u);
        EXPECT_EQ(range.kind, kCMRefPlainRange) << c.text;
        EXPECT_EQ(range.fileId, second) << c.text;
        EXPECT_EQ(range.first, CMAddrMake(0, 0, c.sheet)) << c.text;
        CMRefRecord global;
        ASSERT_EQ(CMRefResolve(&range, &global, 0), 0u) << c.text;
        EXPECT_EQ(global.first, CMAddrMake(0, 0, 3 + c.sheet)) << c.text;
        EXPECT_EQ(global.last, CMAddrMake(1, 1, 3 + c.sheet)) << c.text;
    }
}

}  // namespace

namespace {

class RefTextTest : public FormulaTest {};

TEST_F(RefTextTest, FlagsOfTheReferenceTextParser)
{
    CMRefRecord range, R;
    CMRefHandle name = 0, P = 0;
    // The name B2 is given to F6..G7, far from the cell B2, so the corner that comes back tells
    // which of the two readings the parser took.
    ASSERT_EQ(
        CMNameDefine("B2", CMRefMakeRange(&range, CMAddrMake(5, 5, 0), CMAddrMake(6, 6, 0)), 0, &name, 1),
        0u);
    const char* text = "B2";
    // A whole range name is taken before the address it also spells.
    ASSERT_EQ(CMParseRefText(&R, &text, 0, &P, kCMRefTextNameFirst), 0u);
    EXPECT_EQ(P, name);
    EXPECT_EQ(R.first, CMAddrMake(5, 5, 0));
    CMRefUse(P, 0);
    text = "B2";
    ASSERT_EQ(CMParseRefText(&R, &text, 0, &P, 0), 0u);
    EXPECT_EQ(P, 0u);  // the address itself
    EXPECT_EQ(R.first, CMAddrMake(1, 1, 0));
    // With kCMRefTextOwnRecord even a plain address gets a handle, where the case before it left P
    // at 0.
    text = "A1..B2";
    ASSERT_EQ(CMParseRefText(&R, &text, 0, &P, kCMRefTextOwnRecord), 0u);
    ASSERT_NE(P, 0u);
    EXPECT_EQ(CMRefGet(P)->last, CMAddrMake(1, 1, 0));
    CMRefUse(P, 0);
    text = "<<?>>A1";
    EXPECT_EQ(CMParseRefText(&R, &text, 0, &P, 0), uint32_t(kCMRefErrUnusable));
    text = "D:A1";  // past the file's three sheets
    EXPECT_EQ(CMParseRefText(&R, &text, 0, &P, 0), uint32_t(kCMRefErrUnusable));
    // The same text is accepted once the flag allows a sheet past the end of the file.
    text = "D:A1";
    EXPECT_EQ(CMParseRefText(&R, &text, 0, &P, kCMRefTextSheetPast), 0u);
    text = "<<f>>!!x";  // no name starts with the bang that marks a range
    EXPECT_EQ(CMParseRefText(&R, &text, 0, &P, 0), uint32_t(kCMRefErrUnusable));
    text = "<<*>>A1";
    EXPECT_EQ(CMParseRefText(&R, &text, 0, &P, 0), uint32_t(kCMRefErrFileName));
    // Parsing ends at the plus sign and leaves the pointer there, so the caller can go on with
    // "+1".
    text = "A1+1";
    EXPECT_EQ(CMParseRefText(&R, &text, 0, &P, kCMRefTextDelimited), 0u);
    EXPECT_STREQ(text, "+1");
}

}  // namespace
