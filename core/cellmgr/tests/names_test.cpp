// Range names, defined and indirect names under formulas: created, redefined and deleted with
// the formulas following, the any-file space, generated names across files, names made from
// labels, annotations, the checks of a user's name, and undo of all of it.
#include "core/cellmgr/cmcopy.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmshift.h"
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmstore_internal.h"

#include <functional>
#include <string>

namespace {

// The tests make, redefine, delete and undo names over two loaded files, then check what the names
// resolve to, what the formulas under them calculate and what the lists still hold. The hooks
// below are lambdas without captures, so a test steers and reads them through these two globals,
// which SetUp clears. A test sets gRefused to make the document turn down one kind of notice, and
// reads gNamesChanged to count the calls the store made.
uint32_t gRefused = 0;  // the notice the document refuses
uint32_t gNamesChanged = 0;  // times the store said names changed

// Two loaded files with names: file 0 "BOOK.WK4" (sheets 0-3), file 1 "OTHER.WK4" (sheet 4).
const CMStoreHooks kNamedStore = {
    .readyTask =
        [](uint32_t task) {
            if (task == 1) gEngine.recalcReady++;
        },
    .fileName = [](uint16_t file, char* out, uint32_t room) -> int32_t {
        return std::snprintf(out, room, "%s", file == 0 ? "BOOK.WK4" : "OTHER.WK4");
    },
    .document = [](uint16_t file) -> void* { return reinterpret_cast<void*>(uintptr_t(file) + 1); },
    .documentNotice = [](uint16_t, uint32_t notice, const void*) -> uint32_t {
        // A result of 1 is the refusal; the store then gives up the change that the notice
        // announced.
        return notice == gRefused ? 1 : 0;
    },
    .namesChanged = [] { ++gNamesChanged; },
};

// SetUp fills A1 and A2 with 1 and 2, B1 and B2 with 10 and 20, and the first cell of sheet 4 with
// 100. A sum of 3 therefore means A1..A2, 30 means B1..B2, and 20 means B2 alone.
class NamesTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        CMStoreSetHooks(&kNamedStore);
        gRefused = 0;
        gNamesChanged = 0;
        // Sheet 4 becomes a file of its own, whose number goes to second_.
        ASSERT_EQ(CMFileAddSheets(4, 1, -1, 0, &second_), 0u);
        for (auto [at, x] : std::initializer_list<std::pair<CMCellAddr, double>>{
                 {A(0, 0), 1}, {A(0, 1), 2}, {A(1, 0), 10}, {A(1, 1), 20}})
            PutNumber(at, x);
        PutNumber(CMAddrMake(0, 0, 4), 100);
    }

public:
    // A formula that sums what a record stands for.
    static void Sums(CMCellAddr at, CMRefHandle ref) { Put(at, Formula({Word5(2, ref)})); }
    // The inline range a range name compiles to (marked to be shown by the name).
    static CMRefHandle Inline(CMCellAddr first, CMCellAddr last, uint8_t marks = 0xC0)
    {
        const CMRefRecord r{kCMRefCell, marks, 0, first, last};
        return CMRefIntern(kCMRefCell, &r, 0);
    }
    // A formula holds a record that refers to the name, not the name's own handle, so the name can
    // change its kind while the formula's handle stays valid.
    static CMRefHandle Use(CMRefHandle name) { return CMRefInternName(name, CMNameFileOf(name), 0, 0); }
    static double Now(CMCellAddr a)
    {
        // Both calls are needed before the value is read; without them the cell would still show
        // the result from before the name changed.
        CMRecalcOnDemand();
        RunRecalc();
        return Value(a);
    }
    static uint8_t KindOf(CMRefHandle name) { return CMRefKind(CMRefGet(name)); }
    // A step journalled and undone; journalling is on only for it.
    template <typename Fn>
    static void UndoneStep(Fn fn)
    {
        // Names made before this call are not in the journal, so the undo takes back just what fn
        // does. An ASSERT that fails in fn leaves only fn, and the step is still ended and undone.
        CMSetUndoEnabled(1);
        Begin();
        fn();
        EndAndUndo();
        CMSetUndoEnabled(0);
    }

