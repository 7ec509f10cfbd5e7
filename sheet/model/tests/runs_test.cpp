// Run-length maps: a table of edits over a small three-dimensional layer (4 sheets, 8 columns,
// 16 rows) with the runs each leaves, shared lists written as #n, and the runs that undo gives
// back; the stream of a component with a shared list.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "sheet/model/shlayer.h"
#include "sheet/model/shstream.h"
#include "sheet/model/tests/model_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {

// The value at the innermost level: a run of rows carrying one int, with 0 as the default.
// Equality looks at the value and not at the length, so neighbours of different lengths can still
// count as equal.
class Probe final : public SHRun<Probe> {
public:
    bool Equals(const SHcCadbNode* o) const { return value == static_cast<const Probe*>(o)->value; }
    bool IsDefault() const { return value == 0; }
    // Every edit of the value passes through here. An equal value writes nothing, and a new one is
    // stored through the pointer that TKUndoSaveWord returns, so the save call comes before the
    // word changes.
    void TakeContent(SHcCadbComponent*, const SHcCadbNode* o, bool undo)
    {
        int v = static_cast<const Probe*>(o)->value;
        if (v != value)
            *reinterpret_cast<int*>(
                TKUndoSaveWord(reinterpret_cast<uint32_t*>(&value), undo ? kTKUndoMode : 0)) = v;
    }
    // The copy takes the length as well as the value; without the length it would not cover the
    // same rows. The links to neighbours are not copied.
    SHcCadbNode* Clone(SHcCadbComponent* c) const
    {
        auto* p = new (c) Probe();
        p->SetLength(Length());
        p->value = value;
        return p;
    }
    // A default Probe on the stack serves as the source, so a reset takes the same undo path as
    // any other change.
    void Reset(SHcCadbComponent* c, bool undo)
    {
        Probe zero;
        TakeContent(c, &zero, undo);
    }
    // A null change stands for the default value 0; Set relies on this when it is asked to write
    // 0.
    void ApplyChange(SHcCadbComponent* c, const void* change, bool undo)
    {
        Probe to;
        to.value = change ? *static_cast<const int*>(change) : 0;
        TakeContent(c, &to, undo);
    }
    void SaveBody(SHStream& s) const { s.PutU32(uint32_t(value)); }
    void LoadBody(SHcCadbComponent*, SHStream& s) { value = int(s.GetU32()); }
    int value = 0;
};

class ProbeLayer final : public SHcCadbLayer {
public:
    // The dimensions are built in this constructor's body, when the base part is complete, so a
    // virtual call made from there already reaches the NewValue below.
    ProbeLayer() : SHcCadbLayer(kTKGeneralPool)
    {
        BuildDimensions(4, 8, 16);
        TKConstructed(this, kTKModeNotNew);
    }
    SHcCadbNode* NewValue() override { return new (this) Probe(); }
};

// The map as text: runs as first-last, values after '=', lists in braces; a list shared by
// several runs is numbered where it is first written and named by its number after.
struct Describer {
    // Numbers are given by list address in the order lists are first met. Two layers with the same
    // runs and the same sharing therefore give the same text, wherever their lists lie in memory.
    std::map<const SHcCadbRunList*, int> numbers;
    // Level 0 is sheets, 1 columns and 2 rows. Runs hold lengths and no positions, so the start is
    // summed along the way: lengths 3, 1 and 12 are written as 0-2, 3-3 and 4-15.
    std::string List(const SHcCadbRunList* list, int level)
    {
        std::string out;
        uint32_t start = 0;
        for (const SHcCadbNode* r = list->head; r; start += r->Length(), r = r->Next()) {
            if (!out.empty()) out += ' ';
            std::string span = std::to_string(start) + "-" + std::to_string(start + r->Length() - 1);
            if (level == 2) {
                out += span + "=" + std::to_string(static_cast<const Probe*>(r)->value);
                continue;
            }
            const SHcCadbRunList* sub = static_cast<const SHcCadbBranch*>(r)->Sub();
            out += "[" + span + "]";
            // A list used once is written without a number, so a # in an expected text is itself a
            // check that the list is shared.
            if (sub->useCount > 1) {
                auto it = numbers.find(sub);
                if (it != numbers.end()) {
                    out += "#" + std::to_string(it->second);
                    continue;
                }
                // The number is taken before the list's content is described, so an outer list
                // gets a lower number than the lists inside it, as in #1{[0-7]#2{...}}. The size
                // is read before the insertion that changes it.
                int n = int(numbers.size()) + 1;
                numbers[sub] = n;
                out += "#" + std::to_string(n);
            }
            out += "{" + List(sub, level + 1) + "}";
        }
        return out;
    }
};

