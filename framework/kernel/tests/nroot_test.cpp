// Named roots and traits: owners, names and qualified names, name matching, renames through
// the name index, the common and script properties, and the parts found by cast.
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tktool.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstring>
#include <set>
#include <string>

namespace {

constexpr uint32_t kGroup = 11;

// A name index that keeps the names in use and refuses names with a space.
struct Index final : TKcNameIndex {
    // An empty name is refused by the first test. The name must not be null, since it is read at
    // once.
    bool ValidateName(const char* name) override { return *name && !std::strchr(name, ' '); }
    bool IsNameFree(const char* name) override { return !taken.count(name); }
    const char* GetEntryName(int which) override { return which == 0 ? "Range" : "Sheet"; }
    std::set<std::string> taken;
};

// A named data set: its own name, separator and (optionally) index; the nearest named
// owner of its children is itself.
class Set : public TKcNRoot, public TKcLinkIface {
public:
    Set(const char* name, TKcNRoot* owner, Index* index = nullptr) : TKcNRoot(owner), name(name), index(index)
    {
        TKConstructed(static_cast<TKcNRoot*>(this), 0);
    }
    void* CastTo(TKClassId id) override
    {
        // The link part is a second base with its own address. It has to be converted before it
        // becomes a void pointer, because the caller turns that pointer straight back into a
        // TKcLinkIface.
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcNRoot::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return TKcNRoot::GetNamedObject(); }
    TKClassId GetClassId() override { return TKMakeClassId(kGroup, 1); }
    bool HasName() override { return !name.empty(); }
    bool IsDSet() override { return true; }
    // A named set ends the search for a named owner at itself, and only a set without a name
    // passes the question on to the base class.
    TKcNRoot* GetNamedOwner() override { return HasName() ? this : TKcNRoot::GetNamedOwner(); }
    TKcNameIndex* GetNameIndex() override { return index; }
    void GetName(char* buffer, size_t size) override
    {
        std::strncpy(buffer, name.c_str(), size - 1);
        // strncpy writes no terminator when the name fills the space, so the last byte is set by
        // hand. The size must be at least 1, since size - 1 would wrap around at 0.
        buffer[size - 1] = 0;
    }
    void SetName(const char* text) override { name = text; }

    std::string name;
    Index* index;
};

// The document: the container of everything under it.
class Doc : public Set {
public:
    // TKConstructed is called from the constructor of Set, while the object is still a Set.
    // Virtual calls made from there do not reach the overrides of Doc.
    Doc() : Set("Book1", nullptr) {}
    TKcNRoot* GetContainer() override { return this; }
    uint32_t GetNestMask() override { return 0x800000; }
    void NoteModified(uint32_t changed, uint32_t) override { modified += changed; }
    uint32_t modified = 0;
};

class Leaf : public TKcNRoot {
public:
    // A leaf has no name, container or index of its own, so what it answers in the tests comes
    // from its owners.
    explicit Leaf(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
};

template <typename T, typename... A>
T* Make(A... args)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) T(args...);
}

// A smaller size can be passed to test how names are cut, but never one above kTKNameBytes, the
// real length of the buffer.
std::string Qualified(TKcNRoot* object, TKcNRoot* relativeTo, size_t size = kTKNameBytes)
{
    char buffer[kTKNameBytes];
    TKQualifiedName(object, buffer, size, relativeTo);
    return buffer;
}

std::string Name(TKcNRoot* object)
{
    char buffer[kTKNameBytes];
    object->GetName(buffer, sizeof buffer);
    return buffer;
}

const TKPropertyEntry kProperties[] = {
    {"Name", 0, {kTKMemberReadable, TKTypeWord(1, 1)}, 0},
    {"Visible", 0, {kTKMemberReadable, TKTypeWord(1, 5)}, 0},
};
const TKClassTable kClasses[] = {{nullptr, 0, kProperties, 2, nullptr, 0}};
const TKToolTable kTool = {1, kClasses};

class NRootTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKResetMemberRegistry();
        TKRegisterToolTable(kGroup, &kTool);
        TKSetContainerNameText(
            [](TKcNRoot*, char* buffer, size_t size) { std::snprintf(buffer, size, "<<BOOK1.VYN>>"); });
        // The owners form a chain: doc, sheet, range, leaf. Only the sheet has a name index, so
        // the same rename can be tried with and without one.
        doc = Make<Doc>();
        sheet = Make<Set>("Sheet1", doc, &index);
        range = Make<Set>("A1", sheet);
        leaf = Make<Leaf>(range);
        TKValueInitRecord(&v);
    }
    void TearDown() override
    {
        // The value is cleared while the objects it may refer to still exist, and the chain is
        // then deleted from the leaf upwards, so no object outlives its owner.
        TKValueClear(&v);
        delete leaf;
        delete range;
        delete sheet;
        delete doc;
        TKSetContainerNameText(nullptr);
        TKResetMemberRegistry();
        KernelObjectTest::TearDown();
    }

    Index index;
    Doc* doc = nullptr;
    Set* sheet = nullptr;
    Set* range = nullptr;
    Leaf* leaf = nullptr;
    TKValue v;
};

TEST_F(NRootTest, QualifiedNamesFollowTheOwners)
{
    // Relative to the document, the container is written as "<<*>>", and with no reference object
    // the registered text is used. The first name follows the brackets directly, later ones after
    // the set's separator, a dot.
    EXPECT_EQ(Qualified(doc, doc), "<<*>>");
    EXPECT_EQ(Qualified(doc, nullptr), "<<BOOK1.VYN>>");
    EXPECT_EQ(Qualified(sheet, doc), "<<*>>Sheet1");
    EXPECT_EQ(Qualified(range, doc), "<<*>>Sheet1.A1");
    EXPECT_EQ(Qualified(leaf, doc), "<<*>>Sheet1.A1");
    // Named data sets answer themselves as named owner; the walk still ends.
    EXPECT_EQ(Qualified(range, sheet), "Sheet1.A1");
    EXPECT_EQ(Qualified(range, range), "A1");
    // Eight bytes leave room for seven characters: the five of "<<*>>" and the first two of
    // "Sheet1".
    EXPECT_EQ(Qualified(range, doc, 8), "<<*>>Sh");
}

TEST_F(NRootTest, OwnersGiveContainerNestMaskAndNamedOwner)
{
    EXPECT_EQ(leaf->GetContainer(), doc);
    EXPECT_EQ(leaf->GetNamedObject(), range);
    EXPECT_EQ(Name(leaf), "A1");
    EXPECT_EQ(leaf->GetNestMask(), 0x800000u);
    // The note climbs the owners until the document adds it up, so a change of 1 in the leaf makes
    // modified 1.
    leaf->NoteModified(1, 0);
    EXPECT_EQ(doc->modified, 1u);
    EXPECT_TRUE(range->scriptIface.IsSame(leaf));  // one named object
    EXPECT_FALSE(range->scriptIface.IsSame(sheet));

    // Without an owner there is nobody to pass a question to: the answers are empty, null or 0,
    // the object is its own named object, and setting a name raises.
    Leaf* orphan = Make<Leaf>(nullptr);
    EXPECT_EQ(Name(orphan), "");
    EXPECT_EQ(orphan->GetContainer(), nullptr);
    EXPECT_EQ(orphan->GetIndexHost(), nullptr);
    EXPECT_EQ(orphan->GetNamedObject(), orphan);
    EXPECT_EQ(orphan->GetNestMask(), 0u);
    EXPECT_EQ(TKCatch([&] { orphan->SetName("x"); }).code, kTKErrReadOnly);
    delete orphan;
}

TEST_F(NRootTest, TraitsAreFoundByCast)
{
    // CastTo answers void pointers, so each expected address must be that of the exact part. Four
    // ids, 0 among them, lead to the object itself, and an unknown id gives null.
    TKcObject* self = static_cast<TKcNRoot*>(range);
    struct {
        TKClassId id;
        void* want;
    } const kRows[] = {
        {kTKcNRootId, self},
        {kTKcSafeObjId, self},
        {kTKcRefCountObjId, self},
        {0, self},
        {kTKTraitObjectIface, &range->objectIface},
        {kTKIfaceObject, &range->objectIface},
        {kTKIfaceScript, &range->scriptIface},
        {kTKIfaceNamed, static_cast<TKcMemberIface*>(&range->namedIface)},
        {kTKTraitLinkIface, static_cast<TKcLinkIface*>(range)},
        {0x01FC3600, nullptr},
    };
    for (const auto& row : kRows) EXPECT_EQ(range->CastTo(row.id), row.want) << std::hex << row.id;
    EXPECT_EQ(range->objectIface.CastTo(kTKIfaceScript), &range->scriptIface);
    EXPECT_EQ(range->scriptIface.GetNamedObject(), self);
    EXPECT_EQ(leaf->namedIface.GetNamedObject(), self);
}

