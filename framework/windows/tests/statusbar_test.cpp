// The status bar of a frame over our status-bar component: one section an entry of the
// status-bar popup, showing the command source's values and following their changes, the
// indicator of the frame's modes, the message section's share of the width, the narrow
// screen, and the painted bar against its reference.
#include "framework/windows/tests/statusitems.h"
#include "framework/windows/tkwstatusbar.h"
#include "platform/display/display.h"
#include "platform/win32/w32module.h"
#include "testsupport/scene/displaytest.h"
#include "testsupport/windows/wintest.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr uint32_t kGroup = 6;
constexpr uint32_t kIface = TKMakeTraitId(kGroup, 1);
// The sections' entries and the properties their items stand for.
constexpr uint32_t kFormat = 101, kSize = 102, kHiddenValue = 103, kModes = 104;
// A property's id is the interface id with the property's row in kProperties in its low bits, so
// the rows there have to keep the order 0, 1, 2 used here.
constexpr uint32_t kFormatProperty = kIface | 0;  // a text
constexpr uint32_t kSizeProperty = kIface | 1;  // a number
constexpr uint32_t kHiddenProperty = kIface | 2;  // not readable
constexpr uint32_t kPopup = 30;
// Size and Hidden are both numbers of the same type. They differ in that Hidden lacks
// kTKMemberReadable, which is why its section is expected to stay empty.
const TKPropertyEntry kProperties[] = {
    {"Format", 0, {kTKMemberReadable, TKTypeWord(1, 1)}, 0},
    {"Size", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 1},
    {"Hidden", 0, {0, TKTypeWord(1, 2)}, 0},
};
// The 3 is the row count of kProperties and has to change with it.
const TKClassTable kClass{nullptr, 0, kProperties, 3, nullptr, 0};
const TKToolTable kTool{1, &kClass};

// The selection the sections describe.
class Selection : public TKcSafeObj {
public:
    Selection() { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        // The result travels as a void pointer, so the part is cast to the interface the caller
        // will read it as. Any other id goes to the base class.
        return id == kIface ? static_cast<TKcMemberIface*>(&part) : TKcSafeObj::QueryIface(id);
    }
    struct Part final : TKcMemberIface {
        explicit Part(Selection* owner) : s(owner) {}
        void Invoke(TKMemberCall& call) override
        {
            // Calls with any reason but a read leave call.value untouched.
            if (call.reason != kTKCallGet) return;
            // The hook runs before the value is written, so whatever it does to the bar happens
            // while a section is still waiting for its text.
            if (auto read = std::move(s->onRead)) read();
            TKValueClear(call.value);
            if (call.callKind == 0)
                TKValueSetString(call.value, s->format.c_str(), 0);
            else
                TKValueSet(call.value, s->size, kTKValLong);
        }
        Selection* s;
    } part{this};
    std::string format = "Fixed";
    uint32_t size = 10;
    std::function<void()> onRead;  // run once, as the next value is read
};

