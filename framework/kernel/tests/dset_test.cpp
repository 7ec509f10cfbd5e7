// Data sets: children found by path, filtered walks, children added and removed with undo,
// names cut at a character, separators.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tktool.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A list data set with a separator and, optionally, the index that qualifies its name.
class Set : public TKcListDSet {
public:
    // A null name leaves the set unnamed, which the walks and the named-owner test need. The name
    // is set before TKConstructed, which comes last.
    Set(TKcNRoot* owner, const char* name, char separator = '.', TKcNameIndex* index = nullptr)
        : TKcListDSet(0, owner, kTKModeBase), separator(separator), index(index)
    {
        if (name) SetName(name);
        TKConstructed(this, 0);
    }
    char GetSeparator() override { return separator; }
    TKcNameIndex* GetNameIndex() override { return index; }

    char separator;
    TKcNameIndex* index;
};

// A leaf with a name (or none) and, optionally, a name index.
class Leaf : public TKcNRoot {
public:
    // A null name is kept as an empty string, and HasName() then answers false, so an unnamed leaf
    // needs no separate flag.
    Leaf(TKcNRoot* owner, const char* name, TKcNameIndex* index = nullptr)
        : TKcNRoot(owner), name(name ? name : ""), index(index)
    {
        TKConstructed(this, 0);
    }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", name.c_str()); }
    bool HasName() override { return !name.empty(); }
    // Answers itself even when the leaf is unnamed, unlike a TKcListDSet, which passes the
    // question to its owner.
    TKcNRoot* GetNamedOwner() override { return this; }
    TKcNameIndex* GetNameIndex() override { return index; }

    std::string name;
    TKcNameIndex* index;
};

// The index whose name qualifies names: "Range".
class RangeIndex final : public TKcNameIndexObj {
public:
    RangeIndex() : TKcNameIndexObj(nullptr, kTKModeBase) { TKConstructed(static_cast<TKcNRoot*>(this), 0); }
    const char* GetEntryName(int which) override { return which == 0 ? "Range" : "Ranges"; }
};

// Arguments are taken by value so that string literals decay to const char* and nullptr still
// converts. The object belongs to the caller until a set takes it as a child.
template <typename T, typename... A>
T* Make(A... args)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) T(args...);
}

// Passing the parent as owner to the constructor does not yet make the object a child; AddChild
// does. Mode 0 records no undo here, so a later TKUndoPerform reverts the Step of the test and not
// this setup.
template <typename T, typename... A>
T* Child(TKcDSet* parent, A... args)
{
    T* child = Make<T>(parent, args...);
    parent->AddChild(child, 0);
    return child;
}

// The set must still have its member list: NewChildIterator returns null for a set that let its
// members go, and the iterator is used here unchecked. An empty set is fine, as First() then
// returns null. The caller owns the iterator, hence the delete.
std::vector<TKcObject*> Walk(TKcDSet* set, uint16_t filter)
{
    std::vector<TKcObject*> met;
    TKcDSetChildIter* it = set->NewChildIterator(filter);
    for (TKcObject* o = it->First(); o; o = it->Next()) met.push_back(o);
    delete it;
    return met;
}

class DSetTest : public KernelObjectTest {
protected:
    static void SetUpTestSuite()
    {
        TKMMInit();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    }
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        index = Make<RangeIndex>();
        root = Make<Set>(nullptr, nullptr);
    }
    // Sets and leaves under root hold plain pointers to the index, so root goes first and the
    // index outlives them. A test deletes by itself just those objects that are not attached to
    // root when it ends.
    void TearDown() override
    {
        delete root;
        delete index;
        KernelObjectTest::TearDown();
    }
    // Lists direct children only, since the filter has no bit that enters nested sets: a set C
    // holding C1 adds "C" and not "C1". An unnamed leaf adds an empty string.
    static std::vector<std::string> Names(TKcDSet* set)
    {
        std::vector<std::string> names;
        for (TKcObject* o : Walk(set, kTKIterLeaves | kTKIterDSets)) {
            char name[kTKNameBytes];
            static_cast<TKcNRoot*>(static_cast<TKcObject*>(o->CastTo(kTKcNRootId)))
                ->GetName(name, sizeof name);
            names.push_back(name);
        }
        return names;
    }

    RangeIndex* index = nullptr;
    Set* root = nullptr;
};

