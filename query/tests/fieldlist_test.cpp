// The field lists of a query table: read as lists of names, changed by adding and removing
// fields or by setting the whole select list, each change refreshed into the output; a change
// that fails leaves the layout of before, refreshed again.
#include "query/tests/table_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Both helpers go through the query's numbered properties, so the tests see the lists as a client
// does. The records are apple east 5, pear west 3, plum east 7, fig north 2 and kiwi west 4, and
// the output starts in column E, which Rows counts as 4.
class FieldListTest : public QueryTableTest {
protected:
    Names List(DQcQuery* q, uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(q, 0, id, &v);
        return TakeNames(&v);
    }
    // The select list set from names, as a script's list reaches the query.
    uint32_t Select(DQcQuery* q, Names names)
    {
        auto* list = new TKCollection(0, 0);
        for (const std::string& n : names) TKCollectionAdd(list, n.c_str(), 0, kTKItemOwnsName, 0);
        TKValue v;
        TKValueInitRecord(&v);
        // The type word carries the kind in its low byte and the owned flag in its high byte. With
        // that flag the list belongs to the value, so TKValueClear lets it go and it must not be
        // deleted here as well.
        TKValueSet(&v, reinterpret_cast<uintptr_t>(list), uint16_t(kTKValCollection | (kTKValOwned << 8)));
        // TKCatch turns a raised failure into a code, so a refused list still reaches the clearing
        // below.
        uint32_t code = TKCatch([&] { TKSetById(q, 0, kDQPropSelectFields, &v, kTKCallQuiet); }).code;
        TKValueClear(&v);
        return code;
    }
};

