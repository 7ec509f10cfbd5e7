// Pointer cells: counts, lists, deleting their targets and undo.
#include "testsupport/kernel/tkobject_fixture.h"

#include "framework/kernel/tknotice.h"

#include <algorithm>

namespace {

using PtrCellTest = KernelObjectTest;

// Returns the cells from head to tail and checks on the way that each following cell links back to
// the one before it.
std::vector<TKPtrCell*> CellsOf(TKcSafeObj* object)
{
    std::vector<TKPtrCell*> cells;
    for (TKPtrCell* c = object->cells; c; c = c->next) {
        if (c->next) {
            EXPECT_EQ(c->next->prev, c);
        }
        cells.push_back(c);
    }
    return cells;
}

// Looks in the object's list rather than at the cell's own pointer, so it notices a cell that
// points to the object without being linked.
bool Holds(TKcSafeObj* object, TKPtrCell* cell)
{
    auto cells = CellsOf(object);
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Builds a cell in raw pool memory, which TKPtrCellInit must set up before use. Whoever takes it
// has to give the memory back, as the undo test does by passing 1 to the freeing calls.
TKPtrCell* NewCell()
{
    return TKPtrCellInit(static_cast<TKPtrCell*>(TKMemAlloc(kTKGeneralPool, sizeof(TKPtrCell), 0, 0)));
}

}  // namespace

TEST_F(PtrCellTest, AssignKeepsCountsAndListsRightUnderStoreReplaceAndClear)
{
    Life la, lb;
    TestObj* a = NewObj(&la);
    TestObj* b = NewObj(&lb);
    TKPtrCell cell;
    TKPtrAssign(&cell, a);
    EXPECT_EQ(a->useCount, 1);
    EXPECT_TRUE(Holds(a, &cell));

    TKPtrAssign(&cell, a);  // the same object again changes nothing
    EXPECT_EQ(a->useCount, 1);
    EXPECT_EQ(CellsOf(a).size(), 1u);

    // Replacing a takes away its only count, which reports a last release but doesn't destroy the
    // object. That is why the test deletes both objects itself at the end.
    TKPtrAssign(&cell, b);
    EXPECT_EQ(a->useCount, 0);
    EXPECT_EQ(la.lastReleases, 1);
    EXPECT_TRUE(a->cells == nullptr);
    EXPECT_EQ(b->useCount, 1);
    EXPECT_TRUE(Holds(b, &cell));

    // Runs inside the assignment below, so the checks see the state at the moment of release: the
    // cell must already be null and b's list empty.
    lb.onLastRelease = [&] {  // only once the cell is consistent
        EXPECT_EQ(cell.object, nullptr);
        EXPECT_EQ(b->cells, nullptr);
    };
    TKPtrAssign(&cell, nullptr);
    EXPECT_EQ(b->useCount, 0);
    EXPECT_EQ(lb.lastReleases, 1);
    EXPECT_TRUE(b->cells == nullptr);
    EXPECT_EQ(cell.prev, nullptr);
    EXPECT_EQ(cell.next, nullptr);
    delete a;
    delete b;
}

TEST_F(PtrCellTest, PlainStoresCountWithoutLists)
{
    Life la, lb;
    TestObj* a = NewObj(&la);
    TestObj* b = NewObj(&lb);
    TKPtrCell cell;
    // TKPtrSet counts the object but doesn't link the cell, so the object can't find this cell
    // when it dies. The cell must be emptied before the object is deleted.
    TKPtrSet(&cell, a);
    TKPtrSet(&cell, a);
    EXPECT_EQ(a->useCount, 1);
    EXPECT_EQ(a->cells, nullptr);
    TKPtrSet(&cell, b);
    EXPECT_EQ(a->useCount, 0);
    EXPECT_EQ(b->useCount, 1);
    // With 0 the cell is emptied but its memory is kept, as it lies on the stack.
    TKPtrFree(&cell, 0);
    EXPECT_EQ(b->useCount, 0);
    EXPECT_EQ(cell.object, nullptr);
    // One last release each: a when b replaced it, b when the cell was freed. Had the repeated
    // store of a dropped and retaken the count, the sum would be 3.
    EXPECT_EQ(la.lastReleases + lb.lastReleases, 2);
    delete a;
    delete b;
}

TEST_F(PtrCellTest, DeletingASafeObjectEmptiesItsCellsAndTellsTheirTargetsOnce)
{
    Life life;
    TestObj* obj = NewObj(&life);
    TKPtrCell cells[3];
    Listener watchers[3];
    for (int i = 0; i < 3; ++i) {
        TKPtrAssign(&cells[i], obj);
        TKPtrSetTarget(&cells[i], &watchers[i]);
    }
    // All three cells still hold the object here; the deletion itself has to empty them.
    delete obj;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].object, nullptr) << i;
        // Stops the test if nothing was heard, because the next lines read the first entry.
        ASSERT_EQ(watchers[i].heard.size(), 1u) << i;
        EXPECT_EQ(watchers[i].heard[0].code, TKNoticeDeleted);
        // The notice carries the address of the TKcSafeObj base as a number. The cast comes first
        // because a base may lie at another address than the whole object.
        EXPECT_EQ(watchers[i].heard[0].data, reinterpret_cast<uintptr_t>(static_cast<TKcSafeObj*>(obj)));
        EXPECT_EQ(watchers[i].sources[0], nullptr);
    }
}

