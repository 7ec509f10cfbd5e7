// The worksheet view's keys that run commands: Del and Ctrl+Del clear the active selection
// with their parts, a Ctrl+letter key whose macro is nowhere does nothing, and F4 starts
// pointing on the active sheet's view.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/windows/tkwevent.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shpointing.h"
#include "testsupport/views/sheetview_fixture.h"

#include <vector>

namespace {

constexpr uint16_t kVkDelete = 46, kVkF4 = 115;

// The application's "Clear" command as its member table gives it: one integer argument.
const uint32_t kPartsArgument[] = {TKTypeWord(1, 2)};
const TKCommandRecord kClearRecord[] = {{0, 1, kPartsArgument}};
const TKCommandEntry kClearCommands[] = {
    {"Command0", 0, nullptr, 0, 0, 0},
    {"Command1", 0, nullptr, 0, 0, 0},
    {"Command2", 0, nullptr, 0, 0, 0},
    {"Clear", 0, kClearRecord, 1, 0, 0},
};
static_assert((kSHCmdClearParts & 0xFF) == 3 && TKClassIndex(kSHCmdClearParts) == 2);
const TKClassTable kClasses[] = {{}, {kClearCommands, 4, nullptr, 0, nullptr, 0}};
const TKToolTable kTool = {2, kClasses};

// A selection that can be cleared: a worksheet range that serves the clear interface and
// keeps the parts each "Clear" asked for.
class Clearable : public TKcNRoot {
public:
    struct Part final : TKcMemberIface {
        explicit Part(Clearable* owner) : owner(owner) {}
        void Invoke(TKMemberCall& call) override
        {
            if (call.reason == kTKCallCommand) owner->cleared.push_back(TKValueLong(&call.args[0]));
        }
        Clearable* owner;
    };

    explicit Clearable(bool clears) : TKcNRoot(nullptr), clears(clears) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override { return id == kSHTraitRange ? this : TKcNRoot::CastTo(id); }
    void* QueryIface(TKClassId id) override
    {
        if (id == kTKTraitClipboardPart) return clears ? static_cast<TKcMemberIface*>(&part) : nullptr;
        return CastTo(id);
    }

    Part part{this};
    bool clears;
    std::vector<int32_t> cleared;
};

class MoveCommands : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        ASSERT_NE(Open(), nullptr);
    }
    uint32_t Char(uint16_t ch, uint16_t mods)
    {
        TKEventRecord e(kTKEventChar);
        e.modifiers = mods;
        e.key.flags = kTKKeyHasChar;
        e.key.character = ch;
        return sheetView_->OnKey(&e);
    }
};

TEST_F(MoveCommands, DelClearsTheContentsOfTheSelectionAndCtrlDelEverything)
{
    TKRegisterToolTable(0, &kTool);
    auto* selection = new (kTKAllocUnmanaged, kTKGeneralPool) Clearable(true);
    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool) Clearable(false);
    TKSetActiveView(selection);
    Key(kVkDelete);
    Key(kVkDelete, kTKModCtrl);
    EXPECT_EQ(selection->cleared, (std::vector<int32_t>{kSHClearContents, kSHClearEverything}));
    TKSetActiveView(other);
    Key(kVkDelete);
    EXPECT_EQ(W32TakeBeeps().size(), 0u) << "a selection that cannot be cleared is left alone";
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    TKSetActiveView(nullptr);
    delete selection;
    delete other;
    TKRegisterToolTable(0, nullptr);
}

// A Ctrl+letter key without its macro is not the view's: it goes on to the menu bar.
TEST_F(MoveCommands, ACtrlLetterKeyWithoutItsMacroDoesNothing)
{
    SHSetCursorCell(ws_, 1, 1);
    EXPECT_EQ(Char(1, kTKModCtrl), 0u);  // Ctrl+A, not taken
    EXPECT_EQ(sheetView_->keyboard->macroLetter, 0u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    EXPECT_EQ(W32TakeBeeps().size(), 0u);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 1u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 1u);
    Key(3, kTKModCtrl);  // Ctrl+Break names no macro, not the last letter's
    EXPECT_EQ(sheetView_->keyboard->macroLetter, 0u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
}

TEST_F(MoveCommands, F4StartsPointingAnchoredOnTheActiveSheetsView)
{
    Key(kVkF4);
    EXPECT_EQ(W32TakeBeeps().size(), 1u) << "no active sheet to point on";
    EXPECT_EQ(sheetView_->controller.running, 0u);
    const uint16_t extent[6] = {1, 1, 0, 1, 1, 0};
    SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
    range->AddRef(0);
    TKSetActiveView(range);
    Activate(1);
    Key(kVkF4);
    EXPECT_EQ(W32TakeBeeps().size(), 0u);
    EXPECT_EQ(sheetView_->controller.running, 1u);
    EXPECT_EQ(sheetView_->controller.machine->current, kSHPointAnchored);
    sheetView_->controller.EndPointing(0, 0);
    TKSetActiveView(nullptr);
    range->Release(0);
}

}  // namespace