// The character after a set's name must be that set's own separator, not its parent's. In
// "Book.Data!A1" the '.' belongs to Book and the '!' to Data, so "Book.Data.A1" stops after Data
// and finds nothing.
TEST_F(DSetTest, PathsFindChildrenThroughEachSetsSeparator)
{
    Set* book = Child<Set>(root, "Book");
    Leaf* sheet = Child<Leaf>(book, "Sheet");
    Set* data = Child<Set>(book, "Data", '!');
    Leaf* a1 = Child<Leaf>(data, "A1");
    // This first "Dup" is empty. "Dup.X" is found only if a failed descent goes on to the next
    // child of the same name.
    Child<Set>(root, "Dup");
    Set* dup2 = Child<Set>(root, "Dup");
    Leaf* x = Child<Leaf>(dup2, "X");
    // With an index, the name can be followed by ':' and entry 0 of the index, "Range". The
    // qualifier must match in full, so "Q:Rang" fails, and the separator comes after it, as in
    // "Q:Range.A1".
    Set* q = Child<Set>(root, "Q", '.', index);
    Leaf* qa1 = Child<Leaf>(q, "A1");
    // A qualified leaf is found even when more text follows, as in "Cell:Range.more"; it has no
    // children in which to look up the rest.
    Leaf* cell = Child<Leaf>(root, "Cell", index);
    // An unnamed child must not be the answer to the empty path.
    Child<Leaf>(root, nullptr);

    const struct {
        const char* id;
        const char* path;
        TKcNRoot* found;
    } cases[] = {
        {"one name", "Book", book},
        {"two parts", "Book.Sheet", sheet},
        {"own separator", "Book.Data!A1", a1},
        {"wrong separator", "Book.Data.A1", nullptr},
        {"missing grandchild", "Book.Nope", nullptr},
        {"later child of the same name", "Dup.X", x},
        {"prefix of a name", "Boo", nullptr},
        {"name continued", "BookX", nullptr},
        {"trailing separator", "Book.", nullptr},
        {"empty", "", nullptr},
        {"qualified", "Q:Range", q},
        {"qualified and continued", "Q:Range.A1", qa1},
        {"other qualifier", "Q:Rang", nullptr},
        {"unknown qualifier", "Book:Range", nullptr},
        {"qualified leaf with rest", "Cell:Range.more", cell},
    };
    for (const auto& c : cases) EXPECT_EQ(root->FindChildByName(c.path), c.found) << c.id;
    EXPECT_EQ(root->FindChildByName(nullptr), nullptr);
}

// The table fixes the bits: 0x02 yields leaves, 0x04 yields sets, 0x01 keeps only named objects,
// 0x08 enters nested sets and 0x10 enters only unnamed ones. So 0x02 | 0x01 | 0x10 gives l1 and
// l4: u is entered because it has no name, d is passed over, and l5 is dropped as unnamed. 0x08
// alone yields nothing, since it steers the walk without choosing objects.
TEST_F(DSetTest, WalksFollowTheFilterBitsInPreOrder)
{
    Leaf* l1 = Child<Leaf>(root, "L1");
    Set* d = Child<Set>(root, "D");
    Leaf* l2 = Child<Leaf>(d, "L2");
    Leaf* l3 = Child<Leaf>(d, "L3");
    Set* u = Child<Set>(root, nullptr);
    Leaf* l4 = Child<Leaf>(u, "L4");
    Leaf* l5 = Child<Leaf>(root, nullptr);

    const struct {
        uint16_t filter;
        std::vector<TKcObject*> met;
    } cases[] = {
        {0x02, {l1, l5}},
        {0x02 | 0x08, {l1, l2, l3, l4, l5}},
        {0x04, {d, u}},
        {0x04 | 0x01, {d}},
        {0x02 | 0x01, {l1}},
        {0x02 | 0x01 | 0x10, {l1, l4}},
        {0x02 | 0x04 | 0x08, {l1, d, l2, l3, u, l4, l5}},
        {0x08, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(root, c.filter), c.met) << "filter " << c.filter;

    TKcDSetChildIter* it = root->NewChildIterator(0x02 | 0x08);
    EXPECT_EQ(it->First(), l1);
    EXPECT_EQ(it->Next(), l2);
    EXPECT_EQ(it->First(), l1);  // starts again, the pending nested walk dropped
    delete it;
}

TEST_F(DSetTest, AddingAndRemovingChildrenIsUndone)
{
    Child<Leaf>(root, "A");
    // Made with root as owner but not added, so that the AddChild in the step is the only change
    // to undo.
    Leaf* b = Make<Leaf>(root, "B");
    Step([&] { root->AddChild(b, kTKUndoMode); });
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "B"}));
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A"}));
    // Undoing AddChild only takes b out of root and does not dispose of it, so the test deletes
    // it.
    delete b;

    Set* c = Child<Set>(root, "C");
    Child<Leaf>(c, "C1");
    Child<Leaf>(root, "D");
    // C stands between A and D so that the undo has to restore its position as well as its
    // subtree; appending it again would give A, D, C.
    Step([&] { root->DeleteChild(c, kTKUndoMode); });
    EXPECT_EQ(root->FindChildByName("C.C1"), nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "D"}));
    TKUndoPerform(nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_NE(root->FindChildByName("C.C1"), nullptr);
}

