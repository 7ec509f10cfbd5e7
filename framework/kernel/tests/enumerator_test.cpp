// Enumerators and tree walkers: each member and each collection visited once in the walk's
// order, walks that survive the removal of what they stand on, the collection's busy mark,
// and the chain cursor; target references with their cached default item.
#include "framework/kernel/tkenumerator.h"
#include "framework/kernel/tktargetref.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <string>
#include <vector>

namespace {

// A named leaf of a data set.
class Leaf : public TKcNRoot {
public:
    Leaf(TKcNRoot* owner, const char* leafName) : TKcNRoot(owner), name(leafName) { TKConstructed(this, 0); }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", name.c_str()); }
    std::string name;
};

class Set : public TKcListDSet {
public:
    Set(TKcNRoot* owner, const char* setName) : TKcListDSet(0, owner, kTKModeBase)
    {
        members.SetName(setName);
        TKConstructed(this, 0);
    }
};

std::string NameOf(TKcObject* o)
{
    auto* root = static_cast<TKcNRoot*>(static_cast<TKcObject*>(o->CastTo(kTKcNRootId)));
    char text[64] = {};
    if (root) root->GetName(text, sizeof text);
    return text;
}

// Records what it visits; may remove a member of the set it is told to while it walks.
class Recorder : public TKcTreeWalker {
public:
    Recorder(TKcDSet* set, uint32_t flags) : TKcTreeWalker(set, flags) { TKConstructed(this, 0); }
    bool Visit(TKcObject* object) override
    {
        seen.push_back(NameOf(object));
        if (removeAt == seen.size() && victim) {
            victimSet->DeleteChild(victim, 0);
            victim = nullptr;
        }
        return seen.size() != stopAfter;
    }
    std::vector<std::string> seen;
    size_t removeAt = 0;
    size_t stopAfter = 0;
    TKcDSet* victimSet = nullptr;
    TKcObject* victim = nullptr;
};

class EnumeratorTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        // root: a, b, sub (c, deep (d)), e
        root = new (kTKAllocUnmanaged, kTKGeneralPool) Set(nullptr, "root");
        Add(root, new (kTKAllocUnmanaged, kTKGeneralPool) Leaf(root, "a"));
        Add(root, new (kTKAllocUnmanaged, kTKGeneralPool) Leaf(root, "b"));
        sub = new (kTKAllocUnmanaged, kTKGeneralPool) Set(root, "sub");
        Add(root, sub);
        Add(sub, new (kTKAllocUnmanaged, kTKGeneralPool) Leaf(sub, "c"));
        deep = new (kTKAllocUnmanaged, kTKGeneralPool) Set(sub, "deep");
        Add(sub, deep);
        Add(deep, new (kTKAllocUnmanaged, kTKGeneralPool) Leaf(deep, "d"));
        Add(root, new (kTKAllocUnmanaged, kTKGeneralPool) Leaf(root, "e"));
    }
    void TearDown() override
    {
        delete root;
        KernelObjectTest::TearDown();
    }
    static void Add(Set* set, TKcObject* child) { set->AddChild(child, 0); }
    Set* root = nullptr;
    Set* sub = nullptr;
    Set* deep = nullptr;
};

struct WalkCase {
    uint32_t flags;
    std::vector<std::string> seen;
    uint32_t result;
};

TEST_F(EnumeratorTest, AWalkVisitsEachMemberAndCollectionOnce)
{
    const WalkCase cases[] = {
        {kTKVisitMembers, {"a", "b", "e", "c", "d"}, 0},
        {kTKVisitCollections, {"sub", "deep"}, 1},
        {kTKVisitMembers | kTKVisitCollections, {"a", "b", "e", "sub", "c", "deep", "d"}, 1},
    };
    for (const WalkCase& c : cases) {
        Recorder walker(root, c.flags);
        EXPECT_EQ(TKTreeWalkerRun(&walker), c.result) << c.flags;
        EXPECT_EQ(walker.seen, c.seen) << c.flags;
    }
}

TEST_F(EnumeratorTest, AVisitorEndsTheWalkAndAnEmptyCollectionEndsItAtOnce)
{
    Recorder stopped(root, kTKVisitMembers);
    stopped.stopAfter = 2;
    EXPECT_EQ(TKTreeWalkerRun(&stopped), 0u);
    EXPECT_EQ(stopped.seen, (std::vector<std::string>{"a", "b"}));
    Set empty(nullptr, "empty");
    Recorder none(&empty, kTKVisitCollections | kTKVisitMembers);
    EXPECT_EQ(TKTreeWalkerRun(&none), 1u);
    EXPECT_TRUE(none.seen.empty());
}

