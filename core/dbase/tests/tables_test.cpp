// Worksheet tables: field names resolved among the tables of a query (qualified, dotted,
// ambiguous), fields bound through cells of different records, the table around a single cell,
// the formats a record takes into its output, the values of a field as the query tool lists
// them, and criteria formulas that nest, refer to themselves or answer NA and ERR.
#include "core/dbase/tests/query_fixture.h"

#include "core/dbase/dbcrit_internal.h"
#include "framework/kernel/tkframe.h"

#include <algorithm>
#include <map>

namespace {

std::string T(const char* text) { return std::string("\"") + text + "\""; }

class TablesTest : public PooledQueryTest {
protected:
    // Relations over the ranges given, named as given.
    TKChunkList* Relations(std::initializer_list<std::pair<CMRefRecord*, const char*>> tables)
    {
        TKChunkList* relations = DBNewList(sizeof(void*), 4, pool_);
        for (const auto& t : tables) {
            CMRefRecord* refs[2] = {t.first, nullptr};
            DBRelationsFromRefs(relations, refs, pool_);
            DBRelationAt(relations, DBCount(relations) - 1)->name = t.second;
        }
        return relations;
    }
};

TEST_F(TablesTest, FieldNamesResolveAmongTheTables)
{
    // X: Key, Unit.Price, Region; Y: Key, Region.
    Put({"AA2 'Key", "AB2 'Unit.Price", "AC2 'Region", "AA3 1", "AE2 'Key", "AF2 'Region", "AE3 1"});
    CMRefRecord x = Range("AA2", "AC4"), y = Range("AE2", "AF4");
    TKChunkList* relations = Relations({{&x, "T1"}, {&y, "T2"}});
    DBRelation* t1 = DBRelationAt(relations, 0);
    DBRelation* t2 = DBRelationAt(relations, 1);
    struct Case {
        const char* name;
        uint32_t status;
        DBRelation* relation;
        uint32_t column;
    } cases[] = {
        {"Key", kDBErrAmbiguous, nullptr, 0},
        {"T1.Key", 0, t1, 0},
        {"t2.key", 0, t2, 0},
        {"T2,Region", 0, t2, 1},
        {"T1.Unit.Price", 0, t1, 1},
        // No table is named Unit: the whole text is the field's own name.
        {"Unit.Price", 0, t1, 1},
        {"Price", 0, t1, 1},
        {"T3.Key", kDBErrNoField, nullptr, 0},
        {"Manager", kDBErrNoField, nullptr, 0},
    };
    for (const Case& c : cases) {
        DBFieldRef* f = nullptr;
        TKCaught caught = TKCatch([&] { f = DBLookupField(c.name, relations, nullptr); });
        EXPECT_EQ(caught.code, c.status) << c.name;
        if (c.status) continue;
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->relation, c.relation) << c.name;
        EXPECT_EQ(f->column, c.column) << c.name;
        EXPECT_EQ(DBLookupField(c.name, relations, nullptr), f) << c.name << " bound once";
    }
    // Two tables of one name that both have the field.
    TKChunkList* same = Relations({{&x, "T"}, {&y, "T"}});
    TKCaught caught = TKCatch([&] { DBLookupField("T.Key", same, nullptr); });
    EXPECT_EQ(caught.code, kDBErrAmbiguous);
}

TEST_F(TablesTest, CellsOfDifferentRecordsBindDifferentFields)
{
    TKChunkList* relations = Relations({{&table_, "T"}});
    DBRelation* r = DBRelationAt(relations, 0);
    DBFieldRef* first = DBSheetBindCell(At("D3"), r, nullptr);
    DBFieldRef* second = DBSheetBindCell(At("D4"), r, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->rowOffset, 0);
    EXPECT_EQ(second->rowOffset, 1);
    EXPECT_EQ(first->column, 2u);
    EXPECT_EQ(DBSheetBindCell(At("D3"), r, nullptr), first);
    EXPECT_EQ(DBSheetFindTable(At("D3"), At("E8"), relations), r);
    EXPECT_EQ(DBSheetFindTable(At("D2"), At("D2"), relations), nullptr) << "the header row holds no record";
    EXPECT_EQ(DBSheetFindTable(At("D3"), At("F3"), relations), nullptr) << "the second cell lies outside";
}

TEST_F(TablesTest, TheTableAroundACell)
{
    // AH2..AJ4 and AH6..AJ7 with one blank row between; AH10..AJ11 below two blank rows; A30..B31
    // at the sheet's left edge; AM20..AM22 a column alone.
    for (const char* row : {"2", "3", "4", "6", "7", "10", "11"})
        for (const char* column : {"AH", "AI", "AJ"}) {
            std::string cell = std::string(column) + row + " 1";
            Put({cell.c_str()});
        }
    Put({"A30 1", "B30 1", "A31 1", "B31 1", "AM20 1", "AM21 1", "AM22 1"});
    struct Case {
        const char* from;
        const char* to;
        const char* first;
        const char* last;
    } cases[] = {
        {"AI3", "AI3", "AH2", "AJ7"},  // one blank row does not end the table
        {"AI10", "AI10", "AH10", "AJ11"},  // two blank rows do
        {"A30", "A30", "A30", "B31"},     {"AM21", "AM21", "AM20", "AM22"},
        {"AH3", "AI4", "AH3", "AI4"},  // a range stays as it is
    };
    for (const Case& c : cases) {
        CMRefRecord range = Range(c.from, c.to), out{};
        DBTableExtent(&range, &out);
        EXPECT_EQ(out.first, At(c.first)) << c.from;
        EXPECT_EQ(out.last, At(c.last)) << c.from;
    }
}