protected:
    int32_t second_ = -1;
};

TEST_F(NamesTest, ARangeNameUnderFormulasIsRedefinedAndDeletedWithTheFormulasFollowing)
{
    CMRefHandle total = 0;
    ASSERT_EQ(CMNameCreateForRange("Total", A(0, 0), A(0, 1), 0x41, &total), 0u);
    EXPECT_EQ(KindOf(total), kCMRefLocalName);
    EXPECT_STREQ(CMRefGetName(CMRefGet(total)), "Total");
    Sums(A(2, 0), Inline(A(0, 0), A(0, 1)));  // +TOTAL
    // The mark 0xFF makes this a range written as an address, where the default 0xC0 shows it by
    // the name. Both records cover the same cells.
    Sums(A(2, 1), Inline(A(0, 0), A(0, 1), 0xFF));  // +A1..A2 typed
    EXPECT_EQ(Now(A(2, 0)), 3);
    const CMRefRecord asTyped{kCMRefCell, 0xC0, 0, A(0, 0), A(0, 1)};
    EXPECT_STREQ(CMRefFindName(&asTyped, 0), "Total");
    // Redefined: every inline range of the old range takes the new one.
    CMRefHandle again = 0;
    ASSERT_EQ(CMNameCreateForRange("TOTAL", A(1, 0), A(1, 1), 1, &again), 0u);
    // TOTAL and Total are one name: redefining changes the range under the same handle.
    EXPECT_EQ(again, total);
    EXPECT_EQ(Now(A(2, 0)), 30);
    // The typed range follows too, from A1..A2 (3) to B1..B2 (30), because the redefinition moves
    // ranges by their cells and not by their marks.
    EXPECT_EQ(Value(A(2, 1)), 30);
    EXPECT_EQ(CMRefFindName(&asTyped, 0), nullptr);
    // Deleted: the formulas keep the range as an address.
    ASSERT_EQ(CMNameDelete(total, nullptr), 0u);
    // The 5 is the length of the text.
    EXPECT_EQ(CMNameLookup("TOTAL", 5, 0), 0u);
    EXPECT_EQ(Now(A(2, 0)), 30);
    const CMRefRecord moved{kCMRefCell, 0xC0, 0, A(1, 0), A(1, 1)};
    EXPECT_EQ(CMRefFindName(&moved, 0), nullptr);
}

TEST_F(NamesTest, ADefinedNameUsedByAFormulaFollowsItsDefinitionAndIsUndefinedWhenDeleted)
{
    CMRefHandle rate = 0;
    CMRefRecord range;
    // CMNameDefine gives a name of the defined kind, which formulas reach through a use record.
    // CMNameCreateForRange gives a range name, whose range is put into the formula inline.
    ASSERT_EQ(CMNameDefine("RATE", CMRefMakeRange(&range, A(0, 0), A(0, 0)), 0, &rate, 1), 0u);
    EXPECT_EQ(KindOf(rate), kCMRefDefinedName);
    CMRefHandle use = Use(rate);
    Sums(A(2, 0), use);
    EXPECT_EQ(Now(A(2, 0)), 1);
    ASSERT_EQ(CMNameDefine("RATE", CMRefMakeRange(&range, A(1, 1), A(1, 1)), 0, &rate, 1), 0u);
    // The formula was not stored again: its use record leads to the name, and the name now leads
    // to B2.
    EXPECT_EQ(Now(A(2, 0)), 20);
    CMRefRecord out;
    UndoneStep([&] {
        ASSERT_EQ(CMNameDelete(rate, nullptr), 0u);
        // The formula still holds the name, which stands for nothing now.
        EXPECT_EQ(KindOf(rate), kCMRefDeleted);
        EXPECT_EQ(CMRefResolve(CMRefGet(use), &out, 0), kCMRefErrUnusable);
        // CMLookupName returns 1 for a name that is found and 0 for none, unlike the calls here
        // that return 0 on success.
        EXPECT_EQ(CMLookupName("RATE", 0, &rate), 0u);
    });
    EXPECT_EQ(CMLookupName("RATE", 0, &rate), 1u);
    ASSERT_EQ(CMRefResolve(CMRefGet(use), &out, 0), 0u);
    EXPECT_EQ(out.first, A(1, 1));
    // The value is back as well as the name, through the same use record the formula held all
    // along.
    EXPECT_EQ(Now(A(2, 0)), 20);
}

