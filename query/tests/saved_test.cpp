// Query definitions saved to a plain stream and loaded into another context: the records read
// back byte-exact, the matrices cell by cell, and the loaded definitions run to the same output;
// saved bytes that break the record rules are refused and leave nothing behind.
#include "query/tests/query_fixture.h"

#include "framework/kernel/tkmemstream.h"
#include "query/dclrecords_internal.h"

namespace {

// Two definitions are built and run on the fixture's sheet, saved to a memory stream, and the
// bytes are then loaded into a second context, either untouched or with some of them overwritten.
// The second context is made over the same document, so a loaded definition writes its output into
// the same cells as the first one did. A load has to be whole: it returns 0 with the definitions
// in place, or the context stays empty. Bytes and Fill rewind the stream, since each read starts
// where the last call stopped.
class SavedTest : public DefinitionTest {
protected:
    // Two definitions of the file: over B2..E8 into H2 with a filter and a sort key, and over
    // B2..C8 into M2 with an alias and an empty filter cell.
    void DefineTwo()
    {
        // A failing ASSERT leaves only this method, and the test that called it goes on.
        Define();
        ASSERT_EQ(DCLRenameQuery(c_, "East"), 0u);
        // The first list takes Apricot (10) and plum (7), the second adds fig (2), so the output
        // has three records in H3 to H5.
        Filter({{{"Region", "=", "east"}, {"Amount", ">", "5"}}, {{"Name", "=", "fig"}}});
        ASSERT_EQ(DCLSetSortKey(c_, Field("Amount"), 'D', 1), 0u);
        ASSERT_EQ(DCLExtract(c_, 0), 0u);
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        ASSERT_EQ(DCLRenameQuery(c_, "Regions"), 0u);
        // The first output fills columns H to K. This one starts at M because a run is refused
        // when its output overlaps that of another definition.
        DCLTableEntry input = Table("B2", "C8"), output = Table("M2", "M2");
        ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
        ASSERT_EQ(DCLSetFieldAlias(c_, Field("Region"), "Where", 0), 0u);
        Filter({{{"Region", "=", "west"}}});
        ASSERT_EQ(DQC_AddRow(c_->current->filter, 0), 0u);  // a cell never set
        ASSERT_EQ(DCLExtract(c_, 0), 0u);
    }

    static std::vector<uint8_t> Bytes(TKcMemoryStream& s)
    {
        std::vector<uint8_t> out(size_t(s.Size()));
        s.Seek(0, kTKSeekStart);
        uint32_t got = 0;
        s.Read(out.data(), uint32_t(out.size()), &got);
        return out;
    }
    static void Fill(TKcMemoryStream& s, const std::vector<uint8_t>& bytes)
    {
        s.Write(bytes.data(), uint32_t(bytes.size()));
        s.Seek(0, kTKSeekStart);
    }
    std::vector<uint8_t> Save(DCLContext* c)
    {
        TKcMemoryStream s(0);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has
        // one to return.
        EXPECT_EQ(DCLSaveQueries(c, &s), 0u);
        return Bytes(s);
    }
    // A matrix as text, cell by cell.
    static std::vector<std::string> Cells(uint32_t m)
    {
        std::vector<std::string> out;
        uint32_t tag, rows, columns, rc, cc;
        DQC_GetMatrixInfo(m, &tag, &rows, &columns, &rc, &cc);
        for (uint32_t column = 1; column <= columns; ++column)
            for (uint32_t row = 1; row <= rows; ++row) {
                uint32_t type = 0, length = 0;
                DQC_GetCellInfo(m, row, column, &type, &length);
                DQACritEntry e{};
                // A cell that was never set has length 0. It keeps its place in the list as
                // "empty", so the indexes still match the matrix.
                if (!length || DQC_GetDQACellInfo(m, row, column, &e)) {
                    out.push_back("empty");
                    continue;
                }
                // The info call above gives only the length of the right operand. The buffer has
                // one zero byte more, so the value ends as text, and rightValue must point to it
                // before the cell is fetched.
                std::vector<char> right(e.rightLength + 1);
                e.rightValue = reinterpret_cast<uintptr_t>(right.data());
                DQC_GetDQACell(m, row, column, &e);
                out.push_back(std::to_string(e.leftValue) + e.op + right.data());
            }
        return out;
    }
};

TEST_F(SavedTest, DefinitionsComeBackByteExactAndRunToTheSameOutput)
{
    DefineTwo();
    // Taken before the cells are erased further down, as the reloaded definitions must rebuild
    // these same blocks.
    Grid east = Block("H2", 4), regions = Block("M2", 2);
    std::vector<uint8_t> saved = Save(c_);
    DCLContext* other = DCLCreateContext(0, &doc_);
    TKcMemoryStream in(0);
    Fill(in, saved);
    uint32_t count = 0;
    ASSERT_EQ(DCLLoadQueries(other, &count, &in), 0u) << std::hex << DQAStatusCode(other, 1);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(in.Tell(), saved.size());
    EXPECT_EQ(Save(other), saved);
    // Equal bytes alone would not show a value that the save leaves out, so names, filters and
    // record counts are compared directly as well.
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(other->array[i]->name, c_->array[i]->name);
        EXPECT_EQ(Cells(other->array[i]->filter), Cells(c_->array[i]->filter)) << i;
    }
    EXPECT_EQ(Cells(other->array[1]->filter)[1], "empty");
    EXPECT_EQ(other->array[0]->recordsFound, c_->array[0]->recordsFound);
    // The loaded definitions run over cleared outputs to what the first ones gave.
    for (const char* cell : {"H2", "I2", "J2", "K2", "H3", "H4", "H5", "M2", "N2", "M3", "M4"})
        CMCellErase(At(cell), 1);
    for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(DCLSelectQuery(other, other->array[i]), 0u);
        ASSERT_EQ(DCLExtract(other, 0), 0u) << i << " " << std::hex << DQAStatusCode(other, 1);
    }
    EXPECT_EQ(Block("H2", 4), east);
    EXPECT_EQ(Block("M2", 2), regions);
    // Comparing the blocks would also pass if both runs had lost the alias.
    EXPECT_EQ(regions[0][1], "\"Where\"");
    DCLFreeContext(other);
}

