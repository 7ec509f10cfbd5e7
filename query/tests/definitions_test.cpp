// The definitions of a context and the last-error protocol: a failed call answers 1 and its
// client reads the most specific code; definitions are deleted with the current one fixed up,
// removed and restored, renamed uniquely per file; tables bring their columns in as fields,
// qualified where names clash; fields are hidden, shown, sorted, aliased and named.
#include "query/tests/query_fixture.h"

#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkframe.h"

namespace {

TEST_F(DefinitionTest, AFailedCallLeavesItsMostSpecificCode)
{
    EXPECT_EQ(Code(DCLSelectQuery(c_, nullptr)), kDCLErrNoQuery);
    DCLQueryDef* none = nullptr;
    EXPECT_EQ(DCLGetCurrentQuery(c_, &none), 1u);
    EXPECT_EQ(Code(1), kDCLErrNoQuery);
    // Reading clears the codes: the call's own answer is what is left.
    EXPECT_EQ(Code(1), kDCLErrFailed);
    struct Case {
        DCLPending pending;
        uint8_t kind;
        uint32_t explicitCode, want;
    } cases[] = {
        {{kDCLErrCompile, 0, kDBErrNoField}, 0, 0, kDBErrNoField},  // underlying first
        {{kDCLErrCompile, 0, 0}, 0, 0, kDCLErrCompile},  // then the engine's
        {{0, 0, 0}, 1, kDCLHasTables, kDCLHasTables},  // then the explicit code
        {{kDCLErrRemoved, 0, 0}, 0, 0, kDCLErrRemoved},  // 0xE100 and above is kind 1
    };
    for (const Case& k : cases) {
        DCLPostError(c_, k.pending.code, k.pending.second, k.pending.underlying);
        DCLSetLastError(c_, k.kind, 0, k.explicitCode);
        DCLLastError* e = nullptr;
        DCLGetLastError(c_, &e);
        if (k.pending.code >= 0xE100) {
            EXPECT_EQ(e->kind, 1u);
        }
        EXPECT_EQ(Code(1), k.want) << std::hex << k.want;
    }
    // After the end of data the call's own answer stands.
    DCLSetLastError(c_, 2, 0, kDCLEndOfData);
    EXPECT_EQ(Code(kDCLEndOfData), kDCLEndOfData);
    EXPECT_EQ(Code(1), kDCLErrFailed);
    EXPECT_EQ(TKCatch([&] { DQACheck(c_, 4096); }).code, kDCLErrFailed);
}

TEST_F(DefinitionTest, DeletingFixesUpTheCurrentDefinition)
{
    DCLQueryDef* q[3];
    for (auto& d : q) {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLGetCurrentQuery(c_, &d);
    }
    // Deleting one before the current keeps the current, one place lower.
    ASSERT_EQ(DCLRemoveQuery(c_, q[0], 3), 0u);
    EXPECT_EQ(c_->current, q[2]);
    EXPECT_EQ(c_->currentIndex, 1u);
    // Deleting the current makes the one before it current.
    ASSERT_EQ(DCLRemoveQuery(c_, nullptr, 3), 0u);
    EXPECT_EQ(c_->current, q[1]);
    ASSERT_EQ(DCLRemoveQuery(c_, nullptr, 3), 0u);
    EXPECT_EQ(c_->current, nullptr);
    EXPECT_EQ(c_->currentIndex, 0u);
    EXPECT_EQ(Code(DCLRemoveQuery(c_, nullptr, 3)), kDCLErrNoQuery);
    // A definition of another context is not one of this.
    DCLContext* other = DCLCreateContext(0, &doc_);
    ASSERT_EQ(DCLNewQuery(other), 0u);
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    EXPECT_EQ(Code(DCLSelectQuery(c_, other->current)), kDCLErrNoQuery);
    DCLFreeContext(other);
}

TEST_F(DefinitionTest, ARemovedDefinitionIsHiddenUntilRestored)
{
    Define();
    DCLQueryDef* first = c_->current;
    DCLQueryDef* list[4];
    uint32_t n = 4;
    DCLListActiveQueries(c_, &n, list);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(DCLRemoveQuery(c_, first, 1), 0u);
    n = 4;
    DCLListActiveQueries(c_, &n, list);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Code(DCLSelectQuery(c_, first)), kDCLErrRemoved);
    ASSERT_EQ(DCLRemoveQuery(c_, first, 2), 0u);
    EXPECT_EQ(DCLSelectQuery(c_, first), 0u);
}