std::string Describe(ProbeLayer& l) { return Describer{}.List(l.root, 0); }

class Runs : public ModelTest {};

// Both corners are inclusive. A value of 0 is passed as a null change, which ApplyChange turns
// into the default.
void Set(ProbeLayer& l, int32_t s1, int32_t c1, int32_t r1, int32_t s2, int32_t c2, int32_t r2, int v,
         bool undo = false)
{
    l.SetBlock(s1, c1, r1, s2, c2, r2, v ? &v : nullptr, false, undo, false);
}

struct Case {
    const char* name;
    std::function<void(ProbeLayer&)> edit;
    const char* runs;
};

// Each case edits a new layer, in which all cells are 0, and compares the whole text, so both the
// values and the way runs are split, joined and shared have to match.
TEST_F(Runs, EditsLeaveTheRunsOfTheTable)
{
    const Case cases[] = {
        {"one cell splits each level into at most three, the other sheets share",
         [](ProbeLayer& l) { Set(l, 1, 2, 3, 1, 2, 3, 7); },
         "[0-0]#1{[0-7]#2{0-15=0}} [1-1]{[0-1]#2 [2-2]{0-2=0 3-3=7 4-15=0} [3-7]#2} [2-3]#1"},
        {"the cell set back joins its rows",
         [](ProbeLayer& l) {
             Set(l, 1, 2, 3, 1, 2, 3, 7);
             // Setting the cell back joins rows 0-15 into one run, but column 2 keeps a row list
             // of its own beside the equal shared ones; the outer levels stay split until a merge.
             Set(l, 1, 2, 3, 1, 2, 3, 0);
         },
         "[0-0]#1{[0-7]#2{0-15=0}} [1-1]{[0-1]#2 [2-2]{0-15=0} [3-7]#2} [2-3]#1"},
        {"merging the block joins the outer levels too",
         [](ProbeLayer& l) {
             Set(l, 1, 2, 3, 1, 2, 3, 7);
             Set(l, 1, 2, 3, 1, 2, 3, 0);
             EXPECT_TRUE(l.MergeBlock(1, 2, 3, 1, 2, 3, false));
         },
         "[0-3]{[0-7]{0-15=0}}"},
        {"equal neighbours join",
         [](ProbeLayer& l) {
             Set(l, 0, 0, 2, 0, 7, 3, 5);
             // Rows 2-3 already hold 5, so writing 5 to rows 4-5 leaves a single run 2-5.
             Set(l, 0, 0, 4, 0, 7, 5, 5);
         },
         "[0-0]{[0-7]{0-1=0 2-5=5 6-15=0}} [1-3]{[0-7]{0-15=0}}"},
        {"a block over two sheets is one run of them", [](ProbeLayer& l) { Set(l, 1, 0, 0, 2, 7, 15, 4); },
         "[0-0]#1{[0-7]{0-15=0}} [1-2]{[0-7]{0-15=4}} [3-3]#1"},
        {"inserted rows over all columns repeat the row before",
         [](ProbeLayer& l) {
             Set(l, 0, 0, 3, 0, 7, 3, 2);
             // Two rows go in at 4. They take the value 2 of row 3, so its run grows from 3-3 to
             // 3-5.
             l.Insert(kSHInsertRows, 0, 0, 4, 0, 7, 5, false, false);
         },
         "[0-0]{[0-7]{0-2=0 3-5=2 6-15=0}} [1-3]{[0-7]{0-15=0}}"},
        {"inserted rows over part of the columns start default",
         [](ProbeLayer& l) {
             Set(l, 0, 0, 3, 0, 7, 3, 2);
             Set(l, 0, 0, 5, 0, 7, 5, 6);
             // Columns 0-3 alone are shifted, so the column run splits at 4. There the 6 moves
             // from row 5 to row 7, and the two new default rows join old row 4 as 4-6=0, while
             // columns 4-7 keep the 6 at row 5.
             l.Insert(kSHInsertRows, 0, 0, 4, 0, 3, 5, false, false);
         },
         "[0-0]{[0-3]{0-2=0 3-3=2 4-6=0 7-7=6 8-15=0} [4-7]{0-2=0 3-3=2 4-4=0 5-5=6 6-15=0}} "
         "[1-3]{[0-7]{0-15=0}}"},
        {"inserted rows push the last rows off the sheet",
         [](ProbeLayer& l) {
             Set(l, 0, 0, 14, 0, 7, 15, 9);
             // Three rows at 4 would move rows 14-15 to 17-18, past the last row 15, so their 9s
             // are lost. The new rows repeat row 3, which is 0, and the sheet is all default
             // again.
             l.Insert(kSHInsertRows, 0, 0, 4, 0, 7, 6, false, false);
         },
         "[0-0]{[0-7]{0-15=0}} [1-3]{[0-7]{0-15=0}}"},
        {"deleted rows leave default rows at the end",
         [](ProbeLayer& l) {
             Set(l, 0, 0, 15, 0, 7, 15, 3);
             // Taking out two rows moves the 3 from row 15 to row 13, and rows 14-15 are filled
             // with the default.
             l.Delete(kSHDeleteRows, 0, 0, 2, 0, 7, 3, false, false);
         },
         "[0-0]{[0-7]{0-12=0 13-13=3 14-15=0}} [1-3]{[0-7]{0-15=0}}"},
        {"an inserted column over all rows repeats the column before",
         [](ProbeLayer& l) {
             Set(l, 0, 2, 0, 0, 2, 15, 8);
             // The new column 2 repeats column 1, which is default, so columns 0-2 are one run and
             // the 8s move to column 3.
             l.Insert(kSHInsertColumns, 0, 2, 0, 0, 2, 15, false, false);
         },
         "[0-0]{[0-2]#1{0-15=0} [3-3]{0-15=8} [4-7]#1} [1-3]{[0-7]#1}"},
        {"deleted columns move the rest left",
         [](ProbeLayer& l) {
             Set(l, 0, 7, 0, 0, 7, 15, 1);
             // The 1s move from column 7 to column 5. The default columns 6-7 added at the end
             // have their own row list and do not share #1.
             l.Delete(kSHDeleteColumns, 0, 0, 0, 0, 1, 15, false, false);
         },
         "[0-0]{[0-4]#1{0-15=0} [5-5]{0-15=1} [6-7]{0-15=0}} [1-3]{[0-7]#1}"},
        {"a change of one sheet of a shared run copies the list for it",
         [](ProbeLayer& l) {
             Set(l, 1, 0, 0, 2, 7, 15, 4);
             // Sheets 1 and 2 share one column list at first. The write gives sheet 2 its own
             // column list and gives column 0 its own row list; the untouched columns 1-7 still
             // share row list #2 with sheet 1.
             Set(l, 2, 0, 0, 2, 0, 0, 5);
         },
         "[0-0]#1{[0-7]{0-15=0}} [1-1]{[0-7]#2{0-15=4}} [2-2]{[0-0]{0-0=5 1-15=4} [1-7]#2} [3-3]#1"},
        {"an inserted sheet starts default and the last sheet falls off",
         [](ProbeLayer& l) {
             Set(l, 1, 0, 0, 1, 7, 15, 4);
             Set(l, 3, 0, 0, 3, 7, 15, 6);
             // Sheet 1 moves to 2, the empty sheet 2 moves to 3, and sheet 3 with its 6s is
             // dropped. The new default sheet 1 joins sheet 0 as one run.
             l.Insert(kSHInsertSheets, 1, 0, 0, 1, 0, 0, false, false);
         },
         "[0-1]#1{[0-7]{0-15=0}} [2-2]{[0-7]{0-15=4}} [3-3]#1"},
        {"a grouped sheet's change applies to the whole group, which stays one run",
         [](ProbeLayer& l) {
             Set(l, 1, 0, 0, 1, 0, 0, 3);
             // Grouping puts sheet 1's value 3 on sheets 1-3. The later write names sheet 2 alone,
             // yet the 5 is found on the whole group because the three sheets are one run.
             l.GroupSheets(1, 3, 1, false);
             Set(l, 2, 1, 1, 2, 1, 1, 5);
         },
         "[0-0]{[0-7]#1{0-15=0}} [1-3]{[0-0]{0-0=3 1-15=0} [1-1]{0-0=0 1-1=5 2-15=0} [2-7]#1}"},
    };
    for (const Case& c : cases) {
        ProbeLayer layer;
        c.edit(layer);
        EXPECT_EQ(Describe(layer), c.runs) << c.name;
    }
}