TEST_F(NamesTest, ANameMadeLaterBindsTheUsesThatWaitedForIt)
{
    CMRefHandle waiting = 0;
    // With 2 as the last argument an unknown name gets a record of the deleted kind that formulas
    // can already refer to. With 0 the call only looks the name up, and fails for an unknown one.
    ASSERT_EQ(CMNameResolveText("LATER", 0, &waiting, 2), 0u);
    EXPECT_EQ(KindOf(waiting), kCMRefDeleted);
    CMRefHandle use = Use(waiting);
    Sums(A(2, 0), use);
    CMRefHandle made = 0;
    ASSERT_EQ(CMNameCreateForRange("LATER", A(1, 0), A(1, 1), 1, &made), 0u);
    // The new name takes over the waiting record, which is how the uses made earlier find it.
    EXPECT_EQ(made, waiting);
    // The use became the name's range, shown by the name.
    const CMRefRecord* r = CMRefGet(use);
    // The use record was rewritten under its old handle, from a reference to a name into the range
    // B1..B2, so the formula needs no change.
    EXPECT_EQ(CMRefKind(r), kCMRefCell);
    EXPECT_EQ(r->first, A(1, 0));
    EXPECT_STREQ(CMRefFindName(r, 0), "LATER");
    EXPECT_EQ(Now(A(2, 0)), 30);
}

TEST_F(NamesTest, AnyFileNamesCountTheFilesThatDefineThem)
{
    CMRefHandle first = 0, other = 0, any = 0;
    ASSERT_EQ(CMNameCreateForRange("SHARED", A(0, 0), A(0, 0), 0, &first), 0u);
    EXPECT_EQ(CMNameResolveText("SHARED", -2, &any, 0), 0u);
    // The file number -2 asks for the name in whichever file defines it. This call makes the
    // record that is kept in any and resolved again below as definitions come and go.
    ASSERT_EQ(CMNameResolveText("SHARED", -2, &any, 2), 0u);
    CMRefRecord out;
    ASSERT_EQ(CMRefResolve(CMRefGet(any), &out, 0), 0u);
    EXPECT_EQ(out.first, A(0, 0));
    ASSERT_EQ(CMNameCreateForRange("SHARED", CMAddrMake(0, 0, 4), CMAddrMake(0, 0, 4), 0, &other), 0u);
    // Files 0 and 1 both define SHARED now, so the text is ambiguous, and the record made earlier
    // resolves to nothing until one definition goes.
    EXPECT_EQ(CMNameResolveText("SHARED", -2, &any, 0), kCMNameErrSeveral);
    EXPECT_EQ(CMRefResolve(CMRefGet(any), &out, 0), kCMRefErrUnusable);
    ASSERT_EQ(CMNameDelete(other, nullptr), 0u);
    EXPECT_EQ(CMNameResolveText("SHARED", -2, &any, 0), 0u);
    // One definer is left, so the same record resolves again without being made anew.
    ASSERT_EQ(CMRefResolve(CMRefGet(any), &out, 0), 0u);
    EXPECT_EQ(out.first, A(0, 0));
    EXPECT_EQ(CMNameResolveText("NOWHERE", -2, &any, 0), kCMRefErrUnusable);
}

