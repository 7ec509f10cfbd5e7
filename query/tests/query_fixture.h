// Query definitions over the table B2..E8 (Name, Region, Amount, Units over apple east 5 1 /
// pear west 3 2 / plum east 7 3 / fig north 2 4 / Apricot east 10 5 / kiwi west 4 6) in a
// context whose document has one file; outputs from H2 on.
#pragma once

#include "testsupport/atfunc/plain_values.h"
#include "testsupport/atfunc/sheet_fixture.h"

#include "core/dbase/dbase.h"
#include "core/dbase/dqc/dqc.h"
#include "core/formula/fminterp.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"
#include "query/dcl.h"
#include "query/dqa.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

class OneFileDoc : public DCLDocIface {
public:
    uint32_t FileName(uint16_t file, uint32_t, uint32_t, char* buffer, uint32_t size) override
    {
        int n = name.empty() ? std::snprintf(buffer, size, "<<BOOK%u>>", file + 1u)
                             : std::snprintf(buffer, size, "%s", name.c_str());
        return n > 0 ? uint32_t(n) : 0;
    }
    void RefreshViews(uint16_t, uint32_t) override { ++refreshes; }
    void Saved(uint16_t) override {}
    uint32_t DefaultSheet(uint16_t) override { return 0; }
    uint16_t CurrentFile() override { return current; }
    uint16_t NextFile(uint16_t file) override { return uint16_t(file + 1); }
    uint16_t FileOfSheet(uint32_t) override { return sheetFile; }
    uint32_t FileCount() override { return files; }
    bool CurrentCell(CMCellAddr* out) override
    {
        *out = cursor;
        return pointed;
    }
    uint32_t refreshes = 0;
    CMCellAddr cursor = 0;
    bool pointed = false;  // whether the cell pointer is at cursor
    uint16_t sheetFile = 0;  // the file that every sheet belongs to
    uint16_t current = 0;
    uint32_t files = 1;  // files 0 on, each followed by the next id however many there are
    std::string name;  // every file's name when set
};

class DefinitionTest : public SheetTest {
protected:
    using Grid = std::vector<std::vector<std::string>>;

    void SetUp() override
    {
        SheetTest::SetUp();
        FMSetValueConvHooks(&kPlainValues);
        FMSetEvalHooks(&kHooks);
        Put({"B2 'Name", "C2 'Region", "D2 'Amount", "E2 'Units", "B3 'apple", "C3 'east", "D3 5",
             "E3 1",     "B4 'pear",   "C4 'west",   "D4 3",      "E4 2",      "B5 'plum", "C5 'east",
             "D5 7",     "E5 3",       "B6 'fig",    "C6 'north", "D6 2",      "E6 4",     "B7 'Apricot",
             "C7 'east", "D7 10",      "E7 5",       "B8 'kiwi",  "C8 'west",  "D8 4",     "E8 6"});
        c_ = DCLCreateContext(0, &doc_);
        ASSERT_NE(c_, nullptr);
    }
    void TearDown() override
    {
        DCLFreeContext(c_);
        FMSetEvalHooks(nullptr);
        FMSetValueConvHooks(nullptr);
        SheetTest::TearDown();
    }

    // A table record over a range.
    DCLTableEntry Table(const std::string& first, const std::string& last, const char* name = "")
    {
        CMRefRecord* r = &ranges_.emplace_back();
        CMRefMakeRange(r, At(first), At(last));
        DCLTableEntry t{};
        std::snprintf(t.rangeName, sizeof t.rangeName, "%s", name);
        t.reference = r;
        return t;
    }

    // A new definition over B2..E8 with its output at H2.
    void Define()
    {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLTableEntry input = Table("B2", "E8");
        ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
        DCLTableEntry output = Table("H2", "H2");
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    }

    DCLFieldEntry* Field(const char* name)
    {
        DCLFieldEntry* f = nullptr;
        EXPECT_EQ(CILCoreCallBack(c_, 1, uintptr_t(name), uintptr_t(&handle_), 0), 0u) << name;
        for (uint32_t i = 0; i < c_->current->fieldCount; ++i)
            if (c_->current->fieldArray[i]->handle == handle_) f = c_->current->fieldArray[i];
        return f;
    }

    // Criteria as the filter: alternatives of conditions (field, operator, value text), each
    // alternative a column of the matrix.
    struct Condition {
        const char *field, *op, *value;
    };
    void Filter(std::initializer_list<std::initializer_list<Condition>> alternatives)
    {
        uint32_t m = 0;
        ASSERT_EQ(DQC_CreateMatrix(81, &m, 0, 0), 0u);
        uint32_t rows = 0, column = 0;
        for (const auto& alternative : alternatives) {
            DQC_AddColumn(m, 0);
            ++column;
            uint32_t row = 0;
            for (const Condition& k : alternative) {
                if (++row > rows) DQC_AddRow(m, 0), ++rows;
                DQACritEntry e{};
                e.leftKind = kDQAFieldHandleOperand;
                e.leftValue = Field(k.field)->handle;
                std::snprintf(e.op, sizeof e.op, "%s", k.op);
                e.rightKind = kDQATextOperand;
                e.rightValue = reinterpret_cast<uintptr_t>(k.value);
                ASSERT_EQ(DQC_SetDQACell(m, row, column, &e), 0u);
            }
        }
        ASSERT_EQ(DCLSetFilter(c_, m), 0u);
    }

    // The code a failed call leaves for its client.
    uint32_t Code(uint32_t rc) { return DQAStatusCode(c_, rc); }

    // The cells of a block as text, row by row from its top left cell, width columns, to the first
    // row whose first cell is empty.
    static Grid Block(const std::string& topLeft, uint32_t width)
    {
        Grid out;
        for (CMCellAddr row = At(topLeft); CMCellTypeByte(row); ++row) {
            std::vector<std::string> cells;
            for (uint32_t k = 0; k < width; ++k) cells.push_back(Shown(row + (CMCellAddr(k) << 24)));
            out.push_back(cells);
        }
        return out;
    }

    static constexpr FMEvalHooks kHooks{.fieldCell = DBFieldCell,
                                        .fieldValue = DBFieldValue,
                                        .recordOffset = DBCurrentRecordOffset,
                                        .criteriaArgs = DBCriteriaArgs,
                                        .forEachFieldValue = DBForEachFieldValue};
    std::deque<CMRefRecord> ranges_;
    uint32_t handle_ = 0;
    OneFileDoc doc_;
    DCLContext* c_ = nullptr;
};