TEST_F(Runs, UndoGivesBackTheRunsOfEveryEdit)
{
    const std::function<void(ProbeLayer&)> edits[] = {
        [](ProbeLayer& l) { Set(l, 1, 2, 3, 2, 5, 9, 7, true); },
        [](ProbeLayer& l) { l.Insert(kSHInsertRows, 0, 0, 4, 3, 7, 6, false, true); },
        [](ProbeLayer& l) { l.Delete(kSHDeleteColumns, 1, 0, 0, 2, 1, 15, false, true); },
        [](ProbeLayer& l) { l.Insert(kSHInsertSheets, 1, 0, 0, 2, 0, 0, false, true); },
        [](ProbeLayer& l) {
            // The block of 2s is cleared and the whole layer merged within one command, so a
            // single undo has to restore the values and also the splits that the merge removed.
            Set(l, 0, 1, 1, 0, 6, 12, 0, true);
            l.MergeBlock(0, 0, 0, 3, 7, 15, true);
        },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        ProbeLayer layer;
        Set(layer, 0, 1, 1, 0, 6, 12, 2);
        Set(layer, 2, 3, 0, 3, 3, 15, 9);
        std::string before = Describe(layer);
        TKUndoStep* step = Command([&] { edits[i](layer); });
        // An edit that changed nothing would make the undo check below pass without proving
        // anything.
        EXPECT_NE(Describe(layer), before) << "edit " << i;
        TKUndoPerform(step);
        EXPECT_EQ(Describe(layer), before) << "edit " << i;
        // The log is ended while the layer still exists, so no undo record is left naming its runs
        // when the layer goes at the end of the pass.
        TKUndoTerminate();  // a fresh log for the next edit
        TKUndoCreate();
    }
}

