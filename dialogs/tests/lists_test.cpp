// The list helpers: a window of marked entries whose count follows the marks, marked entries
// copied, entries numbered, and two lists that choose a child with its parent.
#include "testsupport/shell/archive_fixture.h"

#include "dialogs/dlgitems.h"
#include "dialogs/dlglists.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwdlgiface.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the list helpers on small collections and compares each result as one string made by
// Shown. The first tests work on flat lists from Flat; ListPairTest adds a source tree, an empty
// chosen list and a DLGListPair that points at both. Its tests add and remove pairs by direct
// calls, by item events and by records of drags between list windows. Steps within a test build on
// the list left by the step before, so their order matters.
class ListsTest : public KernelTest {};

std::unique_ptr<TKCollection> Flat(const std::vector<std::string>& names)
{
    // Values start at 10, so a, b and c get 10, 11 and 12 and a value cannot be mistaken for an
    // index.
    auto list = std::make_unique<TKCollection>(0, 0);
    for (size_t i = 0; i < names.size(); ++i)
        TKCollectionAdd(list.get(), names[i].c_str(), int32_t(10 + i), kTKItemOwnsName, 0);
    return list;
}

// "name=value" entries, children indented by a space.
std::string Shown(const TKCollection* list)
{
    std::string s;
    for (int32_t i = 0; i < int32_t(list->Count()); ++i) {
        if (!s.empty()) s += ',';
        // With the comma before it, a child reads as ", g2v2=22" and a top-level entry as ",g2=2",
        // so the expected strings also check the nesting.
        if (!TKCollectionIsTopLevel(list, i)) s += ' ';
        s += std::string(TKCollectionGetName(list, i)) + "=" + std::to_string(TKCollectionGetValue(list, i));
    }
    return s;
}

TEST_F(ListsTest, TheMarkedCountFollowsOnlyMarksThatChange)
{
    auto list = Flat({"a", "b", "c"});
    // The window starts at position 5 with no marks, so position 6 is the entry at index 1, and 4
    // and 8 lie just outside the three entries.
    DLGMarkedList window{5, 0};  // positions 5..7
    const struct {
        int32_t position;
        uint32_t on;
        int32_t count;
    } steps[] = {
        {6, 1, 1}, {6, 1, 1},  // marked twice counts once
        {5, 0, 1},  // unmarking an entry that was not marked
        {7, 1, 2}, {6, 0, 1}, {6, 2, 1},  // anything but 1 unmarks
        {4, 1, 1}, {8, 1, 1}, {-2147483647, 1, 1},  // outside the list
    };
    // The rows run in order on the same window: {7, 1} gives 2 because 6 is still marked. For the
    // last position, -2147483647, subtracting the first position 5 would not fit in an int32_t, so
    // it also tests the bounds check at the extreme.
    for (const auto& s : steps) {
        DLGMarkedListMark(&window, list.get(), s.position, s.on);
        EXPECT_EQ(window.marked, s.count) << s.position << " " << s.on;
    }
    EXPECT_STREQ(DLGMarkedListName(&window, list.get(), 7), "c");
    EXPECT_EQ(DLGMarkedListName(&window, list.get(), 8), nullptr);
    EXPECT_EQ(DLGMarkedListIsMarked(&window, list.get(), 7), 1u);
    EXPECT_EQ(DLGMarkedListIsMarked(&window, list.get(), 6), 0u);
    EXPECT_EQ(DLGMarkedListIsMarked(&window, list.get(), 4), 0u);

    // Only c is still marked after the steps, so the copy holds one entry, with its value 12 kept.
    // The copy belongs to the caller, here the unique_ptr.
    std::unique_ptr<TKCollection> copy(DLGCopyMarked(list.get()));
    EXPECT_EQ(Shown(copy.get()), "c=12");
    EXPECT_EQ(DLGListCount(copy.get()), 1);
    EXPECT_EQ(DLGListCount(nullptr), 0);
}