TEST_F(DefinitionTest, NamesAreUniquePerFileIgnoringCase)
{
    Define();
    ASSERT_EQ(DCLRenameQuery(c_, "Sales"), 0u);
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    DCLTableEntry input = Table("B2", "E8");
    DCLTableEntry output = Table("M2", "M2");
    ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
    ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    EXPECT_EQ(Code(DCLRenameQuery(c_, "SALES")), kDCLErrNameUsed);
    EXPECT_EQ(c_->current->name, nullptr);
    EXPECT_EQ(DCLRenameQuery(c_, "Sales2"), 0u);
    EXPECT_STREQ(c_->current->name, "Sales2");
}

TEST_F(DefinitionTest, ATableBringsItsColumnsInAsFields)
{
    Define();
    uint32_t n = 0;
    DCLFieldEntry** fields = nullptr;
    ASSERT_EQ(DCLGetFields(c_, &n, &fields), 0u);
    ASSERT_EQ(n, 4u);
    const char* names[] = {"Name", "Region", "Amount", "Units"};
    for (uint32_t k = 0; k < n; ++k) {
        EXPECT_STREQ(fields[k]->name, names[k]);
        EXPECT_EQ(fields[k]->outputPosition, k + 1);
        EXPECT_EQ(fields[k]->qualification, 1u);
        EXPECT_EQ((fields[k]->flags & kDCLFieldText) != 0, k < 2) << names[k];
    }
    // The same table again is refused, and what it added goes again.
    DCLTableEntry again = Table("B2", "E8");
    EXPECT_EQ(Code(DCLAddTable(c_, &again, nullptr)), kDCLErrDuplicate);
    EXPECT_EQ(c_->current->tableCount, 1u);
    EXPECT_EQ(c_->current->fieldCount, 4u);
    EXPECT_EQ(c_->current->outputFieldCount, 4u);
    EXPECT_EQ(c_->current->fieldArray[0]->qualification, 1u);
}

TEST_F(DefinitionTest, ClashingNamesAreQualifiedByTableOrFile)
{
    Put({"R2 'Region", "S2 'Manager", "R3 'east", "S3 'Ann"});
    struct Case {
        const char *first, *second;
        uint32_t qualification;
    } cases[] = {{"SALES", "BOSSES", 8}, {"SALES", "SALES", 7}};
    for (const Case& k : cases) {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLTableEntry a = Table("B2", "E8", k.first), b = Table("R2", "S3", k.second);
        ASSERT_EQ(DCLAddTable(c_, &a, nullptr), 0u);
        ASSERT_EQ(DCLAddTable(c_, &b, nullptr), 0u);
        DCLFieldEntry** f = c_->current->fieldArray;
        EXPECT_EQ(f[1]->qualification, k.qualification);
        EXPECT_EQ(f[4]->qualification, k.qualification);
        EXPECT_EQ(f[0]->qualification, 1u);
        // The plain name is ambiguous now.
        DCLFieldEntry* found = nullptr;
        EXPECT_EQ(Code(DCLFindField(c_, nullptr, "region", &found)), kDBErrAmbiguous);
        EXPECT_EQ(DCLFindField(c_, c_->current->tables->next, "region", &found), 0u);
        EXPECT_EQ(found, f[4]);
    }
    char name[32];
    EXPECT_EQ(DCLGetFieldName(c_, c_->current->fieldArray[4], name, sizeof name, 7), 0u);
    EXPECT_STREQ(name, "<<BOOK1>>SALES.Region");
    EXPECT_EQ(DCLGetFieldName(c_, c_->current->fieldArray[4], name, sizeof name, 4), 0u);
    EXPECT_STREQ(name, "SALES.Region");
    // Exactly the name's length leaves no room for its terminator.
    EXPECT_EQ(DCLGetFieldName(c_, c_->current->fieldArray[4], name, 12, 4), kDCLErrTextRoom);
}