TEST_F(PtrCellTest, TargetsThatRemoveCellsWhileToldDoNotStopTheWalk)
{
    // Cells are told from the tail of the list, c1 first. c1's target empties its own
    // cell and c2: c3 is still told, c2 never, and nothing twice.
    Life life;
    TestObj* obj = NewObj(&life);
    TKPtrCell c1, c2, c3;
    Listener w1, w2, w3;
    TKPtrAssign(&c1, obj);
    TKPtrAssign(&c2, obj);
    TKPtrAssign(&c3, obj);
    TKPtrSetTarget(&c1, &w1);
    TKPtrSetTarget(&c2, &w2);
    TKPtrSetTarget(&c3, &w3);
    // Each assignment links its cell at the head, so the first one assigned is at the tail.
    ASSERT_EQ(CellsOf(obj), (std::vector<TKPtrCell*>{&c3, &c2, &c1}));
    // Removes the cell being told and the one due next. A walk that relied on either cell's links
    // afterwards would lose its way to c3.
    w1.on = [&](uint32_t, uintptr_t) {
        TKPtrAssign(&c1, nullptr);
        TKPtrAssign(&c2, nullptr);
        return 0u;
    };
    delete obj;
    EXPECT_EQ(w1.heard.size(), 1u);
    EXPECT_EQ(w2.heard.size(), 0u);
    EXPECT_EQ(w3.heard.size(), 1u);
    EXPECT_EQ(c3.object, nullptr);
}

TEST_F(PtrCellTest, ATargetThatRaisesLeavesTheListWhole)
{
    Life life;
    TestObj* obj = NewObj(&life);
    TKPtrCell c1, c2;
    Listener w1, w2;
    TKPtrAssign(&c1, obj);
    TKPtrAssign(&c2, obj);
    TKPtrSetTarget(&c1, &w1);
    TKPtrSetTarget(&c2, &w2);
    w1.on = [](uint32_t, uintptr_t) -> uint32_t { TKThrow(kTKErrNotSupported); };
    // Calls the notification directly instead of deleting, so that the object and its list still
    // exist to be examined after the raise.
    TKCaught caught = TKCatch([&] { TKSafeObjNotify(obj, TKNoticeDeleted); });
    EXPECT_TRUE(caught);
    EXPECT_EQ(CellsOf(obj), (std::vector<TKPtrCell*>{&c2, &c1}));
    // The target of c1 would raise again if told, so both cells are emptied first and the deletion
    // finds nobody to tell.
    TKPtrAssign(&c1, nullptr);
    TKPtrAssign(&c2, nullptr);
    delete obj;
}

