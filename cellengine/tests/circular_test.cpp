// Circular references through the calculation services: going to the store's circular cell
// selects a range object over it, of the worksheet's range class; the services' property lists
// the cells that close circles as range objects of their documents; with no circle, neither
// does anything.
#include "testsupport/engine/folder_fixture.h"

#include "core/cellmgr/cmcircular.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkviewiface.h"
#include "shell/vrdmembers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Extent = std::vector<uint16_t>;
std::vector<Extent> gSelected;

Extent ExtentOf(RGcRange* range)
{
    uint16_t e[6] = {};
    range->holder.GetExtent(e, 0);
    return Extent(e, e + 6);
}

// The worksheet's range class as far as going to a cell needs it: its view interface records
// the Select it serves.
class SheetRange final : public RGcRange {
public:
    SheetRange(TKcNRoot* owner, uint16_t zone) : RGcRange(owner, zone, 0) {}
    void* CastTo(TKClassId id) override
    {
        if (id == kTKIfaceView) return static_cast<TKcViewIface*>(&view);
        return RGcRange::CastTo(id);
    }
    struct View final : TKcViewIface {
        explicit View(SheetRange* r) : range(r) {}
        TKcObject* GetNamedObject() override { return range; }
        uint32_t ActivateByRecord(const uintptr_t*) override
        {
            gSelected.push_back(ExtentOf(range));
            return 1;
        }
        SheetRange* range;
    } view{this};
};

class SheetTool final : public TKcTool {
public:
    SheetTool() : TKcTool(0, kTKModeBase) { TKConstructed(this, kTKAllocUnmanaged); }
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        if (classId != kSHcRangeId) return nullptr;
        auto* root =
            owner ? static_cast<TKcNRoot*>(static_cast<TKcObject*>(owner->CastTo(kTKcNRootId))) : nullptr;
        return new (kTKAllocTracked, kTKGeneralPool) SheetRange(root, mode);
    }
};

class CircularTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        VRDRegisterMemberTables();
        sheets_ = new (kTKAllocUnmanaged, kTKGeneralPool) SheetTool;
        entries_[0] = TKToolEntry{kCEToolId, 0, nullptr, nullptr, nullptr, tool_};
        entries_[1] = TKToolEntry{TKToolIdOf(kSHcRangeId), 0, nullptr, nullptr, nullptr, sheets_};
        registry_.tools = entries_;
        registry_.toolCount = registry_.toolCapacity = 2;
        TKSetAppToolRegistry(&registry_);
        gSelected.clear();
    }
    void TearDown() override
    {
        TKSetAppToolRegistry(nullptr);
        registry_.tools = nullptr;
        delete sheets_;
        VRDWithdrawMemberTables();
        FolderTest::TearDown();
    }
    CECalcServices* Services()
    {
        return static_cast<CECalcServices*>(folder_->calc->CastTo(kCETraitCalcServices));
    }
    // The extents of the ranges the services' property lists.
    std::vector<Extent> Listed()
    {
        TKValue value;
        TKValueInitRecord(&value);
        Services()->ServicesProperty(&value, kCEPropCircularCells, kCEModeGet);
        std::vector<Extent> out;
        if (value.type == kTKValCollection) {
            EXPECT_TRUE(value.flags & kTKValOwned);
            auto* ranges = reinterpret_cast<TKcPtrArrayBase*>(value.payload);
            for (uint32_t i = 0; i < ranges->Count(); ++i) {
                auto* range = dynamic_cast<SheetRange*>(ranges->At(int32_t(i)));
                EXPECT_NE(range, nullptr);
                if (range) out.push_back(ExtentOf(range));
            }
        }
        TKValueClear(&value);
        return out;
    }

    SheetTool* sheets_ = nullptr;
    TKToolEntry entries_[2] = {};
    TKToolRegistry registry_;
};

TEST_F(CircularTest, WithoutACircleNothingIsGoneToOrListed)
{
    Formula(0, 0, 1, "B2+1");
    ASSERT_EQ(CMRecalcWait(1, 1), 0u);
    Services()->GoToCircular();
    EXPECT_TRUE(gSelected.empty());
    EXPECT_TRUE(Listed().empty());
    // Another property, or a write, leaves the value alone.
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, 7, kTKValLong);
    Services()->ServicesProperty(&value, kCEPropCircularCells + 1, kCEModeGet);
    Services()->ServicesProperty(&value, kCEPropCircularCells, kCEModeSet);
    EXPECT_EQ(TKValueLong(&value), 7);
}

TEST_F(CircularTest, TheCircularCellIsSelectedAndEveryCellThatClosesACircleIsListed)
{
    // A circle through two cells of sheet 1, and one of a cell with itself in the second file.
    Formula(2, 4, 1, "D6+1");  // C5
    Formula(3, 5, 1, "C5+1");  // D6
    Formula(1, 1, 0, "B2*2", second_);  // B2 of the other document's first sheet
    ASSERT_EQ(CMRecalcWait(1, 1), 0u);
    uint32_t circular = 0;
    CMCircularInfo(&circular);
    ASSERT_EQ(circular, 1u);
    const std::vector<CMCellAddr> cells = CMListCircularCells();
    ASSERT_EQ(cells.size(), 2u);

    Services()->GoToCircular();
    ASSERT_EQ(gSelected.size(), 1u);
    const std::vector<Extent> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    // The cell gone to is the store's circular cell, one of those listed.
    EXPECT_TRUE(gSelected[0] == listed[0] || gSelected[0] == listed[1]);
    for (const Extent& e : listed) {
        EXPECT_EQ(e[0], e[3]);
        EXPECT_EQ(e[1], e[4]);
        EXPECT_EQ(e[2], e[5]);
    }
    // One cell of the C5/D6 circle on sheet 1, and B2 of the other document's sheet 0.
    int circle = 0, self = 0;
    for (const Extent& e : listed) {
        circle += e == Extent{2, 4, 1, 2, 4, 1} || e == Extent{3, 5, 1, 3, 5, 1};
        self += e == Extent{1, 1, 0, 1, 1, 0};
    }
    EXPECT_EQ(circle, 1);
    EXPECT_EQ(self, 1);
}

}  // namespace