TEST_F(NRootTest, NamesMatchWholeOrUpToTheSeparator)
{
    // After the name must come the end, a dot, or a colon with the entry name of the set's index.
    // "Sheet1x" fails because an x follows, "Sheet1:Other" because the index is called "Range".
    // The rest starts after the dot and is null when there is none.
    struct {
        const char* text;
        bool match;
        const char* rest;
    } const kRows[] = {
        {"Sheet1", true, nullptr},        {"Sheet1.A1", true, "A1"},       {"Sheet1x", false, nullptr},
        {"Sheet", false, nullptr},        {"Sheet1:Range", true, nullptr}, {"Sheet1:Range.B2", true, "B2"},
        {"Sheet1:Other", false, nullptr},
    };
    for (const auto& row : kRows) {
        // Starting from a text shows that a whole match really sets rest to null and does not just
        // leave it alone.
        const char* rest = "unset";
        EXPECT_EQ(sheet->MatchName(row.text, &rest), row.match) << row.text;
        if (row.match && row.rest) {
            EXPECT_STREQ(rest, row.rest) << row.text;
        }
        if (row.match && !row.rest) {
            EXPECT_EQ(rest, nullptr) << row.text;
        }
    }
    EXPECT_FALSE(range->MatchName("A1:Range", nullptr));  // no index
}

// A valid name of 283 two-byte characters is longer than a name buffer and still matches.
TEST_F(NRootTest, ALongMultibyteNameMatchesWhole)
{
    std::string name;
    // At two bytes per character the name is twice as many bytes as characters, so a match that
    // first copied it into a buffer of kTKNameBytes would cut it.
    for (size_t i = 0; i < kTKNameMaxChars; ++i) name += "\xC3\xA9";
    sheet->name = name;
    const char* rest = "unset";
    EXPECT_TRUE(sheet->MatchName(name.c_str(), &rest));
    EXPECT_EQ(rest, nullptr);
    const std::string dotted = name + ".A1";
    EXPECT_TRUE(sheet->MatchName(dotted.c_str(), &rest));
    EXPECT_STREQ(rest, "A1");
    // Dropping two bytes removes one whole character, and the shorter text must not match as a
    // mere beginning of the name.
    EXPECT_FALSE(sheet->MatchName(name.substr(0, name.size() - 2).c_str(), &rest));
}

TEST_F(NRootTest, RenamesGoThroughTheNameIndex)
{
    Listener listener;
    sheet->AddLink(&listener, TKNoticeRenamed, 0);
    index.taken = {"Sheet2"};
    // Setting the name the object already has succeeds but sends no notice.
    TKValueSetString(&v, "Sheet1", 0);
    TKObjectCommonProperty(sheet, &v, kTKPropName, 0);
    EXPECT_TRUE(listener.heard.empty());  // the current name changes nothing

    struct {
        const char* name;
        uint32_t code;
    } const kRefused[] = {{"Sheet2", kTKErrNameTaken}, {"Bad name", kTKErrNameInvalid}};
    // The index is asked before anything changes, so a refused rename leaves the old name. The
    // only notice counted at the end belongs to the rename to "Totals".
    for (const auto& r : kRefused) {
        TKValueClear(&v);
        TKValueSetString(&v, r.name, 0);
        EXPECT_EQ(TKCatch([&] { TKObjectCommonProperty(sheet, &v, kTKPropName, 0); }).code, r.code) << r.name;
        EXPECT_EQ(sheet->name, "Sheet1");
    }
    TKValueClear(&v);
    TKValueSetString(&v, "Totals", 0);
    TKObjectCommonProperty(sheet, &v, kTKPropName, 0);
    EXPECT_EQ(sheet->name, "Totals");
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].code, TKNoticeRenamed);
    // The range has no name index, so its rename fails with an error of its own even though the
    // name would be free.
    EXPECT_EQ(TKCatch([&] { TKObjectCommonProperty(range, &v, kTKPropName, 0); }).code, kTKErrNoNameIndex);
    // The listener is a local object, so its link has to be removed before the test ends and the
    // sheet lives on into TearDown.
    sheet->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(NRootTest, CommonPropertiesAreReadFromTheObjectAndItsClass)
{
    TKObjectCommonProperty(range, &v, kTKPropName, kTKModeRead);
    EXPECT_STREQ(TKValueText(&v), "A1");
    TKObjectCommonProperty(leaf, &v, kTKPropNamedObject, kTKModeRead);
    EXPECT_EQ(v.type, kTKValObject);
    EXPECT_EQ(v.payload, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)));
    TKObjectCommonProperty(range, &v, 0x1000204, kTKModeRead);
    // The names come from kProperties in table order, joined by a carriage return and line feed.
    EXPECT_STREQ(TKValueText(&v), "Name\r\nVisible");
    TKObjectCommonProperty(range, &v, 0x1000205, kTKModeRead);
    EXPECT_STREQ(TKValueText(&v), "");
    TKCaptionRecord caption{258, {}};
    TKValueInitRecord(&caption.value);
    sheet->objectIface.GetCaption(&caption);
    // The caption puts the names of the document and the sheet together without a separator.
    EXPECT_STREQ(TKValueText(&caption.value), "Book1Sheet1");
    TKValueClear(&caption.value);
}

