// The classic data query over the fixture's table: its commands by id on the document's
// reserved input, criteria and output ranges; the last operation run again, forgotten by the
// reset, saved and read back in its list's place; find stepping through the matching records;
// the undo of the reset and of the modify extract; the output's sheets shown again.
#include "query/tests/table_fixture.h"

#include "query/dqclassic.h"

#include "cellengine/cenames.h"
#include "cellengine/cesheet.h"
#include "testsupport/kernel/archive_fixture.h"

namespace {

class ClassicTest : public QueryTableTest {
protected:
    void SetUp() override
    {
        QueryTableTest::SetUp();
        classic_ = static_cast<DQcDataClassic*>(tool_->CreateObject(kDQcDataClassicId, folder_, nullptr, 0));
        ASSERT_NE(classic_, nullptr);
    }
    void TearDown() override
    {
        delete classic_;
        QueryTableTest::TearDown();
    }
    void Preset(uint32_t id, std::initializer_list<uint16_t> extent)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(Make(extent))), kTKValObject);
        ASSERT_EQ(TKCatch([&] { TKSetById(folder_, 0, id, &v, kTKCallQuiet); }).code, 0u);
    }
    // The table A1..C6, the criteria E1..E2 (Region over the value), the output G1..H1 headed
    // Name and Amount.
    void Ranges(const char* region)
    {
        Label(4, 0, "Region");
        Label(4, 1, region);
        Label(6, 0, "Name");
        Label(7, 0, "Amount");
        Preset(kDQPresetQueryInputs, {0, 0, 0, 2, 5, 0});
        Preset(kDQPresetQueryCriteria, {4, 0, 0, 4, 1, 0});
        Preset(kDQPresetQueryOutput, {6, 0, 0, 7, 0, 0});
    }
    uint32_t Command(uint32_t id) { return Run(classic_, id); }
    std::vector<std::string> Output() { return Rows(6, 1, 2); }
    // How many of the input, criteria and output ranges the folder holds.
    uint32_t PresetsHeld()
    {
        uint32_t held = 0;
        for (uint32_t id : {kDQPresetQueryInputs, kDQPresetQueryCriteria, kDQPresetQueryOutput}) {
            TKValue v;
            TKValueInitRecord(&v);
            TKGetById(folder_, 0, id, &v);
            held += v.payload != 0;
            TKValueClear(&v);
        }
        return held;
    }

    DQcDataClassic* classic_ = nullptr;
};

TEST_F(ClassicTest, CommandsRunOnTheReservedRanges)
{
    Ranges("east");
    struct Case {
        uint32_t command;
        std::vector<std::string> output;
    } cases[] = {
        {kDQMethodQueryExtract, {"'apple 5.000000", "'plum 7.000000"}},
        {kDQMethodQueryUnique, {"'apple 5.000000", "'plum 7.000000"}},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(Command(k.command), 0u) << k.command;
        EXPECT_EQ(Output(), k.output) << k.command;
    }
    // Unique keeps one record of equal output fields.
    Label(0, 3, "apple");
    Number(2, 3, 0, 5);
    ASSERT_EQ(Command(kDQMethodQueryUnique), 0u);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'apple 5.000000"}));
    EXPECT_EQ(classic_->last, kDQClassicUnique);

    // Delete takes the matching records out of the table and names the input.
    ASSERT_EQ(Command(kDQMethodQueryDelete), 0u);
    EXPECT_EQ(Rows(0, 1, 1), (std::vector<std::string>{"'pear", "'fig", "'kiwi"}));
    char text[kCERefTextRoom] = "";
    EXPECT_EQ(TKCatch([&] { CENameText(folder_, "QUERY_INPUT", text, sizeof text); }).code, 0u);
}