TEST_F(DSetTest, AnUndoneDeletionOfTheSetBringsBackItsChildren)
{
    Set* book = Child<Set>(root, "Book");
    Child<Leaf>(book, "S1");
    Child<Leaf>(book, "S2");
    // Kept to show that the undo gives back the very same list object and not a rebuilt copy. The
    // set object itself can still be read after the deletion because the undoable step keeps it
    // alive.
    TKcObjList* list = book->members.children;
    Step([&] { root->DeleteChild(book, kTKUndoMode); });
    EXPECT_EQ(book->members.children, nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(book->members.children, list);
    EXPECT_EQ(Names(book), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(root->FindChildByName("Book.S2"), book->FindChildByName("S2"));
}

// DetachChild returns the child it took out, which then belongs to the caller, or null when the
// object is no child of the set. Both leaves are therefore deleted by the test.
TEST_F(DSetTest, DetachingWhatIsNoChildChangesNothing)
{
    Leaf* a = Child<Leaf>(root, "A");
    Leaf* stranger = Make<Leaf>(nullptr, "Z");
    EXPECT_EQ(root->DetachChild(stranger, 0), nullptr);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"A"}));
    EXPECT_EQ(root->DetachChild(a, 0), a);  // the child lives on
    EXPECT_TRUE(Names(root).empty());
    delete a;
    delete stranger;
}

// The tool of group 9 makes leaves of its class 1 for the owner it is given.
constexpr TKClassId kLeafClass = TKMakeClassId(9, 1);

class LeafTool final : public TKcTool {
public:
    LeafTool() : TKcTool(0, 0) {}
    // Returns null for any class but kLeafClass. The owner is used unchecked, so TKCreateByClassId
    // has to turn a null owner away before it gets here, which the test below expects. The
    // allocation type follows the mode, where Make always uses the unmanaged one.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        if (classId != kLeafClass) return nullptr;
        auto* named = static_cast<TKcNRoot*>(static_cast<TKcObject*>(owner->CastTo(kTKcNRootId)));
        return new (TKAllocType(mode), kTKGeneralPool) Leaf(named, "Made");
    }
};