// Whether every list below list keeps its tail and the run before its cursor, which the
// lists' forward-only links depend on.
bool LinksHold(const SHcCadbRunList* list, int level)
{
    const SHcCadbNode* before = nullptr;
    bool cursorSeen = !list->cursor;
    for (const SHcCadbNode* r = list->head; r; before = r, r = r->Next()) {
        if (r == list->cursor) {
            if (list->cursorPrev != before) return false;
            cursorSeen = true;
        }
        // The runs at level 2 are values and not branches, so the descent has to stop above them
        // or the cast would be wrong.
        if (level < 2 && !LinksHold(static_cast<const SHcCadbBranch*>(r)->Sub(), level + 1)) return false;
    }
    // A cursor that the walk never met points at a run no longer in the list, which fails here.
    return cursorSeen && list->tail == before;
}

TEST_F(Runs, EditsAndUndoKeepTheCursorsAndTails)
{
    const std::function<void(ProbeLayer&)> edits[] = {
        [](ProbeLayer& l) { Set(l, 1, 2, 3, 2, 5, 9, 7, true); },
        [](ProbeLayer& l) { Set(l, 0, 0, 14, 0, 7, 15, 3, true); },
        [](ProbeLayer& l) { l.Insert(kSHInsertRows, 0, 0, 4, 3, 7, 6, false, true); },
        [](ProbeLayer& l) { l.Delete(kSHDeleteRows, 0, 0, 0, 0, 7, 2, false, true); },
        [](ProbeLayer& l) { l.Insert(kSHInsertColumns, 0, 0, 0, 3, 1, 15, false, true); },
        [](ProbeLayer& l) { l.Delete(kSHDeleteColumns, 1, 0, 0, 2, 1, 15, false, true); },
        [](ProbeLayer& l) {
            Set(l, 0, 1, 1, 0, 6, 12, 0, true);
            l.MergeBlock(0, 0, 0, 3, 7, 15, true);
        },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        ProbeLayer layer;
        // Even rows get 1, 3, 5 up to 15 and odd rows stay 0, on all sheets and columns. Each row
        // is then a run of its own, which gives the edits many links to cut and rejoin.
        for (int r = 0; r < 16; r += 2) Set(layer, 0, 0, r, 3, 7, r, r + 1);
        ASSERT_TRUE(LinksHold(layer.root, 0));
        std::string before = Describe(layer);
        TKUndoStep* step = Command([&] { edits[i](layer); });
        EXPECT_TRUE(LinksHold(layer.root, 0)) << "edit " << i;
        TKUndoPerform(step);
        EXPECT_TRUE(LinksHold(layer.root, 0)) << "undo of edit " << i;
        EXPECT_EQ(Describe(layer), before) << "undo of edit " << i;
        TKUndoTerminate();  // a fresh log for the next edit
        TKUndoCreate();
    }
}

