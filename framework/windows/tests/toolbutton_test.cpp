// Tool buttons follow the state of the active view: the frame shows the menu owner of the
// view and every button takes the look its command's item gives, the control told only of
// changes; and a bar's element answers whether it shows pressed.
#include "framework/kernel/tklistener.h"
#include "framework/windows/tkwtoolbutton.h"
#include "testsupport/windows/wintest.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Each command id is also the button's control id and its key in the fixture's map.
constexpr uint32_t kCut = 4, kBold = 5, kHelp = 6;

// The native bar control of the tests: keeps the two looks and counts what it is sent.
struct ControlState {
    uint32_t bits = 0;
    // Holds just the four messages that change a look, in order of arrival; queries are left out.
    std::vector<uint32_t> sent;
};
// Global because a window procedure is a plain function without access to the fixture. SetUp
// empties it, so a window handle used again in a later test does not inherit old looks.
std::map<HWND, ControlState> gControls;

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window's first message makes its entry, with bits 0: enabled and not pressed.
    ControlState& c = gControls[hwnd];
    switch (message) {
    case kTKBarQueryState:
        return c.bits;
    case kTKBarElementState:
        // Translates the control's own pressed bit into the bit with which an element's state is
        // answered.
        return (c.bits & kTKBarPressedBit) ? LRESULT(kTKBarElementPressedBit) : 0;
    case kTKBarDisable:
    case kTKBarEnable:
    case kTKBarPress:
    case kTKBarRelease:
        // Noted before the bits are touched and even if they stay the same, so a needless message
        // shows up in the tests.
        c.sent.push_back(message);
        if (message == kTKBarDisable) c.bits |= kTKBarDisabledBit;
        if (message == kTKBarEnable) c.bits &= ~kTKBarDisabledBit;
        if (message == kTKBarPress) c.bits |= kTKBarPressedBit;
        if (message == kTKBarRelease) c.bits &= ~kTKBarPressedBit;
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The menu owner of one view: its bar holds the items of the buttons' commands.
struct ViewMenus {
    explicit ViewMenus(std::initializer_list<std::pair<uint32_t, uint32_t>> items)
    {
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        for (auto [id, flags] : items) {
            auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
            item->itemFlags |= flags;
            item->AddRef(0);
            TKMenuSetItem(bar, item, id);
            // The reference taken above covers the item while it is handed over; from here on the
            // bar has to keep it alive, since Item still finds it later.
            item->Release(0);
        }
        TKPtrSet(&owner.menuBar, bar);
    }
    // Empties the cell while the owner still exists. The plain bar pointer is not to be used after
    // this.
    ~ViewMenus() { TKPtrSet(&owner.menuBar, nullptr); }
    TKcItem* Item(uint32_t id) { return TKMenuGetItem(bar, id); }
    TKcMenuBar* bar;
    TKcListenerPart owner{nullptr, 0xFFFFFFFF, 0xFFFFFFFF};
};

class ToolButtons : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        gControls.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ControlProc;
        wc.lpszClassName = "TestBarControl";
        RegisterClassA(&wc);
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame, nullptr, kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = frame;
        // The first pair spells out its type, from which the list's element type is deduced; the
        // other two braces are converted to it.
        for (auto [id, name] : {std::pair{kCut, "Cut"}, {kBold, "Bold"}, {kHelp, "Help"}}) {
            HWND control = CreateWindowExA(0, "TestBarControl", "", WS_CHILD, 0, 0, 20, 20,
                                           frame->nativeWindow, 0, 0, nullptr);
            // A button takes the frame's state record and the frame, so both are made before this
            // loop. The name is what TKBarElementPressed finds the button by.
            buttons[id] = new (kTKAllocUnmanaged, kTKGeneralPool) TKcToolButton(
                TKBarCreation{state, frame, frame, 0}, control, uint16_t(id), id, name, kTKAllocUnmanaged);
        }
    }
    void TearDown() override
    {
        // Takes down in the reverse order of SetUp: the buttons go before the state record and the
        // frame they were given.
        for (auto& [id, button] : buttons) delete button;
        delete state;
        TKWindowDestroy(frame, 0);
        WindowTest::TearDown();
        // A window class can be unregistered only when no window of it is left, so this comes
        // last. The next SetUp registers the name again.
        UnregisterClassA("TestBarControl", 0);
    }
    ControlState& Control(uint32_t id) { return gControls[buttons[id]->control]; }
    bool Disabled(uint32_t id) { return Control(id).bits & kTKBarDisabledBit; }
    bool Pressed(uint32_t id) { return Control(id).bits & kTKBarPressedBit; }

    TKcAppMDIView* frame = nullptr;
    TKcFrameState* state = nullptr;
    std::map<uint32_t, TKcToolButton*> buttons;
};