// Builds a menu bar with four items and a popup that lists them, a frame using that menu bar, the
// frame's state and a selection to read from. The bar itself is left to MakeBar, so that a test
// can first make its creation fail.
class StatusBar : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        language = new TestLanguage;
        TKRegisterToolTable(kGroup, &kTool);
        menus =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        // This reference is the fixture's own and is given back by the Release in TearDown.
        menus->AddRef(0);
        Store(MakeStatusItem("Format", 0, kFormatProperty), kFormat);
        Store(MakeStatusItem("Size", 0, kSizeProperty), kSize);
        Store(MakeStatusItem("Hidden", 0, kHiddenProperty), kHiddenValue);
        // This entry stands for no property of Selection. Its text follows the frame's modes, so
        // it shows "Ready" whatever the source holds.
        Store(MakeStatusItem("Mode", 0x200, kVRDItemStatusModes), kModes);
        auto* popup = MakeStatusItem("", 0, 0);
        uint32_t at = 0;
        // The popup holds entry ids, not items: kModes goes in at position 0, kFormat at 1, kSize
        // at 2 and kHiddenValue at 3. These four entries are the four sections the tests count.
        for (uint32_t id : {kModes, kFormat, kSize, kHiddenValue})
            TKMenuInsertEntry(popup, int32_t(id), at++, false, 0);
        Store(popup, kPopup);
        frame = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        frame->menuPart.SetBar(menus);
        frame->Resize(400, 200, 0);
        TKGetWindowApp()->activeFrame = frame;
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(frame, nullptr, kTKAllocUnmanaged);
        selection = new (kTKAllocUnmanaged, kTKGeneralPool) Selection;
    }
    void TearDown() override
    {
        // The bar was made from the state and the frame, so it goes before both. Either pointer
        // may be null here, since deleting a null pointer does nothing; tests that end up without
        // a bar or a state rely on it.
        delete bar;
        delete state;
        TKWindowDestroy(frame, 0);
        delete selection;
        menus->Release(0);
        TKRegisterToolTable(kGroup, nullptr);
        TKStatusScreenWidthForget();
        delete language;
        DisplayStop();
        WindowTest::TearDown();
    }
    void Store(TKcItem* item, uint32_t id) { StoreStatusItem(menus, item, id); }
    void MakeBar()
    {
        bar = TKStatusBarCreate(state, frame);
        TKStatusBarSetSource(bar, selection, kPopup);
    }
    std::string Field(uint32_t id) { return StatusSectionText(bar, id); }

    TestLanguage* language = nullptr;
    TKcMenuBar* menus = nullptr;
    TKcAppMDIView* frame = nullptr;
    TKcFrameState* state = nullptr;
    Selection* selection = nullptr;
    TKcStatusBar* bar = nullptr;
};

TEST_F(StatusBar, SectionsShowTheSourceAndFollowItsChanges)
{
    MakeBar();
    ASSERT_TRUE(bar->initialised);
    ASSERT_NE(bar->sections, nullptr);
    EXPECT_EQ(bar->sections->Count(), 4u);
    EXPECT_EQ(Field(kFormat), "Fixed");
    EXPECT_EQ(Field(kSize), "10");
    EXPECT_EQ(Field(kHiddenValue), "") << "a value the source cannot give shows nothing";
    EXPECT_EQ(Field(kModes), "Ready") << "the frame's own name, not a text of the formula engine";

    selection->format = "Currency";
    selection->size = 12;
    // Assigning to the selection's fields notifies nobody. The sections show the new values
    // because UpdateStates makes them read the source again.
    bar->part->UpdateStates(nullptr);
    EXPECT_EQ(Field(kFormat), "Currency");
    EXPECT_EQ(Field(kSize), "12");

    TKStatusBarSetMessage(bar, "Ready to enter");
    bar->part->Refresh();
    ShowWindow(frame->client, SW_HIDE);  // the frame's own layout places it above the bars
    W32PaintPending();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(DisplayCapture(frame->nativeWindow, &pixels, &w, &h));
    // The rows of the bar at the bottom of the frame's surface.
    int rows = std::min(h, 40);
    // The capture is stored row by row from the top, so the last rows * w pixels are the bottom
    // strip. In a surface 200 rows high it starts at row 160. Taking the minimum with h keeps the
    // start inside the buffer when the surface has fewer than 40 rows.
    std::vector<uint32_t> strip(pixels.end() - rows * w, pixels.end());
    EXPECT_EQ(CompareWithReference(strip, w, rows, "statusbar_fields"), "");
}

TEST_F(StatusBar, ANewSourceRebuildsTheSections)
{
    MakeBar();
    Selection other;
    other.format = "Percent";
    TKStatusBarSetSource(bar, &other, kPopup);
    EXPECT_EQ(Field(kFormat), "Percent");
    // Besides checking the empty display, this detaches the bar from the local object, which ends
    // with this function while the bar lives on until TearDown.
    TKStatusBarSetSource(bar, nullptr, kPopup);
    EXPECT_EQ(Field(kFormat), "") << "no source: nothing is available";
}

// A value read that makes another object the source: the sections in the middle of their
// update are made again once it is done, and show the new source.
TEST_F(StatusBar, ASourceChangedWhileTheSectionsReadShowsOnceTheyAreDone)
{
    MakeBar();
    Selection other;
    other.format = "Percent";
    other.size = 14;
    // The hook fires during the first value read by UpdateStates below. Both sections must then
    // show the second object's values, "Percent" and "14"; a leftover "10" would mean that a
    // section kept the old source.
    selection->onRead = [&] { TKStatusBarSetSource(bar, &other, kPopup); };
    bar->part->UpdateStates(nullptr);
    EXPECT_EQ(Field(kFormat), "Percent");
    EXPECT_EQ(Field(kSize), "14");
    TKStatusBarSetSource(bar, nullptr, kPopup);
}

