// The frame follows a menu owner: its menu part takes the owner's bar and its bars get the
// owner and refresh, each on its own, with out of memory stopping the walk.
#include "framework/kernel/tkframeupdate.h"
#include "framework/kernel/tklistener.h"
#include "testsupport/windows/wintest.h"

#include <string>
#include <vector>

namespace {

// Names in the order in which the bars were refreshed. It is global and outlives a test, so SetUp
// empties it.
std::vector<std::string> gRefreshed;

class OwnerBar : public TKcBar {
public:
    OwnerBar(TKcFrameState* state, TKcWindow* frame, const char* name, uint32_t fails = 0)
        : TKcBar(TKBarCreation{state, frame, frame, 0}, kTKAllocUnmanaged), name(name), fails(fails)
    {
    }
    void Refresh() override
    {
        // Recorded before the throw, so a failing bar still shows up in the list. With fails at 0
        // nothing is thrown.
        gRefreshed.push_back(name);
        if (fails) TKThrow(fails);
    }
    std::string name;
    uint32_t fails;
};

class MenuOwnerTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        gRefreshed.clear();
        view = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAppMDIView(nullptr, "Vyn", kTKAllocUnmanaged);
        state = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameState(view, nullptr, kTKAllocUnmanaged);
        TKGetWindowApp()->activeFrame = view;
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 32, kTKBareToolId, kTKAllocUnmanaged);
        // The owner's pointer is the one hold on the bar that the fixture sets up; TearDown clears
        // it after the view is gone.
        TKPtrSet(&owner.menuBar, bar);
    }
    void TearDown() override
    {
        // The bars were created with both the state and the view, so they are deleted before
        // either.
        for (TKcBar* b : bars) delete b;
        delete state;
        TKWindowDestroy(view, 0);
        TKPtrSet(&owner.menuBar, nullptr);
        WindowTest::TearDown();
    }
    OwnerBar* Add(const char* name, uint32_t fails = 0)
    {
        // Creating a bar with the state is enough for the walk to reach it, in order of creation.
        // The vector serves for deletion only.
        auto* b = new (kTKAllocUnmanaged, kTKGeneralPool) OwnerBar(state, view, name, fails);
        bars.push_back(b);
        return b;
    }

    TKcAppMDIView* view = nullptr;
    TKcFrameState* state = nullptr;
    TKcMenuBar* bar = nullptr;
    TKcListenerPart owner{nullptr, 0xFFFFFFFF, 0xFFFFFFFF};
    std::vector<TKcBar*> bars;
};

TEST_F(MenuOwnerTest, TheFrameShowsTheOwnersBarAndEveryBarFollowsTheOwnerPastAFailingOne)
{
    // This error concerns one bar only: it neither stops the walk nor keeps the failing bar from
    // getting its owner.
    OwnerBar* first = Add("first", kTKErrNotSupported);
    OwnerBar* second = Add("second");
    TKFrameShowMenuOwner(&owner, view);
    EXPECT_EQ(view->menuPart.bar, bar);
    EXPECT_EQ(gRefreshed, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first->menuOwner, &owner);
    EXPECT_EQ(second->menuOwner, &owner);
}

TEST_F(MenuOwnerTest, OutOfMemoryInOneBarEndsTheWalkButNotTheCaller)
{
    Add("first", kTKErrOutOfMemory);
    Add("second");
    // No TKCatch is needed around the call. The error ends the walk before the second bar but does
    // not come out of the function.
    TKFrameShowMenuOwner(&owner, view);
    EXPECT_EQ(gRefreshed, std::vector<std::string>{"first"});
}

TEST_F(MenuOwnerTest, BarsStayAsTheyAreWithoutModeTwelveOrWhileModeFiveIsSet)
{
    Add("only");
    TKFrameStateSetMode(state, kTKModeIdle5, true);
    TKBarRefresh(state, &owner);
    // Mode five is cleared before mode twelve is switched off, so each of them is shown to hold
    // back the refresh on its own.
    TKFrameStateSetMode(state, kTKModeIdle5, false);
    TKFrameStateSetMode(state, kTKModeBars, false);
    TKBarRefresh(state, &owner);
    EXPECT_TRUE(gRefreshed.empty());
    TKFrameStateSetMode(state, kTKModeBars, true);
    // The counter-check: the same call does reach the bar once the modes allow it, so the empty
    // list above was not due to a bar that was never found.
    TKBarRefresh(state, &owner);
    EXPECT_EQ(gRefreshed, std::vector<std::string>{"only"});
}

TEST_F(MenuOwnerTest, NoWindowShowsNothing)
{
    Add("only");
    // A frame is active, yet it is not used in place of the missing window.
    TKFrameShowMenuOwner(&owner, nullptr);
    EXPECT_EQ(view->menuPart.bar, nullptr);
    EXPECT_TRUE(gRefreshed.empty());
}

}  // namespace