TEST_F(ToolButtons, ButtonsEnableAndDisableWithTheStateOfTheActiveView)
{
    // The sheet view: cut is there, bold is checked-free, help is missing.
    ViewMenus sheet{{kCut, 0}, {kBold, 0}};
    // The chart view: cut unavailable, bold hidden, help there.
    ViewMenus chart{{kCut, kTKItemDisabled}, {kBold, kTKItemHidden}, {kHelp, 0}};
    // A view whose script grayed and hid its items.
    ViewMenus scripted{{kCut, kTKItemDisabledByScript}, {kBold, kTKItemHiddenByScript}, {kHelp, 0}};
    // The three flags are the expected disabled looks. The sheet has no item for kHelp, which
    // disables that button just as a disabled or hidden item does.
    struct Case {
        ViewMenus* view;
        bool cut, bold, help;  // disabled
    } cases[] = {
        {&sheet, false, false, true},
        {&chart, true, true, false},
        {&scripted, true, true, false},
        {&sheet, false, false, true},
    };
    // The controls keep their looks from one case to the next, so the order matters: the sheet
    // comes again at the end to show that kCut and kBold are enabled once more and kHelp is
    // disabled again.
    for (const Case& c : cases) {
        TKFrameShowMenuOwner(&c.view->owner, frame);
        EXPECT_EQ(Disabled(kCut), c.cut);
        EXPECT_EQ(Disabled(kBold), c.bold);
        EXPECT_EQ(Disabled(kHelp), c.help);
    }
}

TEST_F(ToolButtons, TheControlHearsOnlyOfLooksThatChange)
{
    ViewMenus view{{kCut, 0}, {kBold, 0}, {kHelp, kTKItemDisabled}};
    TKFrameShowMenuOwner(&view.owner, frame);
    // The second showing finds the same looks and must send nothing, so the one kTKBarDisable
    // below is from the first.
    TKFrameShowMenuOwner(&view.owner, frame);
    EXPECT_TRUE(Control(kCut).sent.empty());
    EXPECT_EQ(Control(kHelp).sent, std::vector<uint32_t>{kTKBarDisable});
    view.Item(kHelp)->itemFlags &= ~kTKItemDisabled;
    // The flag was written straight into the item, so it takes a refresh to carry it to the
    // button.
    TKBarRefresh(state, &view.owner);
    EXPECT_EQ(Control(kHelp).sent, (std::vector<uint32_t>{kTKBarDisable, kTKBarEnable}));
}

TEST_F(ToolButtons, AnItemNotAllowedInTheStatesInProgressDisablesItsButton)
{
    ViewMenus view{{kCut, 0}, {kBold, 0}, {kHelp, 0}};
    view.Item(kCut)->acceptance = 0;  // does not consent to the state in progress
    // The state has to be in progress while the frame shows the owner, for that is when the looks
    // are worked out. It is ended before the checks, and kCut still shows disabled: ending the
    // state alone does not enable the button again.
    TKAppBeginState(0x10000000);
    TKFrameShowMenuOwner(&view.owner, frame);
    TKAppEndState(0x10000000);
    EXPECT_TRUE(Disabled(kCut));
    EXPECT_FALSE(Disabled(kBold));
}

TEST_F(ToolButtons, AButtonBoundToAPropertyIsPressedByItsValueAndDisabledByItsState)
{
    ViewMenus view{{kCut, 0}, {kBold, 0}, {kHelp, 0}};
    TKcToolButton* bold = buttons[kBold];
    bold->boundToProperty = true;
    bold->SetMenuOwner(&view.owner);
    // Either 0x2 or 0x8 in the first field, or 0x10 or 0x40 in the second, disables the button. A
    // disabled button does not show pressed, though its value is 1: {0x2, 0, 1} gives disabled and
    // released.
    struct Case {
        TKToolPropertyState property;
        bool disabled, pressed;
    } cases[] = {
        {{0, 0, 1}, false, true},   {{0, 0, 0}, false, false},   {{0x2, 0, 1}, true, false},
        {{0x8, 0, 1}, true, false}, {{0, 0x10, 1}, true, false}, {{0, 0x40, 1}, true, false},
    };
    for (const Case& c : cases) {
        TKToolButtonUpdate(bold, &c.property);
        EXPECT_EQ(Disabled(kBold), c.disabled);
        EXPECT_EQ(Pressed(kBold), c.pressed);
    }
}

TEST_F(ToolButtons, AnElementAnswersByNameWhetherItShowsPressed)
{
    ViewMenus view{{kCut, 0}, {kBold, 0}, {kHelp, 0}};
    TKcToolButton* bold = buttons[kBold];
    bold->boundToProperty = true;
    bold->SetMenuOwner(&view.owner);
    TKToolPropertyState on{0, 0, 1};
    TKToolButtonUpdate(bold, &on);
    EXPECT_EQ(TKBarElementPressed(state, "Bold"), 1u);
    EXPECT_EQ(TKBarElementPressed(state, "Cut"), 0u);
    // A name that no button has answers 0, the same as a button that is not pressed.
    EXPECT_EQ(TKBarElementPressed(state, "Nothing"), 0u);
}

}  // namespace