TEST_F(Runs, ASplitBeforeTheCursorKeepsTheRunBeforeIt)
{
    ProbeLayer layer;
    SHcCadbNode* run = layer.NewValue();
    run->SetLength(16);
    // This list stands outside the layer's own tree, so the test has to release it itself at the
    // end. Its runs are row values, which is why LinksHold is called with level 2.
    SHcCadbRunList* rows = SHRunListNew(&layer, run);
    SHRunListSplit(&layer, rows, SHRunListFind(rows, 0), 4, true, false);
    SHcCadbNode* second = SHRunListFind(rows, 9);
    for (bool after : {false, true}) {
        SHRunListSplit(&layer, rows, second, 2, after, false);
        EXPECT_TRUE(LinksHold(rows, 2)) << after;
        // Rows 4 and 5 are the first two of the run being cut at offset 2, so they must still be
        // found in one run after either cut.
        EXPECT_EQ(SHRunListFind(rows, 5), SHRunListFind(rows, 4)) << after;
    }
    // One run of 16 rows cut three times leaves four.
    EXPECT_EQ(rows->Count(), 4u);
    SHRunListRelease(&layer, rows);
}

TEST_F(Runs, ASharedListIsSavedOnceAndLoadsBackShared)
{
    ProbeLayer layer;
    Set(layer, 0, 0, 0, 0, 0, 0, 1);
    Set(layer, 2, 0, 0, 2, 0, 0, 1);  // sheets 1 and 3 share the default list
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive writer(kTKModeNotNew);
    writer.Open(&stream, kTKArchiveWriting);
    SHStream out{&writer};
    layer.SaveRuns(out, nullptr);
    writer.Close();
    std::vector<uint16_t> tags;
    TKcStreamArchive reader(kTKModeNotNew);
    stream.Seek(0, 0);
    reader.Open(&stream, kTKArchiveReading);
    // Each record is opened and closed without reading its content, just to collect the tags in
    // order; the loop ends when Peek finds no further record.
    for (uint16_t tag = 0; reader.Peek(&tag, nullptr);) {
        tags.push_back(tag);
        reader.BeginRecord(tag);
        reader.EndRecord();
    }
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 2050), 2);  // the shared column and row lists
    EXPECT_GE(std::count(tags.begin(), tags.end(), 2051), 1);
    ProbeLayer back;
    // The counting pass has used up the stream, so it is rewound and opened again for the real
    // load.
    stream.Seek(0, 0);
    reader.Open(&stream, kTKArchiveReading);
    SHStream in{&reader};
    back.LoadRuns(in);
    // The text shows sharing as well as values, so a load that made separate equal lists would
    // fail.
    EXPECT_EQ(Describe(back), Describe(layer));
}

// One layer takes all three bad streams in turn, so each refusal must leave it fit for the next
// load as well as unchanged.
TEST_F(Runs, DamagedRunsAreRefusedAndLeaveTheComponentWhole)
{
    ProbeLayer layer;
    Set(layer, 0, 0, 0, 0, 0, 0, 1);
    std::string before = Describe(layer);
    const std::function<void(SHStream&)> streams[] = {
        // A run longer than what is left of its level.
        [](SHStream& s) {
            s.Begin(2052);
            s.PutU16(3);
            s.PutU16(3);
            s.PutU32(16);
            s.PutU32(8);
            s.PutU32(4);
            s.End();
            s.Begin(2048);
            // The outermost level has 4 sheets, and a run of 5 does not fit in it.
            s.PutU32(5);
            s.End();
        },
        // A reference to a list that was never numbered.
        [](SHStream& s) {
            s.Begin(2052);
            s.PutU16(3);
            s.PutU16(3);
            s.PutU32(16);
            s.PutU32(8);
            s.PutU32(4);
            s.End();
            s.Begin(2048);
            // The run of 4 fills the sheet level exactly, so the length is valid and the load gets
            // as far as the reference to 7.
            s.PutU32(4);
            s.End();
            s.Begin(2051);
            s.PutU16(7);
            s.End();
        },
        // Levels the layer does not have.
        [](SHStream& s) {
            s.Begin(2052);
            s.PutU16(3);
            // The level count is 9 where the other streams have 3, and the record ends before any
            // sizes.
            s.PutU16(9);
            s.End();
        },
    };
    for (const auto& write : streams) {
        TKcMemoryStream stream(kTKModeNotNew);
        TKcStreamArchive writer(kTKModeNotNew);
        writer.Open(&stream, kTKArchiveWriting);
        SHStream out{&writer};
        write(out);
        writer.Close();
        TKcStreamArchive reader(kTKModeNotNew);
        stream.Seek(0, 0);
        reader.Open(&stream, kTKArchiveReading);
        SHStream in{&reader};
        TKCaught failed = TKCatch([&] { layer.LoadRuns(in); });
        EXPECT_TRUE(failed);
        EXPECT_EQ(Describe(layer), before);
    }
}

}  // namespace