TEST_F(ListsTest, NumberingSetsTheValuesFromTheFirst)
{
    auto list = Flat({"a", "b", "c"});
    int32_t numbered = 0;
    DLGNumberItems(&numbered, list.get(), 7);
    // The output is the first value given, 7, and not the three entries that were numbered.
    EXPECT_EQ(numbered, 7);
    EXPECT_EQ(Shown(list.get()), "a=7,b=8,c=9");
}

// A source tree: groups 1 and 2, each with two versions.
class ListPairTest : public ListsTest {
protected:
    void SetUp() override
    {
        // The base is set up first, and TearDown undoes this in the opposite order.
        ListsTest::SetUp();
        source = std::make_unique<TKCollection>(kTKListTree, 0);
        chosen = std::make_unique<TKCollection>(kTKListTree, 0);
        // Values spell out the tree: group 2, version 1 is g2v1 with value 21, so a test can name
        // an entry by its number alone.
        for (int group = 1; group <= 2; ++group) {
            const std::string name = "g" + std::to_string(group);
            TKCollectionAdd(source.get(), name.c_str(), group, kTKItemOwnsName, 0);
            // The group just added is the last entry, so its index is the count less one. It is
            // taken before the children go in, since they raise the count.
            const int32_t parent = int32_t(source->Count()) - 1;
            for (int v = 2; v >= 1; --v) {
                const std::string child = name + "v" + std::to_string(v);
                TKCollectionInsertChild(source.get(), child.c_str(), group * 10 + v, kTKItemOwnsName, parent);
            }
        }
        // Only entry 22 gets an extra value, which lets a test see whether the extra is copied
        // with the child or kept from the entry it replaces.
        TKValueSet(TKCollectionGetExtra(source.get(), TKCollectionIndexOfValue(source.get(), 22)), 99,
                   kTKValLong);
        // The pair gets plain pointers; the unique_ptr members keep owning both collections.
        pair.source = source.get();
        pair.chosen = chosen.get();
    }
    void TearDown() override
    {
        // The collections are released before the base tears down. Left to the members' own
        // destructors, they would go only after it.
        source.reset();
        chosen.reset();
        ListsTest::TearDown();
    }
    std::unique_ptr<TKCollection> source, chosen;
    DLGListPair pair;
};

TEST_F(ListPairTest, AddingTakesTheParentOnceAndReplacesItsChild)
{
    // No call here produces -9, so finding it later shows that the position was left untouched.
    int32_t position = -9;
    EXPECT_EQ(DLGListPairAdd(&pair, 1, -3, &position), 1) << "a top-level entry is not added";
    EXPECT_EQ(DLGListPairAdd(&pair, 77, -3, &position), 1);
    EXPECT_EQ(position, -9);
    EXPECT_EQ(chosen->Count(), 0u);

    // Naming the child 22 brings its parent g2 in before it. The result is 1 here as it is for the
    // refused calls above, so the contents of the list are what tell them apart.
    EXPECT_EQ(DLGListPairAdd(&pair, 22, -3, &position), 1);
    EXPECT_EQ(Shown(chosen.get()), "g2=2, g2v2=22");
    EXPECT_EQ(TKValueLong(TKCollectionGetExtra(chosen.get(), 1)), 99) << "the source's extra comes along";
    EXPECT_EQ(DLGListPairAdd(&pair, 21, -3, &position), 1);
    EXPECT_EQ(Shown(chosen.get()), "g2=2, g2v1=21") << "the parent's child is replaced";
    EXPECT_EQ(TKValueLong(TKCollectionGetExtra(chosen.get(), 1)), 99) << "the chosen entry's extra stays";

    // A pair added after a target goes after the target's whole pair, whichever entry it names.
    for (int32_t target : {2, 21}) {
        // Each round starts from an empty list. Target 2 is the parent at index 0 and 21 the child
        // at index 1, yet both put the new pair at 2 and 3, so the result is the child's index, 3.
        chosen->DeleteRange(0, chosen->Count(), 0);
        DLGListPairAdd(&pair, 21, -3, &position);
        EXPECT_EQ(DLGListPairAdd(&pair, 12, target, &position), 3);
        EXPECT_EQ(Shown(chosen.get()), "g2=2, g2v1=21,g1=1, g1v2=12") << target;
    }
}

