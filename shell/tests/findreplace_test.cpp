// Finding and replacing through the SPELLFIND data set over searchable objects made here:
// the kinds searched and the match options, replacements that contain the search text or
// that the object changes, the messages, and the walk over a data set's children.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrddesktop.h"
#include "shell/vrdspellfind.h"

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkreport.h"

#include <string>
#include <vector>

namespace {

// The search text, the kinds and the case option reach the find data set through these properties
// of the application, so a test sets them with Options and Texts before it calls Find.
constexpr uint32_t kPrefMatchCase = 0x174043A;
constexpr uint32_t kPrefSearchLabels = 0x174043D;
constexpr uint32_t kPrefSearchFormulas = 0x174043E;
constexpr uint32_t kPrefSearchValues = 0x174043F;
constexpr uint32_t kPrefSearchString = 0x1740801;
constexpr uint32_t kPrefReplaceString = 0x1740802;

struct Item {
    uint32_t kind;
    std::string text;
};

// Items of a kind each, walked one by one; with reformat set a replaced text is stored with a
// blank after it, as an object that tidies what it is given.
class Cells : public TKcNRoot {
public:
    Cells(TKcNRoot* owner, std::vector<Item> list) : TKcNRoot(owner), items(std::move(list))
    {
        TKConstructed(this, 0);
    }
    void* CastTo(TKClassId id) override
    {
        // This answer makes Cells searchable in its own right. Set has no such override, so a
        // search given a Set has to go through its children.
        if (id == kTKTraitSpellTarget) return static_cast<TKcSpellFindTarget*>(&part);
        return TKcNRoot::CastTo(id);
    }

    class Part : public SPcTextFindable {
    public:
        explicit Part(Cells* cells) : owner(cells) {}
        TKcObject* GetNamedObject() override { return owner; }
        // Puts the walk on the first item and returns 0 when there are none. FindReadText indexes
        // items without a check, so it relies on this result being respected.
        uint32_t TKSpellTargetPrepare(uint32_t) override
        {
            owner->current = 0;
            return !owner->items.empty();
        }
        uint32_t TKSpellTargetIsReady() override { return 1; }
        // Steps first and then tests. After the last item it returns false with current equal to
        // the item count, a position that must not be read.
        bool FindNextItem(uint32_t) override { return ++owner->current < owner->items.size(); }
        bool FindReadText(char* buffer, uint32_t capacity, uint32_t kind, uint32_t* length, bool) override
        {
            const Item& item = owner->items[owner->current];
            // An item of another kind reads as an empty text and the call still succeeds, so the
            // walk goes on past it to the next item.
            const std::string text = item.kind == kind ? item.text : std::string();
            *length = uint32_t(text.size());
            // The buffer may be null when just the length is wanted. A short buffer gets a cut
            // text, while the length reported is still that of the whole text.
            if (buffer) std::snprintf(buffer, capacity, "%s", text.c_str());
            return true;
        }
        // The text given is the whole new text of the item, not just the part put in place of the
        // match.
        bool FindReplaceText(const char* text) override
        {
            owner->items[owner->current].text = std::string(text) + (owner->reformat ? " " : "");
            return true;
        }
        // Both positions count from 0 and last is the final character of the match itself: "12" in
        // "Total 12" is 6 to 7.
        void FindSelect(uint32_t first, uint32_t last) override
        {
            owner->selected.push_back({owner->current, first, last});
        }
        Cells* owner;
    };

    struct Selection {
        size_t item;
        uint32_t first, last;
        bool operator==(const Selection&) const = default;
    };
    std::vector<Item> items;
    size_t current = 0;
    bool reformat = false;
    std::vector<Selection> selected;
    // Takes the address of a Cells still being constructed, which works because Part's constructor
    // just stores the pointer.
    Part part{this};
};

class Set : public TKcListDSet {
public:
    explicit Set(TKcNRoot* owner) : TKcListDSet(0, owner, kTKModeBase) { TKConstructed(this, 0); }
};

std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class FindReplaceTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        previous = TKSetErrorReportHook(Record);
        gReported.clear();
        // Each test starts with labels as the one kind searched and letter case ignored, unless it
        // sets its own options.
        Options(kSPKindLabels, false);
        spellTool = SPELLFINDToolCt(0);
        set = static_cast<SPcSpellFindDSet*>(
            spellTool->CreateObject(kSPcSpellFindDSetId, app, nullptr, kTKAllocUnmanaged));
    }
    void TearDown() override
    {
        // The data set goes before the tool that created it.
        delete set;
        delete spellTool;
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    // Spreads the bits of kinds over three separate properties. All are written on each call, so a
    // kind left out is switched off and nothing stays on from an earlier call.
    void Options(uint32_t kinds, bool matchCase)
    {
        VRDSetPropertyTyped(app, 0, kPrefSearchLabels, (kinds & kSPKindLabels) != 0, false);
        VRDSetPropertyTyped(app, 0, kPrefSearchFormulas, (kinds & kSPKindFormulas) != 0, false);
        VRDSetPropertyTyped(app, 0, kPrefSearchValues, (kinds & kSPKindValues) != 0, false);
        VRDSetPropertyTyped(app, 0, kPrefMatchCase, matchCase, false);
    }
    void Texts(const char* search, const char* replace)
    {
        // The property setter takes a number, so the text is passed as its address.
        VRDSetPropertyTyped(app, 0, kPrefSearchString, reinterpret_cast<uintptr_t>(search), false);
        VRDSetPropertyTyped(app, 0, kPrefReplaceString, reinterpret_cast<uintptr_t>(replace), false);
    }
    // Every match from iFind on, as the target was told to select them.
    std::vector<Cells::Selection> All(Cells& cells)
    {
        cells.selected.clear();
        // The loop ends with the FindNext that fails, and that one also reports kSPInfoNoMore, so
        // calling this adds a code to gReported.
        if (set->Find(&cells, true))
            while (set->FindNext(true)) {}
        return cells.selected;
    }

    TKErrorReportHook previous = nullptr;
    TKcTool* spellTool = nullptr;
    SPcSpellFindDSet* set = nullptr;
};