// The member it stands on, or the next one, leaves while it walks: nothing is skipped
// twice and nothing is seen twice.
TEST_F(EnumeratorTest, AWalkSurvivesRemovalsOfTheMembersItStandsOn)
{
    Recorder walker(root, kTKVisitMembers);
    walker.removeAt = 1;  // after "a" is visited, "a" itself goes
    walker.victimSet = root;
    walker.victim = root->members.children->First()->object;
    EXPECT_EQ(TKTreeWalkerRun(&walker), 0u);
    EXPECT_EQ(walker.seen, (std::vector<std::string>{"a", "b", "e", "c", "d"}));

    Recorder again(root, kTKVisitMembers);
    again.removeAt = 1;  // after "b", the one after it goes
    again.victimSet = root;
    again.victim = root->members.children->First()->next->next->object;
    EXPECT_EQ(NameOf(again.victim), "e");
    TKTreeWalkerRun(&again);
    EXPECT_EQ(again.seen, (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(EnumeratorTest, AnEnumeratorMarksItsCollectionBusyAndKeepsItsPlace)
{
    {
        TKcDSetEnumerator e(root, 0, kTKAllocUnmanaged);
        EXPECT_EQ(root->busy & kTKCollectionEnumerated, kTKCollectionEnumerated);
        TKcObject* a = e.Next();
        EXPECT_EQ(NameOf(a), "a");
        root->DeleteChild(a, 0);  // the member it stands on goes
        std::vector<std::string> rest;
        while (TKcObject* o = e.Next()) rest.push_back(NameOf(o));
        EXPECT_EQ(rest, (std::vector<std::string>{"b", "sub", "e"}));
    }
    EXPECT_EQ(root->busy, 0u);
    TKcDSetEnumerator late(root, 2, kTKAllocUnmanaged);
    EXPECT_EQ(NameOf(late.Next()), "e");
}

TEST_F(EnumeratorTest, AChainCursorStartsBeforeItsFirstNode)
{
    struct Node {
        Node* next;
        int value;
    } c{nullptr, 3}, b{&c, 2}, a{&b, 1};
    TKChainCursor cursor{&a, true};
    EXPECT_EQ(TKChainCursorCurrent(&cursor), nullptr);
    EXPECT_EQ(TKChainCursorNext(&cursor), &a);
    EXPECT_EQ(TKChainCursorNext(&cursor), &b);
    EXPECT_EQ(TKChainCursorCurrent(&cursor), &b);
    EXPECT_EQ(TKChainCursorNext(&cursor), &c);
    EXPECT_EQ(TKChainCursorNext(&cursor), nullptr);
}

// A target with an item list of fixed items, counting how often they are asked for.
class Target : public TKcTraitObj, public TKcItemListIface {
public:
    Target() { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitItemList) return static_cast<TKcItemListIface*>(this);
        return TKcTraitObj::CastTo(id);
    }
    uint32_t GetItems(const TKListItem** out) override
    {
        ++asked;
        *out = items.data();
        return uint32_t(items.size());
    }
    std::vector<TKListItem> items;
    int asked = 0;
};

TEST_F(EnumeratorTest, ATargetReferenceCachesTheDefaultItem)
{
    auto* ref = new (kTKAllocUnmanaged, kTKGeneralPool) TKcTargetRef(7, kTKAllocUnmanaged);
    const TKListItem* items = reinterpret_cast<const TKListItem*>(1);
    EXPECT_EQ(TKTargetRefGetItems(ref, &items), 0u);
    EXPECT_EQ(items, nullptr);
    auto* without = new (kTKAllocUnmanaged, kTKGeneralPool) Target;
    without->items = {{1, 10, {}}, {2, 20, {}}};
    TKTargetRefSetTarget(ref, without);
    EXPECT_EQ(TKTargetRefDefaultItem(ref), 0u);
    EXPECT_EQ(TKTargetRefDefaultItem(ref), 0u);
    EXPECT_EQ(without->asked, 2);  // nothing cached: asked each time
    auto* with = new (kTKAllocUnmanaged, kTKGeneralPool) Target;
    with->items = {{1, 10, {}}, {0, 30, {}}, {0, 40, {}}};
    TKTargetRefSetTarget(ref, with);
    EXPECT_EQ(TKTargetRefDefaultItem(ref), 30u);
    EXPECT_EQ(TKTargetRefDefaultItem(ref), 30u);
    EXPECT_EQ(with->asked, 1);
    TKTargetRefSetTarget(ref, without);  // the cached item stays with the reference
    EXPECT_EQ(TKTargetRefDefaultItem(ref), 30u);
    delete with;
    EXPECT_EQ(ref->target.object, static_cast<TKcSafeObj*>(without));
    delete without;
    EXPECT_EQ(ref->target.object, nullptr);
    delete ref;
}

}  // namespace
