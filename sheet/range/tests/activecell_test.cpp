// The active cell and a reshaped selection: SetActiveCell moves the cell pointer to a cell of the
// active selection and makes its range current, refusing cells outside it and cells that are no
// selected range; Reshape puts a new range in the place of the selected one only when a corner of
// it lies inside the old one.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/range/format_fixture.h"

#include <vector>

namespace {

std::vector<uint32_t> gTold;

class ActiveCell : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        SHRangeRegisterMembers();
        gTold.clear();
        SHSetViewsCellHook([](SHcMVDS*, uint32_t column, uint32_t row) {
            gTold.push_back(column);
            gTold.push_back(row);
        });
    }
    void TearDown() override
    {
        SHSetViewsCellHook(nullptr);
        TKSetActiveView(nullptr);
        delete set_;
        SHRangeUnregisterMembers();
        FormatTest::TearDown();
    }
    // A multiple selection of the ranges made the active view (the fixture deletes the ranges).
    void Select(std::initializer_list<SHcRange*> members)
    {
        set_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
        for (SHcRange* m : members) {
            m->AddRef(0);
            set_->memberPart.Add(m, 0);
        }
        TKSetActiveView(set_);
    }
    // The method with a range argument (none: no argument): 0 or the code it raised.
    uint32_t Call(SHcRange* on, uint32_t id, SHcRange* argument)
    {
        TKValue arg;
        TKValueInitRecord(&arg);
        if (argument)
            TKValueSet(&arg, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(argument)), kTKValObject);
        const uint32_t code = Try(
            [&] { TKExecuteCommand(on, nullptr, id, argument ? &arg : nullptr, argument ? 1 : 0, 0, 0); });
        TKValueClear(&arg);
        return code;
    }
    SHcRange* Held(std::initializer_list<uint16_t> e)
    {
        SHcRange* r = Range(e);
        r->AddRef(0);  // what the calls' values hold does not end it
        return r;
    }

    TKcViewDSet* set_ = nullptr;
};

TEST_F(ActiveCell, TheCellOfASelectedRangeBecomesTheActiveCell)
{
    SHcRange* first = Held({0, 0, 0, 1, 1, 0});
    SHcRange* second = Held({3, 3, 0, 3, 3, 0});
    Select({first, second});
    ASSERT_EQ(Call(first, kSHMethodSetActiveCell, Held({3, 3, 0, 3, 3, 0})), 0u);
    EXPECT_EQ(set_->memberPart.GetCurrent(), 1);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 3u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 3u);
    EXPECT_EQ(gTold, (std::vector<uint32_t>{3, 3}));
    // Without an argument the range's own first cell.
    ASSERT_EQ(Call(first, kSHMethodSetActiveCell, nullptr), 0u);
    EXPECT_EQ(set_->memberPart.GetCurrent(), 0);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 0u);
}

TEST_F(ActiveCell, ACellOutsideTheSelectionOrNoSelectedRangeIsRefused)
{
    SHcRange* block = Held({0, 0, 0, 2, 2, 0});
    Select({block, Held({5, 5, 0, 5, 5, 0})});
    const uint32_t column = ws_->cellPointer.firstColumn, row = ws_->cellPointer.firstRow;
    EXPECT_EQ(Call(block, kSHMethodSetActiveCell, Held({7, 7, 0, 7, 7, 0})), 0x8006C100u);
    EXPECT_EQ(Call(block, kSHMethodSetActiveCell, Held({1, 1, 0, 1, 1, 0})), 0x8006C101u)
        << "inside a selected range, but no selected range is that cell";
    EXPECT_EQ(ws_->cellPointer.firstColumn, column);
    EXPECT_EQ(ws_->cellPointer.firstRow, row);
    EXPECT_TRUE(gTold.empty());
    TKSetActiveView(nullptr);
    EXPECT_EQ(Call(block, kSHMethodSetActiveCell, nullptr), 0x8006C100u) << "no range view is active";
}

TEST_F(ActiveCell, ReshapeReplacesTheSelectedRangeWhenACornerLiesInside)
{
    ASSERT_EQ(TKGetApp(), nullptr);
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    TKcFrameMgr& manager = *(app->frameMgr = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameMgr(app, 0));
    SHcRange* old = Held({1, 1, 0, 2, 2, 0});
    Select({Held({8, 8, 0, 8, 8, 0}), old});
    manager.members = &set_->memberPart;
    manager.state |= kTKFrameModeOn;
    SHcRange* apart = Held({5, 5, 0, 6, 6, 0});
    ASSERT_EQ(Call(old, kSHMethodReshape, apart), 0u);
    EXPECT_EQ(set_->memberPart.At(1), static_cast<TKcObject*>(old)) << "no corner inside: nothing";
    SHcRange* grown = Held({2, 2, 0, 4, 4, 0});
    ASSERT_EQ(Call(old, kSHMethodReshape, grown), 0u);
    EXPECT_EQ(set_->memberPart.At(1), static_cast<TKcObject*>(grown));
    EXPECT_EQ(set_->memberPart.GetCurrent(), 1);
    manager.members = nullptr;
    delete app;
}

}  // namespace
