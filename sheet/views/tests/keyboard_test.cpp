// The worksheet keyboard machine: the classes of virtual keys, characters, Tab and Enter (which
// paints the selection while the format painter is armed) and scroll notices, the repeat
// classification of group 1, the reset, and the road of a key through the view's machine to its
// command.
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkregkey.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwitems.h"
#include "platform/win32/w32registry.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/range/shfastformat.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shkeyboard.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/views/sheetview_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// One-letter names keep the rows of the key tables below short enough to scan.
constexpr uint16_t S = kTKModShift, A = kTKModAlt, C = kTKModCtrl, kNumLock = kTKModNumLock;
constexpr uint16_t kMode = 0x2;  // the event's range-mode bit

// Each test gets its own settings folder, so preferences it writes cannot reach the user's or
// another test's. The keyboard machine under test is the one the opened view made.
class Keyboard : public SheetView {
protected:
    // The settings path must be changed before the registry is reloaded, and the reload must come
    // before the view opens, so that the view starts on the empty scratch settings.
    void SetUp() override
    {
        SheetView::SetUp();
        root_ = folder_.Path();
        // The text is copied because the setenv call below may overwrite what getenv points to.
        // The flag keeps an unset variable apart from an empty one, so that TearDown can restore
        // either.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome_ = old != nullptr;
        oldHome_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", (root_ + "/user").c_str(), 1);
        W32RegReload();
        ASSERT_NE(Open(), nullptr);
        machine_ = sheetView_->keyboard;
    }
    // The ranges are released while the view's document still stands, and the registry is reloaded
    // only after the old path is back, so the next test reads the right settings.
    void TearDown() override
    {
        for (SHcRange* r : ranges_) r->Release(0);
        if (hadHome_)
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        W32RegReload();
        SheetView::TearDown();
    }
    // A failed assertion here returns from this helper only; the calling test goes on.
    static void SetNumber(uint16_t record, uint32_t value)
    {
        TKRegData data{};
        data.number = value;
        // Only the number's four bytes are written, not the whole TKRegData.
        ASSERT_EQ(TKRegWrite(record, &data, sizeof(uint32_t), true), 1);
    }
    // A range of the first sheet as the active view; the test holds a use of it.
    SHcRange* Activate(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        const uint16_t extent[6] = {c1, r1, 0, c2, r2, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        // TearDown releases every range collected here, so a test may activate several in turn;
        // the last element is the current one.
        ranges_.push_back(range);
        TKSetActiveView(range);
        return range;
    }
    // A key event of the window layer: a virtual key or a character.
    static void VirtualKey(TKEventRecord& e, uint16_t vk, uint16_t mods, uint16_t flags = 0)
    {
        // Flags are assigned and not added, so an event used before loses its earlier character or
        // code mark.
        e.modifiers = mods;
        e.eventFlags = flags;
        e.key.flags = kTKKeyHasCode;
        e.key.keyCode = vk;
    }
    static void Character(TKEventRecord& e, uint16_t ch, uint16_t mods = 0, uint16_t flags = 0)
    {
        e.modifiers = mods;
        e.eventFlags = flags;
        e.key.flags = kTKKeyHasChar;
        e.key.character = ch;
    }
    // A fresh event is made for each call, so changes the classifier makes to it are lost; a test
    // that checks them builds its own event. The machine is shared, so its state carries over from
    // call to call.
    int32_t Classify(uint16_t vk, uint16_t mods, uint16_t flags = 0)
    {
        TKEventRecord e(kTKEventChar);
        VirtualKey(e, vk, mods, flags);
        return SHClassifyVirtualKey(&e, machine_);
    }
    int32_t ClassifyChar(uint16_t ch, uint16_t mods = 0, uint16_t flags = 0)
    {
        TKEventRecord e(kTKEventChar);
        Character(e, ch, mods, flags);
        return SHClassifyCharacter(&e, &letter_, machine_);
    }

    SHcKeyboardMachine* machine_ = nullptr;
    std::vector<SHcRange*> ranges_;
    uint32_t letter_ = 0;
    ScratchFolder folder_{"keyboard"};
    std::string root_, oldHome_;
    bool hadHome_ = false;
};

// The numbers are Windows virtual-key codes: 33 and 34 are Page Up and Page Down, 35 End, 36 Home,
// and 37 to 40 the arrows left, up, right and down. A no-match class is still a class, though no
// transition takes it, while not-handled declines the key.
TEST_F(Keyboard, VirtualKeysGiveTheirClasses)
{
    struct Case {
        uint16_t vk, mods, flags;
        int32_t expected;
    };
    const Case cases[] = {
        {37, 0, 0, kSHKeyLeft},
        {37, S, 0, kSHKeyLeft},  // Shift extends with the move's own class
        {37, C, 0, kSHKeyScreenLeft},
        {39, C, 0, kSHKeyScreenRight},
        {38, C, 0, kSHKeyNoMatch},  // Ctrl+Up: no transition takes it
        {38, S, 0, kSHKeyUp},
        {40, A, 0, kTKSMNotHandled},  // Alt with an arrow goes to the frame
        {38, S | A, 0, kSHKeyWholeColumns},
        {37, S | A, 0, kSHKeyWholeRows},
        {36, S | A, 0, kSHKeyWholeSheet},
        {40, kNumLock, 0, kSHKeyDown},  // the state bits do not matter
        {36, 0, 0, kSHKeyHome},
        {36, C, 0, kSHKeyFileHome},
        {36, 0x100, 0, kSHKeyNoMatch},
        {33, 0, 0, kSHKeyScreenUp},
        {34, S, 0, kSHKeyScreenDown},
        {33, C, 0, kSHKeyPrevSheet},
        {34, C, 0, kSHKeyNextSheet},
        {33, A, 0, kTKSMNotHandled},
        {35, 0, 0, kSHKeyEnd},
        {35, C, 0, kSHKeyFileEnd},
        {27, 0, 0, kSHKeyEndTracking},
        {46, 0, 0, kSHKeyClear},
        {46, C, 0, kSHKeyClearAll},
        {46, S, 0, kTKSMNotHandled},
        {115, 0, 0, kSHKeyPoint},
        {115, C, 0, kTKSMNotHandled},
        {115, 0, kMode, kTKSMNotHandled},
        {114, S, 0, kSHKeyEditBuffer},
        {3, 0, 0, kSHKeyMacro},
        {13, 0, kMode, kTKSMNotHandled},
        {113, 0, kMode, kTKSMNotHandled},
        {9, C, 0, kTKSMNotHandled},
        {112, 0, 0, kTKSMNotHandled},
    };
    // The message leaves out the flags, so the rows for key 115 with and without the range-mode
    // bit read alike when one of them fails.
    for (const Case& c : cases)
        EXPECT_EQ(Classify(c.vk, c.mods, c.flags), c.expected) << c.vk << " mods " << c.mods;
}

TEST_F(Keyboard, TrackingGivesTheTrackingClasses)
{
    // The state is set directly, so only the classifier is tested. The same codes now mean other
    // things: 37 gives a tracking move instead of a plain one, and 13 ends tracking, but Ctrl with
    // 37 still moves by a screen.
    machine_->current = kSHKeyStateTracking;
    struct Case {
        uint16_t vk, mods;
        int32_t expected;
    };
    const Case cases[] = {
        {37, 0, kSHKeyTrackLeft},      {39, 0, kSHKeyTrackRight},     {38, 0, kSHKeyTrackUp},
        {40, 0, kSHKeyTrackDown},      {36, 0, kSHKeyTrackFirst},     {35, 0, kSHKeyTrackLast},
        {33, C, kSHKeyTrackPrevSheet}, {34, C, kSHKeyTrackNextSheet}, {13, 0, kSHKeyEndTracking},
        {37, C, kSHKeyScreenLeft},     {35, A, kTKSMNotHandled},
    };
    for (const Case& c : cases) EXPECT_EQ(Classify(c.vk, c.mods), c.expected) << c.vk << " mods " << c.mods;
}

// Taking the beeps empties their list, so each count belongs to the key just before it. Delete in
// range mode and F3 alone beep once each; Alt with F3 is declined silently.
TEST_F(Keyboard, KeysThatRefuseBeep)
{
    EXPECT_EQ(Classify(46, 0, kMode), kTKSMNotHandled);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    EXPECT_EQ(Classify(114, 0), kTKSMNotHandled);  // F3 alone
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    EXPECT_EQ(Classify(114, A), kTKSMNotHandled);
    EXPECT_TRUE(W32TakeBeeps().empty());
}

// Codes 96 to 105 are the keypad digits 0 to 9, so 100 is the 4 under the left arrow, 105 the 9
// under Page Up and 97 the 1 under End. The 5 (101) has no navigation key and is declined, as is a
// digit without Alt.
TEST_F(Keyboard, KeypadDigitsWithAltNavigateOrBecomeTheirNavigationKey)
{
    EXPECT_EQ(Classify(100, A | kNumLock | S), kSHKeyLeft);
    EXPECT_EQ(Classify(105, A | kNumLock), kSHKeyScreenUp);
    EXPECT_EQ(Classify(97, A | kNumLock), kSHKeyEnd);
    EXPECT_EQ(Classify(101, A | kNumLock), kTKSMNotHandled);
    EXPECT_EQ(Classify(100, 0), kTKSMNotHandled);
    TKEventRecord e(kTKEventChar);
    // With Ctrl held too, the digit is not classified but rewritten in the event: keypad 7 (103)
    // becomes Home (36), and Alt and Num Lock are removed while Ctrl and Shift stay.
    VirtualKey(e, 103, A | C | kNumLock | S);
    EXPECT_EQ(SHClassifyVirtualKey(&e, machine_), kTKSMNotHandled);
    EXPECT_EQ(e.key.keyCode, 36);  // Home
    EXPECT_EQ(e.modifiers, C | S);
    // Without Ctrl, keypad 8 gets its class at once, and the event still loses Alt and Num Lock.
    VirtualKey(e, 104, A | kNumLock | S);
    EXPECT_EQ(SHClassifyVirtualKey(&e, machine_), kSHKeyUp);
    EXPECT_EQ(e.modifiers, S);
}

// The first call comes before any range is active and must be declined; the same key is accepted
// once one is. Shift with F2 is declined even then.
TEST_F(Keyboard, F2EditsOnlyWhenARangeIsTheActiveView)
{
    EXPECT_EQ(Classify(113, 0), kTKSMNotHandled);
    Activate(0, 0, 0, 0);
    EXPECT_EQ(Classify(113, 0), kSHKeyStartEdit);
    EXPECT_EQ(Classify(113, S), kTKSMNotHandled);
}

TEST_F(Keyboard, CharactersEditTheCellOrNameTheirCommand)
{
    // Before any move or click made a selection the cell pointer's cell becomes it, so the
    // first character typed starts an entry.
    EXPECT_EQ(ClassifyChar('a'), kSHKeyStartEdit);
    Activate(0, 0, 0, 0);
    EXPECT_EQ(ClassifyChar('a'), kSHKeyStartEdit);
    // The classifier itself records that the last key was a character.
    EXPECT_EQ(machine_->lastKeyWasChar, 1u);
    EXPECT_EQ(ClassifyChar('a', A), kTKSMNotHandled);
    // The range-mode bit turns the dot and the colon into their own commands; without it the same
    // dot starts an entry.
    EXPECT_EQ(ClassifyChar('.', 0, kMode), kSHKeyDot);
    EXPECT_EQ(ClassifyChar(':', 0, kMode), kSHKeyColon);
    EXPECT_EQ(ClassifyChar('.'), kSHKeyStartEdit);
    // Without a macro \\C in the document Ctrl+C is left to the menu bar's shortcut keys.
    EXPECT_EQ(ClassifyChar(3, C), kTKSMNotHandled);
    EXPECT_EQ(ClassifyChar(28, C), kSHKeyControl28);
    EXPECT_EQ(ClassifyChar(3, C, kMode), kTKSMNotHandled);
    // With no menu preference written yet, the slash is an ordinary first character of an entry.
    EXPECT_EQ(ClassifyChar('/'), kSHKeyStartEdit);
    SetNumber(25, 1);  // the classic menu
    SetNumber(51, '/');
    EXPECT_EQ(ClassifyChar('/'), kSHKeyClassicMenu);
    // Record 51 names the slash alone at this point, so the other key still types.
    EXPECT_EQ(ClassifyChar('<'), kSHKeyStartEdit);
    SetNumber(51, 107);  // either key
    EXPECT_EQ(ClassifyChar('<'), kSHKeyClassicMenu);
}

// The class depends on three things: the preference in record 50, whether the selection is one
// cell or a block, and Shift, which reverses the direction.
TEST_F(Keyboard, TabAndEnterFollowTheSelectionAndThePreference)
{
    Activate(2, 2, 2, 2);
    // The default preference (257): Tab by screens, Enter stays.
    EXPECT_EQ(Classify(9, 0), kSHKeyScreenRight);
    EXPECT_EQ(Classify(9, S), kSHKeyScreenLeft);
    // Consumed means that the key is taken but moves nothing, unlike not-handled, which would pass
    // it on.
    EXPECT_EQ(Classify(13, 0), kTKSMConsumed);
    // From here Tab goes by single cells and Enter moves down.
    SetNumber(50, 256);
    EXPECT_EQ(Classify(9, 0), kSHKeyRight);
    EXPECT_EQ(Classify(9, S), kSHKeyLeft);
    EXPECT_EQ(Classify(13, 0), kSHKeyDown);
    EXPECT_EQ(Classify(13, S), kSHKeyUp);
    // The machine remembers the active range as the target for repeating the key.
    EXPECT_EQ(machine_->repeat.target, ranges_.back());
    // Inside a block, Tab and Enter move within it.
    Activate(1, 1, 3, 3);
    EXPECT_EQ(Classify(9, 0), kSHKeyTrackRight);
    EXPECT_EQ(Classify(9, S), kSHKeyTrackLeft);
    EXPECT_EQ(Classify(13, 0), kSHKeyTrackDown);
    EXPECT_EQ(Classify(13, S), kSHKeyTrackUp);
    // Ctrl with Enter leaves the cell-by-cell walk and goes from range to range, backwards with
    // Shift.
    EXPECT_EQ(Classify(13, C), kSHKeyNextRange);
    EXPECT_EQ(Classify(13, C | S), kSHKeyPrevRange);
    SetNumber(50, 257);
    // The block is still selected, so the screen-wise preference outranks the walk inside it.
    EXPECT_EQ(Classify(9, 0), kSHKeyScreenRight);
}

// A1 gets the format, is made the painter's source, and the formatted result is then looked for in
// other cells.
TEST_F(Keyboard, EnterPaintsTheSelectionWhileTheFormatPainterIsArmed)
{
    SHFormatChange currency{0xFFFF007F, 0x22, 0, 0};
    ws_->cadb->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &currency, false, false, false, false);
    // The code read back is cut with the same mask that the change carries, so bits outside the
    // change cannot disturb the comparison.
    auto format = [&](uint16_t column, uint16_t row) {
        auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(ws_->cadb->formatLayer, 0, column, row));
        return SHCellFormatCode(ws_->cadb->formatLayer, e, 0) & 0xFFFF007F;
    };
    SHcRange* source = Activate(0, 0, 0, 0);
    // This call is a toggle: the first use arms the painter with A1 as its source, and the second
    // one below turns it off.
    SHRangeToggleFastFormat(source);
    Activate(2, 2, 3, 3);
    Classify(9, 0);
    EXPECT_NE(format(3, 3), 0x22u) << "Tab does not paint";
    // Painting does not replace the move; Enter still returns its class for a step down inside the
    // block.
    EXPECT_EQ(Classify(13, 0), kSHKeyTrackDown);
    // The far corner of the block C3:D4 is checked, so the whole selection was painted and not
    // just its first cell.
    EXPECT_EQ(format(3, 3), 0x22u);
    SHRangeToggleFastFormat(source);
    Activate(5, 5, 5, 5);
    Classify(13, 0);
    EXPECT_NE(format(5, 5), 0x22u) << "the mode is off";
}