TEST_F(ListPairTest, RemovingAChildTakesItsParentAndATopLevelEntryNothing)
{
    int32_t position = -9;
    DLGListPairAdd(&pair, 12, -3, &position);
    DLGListPairAdd(&pair, 22, -3, &position);
    ASSERT_EQ(Shown(chosen.get()), "g1=1, g1v2=12,g2=2, g2v2=22");

    position = -9;
    DLGListPairRemove(&pair, 1, &position);
    DLGListPairRemove(&pair, 55, &position);
    EXPECT_EQ(position, -9);
    EXPECT_EQ(chosen->Count(), 4u);

    // The position becomes 1, the index the removed child had, where g2v2 now stands.
    DLGListPairRemove(&pair, 12, &position);
    EXPECT_EQ(Shown(chosen.get()), "g2=2, g2v2=22");
    EXPECT_EQ(position, 1);
    DLGListPairAdd(&pair, 11, -3, &position);
    DLGListPairRemove(&pair, 11, &position);  // the last pair: the position of the new last entry
    EXPECT_EQ(position, 1);
    // With nothing left there is no entry to point to, and the position becomes -1.
    DLGListPairRemove(&pair, 22, &position);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(chosen->Count(), 0u);
}

TEST_F(ListPairTest, ItemEventsAddAndSayWhatCanBeAddedOrRemoved)
{
    DLGItemEvent event;
    // Argument 0 picks the action and the value to add follows it. Action 2 below carries a third
    // argument, here the value of the chosen parent g2, and the new pair lands after that pair.
    event.args = {DLGNumberArg(1), DLGNumberArg(22)};
    DLGListPairOnItemEvent(&pair, &event);
    EXPECT_EQ(event.handled, 1u);
    EXPECT_EQ(pair.changed, 1u);
    event.args = {DLGNumberArg(2), DLGNumberArg(11), DLGNumberArg(2)};
    DLGListPairOnItemEvent(&pair, &event);
    EXPECT_EQ(Shown(chosen.get()), "g2=2, g2v2=22,g1=1, g1v1=11");

    const struct {
        double action;
        std::vector<DLGItemArg> args;
        uint32_t DLGListPair::*flag;
        uint32_t before, after;
    } cases[] = {
        {4, {DLGNumberArg(12)}, &DLGListPair::canAdd, 0, 1},
        {4, {DLGNumberArg(2)}, &DLGListPair::canAdd, 1, 0},
        {4, {}, &DLGListPair::canAdd, 1, 0},  // no selection
        {4, {DLGNumberArg(404)}, &DLGListPair::canAdd, 1, 1},  // not in the list: unchanged
        {5, {DLGTextArg(nullptr), DLGNumberArg(22)}, &DLGListPair::canRemove, 0, 1},
        {5, {DLGTextArg(nullptr), DLGNumberArg(1)}, &DLGListPair::canRemove, 1, 0},
        {5, {DLGTextArg(nullptr), DLGNumberArg(12)}, &DLGListPair::canRemove, 0, 0},  // only in the source
    };
    for (const auto& c : cases) {
        // Where before and after differ, the handler has to write the flag itself; in the row with
        // 404 the 1 set here has to survive. The member pointer lets one table cover both flags.
        pair.*c.flag = c.before;
        event.args = {DLGNumberArg(c.action)};
        // The row's arguments follow the action, so for action 4 the value stands at index 1, and
        // for action 5 at index 2, after a text argument.
        event.args.insert(event.args.end(), c.args.begin(), c.args.end());
        DLGListPairOnItemEvent(&pair, &event);
        EXPECT_EQ(pair.*c.flag, c.after) << c.action << " " << c.args.size();
    }
}

