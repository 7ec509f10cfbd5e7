// Key events built from key messages: characters and key codes, the Ctrl+C and Enter rules,
// command keys that come again as characters, the system-key filters, key and accelerator
// codes, accelerators that work only while no edit has the focus, and the handler record that
// sees a window's key events before the window does.
#include "testsupport/windows/wintest.h"

namespace {

// A plain character has this bit clear, so 'q' is logged as 0x71, while Page Down's command
// character is 0x10000 | 0x22 = 0x10022.
constexpr uint32_t kKey = 0x10000;  // TestDetail of a character event that carries a key code

// A focused native window whose key events are logged.
class Keys : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        host = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("host", 100, 100);
        host->noticeMask = 0xFF;
        TKSetFocus(host, kTKFocusNoEvents);
        W32TestPump();
        // Creating and focusing the host may log events of its own; dropping them after the pump
        // lets a test start from an empty log.
        TestLog().clear();
    }
    void TearDown() override
    {
        TKWindowDestroy(host, 0);
        // The table belongs to the application object, so destroying the host would not take an
        // entry out of it.
        TKGetWindowApp()->accelerators.clear();
        WindowTest::TearDown();
    }
    // Clears the log first and pumps before reading it, so the result holds the events of this one
    // stroke, in the order the window got them.
    std::vector<TestSeen> Stroke(int key, UINT modifiers = 0)
    {
        TestLog().clear();
        W32TestStroke(key, modifiers);
        W32TestPump();
        std::vector<TestSeen> keys;  // without the modifier keys' own events
        for (const TestSeen& s : TestLog()) {
            // Masking off the key bit makes a command character comparable with the key itself:
            // Ctrl's 0x10011 becomes 0x11, which is VK_CONTROL, and is dropped like its key-down
            // and key-up.
            uint32_t key = s.detail & 0xFFFF;  // a modifier's command character too
            if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) keys.push_back(s);
        }
        return keys;
    }
    // A message posted as the layer posts key messages, pumped.
    std::vector<TestSeen> Post(UINT message, WPARAM w, LPARAM l)
    {
        // Unlike Stroke, this returns the log unfiltered. Posting rather than sending takes the
        // message through the queue and the pump, as real key messages go.
        TestLog().clear();
        PostMessageA(host->nativeWindow, message, w, l);
        W32TestPump();
        return TestLog();
    }
    TestHost* host = nullptr;
};

TEST_F(Keys, ALetterIsAKeyDownACharacterAndAKeyUp)
{
    // The key-down and key-up carry the virtual key, which is the capital letter; the character is
    // small because no Shift is held.
    EXPECT_EQ(Stroke('Q'), (std::vector<TestSeen>{{"host", kTKEventKeyDown, 'Q'},
                                                  {"host", kTKEventChar, 'q'},
                                                  {"host", kTKEventKeyUp, 'Q'}}));
}

TEST_F(Keys, CtrlCOnTheCKeyIsTheCharacterThree)
{
    auto seen = Stroke('C', kTestControl);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (TestSeen{"host", kTKEventChar, 3}));
    // A character 3 from another key is the key 3 without a character.
    LPARAM fromA = LPARAM(1 | (MapVirtualKeyA('A', MAPVK_VK_TO_VSC) << 16));
    EXPECT_EQ(Post(WM_CHAR, 3, fromA), (std::vector<TestSeen>{{"host", kTKEventChar, kKey | 3}}));
}

TEST_F(Keys, ALineFeedFromTheEnterKeyIsEnter)
{
    // In a WM_CHAR the low word of lParam is the repeat count, here 1, and bits 16 to 23 are the
    // scan code, which tells which key the character came from.
    LPARAM enter = LPARAM(1 | (MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC) << 16));
    LPARAM other = LPARAM(1 | (MapVirtualKeyA('J', MAPVK_VK_TO_VSC) << 16));
    // The two messages differ in nothing but the scan code: 10 with Enter's becomes 13, 10 with
    // J's stays 10.
    EXPECT_EQ(Post(WM_CHAR, 10, enter), (std::vector<TestSeen>{{"host", kTKEventChar, 13}}));
    EXPECT_EQ(Post(WM_CHAR, 10, other), (std::vector<TestSeen>{{"host", kTKEventChar, 10}}));
}

TEST_F(Keys, ACommandKeyComesAgainAsACharacterWithItsKeyCode)
{
    // Windows sends no WM_CHAR for Page Down, so the middle event is built from the key itself and
    // carries the key bit.
    EXPECT_EQ(Stroke(VK_NEXT), (std::vector<TestSeen>{{"host", kTKEventKeyDown, VK_NEXT},
                                                      {"host", kTKEventChar, kKey | VK_NEXT},
                                                      {"host", kTKEventKeyUp, VK_NEXT}}));
}

TEST_F(Keys, AltEnterGivesNoCharacterAndF10NoEventAtAll)
{
    auto altEnter = Stroke(VK_RETURN, kTestAlt);
    EXPECT_EQ(altEnter, (std::vector<TestSeen>{{"host", kTKEventKeyDown, VK_RETURN},
                                               {"host", kTKEventChar, kKey | VK_RETURN},
                                               {"host", kTKEventKeyUp, VK_RETURN}}))
        << "the key-down and its command character only: the system character is swallowed";
    // Windows treats F10 as a system key even without Alt. Stroke filters out Shift, Ctrl and Alt
    // only, so an empty result means that F10 gave neither key-down, character nor key-up.
    EXPECT_TRUE(Stroke(VK_F10).empty());
}

