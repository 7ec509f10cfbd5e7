// The group of an item: the container's first-level child whose children, at any depth, hold it.
#include "cellengine/ceitemgroup.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknew.h"
#include "testsupport/engine/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

// Builds one small tree of objects and checks, for items at several depths, which direct child of
// the given container CEFindGroupOfItem returns. Set nodes take children through Add and Leaf
// nodes do not, so the same tree serves nested items, direct children, an unrelated object, a leaf
// as container and a null container.
class Leaf final : public TKcNRoot {
public:
    explicit Leaf(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
};

class Set final : public TKcListDSet {
public:
    explicit Set(TKcNRoot* owner) : TKcListDSet(0, owner, kTKModeBase) { TKConstructed(this, 0); }
    template <typename T>
    T* Add()
    {
        // Being handed this set as owner does not replace the AddChild call that follows.
        T* child = new (kTKAllocUnmanaged, kTKGeneralPool) T(this);
        AddChild(child, 0);
        return child;
    }
};

class ItemGroupTest : public EngineTest {};

TEST_F(ItemGroupTest, TheGroupIsTheFirstLevelChildThatHoldsTheItem)
{
    // book: page1 (a, sub (c)), page2 (d), e
    Set* book = new (kTKAllocUnmanaged, kTKGeneralPool) Set(nullptr);
    Set* page1 = book->Add<Set>();
    Leaf* a = page1->Add<Leaf>();
    Set* sub = page1->Add<Set>();
    Leaf* c = sub->Add<Leaf>();
    Set* page2 = book->Add<Set>();
    Leaf* d = page2->Add<Leaf>();
    Leaf* e = book->Add<Leaf>();
    Leaf stranger(nullptr);

    EXPECT_EQ(CEFindGroupOfItem(book, a), page1);
    EXPECT_EQ(CEFindGroupOfItem(book, c), page1) << "deeper children belong to the page";
    EXPECT_EQ(CEFindGroupOfItem(book, sub), page1);
    EXPECT_EQ(CEFindGroupOfItem(book, d), page2);
    // A direct child is its own group, whether it is a set like page2 or a leaf like e.
    EXPECT_EQ(CEFindGroupOfItem(book, page2), page2);
    EXPECT_EQ(CEFindGroupOfItem(book, e), e);
    EXPECT_EQ(CEFindGroupOfItem(book, &stranger), nullptr);
    // The answer depends on the container asked: c belongs to page1 seen from book, but to sub
    // seen from page1.
    EXPECT_EQ(CEFindGroupOfItem(page1, c), sub);
    EXPECT_EQ(CEFindGroupOfItem(a, c), nullptr) << "a leaf has no groups";
    EXPECT_EQ(CEFindGroupOfItem(nullptr, c), nullptr);
    delete book;
}

}  // namespace
