// Reference records of every kind resolved against a store of two files and one external link.
#include "core/cellmgr/cmlinks.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "testsupport/store/linked_files.h"
#include "testsupport/store/store_fixture.h"

#include <cstdio>

namespace {

constexpr CMCellAddr A(uint32_t column, uint32_t row, uint32_t sheet)
{
    return CMAddrMake(column, row, sheet);
}

// The store seen by these tests: file 0 on global sheets 0 to 3, file 1 on sheets 4 to 8, and one
// link to a file that is not loaded. Sheet numbers are relative to the file when a record names
// one, and global when its fileId is -1.
class RefTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // File 0 holds global sheets 0-3, file 1 sheets 4-8.
        ASSERT_EQ(CMFileAddSheets(4, 5, -1, 0, &second_), 0u);
        ASSERT_EQ(CMLinkFindOrAdd("other.wk", &link_), 0u);
    }
    void TearDown() override
    {
        // One test installs a reader for links; it is removed before the store is taken down.
        CMLinkSetReader(nullptr);
        StoreTest::TearDown();
    }
    // The record is taken by value so that callers can write it in braces and its address can
    // still be passed on. Handle 0 stands for failure.
    CMRefHandle Counted(CMRefRecord r)
    {
        CMRefHandle h = CMRefNewCounted(&r);
        EXPECT_NE(h, 0u);
        return h;
    }
    int32_t second_ = -1;
    int16_t link_ = 0;
};

// Expected outcome of one resolution. The range and fileId are compared only when code is 0, so
// the zeros in failing cases are fillers.
struct Case {
    const char* what;
    CMRefRecord record;
    uint32_t flags;
    uint32_t code;
    CMCellAddr first, last;
    int16_t fileId;
};