TEST_F(StatusBar, ModesReachTheIndicatorSection)
{
    MakeBar();
    std::string ready = Field(kModes);
    // The mode is recorded in the frame state and then announced to the bar's part, as two
    // separate steps. The indicator is checked after both.
    TKFrameStateSetMode(state, kTKModeMessageBox, true);
    bar->part->ModeChanged(kTKModeMessageBox, true);
    EXPECT_EQ(Field(kModes), "Menu");
    TKFrameStateSetMode(state, kTKModeMessageBox, false);
    bar->part->ModeChanged(kTKModeMessageBox, false);
    bar->part->UpdateStates(nullptr);
    EXPECT_EQ(Field(kModes), ready);
}

TEST_F(StatusBar, TheBarTakesItsHeightAtTheBottomOfTheFrame)
{
    MakeBar();
    int32_t l = 0, t = 0, r = 0, b = 0;
    bar->part->SpaceUsed(&l, &t, &r, &b);
    EXPECT_EQ(b, bar->barHeight);
    RECT client{};
    GetClientRect(frame->nativeWindow, &client);
    EXPECT_EQ(bar->y, client.bottom - bar->barHeight);
    // The bar is two units wider than the client area: a client width of 400 gives a bar of 402.
    EXPECT_EQ(bar->width, client.right + 2);
    // A hidden bar must give its space back to the frame, so the bottom value drops from barHeight
    // to 0.
    bar->Show(0);
    bar->part->SpaceUsed(&l, &t, &r, &b);
    EXPECT_EQ(b, 0);
}

TEST_F(StatusBar, TheMessageShareComesFromItsStringWithinOneToNinetyNine)
{
    MakeBar();
    EXPECT_GE(bar->message->share, 1u);
    EXPECT_LE(bar->message->share, 99u);
    EXPECT_NE(bar->message->native, 0u);
    EXPECT_NE(bar->message->inner, 0u);
}

TEST_F(StatusBar, AFrameWhoseComponentCannotLoadComesUpWithoutABar)
{
    ASSERT_TRUE(W32UnregisterModule(GetModuleHandleA("DEKRA84.DLL")));
    EXPECT_EQ(TKStatusBarCreate(state, frame), nullptr);
    // Registers the component again for the bar made below and for the tests that run after this
    // one.
    TKStatusComponentRegister();
    EXPECT_EQ(state->statusLine, nullptr);
    // In an empty ring the first element is the sentinel itself.
    EXPECT_EQ(state->bars.First(), &state->bars.sentinel) << "the failed bar left its part in the ring";
    MakeBar();
    EXPECT_TRUE(bar->initialised) << "a later bar loads the component again";
}

TEST_F(StatusBar, TheFrameStateDoneWithTheBarDestroysItsWindowOnce)
{
    MakeBar();
    // The handle is copied because the bar object is gone by the time the window is checked.
    HWND native = bar->nativeWindow;
    ASSERT_TRUE(IsWindow(native));
    delete state;
    // TearDown deletes both pointers, so they are cleared here to keep it from deleting the same
    // objects a second time.
    state = nullptr;
    bar = nullptr;  // went with the state
    EXPECT_FALSE(IsWindow(native));
}

TEST(SectionStyles, FromTheItemFlags)
{
    // The flags don't simply add up. 0x0001 alone gives 0x41, but together with 0x1000 it gives
    // 0x10000, with no bit of 0x41 left. The combined rows are there to catch a conversion that
    // maps each flag on its own.
    struct Case {
        uint32_t flags;
        uint32_t style;
    } cases[] = {{0x0001, 0x41},    {0x0003, 0xC3},    {0x0020, 0x10},
                 {0x1001, 0x10000}, {0x2041, 0x24089}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(TKSectionStyle(c.flags), c.style) << std::hex << c.flags;
}

}  // namespace