// With only a cell pointer at E7 (column 4, row 6) and no active view, Tab must first make a range
// from that cell, activate it and keep it as the repeat target.
TEST_F(Keyboard, TabWithoutAnActiveViewMakesTheCellPointerTheActiveRange)
{
    const SHCellRange cell{4, 6, 0, 4, 6, 0};
    ws_->SetCellPointer(&cell, 0);
    EXPECT_EQ(Classify(9, 0), kSHKeyScreenRight);
    TDcRange* made = SHRangeOf(TKGetActiveView());
    ASSERT_NE(made, nullptr);
    uint16_t extent[6];
    SHGetRangeExtent(made, extent);
    EXPECT_EQ(extent[0], 4);
    EXPECT_EQ(extent[1], 6);
    EXPECT_EQ(machine_->repeat.target, made);
    // The test took no use of the range itself. Once the view and its machine are gone, the active
    // view must be null and not a range left behind.
    TKWindowDestroy(sheetView_, 0);  // the machine lets its range go
    sheetView_ = nullptr;
    EXPECT_EQ(TKGetActiveView(), nullptr);
}

// Only a horizontal scroll bar gives class A. No sender, a window of another kind and a vertical
// bar all give B.
TEST_F(Keyboard, ScrollBarNoticesByTheirBarsDirection)
{
    TKEventRecord e(kTKEventNotice);
    e.notice.value = kSHNoticeScrollBar;
    EXPECT_EQ(SHClassifyScrollNotice(&e), kSHKeyScrollBarB);
    TKcWindow window(0x2, nullptr, nullptr, nullptr, 0, 0, 0, 1, 1, kTKModeNotNew);
    e.notice.sender = &window;
    EXPECT_EQ(SHClassifyScrollNotice(&e), kSHKeyScrollBarB) << "a window that is no scroll bar";
    // The bars come from the pool and are destroyed by hand below, unlike the plain window, which
    // lives on the stack.
    auto* across = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, 0, frame_, frame_, 0, 0, 100, 16, kTKAllocUnmanaged);
    auto* down = new (kTKAllocUnmanaged, kTKGeneralPool)
        TKcScrollBar(kTKStyleVisible, kTKScrollVertical, frame_, frame_, 0, 0, 16, 100, kTKAllocUnmanaged);
    e.notice.sender = across;
    EXPECT_EQ(SHClassifyScrollNotice(&e), kSHKeyScrollBarA);
    e.notice.sender = down;
    EXPECT_EQ(SHClassifyScrollNotice(&e), kSHKeyScrollBarB);
    // Another notice value is declined even though the sender is still a scroll bar.
    e.notice.value = 2;
    EXPECT_EQ(SHClassifyScrollNotice(&e), kTKSMNotHandled);
    TKWindowDestroy(across, 0);
    TKWindowDestroy(down, 0);
}