TEST_F(RefTest, EveryKindResolvesToItsRange)
{
    // Entries of names point at their definitions, which hold the ranges (global sheets for a
    // loaded file, the link's own sheets for a link).
    const CMRefHandle def3 = Counted({kCMRefLocalName, 0x80, 0, A(3, 0, 1), A(3, 9, 1)});
    // In records of this sort the field first holds the handle of another record rather than a
    // cell address.
    const CMRefHandle localName = Counted({kCMRefLocalName, 0x80, 0, def3, 0});
    const CMRefHandle def4 = Counted({kCMRefGenerated, 0x80, link_, A(0, 0, 0), A(0, 5, 0)});
    const CMRefHandle def6 = Counted({kCMRefDefinedName, 0x80, 0, A(1, 1, 0), A(2, 3, 0)});
    const CMRefHandle def7 = Counted({kCMRefExternalName, 0x80, link_, A(0, 0, 0), A(0, 0, 0)});
    const CMRefHandle def7Unread = Counted({kCMRefDeleted, 0, link_, 0, 0});
    const CMRefHandle target = Counted({kCMRefPlainRange, 0x80, -1, A(1, 1, 0), A(2, 3, 0)});
    // A chain of handles: def12 leads to the plain range, indirect to def12, and def12Twice to
    // indirect. An entry on def12 reaches the range, while an entry on def12Twice ends at another
    // indirect record and is unusable.
    const CMRefHandle def12 = Counted({kCMRefIndirectName, 0, -1, target, 0});
    const CMRefHandle indirect = Counted({kCMRefIndirectName, 0, -1, def12, 0});
    const CMRefHandle def12Twice = Counted({kCMRefIndirectName, 0, -1, indirect, 0});
    // No handle is stored here, so a name that points at this record has no single range to
    // resolve to.
    const CMRefHandle severalFiles = Counted({kCMRefAnyFileName, 0, -2, 0, 0});
    // File 1 begins at global sheet 4, so its sheets 0 and 1 come out as 4 and 5 with fileId -1. A
    // range in a link keeps its own sheet numbers and its link id. Flag 2 refuses links that are
    // not loaded, and flag 4 leaves the corners as written.
    const Case cases[] = {
        {"kind 2 of a local file",
         {kCMRefCell, 0x80, 0, A(0, 4, 2), A(0, 4, 2)},
         0,
         0,
         A(0, 4, 2),
         A(0, 4, 2),
         -1},
        {"kind 2 of an unloaded link keeps the link",
         {kCMRefCell, 0x80, link_, A(0, 0, 0), A(1, 1, 0)},
         0,
         0,
         A(0, 0, 0),
         A(1, 1, 0),
         link_},
        {"kind 2 past the link's sheets",
         {kCMRefCell, 0x80, link_, A(0, 0, 3), A(1, 1, 3)},
         0,
         kCMRefErrUnusable,
         0,
         0,
         0},
        {"kind 2 of an unloaded link, refused",
         {kCMRefCell, 0x80, link_, A(0, 0, 0), A(0, 0, 0)},
         2,
         kCMRefErrNotLoaded,
         0,
         0,
         0},
        {"kind 15 of file 1 raised by its first sheet",
         {kCMRefPlainRange, 0xFF, int16_t(second_), A(0, 0, 0), A(2, 2, 1)},
         0,
         0,
         A(0, 0, 4),
         A(2, 2, 5),
         -1},
        {"kind 15 corners out of order",
         {kCMRefPlainRange, 0x07, -1, A(5, 9, 2), A(1, 2, 0)},
         0,
         0,
         A(1, 2, 0),
         A(5, 9, 2),
         -1},
        {"kind 15 unordered kept with flag 4",
         {kCMRefPlainRange, 0x07, -1, A(5, 9, 2), A(1, 2, 0)},
         4,
         0,
         A(5, 9, 2),
         A(1, 2, 0),
         -1},
        {"kind 3 range name", {kCMRefLocalName, 0x80, 0, def3, 0}, 0, 0, A(3, 0, 1), A(3, 9, 1), -1},
        {"kind 4 of a link keeps the link",
         {kCMRefGenerated, 0x80, link_, def4, 0},
         0,
         0,
         A(0, 0, 0),
         A(0, 5, 0),
         link_},
        {"kind 5 use of a name", {kCMRefName, 0x80, 0, localName, 0}, 0, 0, A(3, 0, 1), A(3, 9, 1), -1},
        {"kind 6 defined name", {kCMRefDefinedName, 0, 0, def6, 0}, 0, 0, A(1, 1, 0), A(2, 3, 0), -1},
        {"kind 7 of a link", {kCMRefExternalName, 0x80, link_, def7, 0}, 0, 0, A(0, 0, 0), A(0, 0, 0), link_},
        {"kind 7 not read yet",
         {kCMRefExternalName, 0x80, link_, def7Unread, 0},
         0,
         kCMRefErrUnusable,
         0,
         0,
         0},
        {"kind 7 refused with flag 2",
         {kCMRefExternalName, 0x80, link_, def7, 0},
         2,
         kCMRefErrNotLoaded,
         0,
         0,
         0},
        {"kind 8 refused with flag 2",
         {kCMRefGeneratedCached, 0x80, link_, def4, 0},
         2,
         kCMRefErrNotLoaded,
         0,
         0,
         0},
        {"kind 10 undefined", {kCMRefDeleted, 0, 0, def6, 0}, 0, kCMRefErrUnusable, 0, 0, 0},
        {"kind 11 analysis name", {kCMRefAnalysisName, 0, 0, def6, 0}, 0, kCMRefErrAnalysis, 0, 0, 0},
        {"kind 12 indirect", {kCMRefIndirectName, 0, -1, def12, 0}, 0, 0, A(1, 1, 0), A(2, 3, 0), -1},
        {"kind 12 to kind 12 followed once",
         {kCMRefIndirectName, 0, -1, def12Twice, 0},
         0,
         kCMRefErrUnusable,
         0,
         0,
         0},
        {"kind 13 defined once", {kCMRefAnyFileName, 0, -2, def3, 0}, 0, 0, A(3, 0, 1), A(3, 9, 1), -1},
        {"kind 13 defined in several files",
         {kCMRefAnyFileName, 0, -2, severalFiles, 0},
         0,
         kCMRefErrUnusable,
         0,
         0,
         0},
        {"kind 14 free slot", {kCMRefFreeSlot, 0, 0, 0, 0}, 0, kCMRefErrUnusable, 0, 0, 0},
        {"kind 9 unknown", {9, 0, 0, 0, 0}, 0, kCMRefErrUnusable, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMRefRecord out{};
        ASSERT_EQ(CMRefResolve(&c.record, &out, c.flags), c.code);
        // A refused record gives no range to compare.
        if (c.code) continue;
        EXPECT_EQ(out.kind, kCMRefPlainRange);
        EXPECT_EQ(out.first, c.first);
        EXPECT_EQ(out.last, c.last);
        EXPECT_EQ(out.fileId, c.fileId);
        // The result is flagged as ordered except when flag 4 asked for the corners to be left as
        // they are.
        EXPECT_EQ(bool(out.flags & kCMRefInOrder), !(c.flags & 4));
    }
}

TEST_F(RefTest, OrderingLeavesTheMarksInPlace)
{
    // The columns are swapped, 5 and 1 becoming 1 and 5, but bit 0x01 stays where it was. Only the
    // ordered bit is added, so 0x01 becomes 0x81.
    CMRefRecord r{kCMRefPlainRange, 0x01, -1, A(5, 0, 0), A(1, 0, 0)};
    CMRefRecord out{};
    ASSERT_EQ(CMRefResolve(&r, &out, 0), 0u);
    EXPECT_EQ(out.first, A(1, 0, 0));
    EXPECT_EQ(out.flags, 0x81);
}

// A reader of unloaded files whose header says: a worksheet of two sheets with 8192 rows.
const CMLinkReader kTwoSheets = {
    .readHeader = [](const char*, uint32_t* type, uint32_t* lastSheet) -> uint32_t {
        *type = 4096;
        *lastSheet = 1;
        return 0;
    },
};

TEST_F(RefTest, LinkRangesOutsideTheLinkExtentAreRefused)
{
    LinkedFiles files;
    files.File("other.wk");
    CMLinkSetReader(&kTwoSheets);
    // The refresh takes the link's extent from the header, so it has to come before the ranges are
    // resolved.
    ASSERT_EQ(CMLinkRefreshUnloaded(), 0u);
    CMRefRecord sheet{kCMRefCell, 0x80, link_, A(0, 0, 2), A(0, 0, 2)};
    // With 8192 rows the last valid row is 8191, and with lastSheet 1 the last valid sheet is 1.
    // The first two records lie one step beyond these limits and the third sits exactly on them.
    CMRefRecord row{kCMRefCell, 0x80, link_, A(0, 8192, 0), A(0, 8192, 0)};
    CMRefRecord inside{kCMRefCell, 0x80, link_, A(0, 8191, 1), A(0, 8191, 1)};
    CMRefRecord out;
    EXPECT_EQ(CMRefResolve(&sheet, &out, 0), kCMRefErrUnusable);
    EXPECT_EQ(CMRefResolve(&row, &out, 0), kCMRefErrUnusable);
    EXPECT_EQ(CMRefResolveToFile(&row, &out, 0), kCMRefErrUnusable);
    ASSERT_EQ(CMRefResolveToFile(&inside, &out, 0), 0u);
    EXPECT_EQ(out.fileId, link_);
}

// The reverse of raising sheets on resolution: global sheets 5 and 6 lose the 4 that come before
// file 1 and become its sheets 1 and 2.
TEST_F(RefTest, ResolveToFileKeepsTheOwningFile)
{
    CMRefRecord global{kCMRefPlainRange, 0x80, -1, A(0, 0, 5), A(1, 1, 6)};
    CMRefRecord out;
    ASSERT_EQ(CMRefResolveToFile(&global, &out, 0), 0u);
    EXPECT_EQ(out.fileId, second_);
    EXPECT_EQ(out.first, A(0, 0, 1));
    EXPECT_EQ(out.last, A(1, 1, 2));
    // The record carries fileId -1, so the owner has to be worked out from its sheet numbers.
    EXPECT_EQ(CMRefFileId(&global), second_);
    EXPECT_EQ(CMRefRangeFile(&global), second_);
}

TEST_F(RefTest, QuestionsOnRecords)
{
    CMRefHandle target = Counted({kCMRefPlainRange, 0x80, -1, A(0, 2, 0), A(3, 6, 1)});
    CMRefRecord indirect{kCMRefIndirectName, 0, -1, Counted({kCMRefIndirectName, 0, -1, target, 0}), 0};
    CMRefHandle def8 = Counted({kCMRefGeneratedCached, 0x80, link_, A(0, 0, 0), A(0, 0, 0)});
    CMRefRecord unloaded{kCMRefGeneratedCached, 0x80, link_, def8, 0};
    CMRefRecord linkCell{kCMRefCell, 0x80, link_, A(0, 0, 0), A(0, 0, 0)};
    CMRefRecord anyName{kCMRefName, 0, -2, target, 0};
    CMRefRecord deleted{kCMRefDeleted, 0, 0, target, 0};
    // The changed mark shares a byte with the kind. CMRefKind removes it, but CMRefIsNotRange does
    // not, so a marked plain range is reported as not being a range.
    CMRefRecord changed{uint8_t(kCMRefPlainRange | kCMRefChanged), 0x80, -1, 0, 0};

    // The pointers are compared, so the stored record itself has to be returned and not a copy of
    // it.
    EXPECT_EQ(CMRefDeref(&indirect), CMRefGet(target));
    EXPECT_EQ(CMRefIndirectTarget(&indirect), CMRefGet(target));
    EXPECT_EQ(CMRefKind(&changed), kCMRefPlainRange);
    EXPECT_EQ(CMRefIsNotRange(&changed), 1u);  // the whole kind byte is compared
    EXPECT_EQ(CMRefIsNotRange(CMRefGet(target)), 0u);
    EXPECT_EQ(CMRefIsResolvable(&indirect), 1u);
    EXPECT_EQ(CMRefIsResolvable(&anyName), 0u);
    EXPECT_EQ(CMRefIsResolvable(&unloaded), 0u);
    EXPECT_EQ(CMRefIsResolvable(&linkCell), 0u);
    EXPECT_EQ(CMRefIsUnresolved(&unloaded), 1u);
    EXPECT_EQ(CMRefIsUnresolved(&linkCell), 1u);
    EXPECT_EQ(CMRefIsUnresolved(&indirect), 0u);

    EXPECT_EQ(CMRefFirstAddr(&indirect), A(0, 2, 0));
    EXPECT_EQ(CMRefLastAddr(&indirect), A(3, 6, 1));
    // Both corners count: sheets 0 to 1 make 2, columns 0 to 3 make 4, and rows 2 to 6 make 5.
    EXPECT_EQ(CMRefSheetCount(&indirect), 2u);
    EXPECT_EQ(CMRefColCount(&indirect), 4u);
    EXPECT_EQ(CMRefRowCount(&indirect), 5u);
    // The flag starts at 1 so that the check proves the call cleared it.
    uint32_t ok = 1;
    EXPECT_EQ(CMRefFirstAddrChecked(&deleted, &ok), CMCellAddr(-1));
    EXPECT_EQ(ok, 0u);
    EXPECT_EQ(CMRefLastAddr(&deleted), CMCellAddr(-1));
    // A record that can't be resolved counts as one row and one column, not zero, so the count
    // alone doesn't tell a failure from a single cell.
    EXPECT_EQ(CMRefRowCount(&deleted), 1u);
    EXPECT_EQ(CMRefColCount(&deleted), 1u);
    EXPECT_EQ(CMRefTestMark(&unloaded), 64u);
    // Otherwise the answer is whether the reference was written in the range form.
    CMRefRecord rangeForm, cellForm;
    // Both corners are the same cell, yet the range form is recorded in a flag. Clearing that flag
    // alone changes the answer from 64 to 0.
    CMRefMakeRange(&rangeForm, A(0, 1, 0), A(0, 1, 0));
    cellForm = rangeForm;
    cellForm.flags &= uint8_t(~kCMRefTwoCorners);
    EXPECT_EQ(CMRefTestMark(&rangeForm), 64u);
    EXPECT_EQ(CMRefTestMark(&cellForm), 0u);

    // Each box lists row, column and sheet of its first corner, then the same for its last. The
    // first box starts on the target's last cell, row 6, column 3, sheet 1; the second starts at
    // row 7, just below it.
    const uint32_t meets[6] = {6, 3, 1, 10, 9, 3};
    const uint32_t misses[6] = {7, 0, 0, 10, 9, 3};
    EXPECT_EQ(CMRefOverlaps(&indirect, meets), 1u);
    EXPECT_EQ(CMRefOverlaps(&indirect, misses), 0u);
}

TEST_F(RefTest, CellsAtOffsetsAndNameRanges)
{
    CMRefRecord range{kCMRefPlainRange, 0x80, -1, A(1, 1, 4), A(2, 3, 5)};
    CMCellAddr cell = 0;
    // The offsets count from the first corner in the order column, row, sheet: 1 + 1, 1 + 2 and 4
    // + 1 give column 2, row 3, sheet 5.
    EXPECT_EQ(CMRangeCellAt(&range, 1, 2, 1, &cell), 0);
    EXPECT_EQ(cell, A(2, 3, 5));
    // The range is two columns wide and three rows high, so offsets 2 and 3 are the first ones
    // outside.
    EXPECT_EQ(CMRangeCellAt(&range, 2, 0, 0, &cell), -1);
    EXPECT_EQ(CMRangeCellAt(&range, 0, 3, 0, &cell), -1);
    CMRefRecord linked{kCMRefCell, 0x80, link_, A(0, 0, 0), A(0, 9, 0)};
    // The result 1 instead of 0 tells the caller that the address belongs to a link and counts the
    // link's own sheets.
    EXPECT_EQ(CMRangeCellAt(&linked, 0, 9, 0, &cell), 1);
    EXPECT_EQ(cell, A(0, 9, 0));

    CMRefHandle name;
    // The range is given on global sheets 4 and 5, but the name belongs to file 1, so it is read
    // back on that file's sheets 0 and 1.
    ASSERT_EQ(CMNameDefine("Totals", &range, int16_t(second_), &name, 1), 0u);
    CMRefRecord out;
    ASSERT_EQ(CMRefEntryRange(CMRefGet(name), &out), 0u);
    EXPECT_EQ(out.first, A(1, 1, 0));
    EXPECT_EQ(out.last, A(2, 3, 1));
    EXPECT_EQ(out.fileId, second_);
}

const CMStoreHooks kNamedFiles = {
    .fileName = [](uint16_t file, char* out, uint32_t room) -> int32_t {
        return std::snprintf(out, room, "%s", file == 0 ? "budget.wk" : "costs.wk");
    },
};

TEST_F(RefTest, ReferencesAreWrittenWithFileParts)
{
    CMStoreSetHooks(&kNamedFiles);
    CMRefRecord box;
    CMRefHandle total = 0;
    ASSERT_EQ(CMNameDefine("TOTAL", CMRefMakeRange(&box, A(0, 0, 0), A(1, 1, 0)), 0, &total, 1), 0u);
    // References are written as seen from the first cell of file 0. Parts shared with that place
    // are left out, which is why the first case has neither a file nor a sheet.
    const CMTextContext fromFirst{A(0, 0, 0), 0};
    // Flags 0x3F give text without any $, while flags 0 put $ before every part. A link writes
    // both corners even when they are equal, unless kCMTextKeepForm asks for the recorded form.
    struct TextCase {
        const char* id;
        CMRefRecord record;
        uint32_t flags;
        const char* text;
    } cases[] = {
        {"own file", {kCMRefPlainRange, 0x3F, 0, A(0, 0, 0), A(1, 6, 0)}, 0, "A1..B7"},
        {"other file", {kCMRefPlainRange, 0x3F, 1, A(0, 0, 0), A(0, 0, 0)}, 0, "<<costs.wk>>A:A1"},
        {"link", {kCMRefPlainRange, 0x3F, link_, A(0, 0, 0), A(0, 0, 0)}, 0, "<<other.wk>>A:A1..A:A1"},
        {"link, one corner",
         {kCMRefPlainRange, 0x3F, link_, A(0, 0, 0), A(0, 0, 0)},
         kCMTextKeepForm,
         "<<other.wk>>A:A1"},
        {"unspecified file", {kCMRefPlainRange, 0, -2, A(0, 0, 0), A(0, 0, 0)}, 0, "<<?>>$A:$A$1..$A:$A$1"},
    };
    for (const TextCase& c : cases) {
        char buffer[64];
        char* cursor = buffer;
        ASSERT_TRUE(CMRefToTextInFile(&c.record, &fromFirst, &cursor, sizeof buffer, c.flags)) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
        // The cursor ends on the closing zero, so a caller could continue writing there. It also
        // means that the cursor has to be set back to the buffer before each call below.
        EXPECT_EQ(*cursor, 0) << c.id;
    }
    // A use of the name is written by the name; the defined name itself by its range.
    CMRefHandle use = CMRefInternName(total, 0, 0, 0);
    char buffer[64];
    char* cursor = buffer;
    ASSERT_TRUE(CMRefToTextInFile(CMRefGet(use), &fromFirst, &cursor, sizeof buffer, kCMTextAbsolute));
    EXPECT_STREQ(buffer, "$TOTAL");
    const CMTextContext fromSecond{A(0, 0, 0), int16_t(second_)};
    cursor = buffer;
    ASSERT_TRUE(CMRefToTextInFile(CMRefGet(use), &fromSecond, &cursor, sizeof buffer, 0));
    // Seen from the other file, the name needs its file in front.
    EXPECT_STREQ(buffer, "<<budget.wk>>TOTAL");
    cursor = buffer;
    ASSERT_TRUE(CMRefToTextInFile(CMRefGet(total), &fromFirst, &cursor, sizeof buffer, 0));
    EXPECT_STREQ(buffer, "A1..B2");
    CMRefUse(use, 0);
    // Global sheets: sheet 5 is the second file's B, seen from the first file.
    cursor = buffer;
    CMRefRecord global;
    CMRefMakeRange(&global, A(2, 4, 5), A(2, 4, 5));
    global.flags = 0x3F;
    ASSERT_TRUE(CMGlobalRangeToText(&global, A(0, 0, 0), 1, &cursor, sizeof buffer, 0));
    // Sheet 5 less the 4 sheets of the first file is sheet 1 of the second, written B. Column 2
    // and row 4 give C5.
    EXPECT_STREQ(buffer, "<<costs.wk>>B:C5");
    cursor = buffer;
    ASSERT_TRUE(CMGlobalRangeToTextAtSheet(&global, 5, &cursor, sizeof buffer, 0));
    // From sheet 5 itself the file and the sheet are both understood, so only the cell remains.
    EXPECT_STREQ(buffer, "C5");
    cursor = buffer;
    ASSERT_TRUE(CMAddrToText(0, A(2, 4, 1), A(0, 0, 0), &cursor, sizeof buffer, 0));
    EXPECT_STREQ(buffer, "$B:$C$5");
    cursor = buffer;
    // The text is 16 characters long and does not fit in 10 bytes. The call fails and leaves an
    // empty string rather than a part of the reference.
    EXPECT_FALSE(CMRefToTextInFile(&cases[1].record, &fromFirst, &cursor, 10, 0));  // no room
    EXPECT_EQ(buffer[0], 0);
    CMStoreSetHooks(nullptr);
    cursor = buffer;
    ASSERT_TRUE(CMRefToTextInFile(&cases[1].record, &fromFirst, &cursor, sizeof buffer, 0));
    EXPECT_STREQ(buffer, "<<?>>A:A1");  // no document to name the file
}

}  // namespace