TEST_F(ClassicTest, TheLastOperationRepeatsUntilReset)
{
    Ranges("west");
    ASSERT_EQ(Command(kDQMethodQueryExtract), 0u);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'pear 3.000000", "'kiwi 4.000000"}));
    // An edited record shows at the repeat.
    Number(2, 2, 0, 9);
    ASSERT_EQ(TKCatch([&] { classic_->RunLast(); }).code, 0u);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'pear 9.000000", "'kiwi 4.000000"}));
    // Reset forgets the ranges and the operation: the repeat does nothing.
    ASSERT_EQ(Command(kDQMethodQueryReset), 0u);
    EXPECT_EQ(classic_->last, kDQClassicNone);
    EXPECT_EQ(PresetsHeld(), 0u);
    Number(2, 5, 0, 1);
    ASSERT_EQ(TKCatch([&] { classic_->RunLast(); }).code, 0u);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'pear 9.000000", "'kiwi 4.000000"}));
    // Without ranges an operation is refused.
    EXPECT_EQ(Command(kDQMethodQueryExtract), kDBErrNoOutput);
}

TEST_F(ClassicTest, ModifyExtractReplaceInsertAndCancel)
{
    Ranges("north");
    ASSERT_EQ(Command(kDQMethodQueryModifyExtract), 0u);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'fig 2.000000"}));
    EXPECT_EQ(classic_->last, kDQClassicNone) << "a modify extract is not repeated";
    // The edited record goes back into the table; a second replace has nothing kept.
    Number(7, 1, 0, 20);
    ASSERT_EQ(Command(kDQMethodQueryModifyReplace), 0u);
    EXPECT_EQ(Value(2, 4, 0), 20);
    EXPECT_EQ(Command(kDQMethodQueryModifyReplace), kDBErrNotKept);
    // Cancel drops what is kept: replace then has nothing.
    ASSERT_EQ(Command(kDQMethodQueryModifyExtract), 0u);
    ASSERT_EQ(Command(kDQMethodQueryModifyCancel), 0u);
    EXPECT_EQ(Command(kDQMethodQueryModifyReplace), kDBErrNotKept);
    // Insert appends the output range's records to the table; headings alone append nothing.
    Label(6, 1, "lime");
    Number(7, 1, 0, 6);
    EXPECT_EQ(Command(kDQMethodQueryModifyInsert), kDBErrHeaderOnly);
    Preset(kDQPresetQueryOutput, {6, 0, 0, 7, 1, 0});
    ASSERT_EQ(Command(kDQMethodQueryModifyInsert), 0u);
    EXPECT_EQ(Text(0, 6, 0), "'lime");
    EXPECT_EQ(Value(2, 6, 0), 6);
}

TEST_F(ClassicTest, FindStepsThroughTheMatchingRecords)
{
    Ranges("west");
    const std::vector<uint32_t> rows = {2, 5};
    for (uint32_t row : rows) {
        ASSERT_EQ(Command(kDQMethodQueryFind), 0u) << row;
        EXPECT_TRUE(classic_->finding);
        EXPECT_EQ(CMAddrRow(classic_->found.first), row);
    }
    // Past the last record find mode ends quietly; the next find starts again.
    ASSERT_EQ(Command(kDQMethodQueryFind), 0u);
    EXPECT_FALSE(classic_->finding);
    ASSERT_EQ(Command(kDQMethodQueryFind), 0u);
    EXPECT_EQ(CMAddrRow(classic_->found.first), rows.front());
    // Another operation ends find mode; criteria that match nothing find nothing, quietly.
    ASSERT_EQ(Command(kDQMethodQueryExtract), 0u);
    EXPECT_FALSE(classic_->finding);
    Label(4, 1, "south");
    EXPECT_EQ(Command(kDQMethodQueryFind), 0u);
    EXPECT_FALSE(classic_->finding);
}