// The worksheet's formats as the cell engine would lend them: codes per cell, and what was put.
std::map<CMCellAddr, uint32_t> gFormats;
std::vector<std::pair<CMCellAddr, CMCellAddr>> gStyles;

TEST_F(TablesTest, RecordsTakeTheirFormatsIntoTheOutput)
{
    static const DBCellServices kServices{
        .cellFormat =
            [](CMCellAddr a) {
                auto f = gFormats.find(a);
                return f == gFormats.end() ? kDBNoFormat : f->second;
            },
        .formatClass = [](uint32_t) { return 0u; },
        .setCellFormat = [](CMCellAddr a, uint32_t code) { gFormats[a] = code; },
        .copyCellStyle = [](CMCellAddr target, CMCellAddr source) { gStyles.emplace_back(target, source); },
    };
    gFormats = {{At("D3"), 0x12}, {At("D5"), 0x22}};
    gStyles.clear();
    DBSetCellServices(&kServices);
    Put({"H20 'Amount"});
    CMRefRecord output = Range("H20", "H20");
    CMRefRecord criteria = Criteria({"U2 'Region", "U3 'east"});
    DBQuery q = Query(&output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    DBSetCellServices(nullptr);
    EXPECT_EQ(Column("H21"), (Names{"5", "7", "10"}));
    EXPECT_EQ(gFormats[At("H21")], 0x12u);
    EXPECT_EQ(gFormats[At("H22")], 0x22u);
    EXPECT_EQ(gFormats.count(At("H23")), 0u) << "a value without a format leaves its cell's alone";
    EXPECT_EQ(gStyles,
              (std::vector<std::pair<CMCellAddr, CMCellAddr>>{{At("H21"), At("D3")}, {At("H22"), At("D5")}}));
}

TEST_F(TablesTest, FieldValuesAsTheQueryToolListsThem)
{
    static std::vector<std::string> seen;
    static uint32_t calls;
    seen.clear();
    calls = 100;
    DBValueCallback values{nullptr, [](void*, uint32_t, const char* text, uint8_t, uint32_t* goOn) {
                               seen.push_back(text);
                               *goOn = --calls != 0;
                           }};
    Put({"AA2 'Code", "AA3 '12", "AA4 'abc", "AA5 '\"q\"", "AA6 #NA", "AA7 12", "AA8 #ERR", "AA9 '+x",
         "AA10 'abc"});
    CMRefRecord codes = Range("AA2", "AA10");
    inputs_[0] = &codes;
    inputs_[1] = nullptr;
    DBQuery q{};
    q.inputs = inputs_;
    q.fieldName = "Code";
    q.values = &values;
    // Each value once; a label that reads as a value, starts like one or is quoted is quoted.
    EXPECT_EQ(DBRunQueryOp(kDBQueryFieldValues, &q), 0u);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Names{"\"\"q\"\"", "\"+x\"", "\"12\"", "12", "@ERR", "@NA", "abc"}));
    // The callback's answer stops the walk.
    seen.clear();
    calls = 2;
    EXPECT_EQ(DBRunQueryOp(kDBQueryFieldValues, &q), kDBErrOutputFull);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TablesTest, CriteriaFormulasNestRepeatAndAnswerNAAndErr)
{
    // Criteria formulas of database @functions in criteria formulas: twelve levels are translated,
    // a thirteenth is refused and its @function is ERR.
    auto nested = [](int levels) {
        std::string text = "E3>0";
        for (int i = 1; i < levels; ++i) text = "@DCOUNT(B2..E8;\"Name\";" + text + ")";
        return "@DCOUNT(B2..E8;\"Name\";" + text + ")";
    };
    EXPECT_EQ(Eval(nested(12)), "6");
    EXPECT_EQ(Eval(nested(13)), "ERR");
    // A criteria formula whose @function reads the criteria range that holds it.
    Put({"H20 'Name"});
    CMRefRecord output = Range("H20", "H20");
    CMRefRecord criteria = Criteria({"U2 'Test", "U3 =+D3>@DAVG(B2..E8;\"Amount\";U2..U3)"});
    DBQuery q = Query(&output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), kDBErrFoldedErr);
    // NA passes a record, ERR and text do not.
    struct Case {
        const char* formula;
        Names names;
    } cases[] = {
        {"=@IF(E3>4;@NA;0)", {T("Apricot"), T("kiwi")}},
        {"=@IF(E3<5;@ERR;1)", {T("Apricot"), T("kiwi")}},
        {"=@IF(E3<5;\"yes\";1)", {T("Apricot"), T("kiwi")}},
    };
    for (const Case& c : cases) {
        criteria = Criteria({"U2 'Test", (std::string("U3 ") + c.formula).c_str()});
        q = Query(&output, &criteria);
        EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u) << c.formula;
        EXPECT_EQ(Column("H21"), c.names) << c.formula;
    }
}

}  // namespace