TEST_F(NamesTest, ANameOfAnotherFilesRangeIsIndirectToAGeneratedName)
{
    CMRefRecord range;
    CMRefHandle far = 0;
    ASSERT_EQ(
        CMNameDefine("FAR", CMRefMakeRange(&range, CMAddrMake(0, 0, 4), CMAddrMake(0, 0, 4)), 0, &far, 1),
        0u);
    EXPECT_EQ(KindOf(far), kCMRefIndirectName);
    EXPECT_STREQ(CMRefGetName(CMRefGet(far)), "FAR");
    // FAR belongs to file 0 but its cell lies in file 1, so it points at a generated name, and
    // that one carries the other file.
    const CMRefRecord* target = CMRefIndirectTarget(CMRefGet(far));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(CMRefKind(target), kCMRefGenerated);
    const char* generated = CMRefGetName(target);
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated[0], kCMGeneratedLead);
    EXPECT_EQ(generated[1], 'T');
    // The file number in the target is a link, which has to be mapped to the loaded file before it
    // can be compared with second_.
    EXPECT_EQ(CMLinkFileId(CMRefFileId(target)), second_);
    CMRefRecord out;
    ASSERT_EQ(CMRefResolve(CMRefGet(far), &out, 0), 0u);
    EXPECT_EQ(out.first, CMAddrMake(0, 0, 4));
    // The document its target lies in is the other file's, through the link bound to it.
    EXPECT_EQ(CMRefDocument(CMRefGet(far)), reinterpret_cast<void*>(uintptr_t(second_) + 1));
    const CMRefRecord own{kCMRefPlainRange, 0xFF, 0, A(0, 0), A(0, 0)};
    EXPECT_EQ(CMRefDocument(&own), reinterpret_cast<void*>(uintptr_t(1)));
    // Generated texts count up by one.
    char a[16], b[16];
    CMNameMakeTempText(a);
    CMNameMakeTempText(b);
    // The digits start after the lead byte and the letter T, hence the offset of 2.
    EXPECT_EQ(std::stoi(b + 2), std::stoi(a + 2) + 1);
}

TEST_F(NamesTest, RedefiningMarksTheListUnsortedAndLargeRowsAreNoted)
{
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameCreateForRange("BIG", A(0, 0), A(0, 0), 0, &name), 0u);
    CMSortedList* list = CMSortedListAt(kCMRangeNameList);
    // Sorted first, so that an unsorted flag seen later comes from the redefinition and not from
    // making the name.
    CMSortedListSort();
    ASSERT_EQ(CMNameCreateForRange("BIG", A(0, 8191), A(0, 8192), 0, &name), 0u);
    // Still one entry: redefining changes the entry in place, and the new range may no longer fit
    // its position, so the list counts as unsorted.
    EXPECT_EQ(list->count, 1u);
    EXPECT_EQ(list->unsorted, 1);
    uint16_t marks = CMStore().files[0].largeRowMarks;
    // Only this bit is compared; other bits of the marks may be set.
    EXPECT_EQ(marks & 0x02, 0x02);
}