// While the key stays down, each further key-down event gives the class again and is counted.
// Another key going down or the held key's release ends the repeat.
TEST_F(Keyboard, AHeldKeyRepeatsUntilReleasedOrAnotherKey)
{
    // These two fields stand in for the first press, which leaves its code and class in the
    // machine.
    machine_->keyCode = 40;
    machine_->pendingClass = kSHKeyDown;
    TKEventRecord down(kTKEventKeyDown);
    down.key.flags = kTKKeyHasCode;
    down.key.keyCode = 40;
    down.key.keyData = 3;
    EXPECT_EQ(SHClassifyRepeat(machine_, &down), kSHKeyDown);
    EXPECT_EQ(SHClassifyRepeat(machine_, &down), kSHKeyDown);
    EXPECT_EQ(machine_->repeat.count, 2u);
    // The word comes from the event's key data, set to 3 above.
    EXPECT_EQ(machine_->repeat.word, 3);
    down.key.keyCode = 38;
    EXPECT_EQ(SHClassifyRepeat(machine_, &down), kSHKeyRepeatEnd);
    TKEventRecord up(kTKEventKeyUp);
    up.key.flags = kTKKeyHasCode;
    up.key.keyCode = 40;
    EXPECT_EQ(SHClassifyRepeat(machine_, &up), kSHKeyRepeatEnd);
    // Code 16 is Shift, which is not the held key, so its release must not end the repeat.
    up.key.keyCode = 16;
    EXPECT_EQ(SHClassifyRepeat(machine_, &up), kTKSMNotHandled);
    EXPECT_EQ(SHMachineReset(machine_), 1);
    EXPECT_EQ(machine_->pendingClass, kTKSMNotHandled);
    EXPECT_EQ(machine_->repeat.count, 0u);
}