TEST_F(DefinitionTest, OutputPositionsAndSortKeysStayWithoutGaps)
{
    Define();
    DCLFieldEntry *name = Field("Name"), *region = Field("Region"), *amount = Field("Amount"),
                  *units = Field("Units");
    ASSERT_EQ(DCLHideField(c_, region), 0u);
    EXPECT_EQ(name->outputPosition, 1u);
    EXPECT_EQ(amount->outputPosition, 2u);
    EXPECT_EQ(units->outputPosition, 3u);
    EXPECT_EQ(c_->current->outputFieldCount, 3u);
    EXPECT_EQ(region->flags & (kDCLFieldHidden | kDCLFieldSelected), kDCLFieldHidden);
    // Shown before the field at 1, it takes 1 and the others move right.
    ASSERT_EQ(DCLShowField(c_, region, name), 0u);
    EXPECT_EQ(region->outputPosition, 1u);
    EXPECT_EQ(name->outputPosition, 2u);
    EXPECT_EQ(units->outputPosition, 4u);
    EXPECT_EQ(Code(DCLShowField(c_, region, nullptr)), kDCLErrDuplicate);
    uint32_t place = 0, count = 0;
    ASSERT_EQ(DCLGetFieldPosition(c_, units, &place), 0u);
    ASSERT_EQ(DCLGetOutputFieldCount(c_, &count), 0u);
    EXPECT_EQ(place, 4u);
    EXPECT_EQ(count, 4u);
    // A field shown at the end becomes the current field.
    ASSERT_EQ(DCLHideField(c_, units), 0u);
    ASSERT_EQ(DCLShowField(c_, units, nullptr), 0u);
    uint32_t current = 0;
    ASSERT_EQ(DCLGetCurrentField(c_, &current), 0u);
    EXPECT_EQ(current, units->index);
    struct Case {
        DCLFieldEntry* field;
        char direction;
        uint32_t position, code;
    } cases[] = {
        {amount, 'A', 3, kDCLErrSortPosition},  // no key at 2
        {amount, 'X', 1, kDCLErrSortDirection},
        {amount, 'A', 256, kDCLErrSortPosition},
        {amount, 'D', 1, 0},
        {amount, 'A', 2, kDCLErrSortPosition},  // already a key
        {name, 0, 2, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Code(DCLSetSortKey(c_, k.field, k.direction, k.position)), k.code) << k.position;
    char direction;
    uint32_t position;
    ASSERT_EQ(DCLGetSortKey(c_, name, &direction, &position), 0u);
    EXPECT_EQ(direction, 'A');
    EXPECT_EQ(position, 2u);
    // Clearing the first key moves the second up.
    ASSERT_EQ(DCLSetSortKey(c_, amount, 0, 0), 0u);
    EXPECT_EQ(name->sortPosition, 1u);
    EXPECT_EQ(Code(DCLGetSortKey(c_, amount, &direction, &position)), kDCLErrSortPosition);
    ASSERT_EQ(DCLHideField(c_, name), 0u);
    EXPECT_FALSE(c_->current->options & kDCLHasSortKeys);
}

TEST_F(DefinitionTest, AnAliasIsKeptAndItsAbsenceAnswered)
{
    Define();
    DCLFieldEntry* units = Field("Units");
    const char* alias = nullptr;
    EXPECT_EQ(Code(DCLGetFieldAlias(c_, units, &alias)), kDCLNoAlias);
    ASSERT_EQ(DCLSetFieldAlias(c_, units, "Pieces", 0), 0u);
    ASSERT_EQ(DCLGetFieldAlias(c_, units, &alias), 0u);
    EXPECT_STREQ(alias, "Pieces");
    ASSERT_EQ(DCLSetFieldAlias(c_, units, "", 0), 0u);
    EXPECT_EQ(Code(DCLGetFieldAlias(c_, units, &alias)), kDCLNoAlias);
    // A long alias is cut to its place.
    std::string longer(600, 'x');
    ASSERT_EQ(DCLSetFieldAlias(c_, units, longer.c_str(), 0), 0u);
    EXPECT_EQ(std::strlen(units->alias), kDCLAliasRoom - 1);
}

TEST_F(DefinitionTest, OptionsAreSetReadAndAskTheDocumentToRefresh)
{
    Define();
    uint32_t before = doc_.refreshes;
    struct Case {
        uint32_t (*set)(DCLContext*, uint32_t);
        uint32_t bit;
    } cases[] = {{DCLSetUniqueRecords, kDCLUnique},
                 {DCLSetAutoRefresh, kDCLAutoRefresh},
                 {DCLSetSampleCriteria, kDCLSampleCriteria},
                 {DCLSetRecordsLimited, kDCLRecordsLimited},
                 {DCLSetOption10, kDCLOption10}};
    for (const Case& k : cases)
        for (uint32_t flag : {1u, 0u}) {
            ASSERT_EQ(k.set(c_, flag), 0u);
            uint8_t got = 9;
            ASSERT_EQ(DCLGetOption(c_, k.bit, &got), 0u);
            EXPECT_EQ(got, flag) << std::hex << k.bit;
        }
    EXPECT_EQ(doc_.refreshes, before + 2 * std::size(cases));
    uint32_t limit = 0;
    ASSERT_EQ(DCLGetRecordsLimitMax(c_, &limit), 0u);
    EXPECT_EQ(limit, kDCLNoRecordsLimit);
    ASSERT_EQ(DCLRenameQuery(c_, "Q1"), 0u);
    const char* name = nullptr;
    ASSERT_EQ(DCLGetQueryName(c_, nullptr, &name), 0u);
    EXPECT_STREQ(name, "Q1");
    DCLQueryDef* listed[2] = {};
    DCLGetFileQueries(c_, 2, listed);
    EXPECT_EQ(listed[0], c_->current);
    EXPECT_EQ(listed[1], nullptr);
}

TEST_F(DefinitionTest, TheTableCursorEndsWithTheLastTable)
{
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    DCLTableEntry* t = nullptr;
    EXPECT_EQ(DCLFirstTable(c_, &t), 1u);
    DCLLastError* e = nullptr;
    DCLGetLastError(c_, &e);
    EXPECT_EQ(e->kind, 1u);
    EXPECT_EQ(e->code, kDCLErrNoTables);
    Put({"R2 'Boss", "S2 'Area", "R3 'Ann", "S3 'east"});
    DCLTableEntry first = Table("B2", "E8"), second = Table("R2", "S3");
    ASSERT_EQ(DCLSetFirstTable(c_, &first, nullptr), 0u);
    // A definition with tables takes no first table.
    EXPECT_EQ(DCLSetFirstTable(c_, &second, nullptr), 1u);
    EXPECT_EQ(e->code, kDCLHasTables);
    EXPECT_EQ(c_->current->tableCount, 1u);
    ASSERT_EQ(DCLAddTable(c_, &second, nullptr), 0u);
    ASSERT_EQ(DCLFirstTable(c_, &t), 0u);
    EXPECT_EQ(t, c_->current->tables);
    EXPECT_EQ(DCLNextTable(c_, &t), kDCLEndOfData);
    EXPECT_EQ(t, c_->current->tables->next);
    EXPECT_EQ(DCLNextTable(c_, &t), kDCLNoMoreItems);
    DCLTableEntry* output = nullptr;
    EXPECT_EQ(Code(DCLGetOutputTable(c_, &output)), kDCLErrNotFound);
}

TEST_F(DefinitionTest, FieldsAreListedBySelector)
{
    Define();
    DCLFieldEntry *name = Field("Name"), *region = Field("Region"), *amount = Field("Amount"),
                  *units = Field("Units");
    ASSERT_EQ(DCLHideField(c_, region), 0u);
    ASSERT_EQ(DCLSetSortKey(c_, units, 'A', 1), 0u);
    ASSERT_EQ(DCLSetSortKey(c_, name, 'D', 2), 0u);
    struct Case {
        uint32_t selector;
        std::vector<DCLFieldEntry*> fields;
    } cases[] = {
        {1, {name, amount, units}},
        {2, {units, name}},
        {3, {region}},
        {4, {region, amount}},
        {5, {}},
        {6, {name, region, amount, units}},
        {9, {}},
    };
    for (const Case& k : cases) {
        std::vector<DCLFieldEntry*> array(4);
        uint32_t n = 99;
        ASSERT_EQ(DCLListFields(c_, k.selector, array.data(), &n), 0u);
        array.resize(n);
        EXPECT_EQ(array, k.fields) << k.selector;
    }
    // A place set directly shows a hidden field without moving the others.
    ASSERT_EQ(DCLSetFieldPosition(c_, region, 4), 0u);
    uint32_t flags = 0;
    ASSERT_EQ(DCLGetFieldFlags(c_, region, &flags), 0u);
    EXPECT_EQ(flags & (kDCLFieldHidden | kDCLFieldSelected), kDCLFieldSelected);
    EXPECT_EQ(c_->current->outputFieldCount, 4u);
    EXPECT_EQ(units->outputPosition, 3u);
}

TEST_F(DefinitionTest, AClosingFileTakesItsDefinitionsAlong)
{
    // The first definition's output lies in file 5, the second's in file 0; the second reads a
    // table of file 5.
    doc_.sheetFile = 5;
    Define();
    doc_.sheetFile = 0;
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    DCLTableEntry input = Table("B2", "E8"), output = Table("M2", "M2");
    ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
    ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    DCLQueryDef* second = c_->current;
    second->tables->fileId = 5;
    // A file without definitions changes nothing.
    ASSERT_EQ(DCLFileClosing(c_, 7), 0u);
    EXPECT_EQ(c_->count, 2u);
    EXPECT_NE(second->tables->reference, nullptr);
    // File 5 closing: its definition goes, and the table read in it loses its reference.
    ASSERT_EQ(DCLFileClosing(c_, 5), 0u);
    EXPECT_EQ(c_->count, 1u);
    EXPECT_EQ(c_->array[0], second);
    EXPECT_EQ(second->tables->reference, nullptr);
    EXPECT_EQ(second->tables->kind, 8u);
    EXPECT_EQ(c_->groupCount, 1u);
    // The last file closing leaves no definition and no group.
    ASSERT_EQ(DCLFileClosing(c_, 0), 0u);
    EXPECT_EQ(c_->count, 0u);
    EXPECT_EQ(c_->current, nullptr);
    EXPECT_EQ(c_->groups, nullptr);
}

TEST_F(DefinitionTest, ARemovedTableTakesItsFieldsAndItsClashes)
{
    Put({"R2 'Region", "S2 'Manager", "R3 'east", "S3 'Ann"});
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    DCLTableEntry a = Table("B2", "E8", "SALES"), b = Table("R2", "S3", "BOSSES");
    ASSERT_EQ(DCLAddTable(c_, &a, nullptr), 0u);
    ASSERT_EQ(DCLAddTable(c_, &b, nullptr), 0u);
    DCLQueryDef* q = c_->current;
    ASSERT_EQ(q->fieldArray[1]->qualification, 8u);
    // While the filter compares a field of the table, the table stays.
    Filter({{{"BOSSES.Manager", "=", "Ann"}}});
    EXPECT_EQ(Code(DCLRemoveTable(c_, 0, 1)), kDCLErrFilterUses);
    ASSERT_EQ(DCLSetFilter(c_, 0), 0u);
    ASSERT_EQ(DCLRemoveTable(c_, 0, 1), 0u);
    EXPECT_EQ(q->tableCount, 1u);
    EXPECT_EQ(q->fieldCount, 4u);
    EXPECT_EQ(q->outputFieldCount, 4u);
    EXPECT_EQ(q->fieldArray[1]->qualification, 1u);
    EXPECT_EQ(q->fieldArray[3]->outputPosition, 4u);
    EXPECT_EQ(Code(DCLRemoveTable(c_, 0, 1)), kDCLErrNotFound);
    // The first table removed leaves a definition without fields.
    ASSERT_EQ(DCLRemoveTable(c_, 0, 0), 0u);
    EXPECT_EQ(q->fieldCount, 0u);
    EXPECT_EQ(q->outputFieldCount, 0u);
    EXPECT_EQ(q->tables, nullptr);
}

TEST_F(DefinitionTest, AReplacementTableMustHaveTheSameColumns)
{
    // The same headings in another order, another set of headings, and the output's own range.
    Put({"R2 'Units", "S2 'name", "T2 'Region", "U2 'Amount", "R3 9", "S3 'lime", "T3 'south", "U3 8",
         "R5 'Name", "S5 'Place"});
    Define();
    struct Case {
        const char *first, *last;
        uint32_t code;
    } cases[] = {{"R5", "S6", kDCLErrColumns}, {"H2", "K3", kDCLErrOutputOverInput}, {"R2", "U3", 0}};
    for (const Case& k : cases) {
        DCLTableEntry t = Table(k.first, k.last);
        EXPECT_EQ(Code(DCLReplaceTable(c_, &t, nullptr)), k.code) << k.first;
    }
    EXPECT_EQ(Field("Units")->column, 0u);
    EXPECT_EQ(Field("Name")->column, 1u);
    EXPECT_EQ(Field("Name")->outputPosition, 1u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(Block("H3", 4), (Grid{{"\"lime\"", "\"south\"", "8", "9"}}));
}

}  // namespace