TEST_F(NamesTest, AUsersNameIsCheckedBeforeItIsDefined)
{
    // The limit is 15 characters. Text that reads as an address is refused in either case of
    // letters, up to the last cell IV65536. IW1 and A65537 lie just outside the grid, and Q3TOTAL
    // goes on after the address, so these three are names.
    struct Case {
        const char* text;
        uint32_t code;
    } cases[] = {
        {"FIFTEEN_CHARS_X", 0},
        {"SIXTEEN_CHARS_XY", kCMNameErrTooLong},
        {"<<BOOK.WK4>>TOTAL", kCMNameErrFilePart},
        {"A1", kCMRefErrUnusable},
        {"$B$2", kCMRefErrUnusable},
        {"iv65536", kCMRefErrUnusable},
        {"A:B2..C3", kCMRefErrUnusable},
        {"", kCMRefErrUnusable},
        {"IW1", 0},
        {"A65537", 0},
        {"Q3TOTAL", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CMNameCheckText(c.text), c.code) << c.text;
}

TEST_F(NamesTest, NamesAreMadeFromLabelsForTheCellsBesideThem)
{
    ASSERT_EQ(CMPutLabel(A(3, 0), "Alpha", '\''), 0u);
    ASSERT_EQ(CMPutLabel(A(3, 1), "Beta", '\''), 0u);
    CMRefRecord labels;
    CMRefMakeRange(&labels, A(3, 0), A(3, 2));
    // The offset of -2 names the cells two columns to the left: the label in D1 names B1, and the
    // one in D2 names B2. D3 is empty and is passed over without an error.
    ASSERT_EQ(CMNamesFromLabels(0, &labels, -2, 0), 0u);
    CMRefHandle alpha = 0, beta = 0;
    ASSERT_EQ(CMLookupName("ALPHA", 0, &alpha), 1u);
    ASSERT_EQ(CMLookupName("beta", 0, &beta), 1u);
    EXPECT_EQ(CMRefFirstAddr(CMRefGet(alpha)), A(1, 0));
    EXPECT_EQ(CMRefFirstAddr(CMRefGet(beta)), A(1, 1));
    // A document that refuses the first notice ends the walk.
    gRefused = kCEEventNameWithRange;
    ASSERT_EQ(CMPutLabel(A(3, 2), "Gamma", '\''), 0u);
    ASSERT_EQ(CMNamesFromLabels(0, &labels, -2, 0), 0u);
    // The call above returned 0 although the notice was refused, so the missing name is the only
    // sign of it.
    EXPECT_EQ(CMLookupName("GAMMA", 0, &alpha), 0u);
    // Cleared so that the failures below come from the labels' text and not from the refusal.
    gRefused = 0;
    // Labels that would be no names.
    ASSERT_EQ(CMPutLabel(A(3, 2), "<<X>>Y", '\''), 0u);
    EXPECT_EQ(CMNamesFromLabels(0, &labels, -2, 0), kCMNameErrFilePart);
    ASSERT_EQ(CMPutLabel(A(3, 2), "B7", '\''), 0u);
    EXPECT_EQ(CMNamesFromLabels(0, &labels, -2, 0), kCMRefErrUnusable);
    // A reference to a name is no cell range, even if the name stands for one, so the call refuses
    // it.
    CMRefRecord notRange{kCMRefName, 0xC0, 0, alpha, 0};
    EXPECT_EQ(CMNamesFromLabels(0, &notRange, 1, 0), kCMNameErrNotRange);
}

TEST_F(NamesTest, AnAnnotationComesBackOnTheRedefinedEntry)
{
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameCreateForRange("NOTED", A(0, 0), A(0, 0), 0, &name), 0u);
    // Set while journalling is off, so this is the state the undo has to return to.
    ASSERT_EQ(CMNameSetAnnotation("first", name), 0u);
    UndoneStep([&] {
        ASSERT_EQ(CMNameSetAnnotation("second", name), 0u);
        ASSERT_EQ(CMNameCreateForRange("NOTED", A(1, 1), A(1, 1), 0, &name), 0u);
        // Redefining the name moved it to B2 but kept the annotation.
        EXPECT_STREQ(CMNameAnnotation(name), "second");
    });
    // Looked up afresh by its text, since name was written again inside the undone step.
    CMRefHandle now = CMNameLookup("NOTED", 5, 0);
    EXPECT_STREQ(CMNameAnnotation(now), "first");
    EXPECT_EQ(CMRefFirstAddr(CMRefGet(now)), A(0, 0));
}