// A tool whose factory makes the companions.
class CompanionTool : public TKcTool {
public:
    explicit CompanionTool(Life* life) : TKcTool(0, 0), life_(life) {}
    TKcObject* CreateObject(TKClassId, TKcObject*, TKcObject*, uint16_t) override { return nullptr; }
    // Companions are made with creation arguments, plain.
    TKcObject* CreateObjectEx(TKClassId classId, TKcObject*, TKcObject*, TKArgRecord*, uint32_t kind,
                              uint16_t) override
    {
        // Each call is counted, even one that makes nothing, so a count of 1 after two reads shows
        // that the second read used the companion already there.
        ++made;
        return classId == kTKCompanionClass && kind == kTKCreatePlain ? NewObj(life_) : nullptr;
    }
    int made = 0;

private:
    Life* life_;
};

TEST_F(NRootTest, TheCompanionIsMadeOnceAndOutlivesItsObject)
{
    Life life;
    auto* tool = new (kTKAllocUnmanaged, kTKGeneralPool) CompanionTool(&life);
    TKToolEntry entry{TKToolIdOf(kTKCompanionClass), 0, nullptr, nullptr, nullptr, tool};
    TKToolRegistry registry;
    registry.tools = &entry;
    registry.toolCount = 1;
    TKSetAppToolRegistry(&registry);
    range->scriptIface.ScriptProperty(&v, 0x1009201, kTKModeRead);
    ASSERT_EQ(v.type, kTKValReference);
    auto* companion = static_cast<TestObj*>(reinterpret_cast<TKcObject*>(v.payload));
    EXPECT_EQ(companion->useCount, 2);  // the cell and the value
    range->scriptIface.ScriptProperty(&v, 0x1009201, kTKModeRead);
    EXPECT_EQ(v.payload, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(companion)));
    EXPECT_EQ(tool->made, 1);
    // The registry and its entry are local and point to the tool, so they are withdrawn before the
    // tool is deleted.
    TKSetAppToolRegistry(nullptr);
    delete tool;
    TKValueClear(&v);
    delete range;
    // TearDown deletes whatever range points to, so it must not keep the old address.
    range = nullptr;
    // One use is left after both the value and the range are gone. The companion is not destroyed
    // with its object, so the test gives back that use and deletes it.
    EXPECT_EQ(companion->useCount, 1);
    EXPECT_EQ(life.destroyed, 0);
    companion->Release(0);
    delete companion;
    // The leaf still names the deleted range as its owner. Clearing this keeps the leaf from
    // reaching a dead object when TearDown deletes it.
    leaf->owner = nullptr;

    range = Make<Set>("A1", sheet);
    range->scriptIface.ScriptProperty(&v, 0x1009205, kTKModeRead);
    EXPECT_EQ(TKValueLong(&v), 65537);
    range->scriptIface.ScriptProperty(&v, 0x1009204, 0);  // writes change nothing
    EXPECT_EQ(TKValueLong(&v), 65537);
}

}  // namespace
