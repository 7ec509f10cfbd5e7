// The frame update pass: its notices, the menu owner the frames show with the commands its
// bars disable, and the deferred start of OLE support.
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkframeupdate.h"
#include "framework/kernel/tklistener.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkviewiface.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstring>
#include <vector>

namespace {

class OwnerView;

class OwnerViewIface final : public TKcViewIface {
public:
    explicit OwnerViewIface(OwnerView* owner) : owner_(owner) {}
    TKcObject* GetNamedObject() override;
    TKcListenerPart* GetMenuOwner() override;

private:
    OwnerView* owner_;
};

// A view whose menu owner (the listener part) holds a menu bar; views may share one owner.
class OwnerView final : public TKcNRoot {
public:
    explicit OwnerView(OwnerView* sharing) : TKcNRoot(nullptr), shared(sharing) { TKConstructed(this, 0); }
    ~OwnerView() override { TKPtrSet(&menuOwner.menuBar, nullptr); }
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitViewIface || id == kTKIfaceView) return static_cast<TKcViewIface*>(&view);
        if (id == kTKTraitListener) return &menuOwner;
        return TKcNRoot::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }

    OwnerViewIface view{this};
    TKcListenerPart menuOwner{this, 0xFFFFFFFF, 0xFFFFFFFF};
    OwnerView* shared;
};

TKcObject* OwnerViewIface::GetNamedObject() { return owner_; }
TKcListenerPart* OwnerViewIface::GetMenuOwner()
{
    return owner_->shared ? &owner_->shared->menuOwner : &owner_->menuOwner;
}

struct Shown {
    TKcListenerPart* owner;
    TKcObject* window;
};
std::vector<Shown> gShown;
std::vector<TKcListenerPart*> gListed;
const TKFrameUpdateServices kServices{
    .refreshWindowList = [](TKcListenerPart* owner) { gListed.push_back(owner); },
    .showMenuOwner =
        [](TKcListenerPart* owner, TKcObject* window) {
            gShown.push_back({owner, window});
        },
};

class FrameUpdateTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        app->scheduler = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(app->scheduler);
        manager = app->frameMgr = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameMgr(app, 0);
        app->modalList = new TKcRingHolder;
        manager->AddLink(&events, 0, 0);
        TKSetFrameUpdateServices(&kServices);
        gShown.clear();
        gListed.clear();
        TKClearDisabledIds();
    }
    void TearDown() override
    {
        for (TKcTask* t : Tasks("PelgarLoad")) delete t;
        TKSetFrameUpdateServices(nullptr);
        TKClearDisabledIds();
        events.ReleaseLinks();
        for (OwnerView* v : views) delete v;
        ApplTest::TearDown();
    }
    OwnerView* NewView(OwnerView* sharing = nullptr)
    {
        auto* v = new (kTKAllocUnmanaged, kTKGeneralPool) OwnerView(sharing);
        views.push_back(v);
        return v;
    }
    // A bar for the view's owner whose templates switched the commands off.
    TKcMenuBar* GiveBar(OwnerView* view, std::vector<uint32_t> disabled)
    {
        auto* bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 32, kTKBareToolId, kTKAllocUnmanaged);
        bar->templateDisabled = std::move(disabled);
        TKPtrSet(&view->menuOwner.menuBar, bar);
        return bar;
    }
    std::vector<TKcTask*> Tasks(const char* name)
    {
        std::vector<TKcTask*> found;
        for (TKcTask* t = app->scheduler->head; t; t = t->next)
            if (!std::strcmp(t->name, name)) found.push_back(t);
        return found;
    }
    void Activate(OwnerView* v)
    {
        ASSERT_EQ(v->view.Activate(v, 1, 1), 1u);
        TKFrameMgrUpdate(manager);
    }

    TKcFrameMgr* manager = nullptr;
    Listener events;
    std::vector<OwnerView*> views;
};

TEST_F(FrameUpdateTest, APassWithoutAnActiveObjectPostsItsNoticesAndArrangesNothing)
{
    manager->target = &NewView()->view;
    TKFrameMgrUpdate(manager);
    ASSERT_EQ(events.heard.size(), 2u);
    EXPECT_EQ(events.heard[0].code, kTKEventUpdateBegins);
    EXPECT_EQ(events.heard[1].code, kTKEventUpdateEnds);
    EXPECT_EQ(manager->target, nullptr);
    EXPECT_TRUE(Tasks("PelgarLoad").empty());
    EXPECT_FALSE(manager->pending & kTKFrameOleArranged);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(FrameUpdateTest, AChangedMenuOwnerEnablesEverythingThenDisablesWhatItsBarsSwitchedOff)
{
    OwnerView* a = NewView();
    OwnerView* b = NewView();
    GiveBar(a, {0x1000881});
    GiveBar(b, {0x1000882});
    TKDisableId(0x1000981);
    Activate(a);
    EXPECT_FALSE(TKIsIdDisabled(0x1000981));
    EXPECT_TRUE(TKIsIdDisabled(0x1000881));
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].owner, &a->menuOwner);
    EXPECT_EQ(gListed, std::vector<TKcListenerPart*>{&a->menuOwner});
    EXPECT_EQ(manager->shownOwner.object, a);

    Activate(b);
    EXPECT_FALSE(TKIsIdDisabled(0x1000881));
    EXPECT_TRUE(TKIsIdDisabled(0x1000882));
    EXPECT_EQ(manager->shownOwner.object, b);
}

TEST_F(FrameUpdateTest, TwoPassesWithTheSameMenuOwnerLeaveTheDisabledListsAlone)
{
    OwnerView* a = NewView();
    OwnerView* sharing = NewView(a);
    GiveBar(a, {0x1000881});
    Activate(a);
    TKDisableId(0x1000981);
    Activate(sharing);
    EXPECT_TRUE(TKIsIdDisabled(0x1000981));
    EXPECT_TRUE(TKIsIdDisabled(0x1000881));
    EXPECT_EQ(gShown.size(), 2u);  // shown again, the lists untouched
}

TEST_F(FrameUpdateTest, TheBusyWordNamesTheMenuOwnerThatStaysShown)
{
    OwnerView* a = NewView();
    OwnerView* kept = NewView();
    manager->busy = reinterpret_cast<uintptr_t>(&kept->menuOwner);
    ASSERT_EQ(a->view.Activate(a, 1, 1), 1u);
    TKFrameMgrUpdate(manager);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].owner, &kept->menuOwner);
    manager->busy = 0;
}

TEST_F(FrameUpdateTest, OnlyTheFirstPassWithAnActiveObjectArrangesTheOleStart)
{
    Activate(NewView());
    std::vector<TKcTask*> tasks = Tasks("PelgarLoad");
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->priority, 253);
    EXPECT_EQ(tasks[0]->period, 500u);
    EXPECT_EQ(tasks[0]->state & kTKTaskOneShot, kTKTaskOneShot);
    EXPECT_TRUE(manager->pending & kTKFrameOleArranged);
    Activate(NewView());
    EXPECT_EQ(Tasks("PelgarLoad").size(), 1u);
}

TEST_F(FrameUpdateTest, TheModalTestFollowsTheFrameManagersModalState)
{
    EXPECT_EQ(TKAppModalRunning(app), 0u);
    manager->state |= kTKFrameModal;
    EXPECT_EQ(TKAppModalRunning(app), 1u);
    manager->state &= ~kTKFrameModal;
    EXPECT_EQ(TKOleTransferStart(), nullptr);  // no data-transfer manager without the OLE tool
}

}  // namespace
