// Notice links: delivery order, listeners that change the list, nesting and undo.
#include "testsupport/kernel/tkobject_fixture.h"

#include "framework/kernel/tknotice.h"

#include <string>

namespace {

using LinkTest = KernelObjectTest;

// A source of notices as framework classes embed it.
class Source final : public TKcBasicObject, public TKcLinkIface {
public:
    Source() : TKcBasicObject(kTKModeNotNew) {}
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcBasicObject::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
};

size_t Records(const TKcLinkIface& source) { return TKListCount(&source.links); }

}  // namespace

TEST_F(LinkTest, PostWithoutAListenerForTheCodeAnswersZero)
{
    Source source;
    Listener listener;
    EXPECT_EQ(source.PostNotice(TKNoticeRefresh, 1), 0u);
    source.AddLink(&listener, TKNoticeChanged, 0);
    EXPECT_EQ(source.PostNotice(TKNoticeRefresh, 1), 0u);
    EXPECT_EQ(TKHandlerStackDepth(), 0u);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(LinkTest, CodeZeroHearsEveryNoticeAndACodeOnlyItsOwn)
{
    Source source;
    Listener all, changed;
    source.AddLink(&all, 0, 0);
    source.AddLink(&changed, TKNoticeChanged, 0);
    source.PostNotice(TKNoticeChanged, 7);
    source.PostNotice(TKNoticeRefresh, 1);
    EXPECT_EQ(all.heard.size(), 2u);
    ASSERT_EQ(changed.heard.size(), 1u);
    EXPECT_EQ(changed.heard[0].data, 7u);
    EXPECT_EQ(changed.sources[0], &source);
}

TEST_F(LinkTest, OrderOfAddAndAppendAndTheFirstNonZeroAnswerEndsDelivery)
{
    Source source;
    Listener first, second, third;
    std::string order;
    first.on = [&](uint32_t, uintptr_t) {
        order += '1';
        return 0u;
    };
    second.on = [&](uint32_t, uintptr_t) {
        order += '2';
        return 42u;
    };
    third.on = [&](uint32_t, uintptr_t) {
        order += '3';
        return 0u;
    };
    source.AppendLink(&second, 0, 0);
    source.AppendLink(&third, 0, 0);
    source.AddLink(&first, 0, 0);
    EXPECT_EQ(source.PostNotice(TKNoticeRefresh, 0), 42u);
    EXPECT_EQ(order, "12");
}

TEST_F(LinkTest, ListenersRemovingLinksDuringDeliveryAreNotCalled)
{
    struct Case {
        const char* name;
        int removes;  // which record the first listener removes
        const char* heard;
    } cases[] = {{"own link", 0, "123"}, {"next link", 1, "13"}, {"both", -1, "1"}};
    for (const Case& c : cases) {
        Source source;
        Listener l1, l2, l3;
        std::string order;
        TKLinkRecord* r1 = source.AppendLink(&l1, 0, 0);
        TKLinkRecord* r2 = source.AppendLink(&l2, 0, 0);
        TKLinkRecord* r3 = source.AppendLink(&l3, 0, 0);
        l1.on = [&](uint32_t, uintptr_t) {
            order += '1';
            if (c.removes == 0) source.RemoveLink(r1, 0);
            if (c.removes == 1) source.RemoveLink(r2, 0);
            if (c.removes == -1) source.RemoveLinksTo(&l2, kTKAnyCode, 0), source.RemoveLink(r3, 0);
            return 0u;
        };
        l2.on = [&](uint32_t, uintptr_t) {
            order += '2';
            return 0u;
        };
        l3.on = [&](uint32_t, uintptr_t) {
            order += '3';
            return 0u;
        };
        source.PostNotice(TKNoticeRefresh, 0);
        EXPECT_EQ(order, c.heard) << c.name;
    }
}

TEST_F(LinkTest, AListenerDestroyedDuringDeliveryIsNotCalled)
{
    Source source;
    Listener first;
    auto* doomed = new Listener;
    Listener last;
    source.AppendLink(&first, 0, 0);
    source.AppendLink(doomed, 0, 0);
    source.AppendLink(&last, 0, 0);
    first.on = [&](uint32_t, uintptr_t) {
        delete doomed;
        return 0u;
    };
    source.PostNotice(TKNoticeRefresh, 0);
    EXPECT_EQ(last.heard.size(), 1u);
    EXPECT_EQ(Records(source), 2u);
}

TEST_F(LinkTest, ANestedNoticeCompletesBeforeTheOuterResumes)
{
    Source outer, inner;
    Listener a, b, c;
    std::string order;
    outer.AppendLink(&a, 0, 0);
    outer.AppendLink(&b, 0, 0);
    inner.AppendLink(&c, 0, 0);
    inner.AppendLink(&b, 0, 0);
    a.on = [&](uint32_t, uintptr_t) {
        order += 'a';
        inner.PostNotice(TKNoticeChanged, 0);
        return 0u;
    };
    b.on = [&](uint32_t code, uintptr_t) {
        order += code == TKNoticeChanged ? "b(inner)" : "b";
        return 0u;
    };
    c.on = [&](uint32_t, uintptr_t) {
        order += 'c';
        EXPECT_EQ(TKHandlerStackDepth(), 2u);
        return 0u;
    };
    outer.PostNotice(TKNoticeRefresh, 0);
    EXPECT_EQ(order, "acb(inner)b");
}

TEST_F(LinkTest, AnErrorFromAListenerGivesTheLevelBack)
{
    Source source;
    Listener raiser;
    raiser.on = [](uint32_t, uintptr_t) -> uint32_t { TKThrow(kTKErrNotSupported); };
    source.AddLink(&raiser, 0, 0);
    TKCaught caught = TKCatch([&] { source.PostNotice(TKNoticeRefresh, 0); });
    EXPECT_EQ(caught.code, kTKErrNotSupported);
    EXPECT_EQ(TKHandlerStackDepth(), 0u);
}

TEST_F(LinkTest, ALinkRemovedInUndoModeIsSuspendedUntilUndone)
{
    Source source;
    Listener listener;
    TKLinkRecord* record = source.AddLink(&listener, TKNoticeChanged, 0);
    Step([&] { source.RemoveLink(record, kTKUndoMode); });
    EXPECT_EQ(TKHasLink(&source, &listener, TKNoticeChanged), 0);
    source.PostNotice(TKNoticeChanged, 0);
    EXPECT_TRUE(listener.heard.empty());
    TKUndoPerform(nullptr);
    EXPECT_EQ(TKHasLink(&source, &listener, TKNoticeChanged), 1);
    source.PostNotice(TKNoticeChanged, 0);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(LinkTest, ASuspendedLinkGoesWhenTheStepIsDiscarded)
{
    Source source;
    Listener listener;
    TKLinkRecord* record = source.AddLink(&listener, 0, 0);
    Step([&] { source.RemoveLink(record, kTKUndoMode); });
    EXPECT_EQ(Records(source), 1u);
    TKUndoResetAndFlush();
    EXPECT_EQ(Records(source), 0u);
}

TEST_F(LinkTest, ALinkAddedInUndoModeGoesWithTheUndoneStep)
{
    Source source;
    Listener listener;
    Step([&] { source.AddLink(&listener, 0, kTKUndoMode); });
    EXPECT_EQ(Records(source), 1u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Records(source), 0u);
    EXPECT_TRUE(listener.links.Empty());
}

TEST_F(LinkTest, ASourceDestroyedWithPendingUndoRecordsLeavesThemHarmless)
{
    Listener listener;
    {
        Source source;
        TKLinkRecord* record = source.AddLink(&listener, 0, 0);
        Step([&] { source.RemoveLink(record, kTKUndoMode); });
    }
    TKUndoPerform(nullptr);  // ASan: the record is gone and its undo record knows it
    EXPECT_TRUE(listener.links.Empty());
}

TEST_F(LinkTest, TheHubDeliversToApplicationListeners)
{
    Listener listener;
    TKAppListen(&listener, TKNoticePropertyChanged);
    EXPECT_EQ(TKHasLink(TKNoticeHub(), &listener, TKNoticePropertyChanged), 1);
    VRDNotifyPropertyChanged(0x01007C01);  // closed: no view counts property notices yet
    EXPECT_TRUE(listener.heard.empty());
    TKSetPropertyNoticeGate([] { return true; });
    VRDNotifyPropertyChanged(0x01007C01);
    TKSetPropertyNoticeGate(nullptr);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].data, 0x01007C01u);
    TKAppUnlisten(&listener, TKNoticePropertyChanged);
    EXPECT_EQ(TKHasLink(TKNoticeHub(), &listener, TKNoticePropertyChanged), 0);
}

// The application registers its own link part as the hub; null gives the kernel's back.
TEST_F(LinkTest, TheHubIsTheRegisteredOneElseTheKernelsOwn)
{
    TKcLinkIface* own = TKNoticeHub();
    Source application;
    TKSetNoticeHub(&application);
    EXPECT_EQ(TKNoticeHub(), &application);
    Listener listener;
    TKAppListen(&listener, TKNoticeRefresh);
    EXPECT_EQ(Records(application), 1u);
    TKAppUnlisten(&listener, TKNoticeRefresh);
    TKSetNoticeHub(nullptr);
    EXPECT_EQ(TKNoticeHub(), own);
}