TEST_F(SavedTest, AFileWithoutDefinitionsHasTheHeaderAlone)
{
    TKcMemoryStream s(0);
    // With nothing to save the result is 1, yet the header is written and no error code is set.
    EXPECT_EQ(DCLSaveQueries(c_, &s), 1u);
    EXPECT_EQ(Bytes(s), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(Code(0), 0u);
    // Loading it reads nothing and fails without a code.
    s.Seek(0, kTKSeekStart);
    EXPECT_EQ(DCLLoadQueries(c_, nullptr, &s), 1u);
    EXPECT_EQ(c_->count, 0u);
}

TEST_F(SavedTest, BrokenRecordsAreRefusedAndLeaveNothing)
{
    DefineTwo();
    std::vector<uint8_t> saved = Save(c_);
    // The first records: the definition (46 bytes), then its table records of 164 bytes each.
    const size_t query = 8, table = query + 46, output = table + 164, field = output + 164;
    // These checks stop the test if the record sizes change, before a case overwrites the wrong
    // bytes. The offsets are 8 for the definition, 54 and 218 for the tables and 382 for the
    // field.
    ASSERT_EQ(saved[query], 1);
    ASSERT_EQ(saved[table], 2);
    ASSERT_EQ(saved[field], 4);
    // The first definition's filter matrix and its first cell, found by walking its records.
    auto first = [&](uint8_t type) {
        size_t at = query;
        // A record is a type byte, a four-byte length and a body of that length. From 8, a body of
        // 41 leads to 8 + 5 + 41 = 54, the first table record.
        while (at + kDCLRecordHead <= saved.size() && saved[at] != type)
            at += kDCLRecordHead + DCLGet32(saved.data() + at + 1);
        return at;
    };
    const size_t matrix = first(kDCLRecordMatrix), cell = first(kDCLRecordCell);
    ASSERT_LT(cell, saved.size());
    // The bytes overwrite the saved ones from the given place, and the total size stays the same.
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a record longer than its block", query + 1, {0x01, 0x08, 0, 0}},
        {"a record of another type", table, {3}},
        {"a range name without its terminator", table + 5 + 5, std::vector<uint8_t>(20, 'R')},
        {"a table text without its terminator", table + 5 + 25, std::vector<uint8_t>(53, 'T')},
        {"a field of a table that is not there", field + 5 + 2, {7}},
        {"a field out of its place", field + 5 + 3, {9, 0}},
        {"a record too short for its type", query + 1, {0x10, 0, 0, 0}},
        {"an operator without its zero bytes", cell + kDCLRecordHead + 16, {'<', '>', '='}},
        {"a matrix past the matrices' capacity", matrix + kDCLRecordHead + 2, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a directory past the end", 4, {0xFF, 0xFF, 0, 0}},
        {"more definitions than the directory holds", 0, {}},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> bytes = saved;
        if (k.bytes.empty()) {
            // The directory's place is read from the header, and its first byte is raised to 9
            // although two definitions were saved.
            size_t directory = DCLGet32(bytes.data() + 4);
            bytes[directory] = 9;
        } else {
            std::copy(k.bytes.begin(), k.bytes.end(), bytes.begin() + long(k.at));
        }
        DCLContext* other = DCLCreateContext(0, &doc_);
        TKcMemoryStream in(0);
        Fill(in, bytes);
        EXPECT_EQ(DCLLoadQueries(other, nullptr, &in), 1u) << k.what;
        EXPECT_EQ(DQAStatusCode(other, 1), kDCLErrSaved) << k.what;
        EXPECT_EQ(other->count, 0u) << k.what;
        EXPECT_EQ(other->groups, nullptr) << k.what;
        DCLFreeContext(other);
    }
}

TEST_F(SavedTest, EveryChangedByteLoadsOrIsRefusedWhole)
{
    DefineTwo();
    std::vector<uint8_t> saved = Save(c_);
    // Each byte is tried as 0, as 255 and as one more than it was, where 255 wraps to 0. A byte
    // that is already 0 gives one unchanged copy, so either result is accepted and only a partial
    // load fails.
    for (size_t at = 0; at < saved.size(); ++at)
        for (uint8_t value : {uint8_t(0), uint8_t(0xFF), uint8_t(saved[at] + 1)}) {
            std::vector<uint8_t> bytes = saved;
            bytes[at] = value;
            DCLContext* other = DCLCreateContext(0, &doc_);
            TKcMemoryStream in(0);
            Fill(in, bytes);
            uint32_t count = 0;
            if (DCLLoadQueries(other, &count, &in) == 0) {
                EXPECT_EQ(other->count, count) << at;
            } else {
                EXPECT_EQ(other->count, 0u) << at;
                EXPECT_EQ(other->groups, nullptr) << at;
            }
            DCLFreeContext(other);
        }
}

}  // namespace