TEST_F(ClassicTest, TheLastOperationIsSavedByItsPlace)
{
    struct Case {
        uint8_t last;
        uint8_t loaded;
    } cases[] = {
        {kDQClassicNone, kDQClassicNone},          {kDQClassicDelete, kDQClassicDelete},
        {kDQClassicFind, kDQClassicFind},          {kDQClassicModifyInsert, kDQClassicModifyInsert},
        {kDQClassicModifyReplace, kDQClassicNone}, {kDQClassicModifyExtract, kDQClassicNone},
    };
    for (const Case& k : cases) {
        classic_->last = k.last;
        MemoryArchive archive;
        std::string bytes = archive.Write(0, [&](TKArchiveRecord* r) { classic_->Save(r); });
        DQcDataClassic copy(static_cast<DatabaseTool*>(tool_), nullptr, 0);
        copy.last = kDQClassicExtract;
        archive.Read(bytes, 0, [&](TKArchiveRecord* r) { copy.Load(r); });
        EXPECT_EQ(copy.last, k.loaded) << int(k.last);
    }
    // A document written before the operation was saved reads with none.
    MemoryArchive archive;
    DQcDataClassic plain(static_cast<DatabaseTool*>(tool_), nullptr, 0);
    std::string bytes = archive.Write(0, [&](TKArchiveRecord* r) { plain.TKcDSet::Save(r); });
    DQcDataClassic copy(static_cast<DatabaseTool*>(tool_), nullptr, 0);
    copy.last = kDQClassicExtract;
    archive.Read(bytes, 0, [&](TKArchiveRecord* r) { copy.Load(r); });
    EXPECT_EQ(copy.last, kDQClassicNone);
}

TEST_F(ClassicTest, SetRangeWantsASelectionAndAQueryRange)
{
    EXPECT_EQ(Run(classic_, kDQMethodQuerySetRange, {Arg(uint32_t(kDQPresetQueryInputs))}), kDBErrNotTable)
        << "no active view, no selection";
    EXPECT_EQ(Run(classic_, kDQMethodQuerySetRange, {Arg(uint32_t(kDQPresetQueryFindRange))}),
              kTKErrBadArgument);
}

TEST_F(ClassicTest, ResetAndModifyExtractAreUndoneAsOneStepEach)
{
    Ranges("north");
    ASSERT_EQ(Command(kDQMethodQueryExtract), 0u);
    // Reset undone: the ranges and the last operation are back, and the repeat runs again.
    ASSERT_EQ(Command(kDQMethodQueryReset), 0u);
    ASSERT_EQ(classic_->last, kDQClassicNone);
    TKUndoPerform(nullptr);
    EXPECT_EQ(classic_->last, kDQClassicExtract);
    EXPECT_EQ(PresetsHeld(), 3u);
    Number(2, 4, 0, 12);
    ASSERT_EQ(TKCatch([&] { classic_->RunLast(); }).code, 0u);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'fig 12.000000"}));
    // Modify extract undone: the output shows what it did before, and nothing is kept to write
    // back.
    Label(4, 1, "east");
    ASSERT_EQ(Command(kDQMethodQueryModifyExtract), 0u);
    ASSERT_EQ(Output(), (std::vector<std::string>{"'apple 5.000000", "'plum 7.000000"}));
    TKUndoPerform(nullptr);
    EXPECT_EQ(Output(), (std::vector<std::string>{"'fig 12.000000"}));
    EXPECT_EQ(classic_->query.kept, nullptr);
    EXPECT_EQ(Command(kDQMethodQueryModifyReplace), kDBErrNotKept);
    EXPECT_EQ(Value(2, 1, 0), 5) << "the table unchanged";
}

std::vector<std::pair<uint16_t, uint16_t>> gShown;  // the sheets shown again

TEST_F(ClassicTest, TheOutputsSheetsAreShownAgainAfterAnOperation)
{
    Ranges("east");
    const CESheetServices* before = CEGetSheetServices();
    CESheetServices services = before ? *before : CESheetServices{};
    services.resetSheets = [](const CEDocument*, uint16_t first, uint16_t last) {
        gShown.push_back({first, last});
    };
    CESetSheetServices(&services);
    struct Case {
        uint32_t command;
        size_t shown;
    } cases[] = {
        {kDQMethodQueryExtract, 1},       {kDQMethodQueryUnique, 1},        {kDQMethodQueryFind, 1},
        {kDQMethodQueryModifyExtract, 1}, {kDQMethodQueryModifyReplace, 0},
    };
    for (const Case& k : cases) {
        gShown.clear();
        EXPECT_EQ(Command(k.command), 0u) << k.command;
        using Shown = std::vector<std::pair<uint16_t, uint16_t>>;
        EXPECT_EQ(gShown, (k.shown ? Shown{{0, 0}} : Shown{})) << k.command;
    }
    CESetSheetServices(before);
}

}  // namespace
