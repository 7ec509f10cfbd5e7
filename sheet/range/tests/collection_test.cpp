// The range collection: a range's view interface makes it, it stays the framework's view data
// set with the ranges as members, and its range-or-collection part answers for all of them:
// whether one is protected, columns and rows inserted and deleted over every member, and named
// styles defined from the first member.
#include "testsupport/range/range_fixture.h"

#include <string>
#include <vector>

namespace {

// Make asks a range's view interface for a new set and keeps it in set_. The tests then reach that
// one object through two casts: the member part, which adds and removes ranges, and the
// range-or-collection part, which answers and acts for them. Results are read back from the
// document as shown text, cell formats and named styles. Make overwrites set_ without deleting it,
// so a test that builds a second collection must delete the first.
class Collection : public RangeTest {
protected:
    void TearDown() override
    {
        // The collection goes before the base fixture takes down what its ranges refer to. A test
        // that has already let it go leaves null here, which delete accepts.
        delete set_;
        RangeTest::TearDown();
    }
    SHcRangeOrCollection* Make(SHcRange* first)
    {
        // The range asked here does not become a member: the new collection stays empty until a
        // test calls Add.
        set_ = TKViewIfaceOf(first)->NewViewSet(0);
        EXPECT_NE(set_, nullptr);
        return set_ ? static_cast<SHcRangeOrCollection*>(set_->CastTo(kCETraitRangeCommands)) : nullptr;
    }
    TKcViewSetMembers* Members()
    {
        return static_cast<TKcViewSetMembers*>(set_->CastTo(kTKTraitViewSetMembers));
    }
    std::string Text(uint16_t column, uint16_t row)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, 0, 0, 0, 0}), 0, column, row, text, sizeof text);
        return text;
    }

    // Owned by the fixture until a test deletes it or hands it to a holder, and then the test must
    // set it to null.
    TKcObject* set_ = nullptr;
};

TEST_F(Collection, ARangesViewMakesACollectionThatAnswersForItsRanges)
{
    // The collection's entries hold the ranges: the last one to let go deletes them.
    const uint16_t ea[6] = {0, 0, 0, 0, 2, 0}, ec[6] = {2, 0, 0, 2, 2, 0};  // A1..A3, C1..C3
    SHcRange* a = SHRangeOver(doc_, ea, 0);
    SHcRange* c = SHRangeOver(doc_, ec, 0);
    SHcRangeOrCollection* part = Make(a);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(set_->GetClassId(), kTKViewDSetId) << "the framework's collection class";
    auto* members = static_cast<TKcViewSetMemberPart*>(Members());
    members->Add(a, 0);
    members->Add(c, 0);
    EXPECT_EQ(members->Count(), 2);
    EXPECT_EQ(members->At(1), static_cast<TKcObject*>(c));

    for (auto ask : {&SHcRangeOrCollection::IsARange, &SHcRangeOrCollection::IsACollection}) {
        TKValue value;
        TKValueInitRecord(&value);
        // A flag is set beforehand so that the check for 0 below proves the answer resets the
        // flags as well as the type and payload.
        value.flags = 8;
        (part->*ask)(&value);
        EXPECT_EQ(value.type, kTKValBool);
        EXPECT_EQ(value.payload, 1u);
        EXPECT_EQ(value.flags, 0u);
    }

    EXPECT_EQ(part->Protected(), 0u) << "no sheet is protected";
    ProtectSheet(0);
    EXPECT_EQ(part->Protected(), 1u) << "cells are protected until they are unprotected";
    // Bit 0x80 is the cell's protection. With it cleared in A1..A3 and C1..C3, the protected sheet
    // no longer makes the collection answer 1.
    for (uint16_t row = 0; row <= 2; ++row) {
        SetFormat(0, row, 0x80, 0);
        SetFormat(2, row, 0x80, 0);
    }
    EXPECT_EQ(part->Protected(), 0u);
    SetFormat(2, 1, 0x80, 0x80);  // C2, in the second member
    EXPECT_EQ(part->Protected(), 1u) << "the second member answers";
    // This takes out C1..C3 with the protected C2, leaving the unprotected A1..A3 to answer.
    members->RemoveAt(1);
    EXPECT_EQ(part->Protected(), 0u);
    members->RemoveAt(0);
    EXPECT_EQ(part->Protected(), 0u) << "an empty collection";

    // Held by the frame and let go, the collection goes with its last holder.
    TKPtrCell holder;
    TKPtrSet(&holder, static_cast<TKcSafeObj*>(set_));
    // The holder now decides when the collection goes. Without the null, TearDown would delete it
    // a second time.
    set_ = nullptr;
    TKPtrFree(&holder, 0);
}