TEST_F(PtrCellTest, UndoingAnUndoableDeletionRestoresCellsAndToldMarks)
{
    Life life;
    TestObj* obj = NewObj(&life, kTKAllocTracked);
    TKPtrCell cell;
    Listener watcher;
    TKPtrAssign(&cell, obj);
    TKPtrSetTarget(&cell, &watcher);
    // The undoable deletion empties the cell and tells its target with a code of its own,
    // different from that of a plain deletion.
    Step([&] { obj->UndoableDelete(); });
    EXPECT_EQ(cell.object, nullptr);
    EXPECT_EQ(watcher.heard.size(), 1u);
    EXPECT_EQ(watcher.heard[0].code, TKNoticeDeletedUndoable);
    TKUndoPerform(nullptr);
    EXPECT_EQ(cell.object, obj);
    EXPECT_TRUE(Holds(obj, &cell));
    EXPECT_EQ(obj->useCount, 1);
    // The told mark is a bit within the target field. Undo must clear it, or the real deletion
    // below would pass this target over.
    EXPECT_EQ(cell.target & kTKCellTold, 0u);
    delete obj;  // tells the target again
    EXPECT_EQ(watcher.heard.size(), 2u);
    // Only the plain delete ran the destructor; the undone deletion left the object alive.
    EXPECT_EQ(life.destroyed, 1);
}

TEST_F(PtrCellTest, TwoDetachesInOneStepAreRestoredInReverseOrder)
{
    Life la, lb;
    TestObj* a = NewObj(&la);
    TestObj* b = NewObj(&lb);
    TKPtrCell cell;
    TKPtrAssign(&cell, a);
    // Leaves two records for the same cell, first one for a, then one for b. Undone in reverse, b
    // comes back first and is then replaced by a; in the order written the cell would end up with
    // b.
    Step([&] {
        TKPtrDetachUndoable(&cell);
        TKPtrAssign(&cell, b);
        TKPtrDetachUndoable(&cell);
    });
    EXPECT_EQ(cell.object, nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(cell.object, a);
    EXPECT_TRUE(Holds(a, &cell));
    EXPECT_EQ(b->cells, nullptr);
    EXPECT_EQ(a->useCount, 1);
    EXPECT_EQ(b->useCount, 0);
    // Once both records are used up, none may remain tied to the cell.
    EXPECT_EQ(cell.undo, nullptr);
    // Gives up the restored count and unlinks the cell, so a has no user left when it is deleted.
    TKPtrHolderDtor(&cell, 2);
    EXPECT_EQ(a->useCount, 0);
    delete a;
    delete b;
}

TEST_F(PtrCellTest, UndoNeverTouchesACellThatDiedAfterItsRecordWasWritten)
{
    Life life;
    TestObj* obj = NewObj(&life);
    TKPtrCell* watched = NewCell();
    TKPtrCell* plain = NewCell();
    TKPtrAssign(watched, obj);
    TKPtrSet(plain, obj);
    // Covers both kinds of cell, one linked in the object's list and one merely counted, as each
    // has its own undoable way of being emptied.
    Step([&] {
        TKPtrDetachUndoable(watched);
        TKPtrSetNullUndoable(plain);
    });
    // The cells must die after the step has ended and before the undo, so that the log still has
    // records for memory already returned to the pool.
    TKPtrHolderDtor(watched, 1);
    TKPtrFree(plain, 1);
    TKUndoPerform(nullptr);  // ASan: no write into the freed cells
    // An entry here would mean that undo had linked a dead cell back into the list.
    EXPECT_EQ(obj->cells, nullptr);
    delete obj;
}

// A cell assigned from another holds the other's object, counted and listed once more.
TEST_F(PtrCellTest, AssignFromCopiesTheOtherCellsObject)
{
    Life life;
    TestObj* a = NewObj(&life);
    TKPtrCell first, second;
    TKPtrAssign(&first, a);
    TKPtrAssignFrom(&second, &first);
    EXPECT_EQ(second.object, a);
    EXPECT_EQ(a->useCount, 2);
    EXPECT_EQ(CellsOf(a).size(), 2u);
    // Each cell gives back just its own count, from 2 to 1 to 0, so the copy doesn't depend on the
    // cell it came from.
    TKPtrHolderDtor(&first, 0);
    TKPtrHolderDtor(&second, 0);
    EXPECT_EQ(a->useCount, 0);
    delete a;
}
