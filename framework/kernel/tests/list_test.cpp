// Lists of links: iteration, removal, clearing and their undo.
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tklist.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

int destroyed = 0;

// An object that stands in a list through its own link.
struct Item : TKcBasicObject {
    Item(char n, uint16_t mode) : TKcBasicObject(mode), name(n) { link.MakeSelfLinked(this); }
    ~Item() override { ++destroyed; }
    char name;
    TKListLink link;
};

Item* NewItem(char n) { return new (kTKAllocUnmanaged, kTKGeneralPool) Item(n, 0); }

std::string Names(TKcList& list)
{
    std::string s;
    for (TKListLink* l = list.First(); l != &list.sentinel; l = l->next)
        s += static_cast<Item*>(l->object)->name;
    return s;
}

std::string Back(TKcList& list)
{
    std::string s;
    for (TKListLink* l = list.Last(); l != &list.sentinel; l = l->prev)
        s += static_cast<Item*>(l->object)->name;
    return s;
}

char NameOf(TKcObject* o) { return o ? static_cast<Item*>(o)->name : '-'; }

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        destroyed = 0;
        for (Item& i : items) list.Append(&i.link, 0);
    }
    void TearDown() override { TKUndoTerminate(); }
    Item items[5] = {{'a', kTKModeNotNew},
                     {'b', kTKModeNotNew},
                     {'c', kTKModeNotNew},
                     {'d', kTKModeNotNew},
                     {'e', kTKModeNotNew}};
    TKcList list;
};

}  // namespace

TEST_F(ListTest, EmptyListsCountNothingAndWalkNothing)
{
    TKcList empty;
    EXPECT_EQ(TKListCount(&empty), 0u);
    EXPECT_FALSE(empty.Contains(&items[0].link));
    TKcListIter* it = empty.NewIterator();
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->Current(), nullptr);
    EXPECT_EQ(it->Next(), nullptr);
    delete it;
    EXPECT_EQ(TKListCount(&list), 5u);
    EXPECT_TRUE(list.Contains(&items[2].link));
}

TEST_F(ListTest, AnIteratorSurvivesRemovalOfTheLinkItStandsOn)
{
    TKcListIter* it = list.NewIterator();
    EXPECT_EQ(NameOf(it->Current()), 'a');
    EXPECT_EQ(NameOf(it->Next()), 'b');
    EXPECT_EQ(NameOf(it->RemoveCurrent(0)), 'b');
    EXPECT_EQ(it->Current(), nullptr);
    EXPECT_EQ(NameOf(it->Next()), 'c');
    // A run that holds the iterator's link further in moves it on as well.
    list.Remove(&items[0].link, 3, 0);
    EXPECT_EQ(Names(list), "e");
    EXPECT_EQ(NameOf(it->Next()), 'e');
    EXPECT_EQ(it->Next(), nullptr);
    delete it;
}

TEST_F(ListTest, IteratorsForgetAListThatGoes)
{
    TKcListIter* it;
    {
        TKcList other;
        Item x('x', kTKModeNotNew);
        other.Append(&x.link, 0);
        it = other.NewIterator();
        other.Remove(&x.link, 1, 0);
    }
    EXPECT_EQ(it->list, nullptr);
    EXPECT_EQ(it->Next(), nullptr);
    EXPECT_EQ(it->First(), nullptr);
    delete it;
}

TEST_F(ListTest, RemoveStopsAtTheSentinelAndRemoveLastTakesOneLink)
{
    EXPECT_EQ(NameOf(list.Remove(&items[3].link, 10, 0)), 'e');
    EXPECT_EQ(Names(list), "abc");
    EXPECT_EQ(items[3].link.prev, nullptr);
    EXPECT_EQ(items[4].link.next, nullptr);
    EXPECT_EQ(NameOf(list.RemoveLast(3, 0)), 'c');
    EXPECT_EQ(Names(list), "ab");
    EXPECT_EQ(Back(list), "ba");
    EXPECT_EQ(list.Remove(&items[0].link, 0, 0), nullptr);
}

TEST_F(ListTest, UndoneClearGivesBackEveryLinkInOrder)
{
    TKcListIter* it = list.NewIterator();
    it->Next();
    TKUndoBeginStep(0, kTKStepUndoable, true);
    list.Clear(kTKUndoMode);
    TKUndoEndStep();
    EXPECT_EQ(TKListCount(&list), 0u);
    EXPECT_EQ(it->Next(), nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(list), "abcde");
    EXPECT_EQ(Back(list), "edcba");
    EXPECT_EQ(NameOf(it->Current()), 'b');
    delete it;

    TKcList one;
    Item x('x', kTKModeNotNew);
    one.Append(&x.link, 0);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    one.Clear(kTKUndoMode);
    TKUndoEndStep();
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(one), "x");
    one.Clear(0);
}