using Sel = Cells::Selection;

TEST_F(FindReplaceTest, LabelsMatchAnywhereValuesOnlyWholeAndFormulasWhenAsked)
{
    // The value "123" contains the search text but is never expected, as a value has to match
    // whole. In "+A1*12" the match is at 4 to 5.
    Cells cells(nullptr, {{kSPKindLabels, "Total 12"},
                          {kSPKindValues, "12"},
                          {kSPKindValues, "123"},
                          {kSPKindFormulas, "+A1*12"}});
    Texts("12", "");
    struct Case {
        uint32_t kinds;
        std::vector<Sel> found;
    };
    // With all three kinds on, the matches come in the order of the items, not grouped by kind.
    const Case cases[] = {
        {kSPKindLabels, {{0, 6, 7}}},
        {kSPKindValues, {{1, 0, 1}}},
        {kSPKindFormulas, {{3, 4, 5}}},
        {kSPKindLabels | kSPKindValues | kSPKindFormulas, {{0, 6, 7}, {1, 0, 1}, {3, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        Options(c.kinds, false);
        EXPECT_EQ(All(cells), c.found);
    }
}

TEST_F(FindReplaceTest, MatchCaseHoldsForTextsButNotInFormulas)
{
    Cells cells(nullptr, {{kSPKindLabels, "Sum sum SUM"}, {kSPKindFormulas, "@SUM(A1..A3)"}});
    Texts("sum", "");
    Options(kSPKindLabels | kSPKindFormulas, false);
    EXPECT_EQ(All(cells), (std::vector<Sel>{{0, 0, 2}, {0, 4, 6}, {0, 8, 10}, {1, 1, 3}}));
    Options(kSPKindLabels | kSPKindFormulas, true);
    // "Sum" and "SUM" drop out of the label and leave the match at 4 to 6, but "SUM" in the
    // formula is still found by "sum".
    EXPECT_EQ(All(cells), (std::vector<Sel>{{0, 4, 6}, {1, 1, 3}}));
}

// A replacement that contains the search text is passed over, so replacing all ends.
TEST_F(FindReplaceTest, ReplacingByATextThatHoldsTheSearchTextGoesOnAfterIt)
{
    Cells cells(nullptr, {{kSPKindLabels, "a b a"}, {kSPKindLabels, "bab"}});
    Texts("a", "aa");
    ASSERT_TRUE(set->Find(&cells, true));
    set->Replace();
    EXPECT_EQ(cells.items[0].text, "aa b a");
    ASSERT_TRUE(set->FindNext(true));
    // In "aa b a" the search text also stands at index 1, inside the replacement. The next match
    // is the old last letter, now at 5, so the search went on after the inserted text.
    EXPECT_EQ(cells.selected.back(), (Sel{0, 5, 5}));
    // Begins with the match just selected at 5, which turns "aa b a" into "aa b aa", and then goes
    // on into the second item.
    set->ReplaceAllFromCurrent();
    EXPECT_EQ(cells.items[0].text, "aa b aa");
    EXPECT_EQ(cells.items[1].text, "baab");
    EXPECT_FALSE(set->FindNext(true));
}

// When the object changes what it is given, the walk goes on in the next item.
TEST_F(FindReplaceTest, AReplacementTheObjectChangesContinuesInTheNextItem)
{
    Cells cells(nullptr, {{kSPKindLabels, "x1 x2"}, {kSPKindLabels, "x3"}});
    cells.reformat = true;
    Texts("x", "y");
    ASSERT_TRUE(set->Find(&cells, true));
    set->Replace();
    // The blank at the end was added by the object, so the stored text differs from the one handed
    // over and positions in it can no longer be relied on.
    EXPECT_EQ(cells.items[0].text, "y1 x2 ");
    ASSERT_TRUE(set->FindNext(true));
    // The "x" of "x2" at index 3 is left out and the match is the start of "x3" in the next item.
    EXPECT_EQ(cells.selected.back(), (Sel{1, 0, 0}));
}

TEST_F(FindReplaceTest, NoKindNothingFoundAndNothingMoreAreTold)
{
    Cells cells(nullptr, {{kSPKindLabels, "north"}});
    Texts("north", "");
    Options(0, false);
    EXPECT_FALSE(set->Find(&cells, true));
    Options(kSPKindLabels, false);
    ASSERT_TRUE(set->Find(&cells, true));
    EXPECT_FALSE(set->FindNext(true));
    EXPECT_FALSE(set->FindNext(true));  // past the end: no target left
    Texts("south", "");
    EXPECT_FALSE(set->Find(&cells, true));
    Texts("", "");
    EXPECT_FALSE(set->Find(&cells, true));  // an empty text matches nowhere
    // Five calls above return false but four codes arrive: the second FindNext past the end
    // reports nothing.
    EXPECT_EQ(gReported,
              (std::vector<uint32_t>{kSPInfoNoKind, kSPInfoNoMore, kSPInfoNotFound, kSPInfoNotFound}));
}

// A data set that is no searchable object itself is searched through its children, nested
// ones too, in order; a target deleted meanwhile ends the search.
TEST_F(FindReplaceTest, ADataSetIsSearchedThroughItsChildren)
{
    auto* book = new (kTKAllocUnmanaged, kTKGeneralPool) Set(nullptr);
    auto* first = new (kTKAllocUnmanaged, kTKGeneralPool) Cells(book, {{kSPKindLabels, "East total"}});
    auto* inner = new (kTKAllocUnmanaged, kTKGeneralPool) Set(book);
    auto* second = new (kTKAllocUnmanaged, kTKGeneralPool) Cells(inner, {{kSPKindLabels, "West total"}});
    auto* third = new (kTKAllocUnmanaged, kTKGeneralPool)
        Cells(book, {{kSPKindLabels, "no"}, {kSPKindLabels, "total"}});
    // The order of these calls is the order of the search: first, then second inside inner, then
    // third.
    book->AddChild(first, 0);
    book->AddChild(inner, 0);
    inner->AddChild(second, 0);
    book->AddChild(third, 0);
    Texts("total", "sum");

    ASSERT_TRUE(set->Find(book, true));
    EXPECT_EQ(first->selected, (std::vector<Sel>{{0, 5, 9}}));
    // One call crosses from target to target: it replaces the match in first and goes on through
    // the nested set to third, whose first item "no" stays as it is.
    set->ReplaceAllFromCurrent();
    EXPECT_EQ(first->items[0].text, "East sum");
    EXPECT_EQ(second->items[0].text, "West sum");
    EXPECT_EQ(third->items[1].text, "sum");

    Texts("sum", "");
    ASSERT_TRUE(set->Find(book, true));
    ASSERT_TRUE(set->FindNext(true));
    // The selections have not been cleared since the replacing, so a single entry also shows that
    // ReplaceAllFromCurrent selected nothing in this target.
    EXPECT_EQ(second->selected, (std::vector<Sel>{{0, 5, 7}}));
    // The search stands on second at this point. Deleting book takes its children along, so the
    // next step has to notice that its target is gone.
    delete book;
    EXPECT_FALSE(set->FindNext(true));
}

// Scripts and dialogs reach iFind, iFindNext and iReplaceAllFromCurrent by id.
TEST_F(FindReplaceTest, TheFindCommandsAreServedById)
{
    Cells cells(nullptr, {{kSPKindLabels, "one two one"}});
    Texts("one", "1");
    TKValue args[2];
    TKValueInitRecord(&args[0]);
    TKValueInitRecord(&args[1]);
    args[0].payload = reinterpret_cast<uintptr_t>(&cells);
    args[0].type = kTKValObject;
    TKValue result;
    TKValueInitRecord(&result);
    // One argument is passed although Find takes two when called directly, so the command must
    // manage without the second.
    ASSERT_FALSE(TKCatch([&] { TKExecuteCommand(set, &result, kTKSpellCmdFirst, args, 1, 0, 0); }));
    EXPECT_EQ(result.type, kTKValBool);
    EXPECT_EQ(result.payload, 1u);
    // No place for a result is given, which the command has to accept.
    ASSERT_FALSE(TKCatch([&] { TKExecuteCommand(set, nullptr, kTKSpellCmdRunFirst, nullptr, 0, 0, 0); }));
    // The match found by the command before is replaced along with the later one, so the search
    // position is kept between commands.
    EXPECT_EQ(cells.items[0].text, "1 two 1");
    ASSERT_FALSE(TKCatch([&] { TKExecuteCommand(set, &result, kTKSpellCmdNext, nullptr, 0, 0, 0); }));
    EXPECT_EQ(result.payload, 0u);
}

}  // namespace