TEST_F(Keys, KeyCodesByModifiers)
{
    struct Case {
        uint16_t modifiers;
        uint32_t code;
    };
    // The high byte names the modifiers and the low byte the key: Ctrl+K is 0x1D00 + 0x4B =
    // 0x1D4B. Ctrl+Shift is the one combination with a code; the others here give 0.
    const Case cases[] = {{0, 0x1800 + 'K'},
                          {kTKModAlt, 0x1B00 + 'K'},
                          {kTKModShift, 0x1C00 + 'K'},
                          {kTKModCtrl, 0x1D00 + 'K'},
                          {kTKModCtrl | kTKModShift, 0x1E00 + 'K'},
                          {kTKModCtrl | kTKModAlt, 0},
                          {kTKModShift | kTKModAlt, 0},
                          {kTKModCtrl | kTKModAlt | kTKModShift, 0}};
    for (const Case& c : cases) {
        TKEventRecord e(kTKEventKeyDown);
        e.modifiers = c.modifiers;
        e.key.flags = kTKKeyHasCode;
        e.key.keyCode = 'K';
        EXPECT_EQ(TKKeyEventCode(&e), c.code) << "modifiers " << c.modifiers;
    }
    TKEventRecord shift(kTKEventKeyDown);
    shift.key.flags = kTKKeyHasCode;
    shift.key.keyCode = VK_SHIFT;
    // A modifier key pressed by itself has no code, although the record says that it carries one.
    EXPECT_EQ(TKKeyEventCode(&shift), 0u);
}

TEST_F(Keys, AcceleratorsRunOnlyWhileNoEditHasTheFocus)
{
    // Static, so that the accelerator's lambda can count without a capture; it is set to 0 again
    // because a static keeps its value when the test is repeated in one process.
    static int runs = 0;
    runs = 0;
    TKGetWindowApp()->accelerators[uint32_t('S') | 0x1000000] = {[](uintptr_t) -> uint32_t {
                                                                     runs++;
                                                                     return 1;
                                                                 },
                                                                 0};
    auto seen = Stroke('S', kTestControl);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.size(), 2u) << "the character went to the accelerator";
    // The flag is cleared by hand, which plays an edit taking the focus without creating one.
    TKGetWindowApp()->flags &= ~kTKAppNoEditFocus;
    seen = Stroke('S', kTestControl);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(seen.size(), 3u);
    // Ctrl+S as a character is 'S' & 0x1F, that is 0x53 & 0x1F = 19.
    EXPECT_EQ(seen[1], (TestSeen{"host", kTKEventChar, 19}));
    TKGetWindowApp()->flags |= kTKAppNoEditFocus;
}

// A handler record that takes the character "x" and hands every other event to its window.
class TakesX final : public TKcEventHandler {
public:
    uint32_t Event(TKEventRecord* e) override
    {
        // The kind is noted before the decision, so the list also holds the event that is taken
        // here and never reaches the window.
        kinds.push_back(e->kind);
        if (e->kind == kTKEventChar && e->key.character == 'x') return 1;
        return TKWindowDispatchEvent(e->target, e);
    }
    std::vector<uint32_t> kinds;
};

TEST_F(Keys, AHandlerRecordSeesTheWindowsKeysFirstAndGoesWithTheWindow)
{
    TakesX handler;
    TKAppSetWindowHandler(host, &handler);
    // The X key without Shift gives the small 'x', which the record takes, so the window logs the
    // two key events alone.
    EXPECT_EQ(Stroke('X'),
              (std::vector<TestSeen>{{"host", kTKEventKeyDown, 'X'}, {"host", kTKEventKeyUp, 'X'}}));
    EXPECT_EQ(handler.kinds, (std::vector<uint32_t>{kTKEventKeyDown, kTKEventChar, kTKEventKeyUp}));
    EXPECT_EQ(Stroke('Y').size(), 3u) << "what the record hands on reaches the window";

    TestHost* other = new (kTKAllocUnmanaged, kTKGeneralPool) TestHost("other", 50, 50);
    EXPECT_EQ(TKAppWindowHandler(other), nullptr) << "one window at a time";
    // Setting the record for a second window takes it away from the first, as the next check
    // shows.
    TKAppSetWindowHandler(other, &handler);
    EXPECT_EQ(TKAppWindowHandler(host), nullptr);
    TKWindowDestroy(other, 0);
    EXPECT_EQ(TKAppPointingFrame()->handler, nullptr) << "the record goes with its window";
    handler.kinds.clear();
    // With the record gone the same stroke gives the window all three events, the 'x' included,
    // and the record hears nothing.
    TKSetFocus(host, kTKFocusNoEvents);
    W32TestPump();
    EXPECT_EQ(Stroke('X').size(), 3u);
    EXPECT_TRUE(handler.kinds.empty());
}

}  // namespace