TEST_F(NamesTest, UndoTakesANewNameAwayAndBringsADeletedOneBack)
{
    CMRefHandle name = 0;
    UndoneStep([&] { ASSERT_EQ(CMNameCreateForRange("FRESH", A(0, 0), A(0, 1), 0, &name), 0u); });
    EXPECT_EQ(CMNameLookup("FRESH", 5, 0), 0u);
    // The undo must take the entry out of the sorted list as well as the text out of the lookup.
    EXPECT_EQ(CMSortedListAt(kCMRangeNameList)->count, 0u);
    ASSERT_EQ(CMNameCreateForRange("KEPT", A(0, 0), A(0, 1), 0, &name), 0u);
    UndoneStep([&] {
        ASSERT_EQ(CMNameDelete(name, nullptr), 0u);
        EXPECT_EQ(CMNameLookup("KEPT", 4, 0), 0u);
    });
    CMRefHandle back = CMNameLookup("KEPT", 4, 0);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(CMRefFirstAddr(CMRefGet(back)), A(0, 0));
    const CMRefRecord range{kCMRefCell, 0xC0, 0, A(0, 0), A(0, 1)};
    // Finding the name by its range shows that the deleted name is back in the range list too, not
    // just in the lookup by text.
    EXPECT_STREQ(CMRefFindName(&range, 0), "KEPT");
}

TEST_F(NamesTest, ReleasingAndFreeingNamesByKind)
{
    CMRefRecord range;
    CMRefHandle defined = 0, indirect = 0;
    ASSERT_EQ(CMNameDefine("DEFINED", CMRefMakeRange(&range, A(0, 0), A(0, 0)), 0, &defined, 1), 0u);
    // POINTER stands for another name of the same file, so resolving it takes two steps: to
    // DEFINED, then to A1.
    ASSERT_EQ(CMNameDefineRef("POINTER", defined, &indirect, 0, 1), 0u);
    CMRefRecord out;
    ASSERT_EQ(CMRefResolve(CMRefGet(indirect), &out, 0), 0u);
    EXPECT_EQ(out.first, A(0, 0));
    // The indirect name keeps its kind; the defined name goes with its last use.
    ASSERT_EQ(CMRefRelease(indirect), 0u);
    EXPECT_EQ(CMNameLookup("POINTER", 7, 0), 0u);
    // POINTER went first because it uses DEFINED; after that this release is of the last use.
    ASSERT_EQ(CMRefRelease(defined), 0u);
    EXPECT_EQ(CMNameLookup("DEFINED", 7, 0), 0u);
    CMRefHandle gone = 0;
    ASSERT_EQ(CMNameCreateForRange("GONE", A(0, 0), A(0, 0), 0, &gone), 0u);
    // Frees the range name directly instead of releasing a use of it, and its text must go from
    // the lookup as well.
    ASSERT_EQ(CMRefFree(gone), 0u);
    EXPECT_EQ(CMNameLookup("GONE", 4, 0), 0u);
}

}  // namespace