// This goes through the machine's own key entry, which stores what the repeat check later
// compares: the class, the code and the modifiers.
TEST_F(Keyboard, AKeyRemembersItsClassAndAVirtualKeyClearsTheCharacterWord)
{
    TKEventRecord e(kTKEventChar);
    VirtualKey(e, 40, S | kNumLock | kTKModCapsLock);
    EXPECT_EQ(SHClassifyKeyEvent(machine_, &e), kSHKeyDown);
    EXPECT_EQ(machine_->pendingClass, kSHKeyDown);
    EXPECT_EQ(machine_->keyCode, 40);
    // Num Lock and Caps Lock are dropped, and only Shift is stored.
    EXPECT_EQ(machine_->keyModifiers, S);
    EXPECT_EQ(machine_->lastKeyWasChar, 0u);
    // Tracking is begun by a key code of its own, sent down the same path as a real key.
    VirtualKey(e, kSHKeyTrackingCode, 0);
    EXPECT_EQ(SHClassifyKeyEvent(machine_, &e), kSHKeyBeginTracking);
}

// The event enters at the view, so classifying, the transition and the command all run. The
// machine is already back in its ready state while the editor is open.
TEST_F(Keyboard, TypingGoesThroughTheEditStateToTheInCellEditor)
{
    Activate(0, 0, 0, 0);
    TKEventRecord e(kTKEventChar);
    Character(e, '7');
    EXPECT_EQ(sheetView_->OnKey(&e), 1u);
    EXPECT_TRUE(W32TakeBeeps().empty());
    EXPECT_EQ(machine_->current, kSHKeyStateReady);
    auto* pane = static_cast<SHcCellPane*>(sheetView_->focus);
    EXPECT_EQ(pane->editing, 1u) << "the editor opened over the focus pane";
    // Closed here so that the second half can show that no editor opens during a drag.
    SHCellPaneEndEdit(pane);
    // While a drag runs, typing only beeps.
    sheetView_->dragNotice = 1;
    // The result is still 1: the key counts as handled although it only beeps, so it is not
    // offered elsewhere.
    EXPECT_EQ(sheetView_->OnKey(&e), 1u);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    EXPECT_EQ(pane->editing, 0u);
    sheetView_->dragNotice = 0;
}