// A list window showing the collection's entries with their values, the entry of the value
// selected (none for kTKIndexNone).
HWND ListWindow(HWND parent, const TKCollection* list, int32_t selected)
{
    HWND box = CreateWindowExA(0, "LISTBOX", "", WS_CHILD, 0, 0, 100, 100, parent, 0, 0, nullptr);
    for (int32_t i = 0; i < int32_t(list->Count()); ++i) {
        // LB_ADDSTRING returns the index the entry was given, and the item data and selection are
        // set at that index. When no entry has the selected value, LB_SETCURSEL is not sent and
        // the box stays without a selection.
        const LRESULT at = SendMessageA(box, LB_ADDSTRING, 0, LPARAM(TKCollectionGetName(list, i)));
        SendMessageA(box, LB_SETITEMDATA, WPARAM(at), TKCollectionGetValue(list, i));
        if (TKCollectionGetValue(list, i) == selected) SendMessageA(box, LB_SETCURSEL, WPARAM(at), 0);
    }
    return box;
}

TEST_F(ListPairTest, EntriesDraggedBetweenTheListWindowsAddAndRemovePairs)
{
    HWND top = CreateWindowExA(0, W32_DIALOG_CLASS, "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    const auto move = [&](int32_t selected, int32_t dropOn) {
        // Each step gets a new list window showing the source as it stands. The windows are
        // children of top, so destroying top at the end removes them all.
        TKDlgMoveRecord record{105, 104, ListWindow(top, source.get(), selected), 0, 0, dropOn, 0};
        // Cleared so that a 1 afterwards comes from this step alone. The position is not cleared,
        // which is why steps that change nothing still expect the position of the step before.
        pair.changed = 0;
        DLGListPairOnPanelMove(&pair, &record);
    };
    const auto remove = [&](int32_t selected) {
        TKDlgMoveRecord record{104, 105, ListWindow(top, chosen.get(), selected), 0, 0, kTKDlgNoDropEntry, 0};
        pair.changed = 0;
        DLGListPairOnPanelDelete(&pair, &record);
    };
    const struct {
        const char* name;
        std::function<void()> step;
        const char* chosen;
        int32_t position;
        uint32_t changed;
    } steps[] = {
        {"a child onto the empty foot", [&] { move(22, kTKDlgNoDropEntry); }, "g2=2, g2v2=22", 1, 1},
        {"a top-level entry", [&] { move(1, kTKDlgNoDropEntry); }, "g2=2, g2v2=22", 1, 0},
        {"no selection", [&] { move(kTKIndexNone, kTKDlgNoDropEntry); }, "g2=2, g2v2=22", 1, 0},
        {"a child onto a chosen pair", [&] { move(12, 2); }, "g2=2, g2v2=22,g1=1, g1v2=12", 3, 1},
        {"a child whose parent is chosen", [&] { move(21, 12); }, "g2=2, g2v1=21,g1=1, g1v2=12", 1, 1},
        {"a chosen top-level entry", [&] { remove(1); }, "g2=2, g2v1=21,g1=1, g1v2=12", 1, 0},
        {"a chosen child", [&] { remove(21); }, "g1=1, g1v2=12", 1, 1},
        {"the last pair", [&] { remove(12); }, "", -1, 1},
    };
    // Dropping 12 on 2 puts its pair after g2's, at position 3. Dropping 21 on 12 still replaces
    // the child under g2, at position 1, because a parent already chosen decides the place and not
    // the drop target.
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(Shown(chosen.get()), s.chosen) << s.name;
        EXPECT_EQ(pair.position, s.position) << s.name;
        EXPECT_EQ(pair.changed, s.changed) << s.name;
    }
    DestroyWindow(top);
}

}  // namespace
