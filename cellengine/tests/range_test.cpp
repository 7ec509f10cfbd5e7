// Range objects: the corner order they were given, the extent cache and its questions, their
// properties, the structural changes they follow and tell their watchers of, and what a range
// whose cells were deleted answers.
#include "cellengine/cedocops.h"
#include "cellengine/cenames.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cerangeextent.h"
#include "cellengine/cerangewatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "testsupport/engine/folder_fixture.h"

#include <string>
#include <vector>

namespace {

// A watcher of ranges: the notices it heard, in order.
class Listener final : public TKcBasicObject, public TKcListenIface {
public:
    Listener() : TKcBasicObject(kTKModeNotNew) {}
    TKcObject* GetNamedObject() override { return this; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t) override
    {
        heard.push_back(code);
        return 0;
    }
    // Tells how often one code was heard, so a test can show that a change was announced once and
    // not once per moved cell.
    uint32_t Count(uint32_t code) const { return uint32_t(std::count(heard.begin(), heard.end(), code)); }
    std::vector<uint32_t> heard;
};

// Extents here are six words: column, row and sheet of one corner, then the same of the other, all
// counted from zero. So {2, 4, 0, 0, 0, 0} is C5..A1.
class RangeTest : public FolderTest {
protected:
    // Copies the extent out of the range. By default the smaller corner comes first;
    // kRGFlagAsGiven keeps the corners as they were passed to Make.
    static std::vector<uint16_t> ExtentOf(RGcRange* r, uint32_t flags = kRGFlagNormalised)
    {
        uint16_t e[6];
        r->Extent(e, flags);
        return std::vector<uint16_t>(e, e + 6);
    }
    static std::string TextOf(RGcRange* r, uint32_t flags = 0)
    {
        char text[kCERefTextRoom];
        r->holder.GetText(text, 0, sizeof text, flags);
        return text;
    }
};

using Words = std::vector<uint16_t>;

TEST_F(RangeTest, ARangeKeepsTheOrderItsCornersWereGivenIn)
{
    RGcRange* r = Make({2, 4, 0, 0, 0, 0});  // C5..A1
    EXPECT_EQ(ExtentOf(r), (Words{0, 0, 0, 2, 4, 0}));
    EXPECT_EQ(ExtentOf(r, kRGFlagAsGiven), (Words{2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(r->state & kRGOrientation, kRGRowsReversed | kRGColumnsReversed);
    // "First" means the corner given first, not the smallest: the first column is 2 and the last
    // is 0. The counts below don't depend on that order and include both ends, so columns 2 to 0
    // make 3 and rows 4 to 0 make 5.
    EXPECT_EQ(CERangeFirstColumn(r), 2);
    EXPECT_EQ(CERangeFirstRow(r), 4);
    EXPECT_EQ(CERangeLastColumn(r), 0);
    EXPECT_EQ(CERangeColCount(r), 3u);
    EXPECT_EQ(CERangeRowCount(r), 5u);
    EXPECT_EQ(CERangeSheetCount(r), 1u);
    EXPECT_EQ(TextOf(r), "C5..A1");
    r->RefreshExtent();
    EXPECT_EQ(TextOf(r), "C5..A1") << "a refresh keeps the order";

    RGcRange* one = Make({3, 7, 1, 3, 7, 1});
    EXPECT_EQ(CERangeColCount(one) * CERangeRowCount(one) * CERangeSheetCount(one), 1u);
    EXPECT_EQ(one->IsMultiCell(), 0u);
    EXPECT_EQ(r->IsMultiCell(), 1u);
}

TEST_F(RangeTest, MakingOneRowColumnOrSheet)
{
    RGcRange* r = Make({1, 2, 0, 3, 4, 2});
    // The argument is a row of the sheet, not an offset into the range: rows 2 to 4 become row 3
    // alone, while columns and sheets stay. The two calls below do the same for their own axis,
    // each working on what the previous one left.
    r->MakeOneRow(3);
    EXPECT_EQ(ExtentOf(r), (Words{1, 3, 0, 3, 3, 2}));
    r->MakeOneColumn(2);
    EXPECT_EQ(ExtentOf(r), (Words{2, 3, 0, 2, 3, 2}));
    r->MakeOneSheet(1);
    EXPECT_EQ(ExtentOf(r), (Words{2, 3, 1, 2, 3, 1}));
}

TEST_F(RangeTest, CornersAndTextAsProperties)
{
    Number(1, 1, 0, 42);
    RGcRange* r = Make({1, 1, 0, 2, 5, 1});
    struct {
        uint32_t id;
        uint32_t expected;
    } cases[] = {{kRGPropFirstSheet, 0}, {kRGPropFirstRow, 1}, {kRGPropFirstColumn, 1},
                 {kRGPropLastSheet, 1},  {kRGPropLastRow, 5},  {kRGPropLastColumn, 2}};
    TKValue v;
    TKValueInitRecord(&v);
    for (const auto& c : cases) {
        // The corner properties count from zero, unlike the text read further down: last row 5
        // here is row 6 in "C6". The one value record serves every read and is cleared after the
        // last.
        r->GeometryProperty(&v, c.id, kTKModeRead);
        EXPECT_EQ(v.type, kTKValShort) << std::hex << c.id;
        EXPECT_EQ(uint32_t(TKValueLong(&v)), c.expected) << std::hex << c.id;
    }
    r->GeometryProperty(&v, kRGPropText, kTKModeRead);
    // The range spans two sheets, so both corners carry a sheet letter; the one-sheet range of the
    // first test gave plain "C5..A1".
    EXPECT_STREQ(TKValueText(&v), "A:B2..B:C6");
    // This property gives the content of the first corner's cell, the 42 stored in B2, and not its
    // address.
    r->GeometryProperty(&v, kRGPropFirstCell, kTKModeRead);
    EXPECT_EQ(v.type, kTKValReal);
    EXPECT_EQ(TKValueReal(&v), 42);
    TKValueClear(&v);
}

TEST_F(RangeTest, AnAddressTypedInADocumentNamesThatDocumentsCells)
{
    const struct {
        CEDocument* doc;
        const char* text;
        // Resolved addresses number the sheets across the open files. The second document's first
        // sheet is global sheet 3, so its "B:" is sheet 4.
        uint32_t sheet;  // global
    } cases[] = {{doc_, "A1..B2", 0}, {second_, "A1..B2", 3}, {second_, "B:A1..B:B2", 4}};
    for (const auto& c : cases) {
        CEcRefHolder holder;
        ASSERT_EQ(CERefHolderSetText(&holder, c.text, c.doc, 0, 0), 0u) << c.text;
        CMRefRecord range;
        ASSERT_EQ(CMRefResolve(holder.Reference(), &range, 0), 0u) << c.text;
        EXPECT_EQ(range.first, CMAddrMake(0, 0, c.sheet)) << c.text;
        EXPECT_EQ(range.last, CMAddrMake(1, 1, c.sheet)) << c.text;
    }
}

TEST_F(RangeTest, AHolderKnowsWhetherItsTargetLiesInItsOwnersFile)
{
    const char* name = "/tmp/OWNERFILE.VYN";
    // The name has to be set before the link is made from the same name: the check of the file id
    // below relies on the link finding the second document's file.
    ASSERT_EQ(CEDocSetFileName(second_, name), 0u);
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd(name, &link), 0u);
    ASSERT_EQ(CMLinkFileId(link), int32_t(other_->fileId));
    const uint16_t sales[6] = {1, 1, 0, 2, 4, 0};
    CENameDefineExtent(folder_, "SALES", sales);
    // Both records mean A1..B2 on the first sheet of the second file. The linked one counts sheets
    // from that file's start, hence sheet 0, while the global one made below needs sheet 3.
    CMRefRecord global, linked{kCMRefCell, 0, link, CMAddrMake(0, 0, 0), CMAddrMake(1, 1, 0)};
    CMRefMakeRange(&global, CMAddrMake(0, 0, 3), CMAddrMake(1, 1, 3));  // the second file's first sheet
    const struct {
        const char* id;
        const CMRefRecord* record;  // null: the name SALES of the first document
        CEDocument* owner;
        uint32_t expected;
    } cases[] = {
        {"global sheets of the owner's file", &global, second_, 1},
        {"global sheets of another file", &global, doc_, 0},
        {"a link loaded as the owner's file", &linked, second_, 1},
        {"a link loaded as another file", &linked, doc_, 0},
        {"a name of the owner's file", nullptr, doc_, 1},
        {"a name of another file", nullptr, second_, 0},
        {"no owner", &global, nullptr, 0},
    };
    for (const auto& c : cases) {
        CEcRefHolder holder;
        if (c.record)
            holder.SetRef(c.record, c.owner);
        else {
            // The name is parsed against the first document, which defines it, and only then is
            // the owner replaced. That lets the name's file and the owner's file differ in the
            // last name case.
            ASSERT_EQ(CERefHolderParseRef(&holder, "SALES", doc_), 1u);
            holder.owner = c.owner;
        }
        EXPECT_EQ(CERefHolderInOwnerFile(&holder), c.expected) << c.id;
    }
    CEcRefHolder empty;
    empty.owner = doc_;
    EXPECT_EQ(CERefHolderInOwnerFile(&empty), 0u) << "an empty holder";
    // Unbinding comes after the loop because the link cases there need the file loaded. The record
    // and owner used next are those of the case that answered 1, so only the binding makes the
    // difference.
    ASSERT_EQ(CMLinkBind(link, -1, 0, 0), 0u);
    CEcRefHolder unloaded;
    unloaded.SetRef(&linked, second_);
    EXPECT_EQ(CERefHolderInOwnerFile(&unloaded), 0u) << "a link whose file is not loaded";
}

TEST_F(RangeTest, ExtentTests)
{
    RGcRange* r = Make({2, 10, 0, 4, 20, 1});
    // Both bounds are inclusive: rows 10 to 20 lie inside 10 to 20. Columns 2 to 4 fail against 1
    // to 3 below because the last column sticks out.
    EXPECT_EQ(CERangeRowsInside(r, 10, 20), 1u);
    EXPECT_EQ(CERangeRowsInside(r, 21, 15), 0u) << "a above the last row";
    EXPECT_EQ(CERangeColumnsInside(r, 2, 4), 1u);
    EXPECT_EQ(CERangeColumnsInside(r, 1, 3), 0u);
    // These limits are three pairs of low and high, not two corners as in an extent.
    const uint32_t around[6] = {0, 255, 0, 255, 0, 65535};
    const uint32_t beside[6] = {0, 1, 5, 9, 0, 65535};
    EXPECT_EQ(CERangeOverlaps(r, around), 1u);
    EXPECT_EQ(CERangeOverlaps(r, beside), 0u);
    const uint16_t extent[6] = {2, 10, 0, 4, 20, 1};
    EXPECT_EQ(CERangeEquals(r, extent), 1u);
    // On the first sheet, a covers 0 to 5 both ways, b 3 to 9 and c 6 to 9. So a and b share 3 to
    // 5, a and c share nothing, and of a's corners only (5, 5) lies in b.
    const uint16_t a[6] = {0, 0, 0, 5, 5, 0}, b[6] = {3, 3, 0, 9, 9, 0}, c[6] = {6, 6, 0, 9, 9, 0};
    EXPECT_EQ(CEExtentOverlaps(a, b), 1u);
    EXPECT_EQ(CEExtentOverlaps(a, c), 0u);
    EXPECT_EQ(CEExtentCornersInside(a, b), 1u) << "only the last corner lies in b";
    EXPECT_EQ(CEExtentBothCornersInside(a, b), 0u);
    EXPECT_EQ(CEExtentBothCornersInside(c, b), 1u);
    // Each axis is put in order on its own: columns 9 and 3, rows 9 and 3, and sheets 1 and 0 are
    // all swapped.
    uint16_t swapped[6] = {9, 9, 1, 3, 3, 0};
    CEExtentNormalise(swapped);
    EXPECT_EQ(Words(swapped, swapped + 6), (Words{3, 3, 0, 9, 9, 1}));
    CMRefRecord outer{}, inner{};
    CMRefMakeRange(&outer, CMAddrMake(0, 0, 0), CMAddrMake(5, 5, 1));
    // The inner range shares its last corner with the outer one, so a common edge still counts as
    // contained.
    CMRefMakeRange(&inner, CMAddrMake(1, 1, 1), CMAddrMake(5, 5, 1));
    EXPECT_EQ(CERangeContains(&outer, &inner), 1u);
    EXPECT_EQ(CERangeContains(&inner, &outer), 0u);
}

TEST_F(RangeTest, TheUsedCellsOfARangeAreWalkedUntilTheVisitorStops)
{
    Number(1, 1, 1, 1, second_);
    Number(2, 3, 1, 2, second_);
    Number(1, 2, 0, 3, second_);
    Number(6, 6, 1, 4, second_);  // outside
    struct Recorder final : CERangeVisitor {
        uint32_t VisitCell(const CERangeCell& cell) override
        {
            seen.push_back({cell.column, cell.sheet, uint16_t(CMAddrRow(cell.address))});
            // A result other than zero ends the walk and becomes its return value. With stopAt at
            // 0 the walk never stops early, as the size is at least 1 once a cell was added.
            return seen.size() == stopAt ? 7 : 0;
        }
        std::vector<Words> seen;
        size_t stopAt = 0;
    } recorder;
    RGcRange* r = Make({1, 1, 0, 2, 3, 1}, other_);
    EXPECT_EQ(RGRangeForEachCell(r, &recorder, 0), 0u);
    // Each entry is column, sheet, row. The sheets count from the range's own file, so they read 0
    // and 1 although that file starts at global sheet 3.
    EXPECT_EQ(recorder.seen, (std::vector<Words>{{1, 0, 2}, {1, 1, 1}, {2, 1, 3}}))
        << "sheet by sheet, column by column";
    EXPECT_EQ(r->visitor, nullptr);
    recorder.seen.clear();
    recorder.stopAt = 2;
    EXPECT_EQ(RGRangeForEachCell(r, &recorder, 0), 7u);
    EXPECT_EQ(recorder.seen.size(), 2u);
}

TEST_F(RangeTest, AnAttachedRangeFollowsInsertedAndDeletedLinesAndSheetsAndIsTold)
{
    // The store moves what lies within the cells in use: the range holds some.
    Number(1, 1, 1, 1);
    Number(2, 2, 1, 2);
    RGcRange* r = Make({1, 1, 1, 2, 2, 1});  // B:B2..B:C3
    Listener listener;
    r->AddLink(&listener, TKNoticeRenamed, 0);
    EXPECT_TRUE(r->state & kRGSubscribed);
    CERangeObjAttach(r, 0);
    EXPECT_NE(r->holder.Shared(), 0u);
    EXPECT_EQ(ExtentOf(r), (Words{1, 1, 1, 2, 2, 1}));

    // The cell lies in column A, left of the watched range, yet the insertion shifts columns B and
    // C too: whole rows are inserted.
    RGcRange* row = Make({0, 0, 1, 0, 0, 1});
    EXPECT_EQ(RGRangeInsertRows(row, 0), 0u);
    EXPECT_EQ(ExtentOf(r), (Words{1, 2, 1, 2, 3, 1}));
    EXPECT_EQ(listener.Count(TKNoticeRenamed), 1u) << "told once, at the end of the change";

    RGcRange* column = Make({0, 0, 1, 0, 0, 1});
    EXPECT_EQ(RGRangeInsertColumns(column, 0), 0u);
    EXPECT_EQ(ExtentOf(r), (Words{2, 2, 1, 3, 3, 1}));
    EXPECT_EQ(listener.Count(TKNoticeRenamed), 2u);

    EXPECT_EQ(CEInsertSheets(doc_, 0, 1, 1), 0u);
    // The range now lies on sheet 2, so the ranges made for the later changes must name sheet 2 as
    // well.
    EXPECT_EQ(ExtentOf(r), (Words{2, 2, 2, 3, 3, 2}));
    EXPECT_EQ(listener.Count(TKNoticeRenamed), 3u);

    RGcRange* above = Make({0, 0, 2, 0, 0, 2});
    EXPECT_EQ(RGRangeDeleteRows(above, 0), 0u);
    EXPECT_EQ(ExtentOf(r), (Words{2, 1, 2, 3, 2, 2}));
    EXPECT_EQ(listener.Count(TKNoticeRenamed), 4u);

    // A change that does not reach the range leaves it alone and untold.
    RGcRange* below = Make({0, 30, 2, 0, 30, 2});
    EXPECT_EQ(RGRangeInsertRows(below, 0), 0u);
    EXPECT_EQ(ExtentOf(r), (Words{2, 1, 2, 3, 2, 2}));
    EXPECT_EQ(listener.Count(TKNoticeRenamed), 4u);
    // The listener lives on this function's stack, so the range must drop its link before the
    // function returns.
    r->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(RangeTest, ARangeWhoseCellsAreDeletedNoLongerResolves)
{
    Number(1, 4, 0, 1);
    Number(2, 5, 0, 2);
    Number(0, 9, 0, 3);
    RGcRange* r = Make({1, 4, 0, 2, 5, 0});
    CERangeObjAttach(r, 0);
    folder_->MaintainRange(r);
    // Only column A is named, but whole rows 4 and 5 go, and these are all the rows the range in
    // columns B and C has.
    RGcRange* rows = Make({0, 4, 0, 0, 5, 0});
    EXPECT_EQ(RGRangeDeleteRows(rows, 0), 0u);
    EXPECT_EQ(CERefHolderIsResolvable(&r->holder), 0u);
    r->RefreshExtent();
    // An extent without cells has 0xFFFF in all six words, which must not be taken for a real
    // corner.
    EXPECT_EQ(ExtentOf(r), (Words(6, 0xFFFF)));
    EXPECT_TRUE(r->state & kRGUnresolved);
    EXPECT_EQ(r->CastTo(kCETraitRangeGeometry), nullptr);
    EXPECT_EQ(r->CastTo(kCETraitRangeData), nullptr);
    EXPECT_NE(r->CastTo(kTKTraitLinkIface), nullptr) << "its framework parts stay";
    EXPECT_EQ(r->document, nullptr) << "the document let it go";
}

TEST_F(RangeTest, AnUnresolvableRangeRefusesItsCellDataWithTheCode)
{
    RGcRange* r = Make({1, 1, 0, 1, 1, 0});
    CEcRefHolder empty;
    // Replacing the holder's content leaves the range without a target, and no refresh follows.
    // Here the cast raises the reference error, whereas the refreshed range of the test above
    // answered null.
    r->holder.CopyFrom(&empty);
    TKCaught caught = TKCatch([&] { r->CastTo(kCETraitRangeData); });
    EXPECT_TRUE(caught.raised);
    EXPECT_EQ(caught.code, kCMRefErrNotLoaded);
}

}  // namespace