TEST_F(Collection, ColumnsAndRowsGoInAndOutOverEveryMemberAndUndoTogether)
{
    // The second member must follow the change made for the first. Inserting at A moves c from C
    // to D, so the second column belongs before D; inserting at the old C would give "", a, "", b,
    // c, d. Deleting rows 2..3 leaves 1, 4, 5, 6, 7, and the old rows 5..6 are then rows 3..4.
    const struct {
        const char* id;
        uint16_t a[6], b[6];  // the members
        void (SHcRangeOrCollection::*operation)(uint32_t);
        std::vector<std::string> before, after;  // column A for rows, row 1 for columns
        bool byColumns;
    } cases[] = {
        {"columns inserted at A and C",
         {0, 0, 0, 0, 2, 0},
         {2, 0, 0, 2, 2, 0},
         &SHcRangeOrCollection::InsertColumns,
         {"a", "b", "c", "d"},
         {"", "a", "b", "", "c", "d"},
         true},
        {"rows 2..3 and 5..6 deleted",
         {0, 1, 0, 255, 2, 0},
         {0, 4, 0, 255, 5, 0},
         &SHcRangeOrCollection::DeleteRows,
         {"1", "2", "3", "4", "5", "6", "7"},
         {"1", "4", "7", "", "", "", ""},
         false},
    };
    for (const auto& c : cases) {
        auto at = [&](size_t i) { return c.byColumns ? Text(uint16_t(i), 0) : Text(0, uint16_t(i)); };
        for (size_t i = 0; i < c.before.size(); ++i) {
            // The apostrophe enters the digits as text too, and the shown text leaves it out.
            std::string label = "'" + c.before[i];
            ASSERT_EQ(Enter(c.byColumns ? uint16_t(i) : 0, c.byColumns ? 0 : uint16_t(i), label.c_str()), 0u);
        }
        SHcRangeOrCollection* part = Make(Range({0, 0, 0, 0, 0, 0}));
        auto* members = static_cast<TKcViewSetMemberPart*>(Members());
        members->Add(SHRangeOver(doc_, c.a, 0), 0);
        members->Add(SHRangeOver(doc_, c.b, 0), 0);
        // One step covers both members, so performing it once must bring back the whole row or
        // column.
        TKUndoStep* step = Command([&] { (part->*c.operation)(0); });
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(at(i), c.after[i]) << c.id << " " << i;
        TKUndoPerform(step);
        for (size_t i = 0; i < c.before.size(); ++i) EXPECT_EQ(at(i), c.before[i]) << c.id << " undone " << i;
        delete set_;
        set_ = nullptr;
        for (size_t i = 0; i < c.before.size(); ++i)
            ASSERT_EQ(Enter(c.byColumns ? uint16_t(i) : 0, c.byColumns ? 0 : uint16_t(i), ""), 0u);
    }
}

TEST_F(Collection, AProtectedMemberRefusesTheChangeBeforeAnythingMoves)
{
    ASSERT_EQ(Enter(2, 0, "'c"), 0u);
    const uint16_t a[6] = {0, 0, 0, 0, 2, 0}, c[6] = {2, 0, 0, 2, 2, 0};
    SHcRangeOrCollection* part = Make(Range({0, 0, 0, 0, 0, 0}));
    auto* members = static_cast<TKcViewSetMemberPart*>(Members());
    members->Add(SHRangeOver(doc_, a, 0), 0);
    members->Add(SHRangeOver(doc_, c, 0), 0);
    // C1..C3 would allow the insertion on their own. Checking and moving member by member from the
    // right would therefore shift C1 before A1..A3 refused.
    for (uint16_t row = 0; row <= 2; ++row) SetFormat(2, row, 0x80, 0);
    ProtectSheet(0);  // A1..A3 keep their protection
    uint32_t code = 0;
    Command([&] {
        // The error is caught inside the command, so Command itself ends normally and the code can
        // be compared afterwards.
        TKCaught caught = TKCatch([&] { part->InsertColumns(0); });
        code = caught.code;
    });
    EXPECT_EQ(code, uint32_t(kSHErrCellProtected));
    EXPECT_EQ(Text(2, 0), "c") << "nothing moved";
    members->RemoveAt(1);
    members->RemoveAt(0);
    part->DeleteRows(0);  // an empty collection does nothing
}

TEST_F(Collection, NamedStylesComeFromTheFirstMember)
{
    const uint16_t b2[6] = {1, 1, 0, 1, 1, 0}, d4[6] = {3, 3, 0, 3, 3, 0};
    // The two members get different codes in the low seven bits, 0x22 and 0x05, so the style's
    // code shows which member it came from.
    SetFormat(1, 1, 0xFFFF007F, 0x22);  // B2: a currency format
    SetFormat(3, 3, 0xFFFF007F, 0x05);  // D4: another one
    SHcRangeOrCollection* part = Make(Range({0, 0, 0, 0, 0, 0}));
    auto* members = static_cast<TKcViewSetMemberPart*>(Members());
    TKValue name;
    TKValueInitRecord(&name);
    TKValueSetString(&name, "Mine", 0);
    part->DefineNamedStyle(&name, 1);  // an empty collection: nothing
    EXPECT_LE(cadb_->namedStyles->FindByName("Mine"), 0);
    members->Add(SHRangeOver(doc_, b2, 0), 0);
    members->Add(SHRangeOver(doc_, d4, 0), 0);
    Command([&] { part->DefineNamedStyle(&name, 1); });
    int32_t index = cadb_->namedStyles->FindByName("Mine");
    // The test stops here unless the index is positive, because a negative one cast to uint32_t
    // would ask for a huge entry number.
    ASSERT_GT(index, 0);
    EXPECT_EQ(cadb_->namedStyles->Entry(uint32_t(index))->formatCode & 0x7F, FormatAt(1, 1) & 0x7F)
        << "the first member's look";
    TKValueClear(&name);
}

}  // namespace