// Unlike the table test, this one runs the transitions: an arrow (37) keeps the machine in
// tracking, and Escape (27) returns it to ready.
TEST_F(Keyboard, TrackingBeginsWithItsKeyAndEndsWithEscape)
{
    sheetView_->BeginTracking();
    EXPECT_EQ(machine_->current, kSHKeyStateTracking);
    EXPECT_EQ(Key(37), 1u);  // a tracking move
    EXPECT_EQ(machine_->current, kSHKeyStateTracking);
    EXPECT_EQ(Key(27), 1u);
    EXPECT_EQ(machine_->current, kSHKeyStateReady);
}

TEST_F(Keyboard, AViewClosedDuringARepeatedMoveLowersTheModalCountItRaised)
{
    // Reading with 0 raises the count and returns the new value, and the call with 1 lowers it
    // again. If the count is n, the read gives n + 1, so before is n, and the next call restores
    // n.
    const uint32_t before = TKModalCount(0) - 1;  // reading raises it
    TKModalCount(1);
    // The group change into the repeat group, as the move's transition makes it.
    machine_->current = kSHKeyRepeat;
    // The high word carries the new group, 1. Entering it raises the count to n + 1, so the read
    // below gives n + 2.
    TKStateMachineNotify(machine_, kTKSMNoteGroup, uintptr_t(1) << 16, 0);
    EXPECT_EQ(TKModalCount(0), before + 2);
    TKModalCount(1);
    // Closing the view must take back the raise made by the repeat group, bringing the count to n,
    // so the last read gives n + 1.
    TKWindowDestroy(sheetView_, 0);
    sheetView_ = nullptr;
    EXPECT_EQ(TKModalCount(0), before + 1);
    TKModalCount(1);
}

}  // namespace