namespace {

TEST_F(NamesTest, ANameWhoseCellsAreDeletedIsUndefinedUntilUndone)
{
    // A defined name and a range name over rows 6 to 8, and a range name over rows 3 to 12.
    CMRefHandle defined = 0, named = 0, wide = 0;
    CMRefRecord range;
    // RATE covers A6..A8, PART covers B6..B8 and WIDE covers A3..A12. Rows count from 0 in the
    // code, so A(0, 5) is A6.
    ASSERT_EQ(CMNameDefine("RATE", CMRefMakeRange(&range, A(0, 5), A(0, 7)), 0, &defined, 1), 0u);
    ASSERT_EQ(CMNameCreateForRange("PART", A(1, 5), A(1, 7), 0, &named), 0u);
    ASSERT_EQ(CMNameCreateForRange("WIDE", A(0, 2), A(0, 11), 0, &wide), 0u);
    CMRefHandle use = Use(defined);
    Sums(A(2, 0), use);
    PutNumber(A(0, 20), 1);  // cells follow the deleted rows
    CMRefRecord rows;
    UndoneStep([&] {
        // Takes out rows 5 to 9 over the full width, columns 0 to 255. RATE and PART lie wholly
        // inside and lose every cell, while WIDE reaches past both ends and only shrinks.
        ASSERT_EQ(CMDeleteRows(CMRefMakeRange(&rows, A(0, 4), A(255, 8)), 0), 0u);
        for (auto [name, text] : {std::pair{defined, "RATE"}, std::pair{named, "PART"}}) {
            EXPECT_EQ(KindOf(name), kCMRefDeleted) << text;
            EXPECT_EQ(CMRefIsResolvable(CMRefGet(name)), 0u) << text;
            CMRefHandle found = 0;
            EXPECT_EQ(CMLookupName(text, 0, &found), 0u) << text;
        }
        EXPECT_EQ(CMRefResolve(CMRefGet(use), &range, 0), kCMRefErrUnusable);
        EXPECT_EQ(KindOf(wide), kCMRefLocalName);
        EXPECT_EQ(CMRefIsResolvable(CMRefGet(wide)), 1u);
        // WIDE ended at row index 11, and five of its rows are gone: 11 - 5 = 6.
        EXPECT_EQ(CMRefLastAddr(CMRefGet(wide)), A(0, 6));
    });
    EXPECT_EQ(KindOf(defined), kCMRefDefinedName);
    EXPECT_EQ(KindOf(named), kCMRefLocalName);
    EXPECT_EQ(CMRefIsResolvable(CMRefGet(defined)), 1u);
    EXPECT_EQ(CMRefLastAddr(CMRefGet(named)), A(1, 7));
    const CMRefRecord asWritten{kCMRefCell, 0xC0, 0, A(1, 5), A(1, 7)};
    // The range must lead to the name again, so the undo has to restore the range list along with
    // the name's kind.
    EXPECT_STREQ(CMRefFindName(&asWritten, 0), "PART");
    ASSERT_EQ(CMRefResolve(CMRefGet(use), &range, 0), 0u);
    // The use record held by the formula was left alone by the deletion and resolves again once
    // RATE has its cells back.
    EXPECT_EQ(range.first, A(0, 5));
}

TEST_F(NamesTest, TheApplicationIsToldWhenNamesOrTheReferencesTheyStandForChange)
{
    CMRefHandle part = 0;
    ASSERT_EQ(CMNameCreateForRange("PART", A(1, 5), A(1, 7), 0, &part), 0u);
    EXPECT_EQ(gNamesChanged, 1u) << "a name made";
    PutNumber(A(1, 9), 1);  // the used rows reach past the name, so that inserted rows move it
    CMRefRecord lines, source, target;
    const struct {
        const char* id;
        std::function<uint32_t()> change;
        uint32_t told;
    } cases[] = {
        {"rows inserted past every reference",
         [&] { return CMInsertRows(CMRefMakeRange(&lines, A(0, 30), A(255, 31)), 0); }, 0},
        {"rows inserted above the name",
         [&] { return CMInsertRows(CMRefMakeRange(&lines, A(0, 2), A(255, 2)), 0); }, 1},
        {"a column deleted before the name",
         [&] { return CMDeleteColumns(CMRefMakeRange(&lines, A(0, 0), A(0, 65535)), 0); }, 1},
        {"a block copied that no reference reads",
         [&] {
             // Copies J1..J2 to M1. The only name is elsewhere and no formula reads these cells,
             // so there is nothing to tell.
             return CMCopyBlock(CMRefMakeRange(&source, A(9, 0), A(9, 1)),
                                CMRefMakeRange(&target, A(12, 0), A(12, 0)), kCMCopyContents);
         },
         0},
    };
    // The cases run in order on one store and build on each other. PART starts at B6; the rows
    // inserted at the bottom leave it there, the row inserted above moves it to B7, and deleting
    // column A moves it to A7.
    for (const auto& c : cases) {
        // Cleared for each case, since making PART and the earlier cases have already raised the
        // count.
        gNamesChanged = 0;
        ASSERT_EQ(c.change(), 0u) << c.id;
        EXPECT_EQ(gNamesChanged, c.told) << c.id;
    }
    EXPECT_EQ(CMRefFirstAddr(CMRefGet(part)), A(0, 6)) << "the name followed the rows and the column";
}

}  // namespace