TEST_F(DSetTest, AnObjectIsMadeByClassIdAsTheOwnersChild)
{
    LeafTool tool;
    TKToolEntry entry{TKToolIdOf(kLeafClass), 0, nullptr, nullptr, nullptr, &tool};
    TKToolRegistry registry;
    registry.tools = &entry;
    registry.toolCount = 1;
    TKSetAppToolRegistry(&registry);
    TKcObject* made = nullptr;
    Step([&] { made = TKCreateByClassId(kLeafClass, root, kTKUndoMode, nullptr, false); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(root->FindChildByName("Made"), made);
    TKUndoPerform(nullptr);  // undoing the step disposes of the child
    EXPECT_TRUE(Names(root).empty());
    // Class 2 of group 9 still leads to this tool by its tool id; the null comes from
    // CreateObject.
    EXPECT_EQ(TKCreateByClassId(TKMakeClassId(9, 2), root, 0, nullptr, false), nullptr);
    EXPECT_EQ(TKCreateByClassId(kLeafClass, nullptr, 0, nullptr, false), nullptr);
    // The tool, its entry and the registry live in this stack frame, so the application's registry
    // pointer is cleared before they go.
    TKSetAppToolRegistry(nullptr);
}

// The members of a list and of a set are children of the root; detaching them deletes
// them from the root and lets the list or set go, undoably or outright.
TEST_F(DSetTest, DetachedMembersLeaveTheOwnerWithTheirListOrSet)
{
    for (bool asSet : {false, true}) {
        SCOPED_TRACE(asSet ? "member set" : "member list");
        Leaf* a = Child<Leaf>(root, "A");
        Leaf* b = Child<Leaf>(root, "B");
        auto* list = new (kTKAllocUnmanaged, kTKGeneralPool) TKcObjList(0);
        auto* set = new TKcPtrArray(4, 10, 4, 0, 0, 0);
        // Each leaf is now held three times: by root, by a node of its own in the list, and by the
        // set. Both containers are filled on each pass, but only the one chosen by asSet is
        // detached.
        for (Leaf* leaf : {a, b}) {
            auto* node = new (kTKAllocUnmanaged, kTKGeneralPool) TKcObjNode(leaf, 0);
            list->Append(&node->link, 0);
            set->Append(leaf, 0);
        }
        // Detaching nulls the local pointer, and the undo writes the old value back into that same
        // variable. list and set must therefore stay in scope until TKUndoPerform has run.
        TKcObjList* listBefore = list;
        TKcPtrArray* setBefore = set;
        auto detach = [&](uint16_t mode) {
            if (asSet)
                TKDetachMemberSet(root, &set, mode);
            else
                TKDetachMemberList(root, &list, mode);
        };
        Step([&] { detach(kTKUndoMode); });
        EXPECT_EQ(asSet ? static_cast<void*>(set) : static_cast<void*>(list), nullptr);
        EXPECT_TRUE(Names(root).empty());
        TKUndoPerform(nullptr);
        EXPECT_EQ(Names(root), (std::vector<std::string>{"A", "B"}));
        ASSERT_EQ(list, listBefore);
        ASSERT_EQ(set, setBefore);
        EXPECT_EQ(TKListCount(list), 2u);
        EXPECT_EQ(set->Count(), 2u);
        detach(0);
        EXPECT_TRUE(Names(root).empty());
        delete list;
        delete set;
    }
}

// Letting all members go is more than emptying the set: afterwards AddChild raises
// kTKErrBadArgument, lookups find nothing and no iterator is given. The refused leaf remains the
// test's to delete.
TEST_F(DSetTest, ASetThatLetItsMembersGoRefusesNewOnes)
{
    TKDSetRemoveAllMembers(&root->members, 0);
    Leaf* a = Make<Leaf>(nullptr, "A");
    EXPECT_EQ(TKCatch([&] { root->AddChild(a, 0); }).code, kTKErrBadArgument);
    EXPECT_EQ(root->FindChildByName("A"), nullptr);
    EXPECT_EQ(root->NewChildIterator(0x02), nullptr);
    delete a;
}

// The size includes the terminator. The name has six bytes, so size 5 leaves room for four, which
// would split the three-byte character and gives "ab"; size 6 leaves five, and the character fits
// whole. Size 1 holds the terminator alone.
TEST_F(DSetTest, NamesAreCutAtACharacter)
{
    root->SetName("ab\x10\x88\xA0z");  // a three-byte character after two letters
    const struct {
        size_t size;
        const char* expected;
    } cases[] = {{4, "ab"}, {5, "ab"}, {6, "ab\x10\x88\xA0"}, {1, ""}, {20, "ab\x10\x88\xA0z"}};
    for (const auto& c : cases) {
        char buffer[20];
        // Filled with a non-zero byte so that a missing terminator makes the comparison fail.
        std::memset(buffer, 'x', sizeof buffer);
        root->GetName(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.size;
    }
    root->SetName("Longer");
    char buffer[4];
    root->GetName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Lon");
    root->SetName("");
    EXPECT_FALSE(root->HasName());
}

TEST_F(DSetTest, TheLastSeparatorAndTheNamedOwner)
{
    const char* text = "a.b.c";
    // The result points just past the separator: the last '.' is at offset 3, so the answer is
    // text + 4, the start of "c".
    EXPECT_EQ(root->FindLastSeparator(text), text + 4);
    EXPECT_EQ(root->FindLastSeparator("abc"), nullptr);
    Set* bang = Child<Set>(root, "B", '!');
    EXPECT_EQ(bang->FindLastSeparator(text), nullptr);

    // Ownerless and unnamed, the set is its own named owner; a named one answers itself.
    EXPECT_EQ(root->GetNamedOwner(), root);
    // Without a name of its own, the set answers with its named owner, here bang.
    Set* unnamed = Child<Set>(bang, nullptr);
    EXPECT_EQ(unnamed->GetNamedOwner(), bang);
    EXPECT_EQ(bang->GetNamedOwner(), bang);
    EXPECT_TRUE(root->IsDSet());
    EXPECT_EQ(root->CastTo(kTKcDSetId), static_cast<TKcObject*>(root));
}

}  // namespace