TEST_F(FieldListTest, TheListsFollowTheChangesAndTheOutputShowsThem)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    const Names all{"Name", "Region", "Amount"};
    EXPECT_EQ(List(q, kDQPropAllFields), all);
    EXPECT_EQ(List(q, kDQPropSelectFields), all);
    EXPECT_EQ(List(q, kDQPropNotSelectFields), Names{});

    ASSERT_EQ(Run(q, kDQMethodRemoveSelectField, {Arg("region")}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Name", "Amount"}));
    EXPECT_EQ(List(q, kDQPropNotSelectFields), Names{"Region"});
    // Three columns are read although two are left: each row ends in a blank because the third
    // cell is empty, so the old third column was cleared. The removal refreshed the output itself.
    EXPECT_EQ(Rows(4, 0, 3), (Names{"'Name 'Amount ", "'apple 5.000000 ", "'pear 3.000000 ",
                                    "'plum 7.000000 ", "'fig 2.000000 ", "'kiwi 4.000000 "}));

    // The second argument names the field before which the new one is put, so Name, Amount becomes
    // Region, Name, Amount.
    ASSERT_EQ(Run(q, kDQMethodAddSelectField, {Arg("Region"), Arg("Name")}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Region", "Name", "Amount"}));
    EXPECT_EQ(Rows(4, 0, 3)[1], "'east 'apple 5.000000");

    // The arguments go in pairs of field and direction, the leading key first; 1 reads back as D,
    // falling, and 0 as A.
    ASSERT_EQ(Run(q, kDQMethodSortData, {Arg("Amount"), Arg(1u), Arg("Name"), Arg(0u)}), 0u);
    EXPECT_EQ(List(q, kDQPropSortedFields), (Names{"Amount;D", "Name;A"}));
    EXPECT_EQ(List(q, kDQPropNotSortedFields), Names{"Region"});
    EXPECT_EQ(List(q, kDQPropAggregateFields), Names{});
    EXPECT_EQ(List(q, kDQPropNotAggregateFields), all);

    // Name leaves the output and loses its sort key, Amount keeps its own.
    ASSERT_EQ(Select(q, {"Amount", "Region"}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Amount", "Region"}));
    EXPECT_EQ(List(q, kDQPropSortedFields), Names{"Amount;D"});
    EXPECT_EQ(Rows(4, 0, 3), (Names{"'Amount 'Region ", "7.000000 'east ", "5.000000 'east ",
                                    "4.000000 'west ", "3.000000 'west ", "2.000000 'north "}));
}

TEST_F(FieldListTest, ChangesThatCannotBeMadeAreRefusedAndChangeNothing)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    // With Name as the whole select list, one query serves the cases: Name is both a shown field
    // and the only one, Amount a hidden one.
    ASSERT_EQ(Select(q, {"Name"}), 0u);
    const Names rows = Rows(4, 0, 3);
    struct Case {
        const char* what;
        std::function<uint32_t()> run;
        uint32_t code;
    } cases[] = {
        {"add a shown field", [&] { return Run(q, kDQMethodAddSelectField, {Arg("Name")}); }, kDQErrInOutput},
        {"remove a hidden field", [&] { return Run(q, kDQMethodRemoveSelectField, {Arg("Amount")}); },
         kDQErrNotInOutput},
        {"remove the only field", [&] { return Run(q, kDQMethodRemoveSelectField, {Arg("Name")}); },
         kDQErrOnlyField},
        {"an empty select list", [&] { return Select(q, {}); }, kDQErrEmptyList},
        {"a formula that does not compile",
         [&] {
             // The first entry is good and the second is not: the list must be refused whole, or
             // Amount would take the place of Name.
             return Select(q, {"Amount", "Amount*"});
         },
         kDCLErrCompile},
        {"a computed field of no text", [&] { return Run(q, kDQMethodCreateComputedField, {Arg("")}); },
         kDCLErrCompile},
        {"delete an unknown field", [&] { return Run(q, kDQMethodDeleteComputedField, {Arg("+Units")}); },
         kDQErrNoSuchField},
        {"while updating",
         [&] {
             // Updates are switched off again before returning, so the query is left as the other
             // cases have it. The checks are EXPECT because ASSERT returns without a value and
             // cannot stand in a lambda that returns one.
             EXPECT_EQ(Set(q, kDQPropAllowsUpdates, 1, kTKValBool), 0u);
             uint32_t code = Run(q, kDQMethodAddSelectField, {Arg("Amount")});
             EXPECT_EQ(Set(q, kDQPropAllowsUpdates, 0, kTKValBool), 0u);
             return code;
         },
         kDQErrUpdates},
    };
    // The cases share the query and run in order, so each depends on the one before having changed
    // nothing.
    for (const Case& k : cases) {
        EXPECT_EQ(k.run(), k.code) << k.what;
        EXPECT_EQ(List(q, kDQPropSelectFields), Names{"Name"}) << k.what;
    }
    EXPECT_EQ(Rows(4, 0, 3), rows);
}

TEST_F(FieldListTest, AChangeWhoseRefreshFailsBringsBackTheLayoutOfBefore)
{
    DQcQuery* q = Define("Sales");
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    ASSERT_EQ(Run(q, kDQMethodRemoveSelectField, {Arg("Region")}), 0u);
    ASSERT_EQ(Run(q, kDQMethodSortData, {Arg("Amount"), Arg(1u)}), 0u);
    // Another query's output stands right of the two columns, so a third one cannot be had.
    DQcQuery* other = manager_->NewQuery("Other", "A1..C6");
    // The first query's output takes columns E and F, so G1 is the first cell a third column would
    // need.
    ASSERT_EQ(Set(other, kDQPropOutputLocation, "G1"), 0u);
    const Names rows = Rows(4, 0, 2);
    // The field itself could be added; it is the output that has no room, so both field lists, the
    // sort key and the cells must all be as before.
    EXPECT_EQ(Run(q, kDQMethodAddSelectField, {Arg("Region"), Arg("Name")}), kDCLErrOutputOverlap);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Name", "Amount"}));
    EXPECT_EQ(List(q, kDQPropNotSelectFields), Names{"Region"});
    EXPECT_EQ(List(q, kDQPropSortedFields), Names{"Amount;D"});
    EXPECT_EQ(Rows(4, 0, 2), rows);
    EXPECT_EQ(rows[1], "'plum 7.000000");
    // Without the other output in the way the same change is kept.
    ASSERT_EQ(Run(manager_, kDQMethodDeleteQuery, {Arg("Other")}), 0u);
    ASSERT_EQ(Run(q, kDQMethodAddSelectField, {Arg("Region"), Arg("Name")}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Region", "Name", "Amount"}));
    // Row 1 is the first record under the heading. Plum with 7 leads, so the sort key outlived
    // both the failed change and the kept one.
    EXPECT_EQ(Rows(4, 1, 3)[0], "'east 'plum 7.000000");
}

TEST_F(FieldListTest, FormulasBecomeComputedFieldsOfTheOutput)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    // The formula is kept in the engine's own writing, amount*2 as +Amount*2, and that text is the
    // field's name from then on. The alias Twice only supplies the heading.
    ASSERT_EQ(Run(q, kDQMethodCreateComputedField, {Arg("amount*2"), Arg("Twice")}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Name", "Region", "Amount", "+Amount*2"}));
    EXPECT_EQ(Rows(4, 0, 4), (Names{"'Name 'Region 'Amount 'Twice", "'apple 'east 5.000000 10.000000",
                                    "'pear 'west 3.000000 6.000000", "'plum 'east 7.000000 14.000000",
                                    "'fig 'north 2.000000 4.000000", "'kiwi 'west 4.000000 8.000000"}));
    TKValue alias;
    TKValueInitRecord(&alias);
    ASSERT_EQ(Run(q, kDQMethodGetFieldAlias, {Arg("+amount*2")}, &alias), 0u);
    EXPECT_STREQ(TKValueText(&alias), "Twice");
    TKValueClear(&alias);

    // Taken out, it is a field out of the output; a select list of a formula alone makes
    // another one and leaves every field before out.
    ASSERT_EQ(Run(q, kDQMethodDeleteComputedField, {Arg("+Amount*2")}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), (Names{"Name", "Region", "Amount"}));
    EXPECT_EQ(List(q, kDQPropNotSelectFields), Names{"+Amount*2"});
    // Having no alias, the new field is headed by its own name; apple's 5 gives 105. The blank
    // after each value is column F, emptied of the earlier output.
    ASSERT_EQ(Select(q, {"Amount+100"}), 0u);
    EXPECT_EQ(List(q, kDQPropSelectFields), Names{"+Amount+100"});
    EXPECT_EQ(Rows(4, 0, 2), (Names{"'+Amount+100 ", "105.000000 ", "103.000000 ", "107.000000 ",
                                    "102.000000 ", "104.000000 "}));
}

TEST_F(FieldListTest, AnAggregateTypeGroupsTheOutputUntilItIsReset)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Select(q, {"Region", "Amount"}), 0u);
    ASSERT_EQ(Run(q, kDQMethodSortData, {Arg("Region"), Arg(0u)}), 0u);
    // East holds 5 and 7, north 2, west 3 and 4, so the sums are 12, 2 and 7, the largest 7, 2 and
    // 4, the smallest 5, 2 and 3.
    struct Case {
        uint32_t type;
        const char* heading;
        Names rows;
    } cases[] = {
        {257, "'@SUM(Amount)", {"'east 12.000000", "'north 2.000000", "'west 7.000000"}},
        {260, "'@MAX(Amount)", {"'east 7.000000", "'north 2.000000", "'west 4.000000"}},
        {263, "'@MIN(Amount)", {"'east 5.000000", "'north 2.000000", "'west 3.000000"}},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(Run(q, kDQMethodFieldAggregateType, {Arg("Amount"), Arg(k.type)}), 0u) << k.type;
        ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
        Names rows = Rows(4, 0, 2);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], std::string("'Region ") + k.heading) << k.type;
        EXPECT_EQ(Names(rows.begin() + 1, rows.end()), k.rows) << k.type;
        EXPECT_EQ(List(q, kDQPropAggregateFields), Names{"Amount"});
    }
    // A refused type leaves the aggregate set by the last case in place.
    EXPECT_EQ(Run(q, kDQMethodFieldAggregateType, {Arg("Amount"), Arg(265u)}), kDQErrAggregateType);
    EXPECT_EQ(List(q, kDQPropAggregateFields), Names{"Amount"});
    ASSERT_EQ(Run(q, kDQMethodResetFieldAggregates), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(List(q, kDQPropAggregateFields), Names{});
    EXPECT_EQ(Rows(4, 0, 2).size(), 6u);
}

TEST_F(FieldListTest, AFieldIsFoundInTheEnginesOwnWriting)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    ASSERT_EQ(Run(q, kDQMethodCreateComputedField, {Arg("Amount*2")}), 0u);
    // With compile 0 the name is compared as given, letter case aside; with 1 it is first brought
    // into the engine's writing, so +amount * 2 loses its blanks and meets +Amount*2. Without the
    // leading plus, amount*2 is not found even then.
    struct Case {
        const char* name;
        uint32_t compile;
        const char* found;  // null: not found
    } cases[] = {
        {"AMOUNT", 0, "Amount"},     {"amount", 1, "Amount"},  {"+amount * 2", 1, "+Amount*2"},
        {"+amount * 2", 0, nullptr}, {"amount*2", 1, nullptr}, {"Colour", 0, nullptr},
    };
    for (const Case& k : cases) {
        DCLFieldEntry* f = nullptr;
        uint32_t code = DQFindField(q, k.name, &f, 1, k.compile);
        EXPECT_EQ(code, k.found ? 0u : kDQErrNoSuchField) << k.name;
        if (k.found && f) {
            EXPECT_STREQ(f->name, k.found) << k.name;
        }
    }
    // A name that does not compile ends the search with the compiler's failure.
    DCLFieldEntry* f = nullptr;
    EXPECT_EQ(DQFindField(q, "Amount*", &f, 1, 1), kDCLErrCompile);
}

}  // namespace
