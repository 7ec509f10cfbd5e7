// Query operations over fixture tables: the table B2..E8 (Name, Region, Amount, Units over apple
// east 5 1 / pear west "text" 2 / plum east 7 3 / fig north (blank) 4 / Apricot east 10 5 / kiwi
// west 4 6) and the table R2..S5 (Region, Manager over east Ann / west Bob / north Cy); criteria
// blocks from U2 on, outputs from H20 on.
#pragma once

#include "testsupport/atfunc/sheet_fixture.h"

#include "core/dbase/dbase.h"
#include "core/dbase/dbase_internal.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmvalueconv.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"
#include "testsupport/atfunc/plain_values.h"

#include <cstring>
#include <string>
#include <vector>

// The query definition's fields: Region (text), Amount, Units, Name (text), and the cells of
// the table's first record by their names.
inline uint32_t MatrixFields(void*, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t c)
{
    static const struct {
        uint32_t handle;
        const char* name;
        const char* cell;
        bool text;
    } kFields[] = {{1, "Region", "C3", true},
                   {2, "Amount", "D3", false},
                   {3, "Units", "E3", false},
                   {4, "Name", "B3", true}};
    for (const auto& f : kFields) {
        if (request == 8 && f.handle == a) {
            std::strcpy(reinterpret_cast<char*>(b), f.name);
            *reinterpret_cast<uint32_t*>(c) = f.text;
            return 0;
        }
        const char* name = reinterpret_cast<const char*>(a);
        if (request == 1 && (!std::strcmp(name, f.name) || !std::strcmp(name, f.cell))) {
            *reinterpret_cast<uint32_t*>(b) = f.handle;
            return 0;
        }
    }
    if (request == 2) {
        *reinterpret_cast<CMCellAddr*>(a) = 0;
        return 0;
    }
    return kDBErrNoField;
}

class QueryTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        FMSetValueConvHooks(&kPlainValues);
        FMSetEvalHooks(&kHooks);
        Put({"B2 'Name",    "C2 'Region", "D2 'Amount", "E2 'Units", "B3 'apple", "C3 'east",    "D3 5",
             "E3 1",        "B4 'pear",   "C4 'west",   "D4 'text",  "E4 2",      "B5 'plum",    "C5 'east",
             "D5 7",        "E5 3",       "B6 'fig",    "C6 'north", "E6 4",      "B7 'Apricot", "C7 'east",
             "D7 10",       "E7 5",       "B8 'kiwi",   "C8 'west",  "D8 4",      "E8 6",        "R2 'Region",
             "S2 'Manager", "R3 'east",   "S3 'Ann",    "R4 'west",  "S4 'Bob",   "R5 'north",   "S5 'Cy"});
        table_ = Range("B2", "E8");
        managers_ = Range("R2", "S5");
    }
    void TearDown() override
    {
        DBFindEnd();
        FMSetEvalHooks(nullptr);
        FMSetValueConvHooks(nullptr);
        SheetTest::TearDown();
    }

    static CMRefRecord Range(const std::string& first, const std::string& last)
    {
        CMRefRecord r;
        return *CMRefMakeRange(&r, At(first), At(last));
    }

    // A criteria block: the cells given, on an area cleared first; its range.
    CMRefRecord Criteria(std::initializer_list<const char*> cells)
    {
        for (uint32_t c = 20; c <= 24; ++c)
            for (uint32_t r = 1; r <= 6; ++r) CMCellErase(CMAddrMake(c, r, 0), 1);
        Put(cells);
        uint32_t lastColumn = 0, lastRow = 0;
        for (const char* spec : cells) {
            CMCellAddr a = At(std::string(spec).substr(0, std::string(spec).find(' ')));
            lastColumn = std::max(lastColumn, CMAddrColumn(a));
            lastRow = std::max(lastRow, CMAddrRow(a));
        }
        CMRefRecord r;
        return *CMRefMakeRange(&r, CMAddrMake(20, 1, 0), CMAddrMake(lastColumn, lastRow, 0));
    }

    // A query over the first table (and the second when asked) into an output range.
    DBQuery Query(CMRefRecord* output, CMRefRecord* criteria, bool both = false)
    {
        return QueryOver(&table_, both ? &managers_ : nullptr, output, criteria);
    }
    // A query over an input range (and a second one) into an output range.
    DBQuery QueryOver(CMRefRecord* first, CMRefRecord* second, CMRefRecord* output, CMRefRecord* criteria)
    {
        inputs_[0] = first;
        inputs_[1] = second;
        inputs_[2] = nullptr;
        DBQuery q{};
        q.inputs = inputs_;
        q.output = output;
        q.criteriaKind = criteria ? kDBCriteriaRange : kDBCriteriaNone;
        q.criteriaRange = criteria;
        return q;
    }

    // What a column shows from a row down, a cell a line, to the first empty cell.
    static std::vector<std::string> Column(const std::string& top)
    {
        std::vector<std::string> out;
        for (CMCellAddr a = At(top); CMCellTypeByte(a); ++a) out.push_back(Shown(a));
        return out;
    }

    // The cells of the fixture's area as text, to compare before and after an undo.
    static std::vector<std::string> Cells()
    {
        std::vector<std::string> out;
        for (uint32_t c = 0; c < 26; ++c)
            for (uint32_t r = 0; r < 40; ++r) {
                CMCellAddr a = CMAddrMake(c, r, 0);
                if (CMCellTypeByte(a)) out.push_back(std::to_string(a) + " " + Shown(a));
            }
        return out;
    }
    // An undo step around an operation, and its undo.
    static void Begin()
    {
        TKUndoCreate();
        CMSetUndoEnabled(1);
        ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr);
    }
    static void EndAndUndo()
    {
        TKUndoEndStep();
        TKUndoPerform(nullptr);
        CMSetUndoEnabled(0);
        TKUndoTerminate();
    }

    static constexpr FMEvalHooks kHooks{.fieldCell = DBFieldCell,
                                        .fieldValue = DBFieldValue,
                                        .recordOffset = DBCurrentRecordOffset,
                                        .criteriaArgs = DBCriteriaArgs,
                                        .forEachFieldValue = DBForEachFieldValue};

    CMRefRecord table_{}, managers_{};
    CMRefRecord* inputs_[3] = {};
};

// With a "db" pool of the test's own, as an operation has.
class PooledQueryTest : public QueryTest {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        pool_ = DBNewPool();
    }
    void TearDown() override
    {
        TKPoolDestroy(pool_);
        QueryTest::TearDown();
    }

    TKPoolId pool_ = 0;
};

using Names = std::vector<std::string>;
