// The name indexes of a drawing: one per family of kinds, made by the factory on first use;
// the lowest free name number; finding by name; names taken refused and default names counted
// past them; entries that follow deletion and its undo.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises name lookup and numbering on a live model: Add puts objects into the fixture's model,
// and the tests then ask the index that NameIndexFor or the object's own NameIndex hands back.
// Names go in through SetName, while numbers are written straight into nameNumber. An object
// therefore has to be in the model before its name or number is set, which is the order Add keeps.
class NameIndexTest : public DrawModelTest {
protected:
    DRcDrawObject* Add(TKClassId kind, const char* name = nullptr, int32_t number = 0)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawObject(kind, {0, 0, 10, 10}, 0);
        model_->AddObject(o, 0);
        if (name) o->SetName(name, false);
        if (number) o->nameNumber = number;
        return o;
    }
};

TEST_F(NameIndexTest, EachFamilyHasItsIndexOfTheFactory)
{
    struct {
        TKClassId kind, index;
        uint32_t collection;
    } cases[] = {
        {kDRRectangleKind, kDRDrawNameIndexClass, 0x1007C24},
        {kDRButtonKind, kDRDrawNameIndexClass, 0x1007C24},
        {kDRChartKind, kDRChartNameIndexClass, 0x1007C23},
        {kDRMapKind, kDRMapNameIndexClass, 0x1007C26},
        {kDREmbedLinkKind, kDREmbedNameIndexClass, 0x1007C25},
        {kDRQueryTableKind, kDRQueryNameIndexClass, 0x1007C29},
        {kDRWebTableKind, kDRWebNameIndexClass, 0x1007C2F},
        {kDRDataLinkTableKind, kDRDataLinkTableNameIndexClass, 0x1007C2B},
    };
    for (const auto& c : cases) {
        DRcNameIndex* index = model_->NameIndexFor(c.kind);
        ASSERT_NE(index, nullptr) << std::hex << c.kind;
        EXPECT_EQ(index->GetClassId(), c.index) << std::hex << c.kind;
        // The cast goes through TKcNRoot to pick that path to the TKcObject base, which is the
        // pointer CastTo must return.
        EXPECT_EQ(index->CastTo(c.index), static_cast<TKcObject*>(static_cast<TKcNRoot*>(index)));
        EXPECT_NE(index->CastTo(kTKcNameIndexId), nullptr);
        EXPECT_TRUE(index->AcceptsId(c.collection));
        // The next number is often another family's collection: 0x1007C23 for charts plus one is
        // 0x1007C24, the drawing's own, so this also shows that the families stay apart.
        EXPECT_FALSE(index->AcceptsId(c.collection + 1));
        EXPECT_EQ(model_->NameIndexFor(c.kind), index) << "made once";
    }
    EXPECT_EQ(model_->NameIndexFor(kDRChartKind)->GetEntryName(3), nullptr);
}

TEST_F(NameIndexTest, LowestFreeNumberIsTheSmallestNoObjectOfTheKindUses)
{
    DRcNameIndex* index = model_->NameIndexFor(kDRButtonKind);
    EXPECT_EQ(DRLowestFreeNameNumber(index, kDRButtonKind), 1) << "empty";
    Add(kDRButtonKind, "b", 3);
    Add(kDRButtonKind, "a", 1);
    EXPECT_EQ(DRLowestFreeNameNumber(index, kDRButtonKind), 2);
    Add(kDRButtonKind, "c", 2);
    // Rectangles share the buttons' index class, so number 4 lies in the same index and must still
    // count as free for buttons.
    Add(kDRRectangleKind, "other kind", 4);
    EXPECT_EQ(DRLowestFreeNameNumber(index, kDRButtonKind), 4);
}

TEST_F(NameIndexTest, FindsByNameAndRefusesTakenNames)
{
    DRcDrawObject* box = Add(kDRRectangleKind, "Box");
    DRcNameIndex* index = box->NameIndex();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->FindObject("Box"), box);
    EXPECT_EQ(index->FindObject("box"), nullptr);
    EXPECT_EQ(index->FindObject(std::string(850, 'x').c_str()), nullptr);
    DRcDrawObject* other = Add(kDRRectangleKind);
    // The refusal is raised as an error, and the lookup below shows that the first holder keeps
    // the name.
    EXPECT_EQ(TKCatch([&] { other->SetName("Box", false); }).code, kTKErrNameTaken);
    EXPECT_EQ(index->FindObject("Box"), box);
    box->SetName("Box", false);  // its own name again
    // A default name that another object holds is counted past.
    DRcDrawObject* third = Add(kDRRectangleKind);
    char type[64];
    third->GetTypeName(type, sizeof type);
    other->SetName((std::string(type) + " 2").c_str(), false);
    // Number 2 would now give the name that the other object took explicitly. GetName moves on to
    // 3 and stores it back in nameNumber.
    third->nameNumber = 2;
    EXPECT_EQ(std::string(third->GetName()), std::string(type) + " 3");
    EXPECT_EQ(third->nameNumber, 3);
}

TEST_F(NameIndexTest, ADeletedObjectLeavesItsIndexUntilUndo)
{
    DRcDrawObject* box = Add(kDRRectangleKind, "Box");
    DRcNameIndex* index = box->NameIndex();
    TKUndoBeginStep(uintptr_t("delete"), kTKStepUndoable, true);
    box->UndoableDelete();
    TKUndoEndStep();
    EXPECT_EQ(index->FindObject("Box"), nullptr);
    EXPECT_TRUE(index->IsNameFree("Box"));
    TKUndoPerform(nullptr);
    // Undo must bring back the same object, not an equal one, since the pointers are compared.
    EXPECT_EQ(index->FindObject("Box"), box);
}

}  // namespace