// Each change in an undoable step, then undone: the old order comes back.
TEST_F(ListTest, UndoOfEachChangeRestoresTheOrder)
{
    Item x('x', kTKModeNotNew), y('y', kTKModeNotNew);
    struct Case {
        const char* id;
        std::function<void()> change;
        const char* after;
    };
    const Case cases[] = {
        {"insert", [&] { list.Insert(&x.link, &items[1].link, kTKUndoMode); }, "abxcde"},
        {"prepend", [&] { list.Prepend(&x.link, kTKUndoMode); }, "xabcde"},
        {"insertbefore", [&] { list.InsertBefore(&x.link, &items[0].link, kTKUndoMode); }, "xabcde"},
        {"chain",
         [&] {
             x.link.next = &y.link;
             y.link.next = nullptr;
             list.InsertChain(&x.link, &items[4].link, true, kTKUndoMode);
         },
         "abcdexy"},
        {"remove", [&] { list.Remove(&items[1].link, 2, kTKUndoMode); }, "ade"},
        {"replace", [&] { list.Replace(&x.link, &items[2].link, kTKUndoMode); }, "abxde"},
        {"moveafter", [&] { list.MoveAfter(&items[0].link, &items[3].link, kTKUndoMode); }, "bcdae"},
        {"movebefore", [&] { list.MoveBefore(&items[4].link, &items[0].link, kTKUndoMode); }, "eabcd"},
        {"detach", [&] { list.DetachAll(kTKUndoMode); }, ""},
    };
    for (const Case& c : cases) {
        x.link.MakeSelfLinked(&x);
        y.link.MakeSelfLinked(&y);
        TKUndoBeginStep(0, kTKStepUndoable, true);
        c.change();
        TKUndoEndStep();
        EXPECT_EQ(Names(list), c.after) << c.id;
        TKUndoPerform(nullptr);
        EXPECT_EQ(Names(list), "abcde") << c.id;
        EXPECT_EQ(Back(list), "edcba") << c.id;
        EXPECT_FALSE(list.Contains(&x.link)) << c.id;
    }
}

TEST_F(ListTest, DeleteDestroysOutrightOrWhenTheStepIsDiscarded)
{
    TKcList owned;
    for (char n : std::string("pqrs")) owned.Append(&NewItem(n)->link, 0);
    owned.DeleteFirst(2, 0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Names(owned), "rs");

    TKUndoBeginStep(0, kTKStepUndoable, true);
    owned.DeleteLast(5, kTKUndoMode);
    TKUndoEndStep();
    EXPECT_EQ(Names(owned), "r");
    EXPECT_EQ(destroyed, 2);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(owned), "rs");
    EXPECT_EQ(destroyed, 2);

    TKUndoBeginStep(0, kTKStepUndoable, true);
    owned.Delete(owned.First(), 2, kTKUndoMode);
    TKUndoEndStep();
    EXPECT_EQ(destroyed, 2);
    TKUndoResetAndFlush();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(TKListCount(&owned), 0u);
}

TEST_F(ListTest, ObjectNodesUnlinkUndoably)
{
    TKcObject* target = &items[0];
    auto* node = new (kTKAllocUnmanaged, kTKGeneralPool) TKcObjNode(target, 0);
    TKcList nodes;
    nodes.Append(&node->link, 0);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    node->UndoableDelete();
    TKUndoEndStep();
    EXPECT_EQ(TKListCount(&nodes), 0u);
    TKUndoPerform(nullptr);
    ASSERT_EQ(TKListCount(&nodes), 1u);
    EXPECT_EQ(nodes.First()->object, target);
    delete node;
    EXPECT_EQ(TKListCount(&nodes), 0u);
}

// The nodes still in an object list go with it; the objects they stand for stay.
TEST_F(ListTest, AnObjectListDestroysTheNodesItHolds)
{
    size_t before = TKPoolBytesInUse(kTKGeneralPool);
    auto* nodes = new (kTKAllocUnmanaged, kTKGeneralPool) TKcObjList(0);
    for (Item& i : items) {
        auto* node = new (kTKAllocUnmanaged, kTKGeneralPool) TKcObjNode(&i, 0);
        nodes->Append(&node->link, 0);
    }
    delete nodes;
    EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), before);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(Names(list), "abcde");
}

TEST_F(ListTest, ALinkStillInAListIsRefused)
{
    TKcList other;
    EXPECT_EQ(TKCatch([&] { other.Append(&items[1].link, 0); }).code, kTKErrBadArgument);
    Item x('x', kTKModeNotNew);
    EXPECT_EQ(TKCatch([&] { list.Replace(&items[0].link, &items[1].link, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(TKCatch([&] { list.Replace(&x.link, &list.sentinel, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(Names(list), "abcde");
    EXPECT_EQ(TKListCount(&other), 0u);
}
