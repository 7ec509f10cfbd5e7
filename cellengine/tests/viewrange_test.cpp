// The current range of a view: ranges made current in turn with the events about the range that
// gives way and the one that comes, a document change told to the document and by its own event,
// refusals, the item that holds the range, and an embedding owner that hears the events.
#include "cellengine/cenotify.h"
#include "cellengine/ceviewrange.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkviewiface.h"
#include "testsupport/engine/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

const char* EventName(uint32_t event)
{
    switch (event) {
    case kTKEventActivated:
        return "current";
    case kTKEventDeactivated:
        return "left";
    case kCEEventRangeOtherDocument:
        return "other document";
    default:
        return "?";
    }
}

// Declared ahead because Range's data logs names, while the body needs the complete Range type for
// its cast.
std::string NameOf(TKcObject* object);

// A workbook: a model whose context is told when it loses the current range; its pages hold
// the ranges.
class Book final : public TKcListMViewDSet, public TKcContext {
public:
    explicit Book(const char* name) : TKcListMViewDSet(0, nullptr, kTKModeBase), name(name)
    {
        TKConstructed(this, 0);
    }
    TKClassId GetViewDataClass(TKcObject*) override { return 0; }
    TKcContext* GetContext27() override { return this; }
    uint32_t OptionWord() override { return 0; }
    // Logged when the current range moves to another workbook, as from b to c below. The move from
    // a to b, between two pages of one workbook, leaves no such line.
    void LostCurrentRange() override { g_log.push_back(name + " lost the range"); }
    std::string name;
};

class Page final : public TKcListDSet {
public:
    explicit Page(TKcNRoot* owner) : TKcListDSet(0, owner, kTKModeBase) { TKConstructed(this, 0); }
};

class Range final : public TKcNRoot {
public:
    // IsSelectable and Substitute answer from fields of the range, so a test can make a range
    // refuse, or put another in its place, by setting a field.
    struct View final : TKcViewIface {
        explicit View(Range* r) : range(r) {}
        TKcObject* GetNamedObject() override { return range; }
        uint32_t IsSelectable() override { return range->selectable; }
        TKcObject* Substitute() override { return range->standIn; }
        void* CastTo(TKClassId id) override
        {
            // The pointer is brought to the trait's own type before it becomes void*, since a
            // void* carries no type from which its address could be adjusted later. Other ids go
            // to the base class.
            if (id == kTKTraitSelectionEvents) return static_cast<CERangeViewData*>(&range->data);
            return TKcViewIface::CastTo(id);
        }
        void SetActive(uint32_t flag) override
        {
            g_log.push_back(range->name + (flag ? " active" : " inactive"));
        }
        Range* range;
    };
    struct Data final : CERangeViewData {
        explicit Data(Range* r) : range(r) {}
        uint32_t RangeEvent(uint32_t event, TKcObject* about) override
        {
            g_log.push_back(range->name + " hears " + EventName(event) + " " + NameOf(about));
            return 0;
        }
        // sharedWith is null by default, so the answer is no for an actual range until a test sets
        // the field.
        uint32_t Shows(TKcObject* other) override { return other == range->sharedWith; }
        Range* range;
    };
    Range(TKcNRoot* owner, const char* name) : TKcNRoot(owner), name(name) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        // Gives out the member view as the range's view interface. Page has no such override, and
        // page1 is refused for that reason in the test of refusals.
        if (id == kTKTraitViewIface) return static_cast<TKcViewIface*>(&view);
        return TKcNRoot::CastTo(id);
    }
    std::string name;
    uint32_t selectable = 1;
    TKcObject* standIn = nullptr;
    TKcObject* sharedWith = nullptr;
    // Both members are built before the constructor's body runs. They merely store the pointer to
    // the range, so nothing is read from it while it is unfinished, and they live as long as it
    // does.
    View view{this};
    Data data{this};
};

std::string NameOf(TKcObject* object)
{
    // The cast gives null both for a null pointer and for an object that is not a Range, so both
    // are logged as "none".
    auto* r = dynamic_cast<Range*>(object);
    return r ? r->name : "none";
}

class Sink final : public CERangeEventSink {
public:
    explicit Sink(const char* who) : who(who) {}
    uint32_t RangeEvent(uint32_t event, TKcObject* range) override
    {
        g_log.push_back(who + ": " + EventName(event) + " " + NameOf(range));
        return 0;
    }
    std::string who;
};

class TestView final : public CEcRangeView {
public:
    // The view has two possible listeners, and the prefix of a log line, "view" or "owner", tells
    // which one the event went to.
    CERangeEventSink* EventPart() override { return &events; }
    CERangeEventSink* Owner() override { return &owner; }
    void QueueRefresh() override { ++refreshes; }
    Sink events{"view"};
    Sink owner{"owner"};
    int refreshes = 0;
};

class ViewRangeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_log.clear();
        book1 = new (kTKAllocUnmanaged, kTKGeneralPool) Book("book1");
        book2 = new (kTKAllocUnmanaged, kTKGeneralPool) Book("book2");
        page1 = Add(book1, new (kTKAllocUnmanaged, kTKGeneralPool) Page(book1));
        page2 = Add(book1, new (kTKAllocUnmanaged, kTKGeneralPool) Page(book1));
        a = Add(page1, new (kTKAllocUnmanaged, kTKGeneralPool) Range(page1, "a"));
        b = Add(page2, new (kTKAllocUnmanaged, kTKGeneralPool) Range(page2, "b"));
        // c has no page around it, so that the item recorded for it must be the range itself.
        c = Add(book2, new (kTKAllocUnmanaged, kTKGeneralPool) Range(book2, "c"));
    }
    void TearDown() override
    {
        // The view refers to ranges and pages inside the books, so it goes before them.
        view.reset();
        delete book1;
        delete book2;
        EngineTest::TearDown();
    }
    template <typename T>
    static T* Add(TKcDSet* set, T* child)
    {
        set->AddChild(child, 0);
        return child;
    }
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }

    Book* book1 = nullptr;
    Book* book2 = nullptr;
    Page* page1 = nullptr;
    Page* page2 = nullptr;
    Range* a = nullptr;
    Range* b = nullptr;
    Range* c = nullptr;
    std::unique_ptr<TestView> view = std::make_unique<TestView>();
};

using Log = std::vector<std::string>;

TEST_F(ViewRangeTest, SwitchingRangesSendsTheirEventsAndADocumentChangeOnce)
{
    // With 1 as the fourth argument the range's own data hears that it is current. The calls for b
    // and c below pass 0, and no such line is logged for them.
    ASSERT_EQ(TKViewSetCurrentRange(view.get(), a, nullptr, 1, 1), 1u);
    // Nothing was current before, so no range is told that it was left, yet the first range still
    // counts as a change of document.
    EXPECT_EQ(Take(), (Log{"a active", "a hears current a", "view: current a", "view: other document a"}));
    EXPECT_EQ(view->item.object, static_cast<TKcSafeObj*>(page1)) << "the page that holds the range";
    EXPECT_EQ(view->refreshes, 1);

    EXPECT_EQ(TKViewSetCurrentRange(view.get(), a, nullptr, 1, 1), 1u);
    EXPECT_TRUE(Take().empty()) << "the current range made current again";

    ASSERT_EQ(TKViewSetCurrentRange(view.get(), b, nullptr, 0, 1), 1u);
    // a gets all its events before b turns active. Both lie in book1, so no "other document" line
    // follows.
    EXPECT_EQ(Take(), (Log{"a inactive", "a hears left a", "view: left a", "b active", "view: current b"}));
    EXPECT_EQ(view->previous.object, static_cast<TKcSafeObj*>(a));
    EXPECT_EQ(view->item.object, static_cast<TKcSafeObj*>(page2));

    ASSERT_EQ(TKViewSetCurrentRange(view.get(), c, nullptr, 0, 0), 1u);
    // The workbook that loses the range is told before b turns inactive, and the document event
    // comes last, when c is already current.
    EXPECT_EQ(Take(), (Log{"book1 lost the range", "b inactive", "b hears left b", "view: left b", "c active",
                           "view: current c", "view: other document c"}));
    EXPECT_EQ(view->item.object, static_cast<TKcSafeObj*>(c)) << "a first-level item of its book";
    // Two refreshes for three moves and one repeated call, as many as there were document changes
    // in the logs.
    EXPECT_EQ(view->refreshes, 2);
}

// The new range's view data already shows it: the range that gives way need not hear of it.
TEST_F(ViewRangeTest, TheRangeThatGivesWayIsNotToldWhenTheNewOnesViewDataShowsIt)
{
    // a's data now says yes when asked about a itself. That keeps "b hears left b" out of the log
    // below, while the view's own sink still gets the event.
    a->sharedWith = a;
    TKViewSetCurrentRange(view.get(), b, nullptr, 0, 0);
    Take();
    TKViewSetCurrentRange(view.get(), a, nullptr, 0, 0);
    EXPECT_EQ(Take(), (Log{"b inactive", "view: left b", "a active", "view: current a"}));
}

TEST_F(ViewRangeTest, RefusedRangesLeaveTheCurrentRangeAlone)
{
    TKViewSetCurrentRange(view.get(), a, nullptr, 0, 0);
    Take();
    b->selectable = 0;
    EXPECT_EQ(TKViewSetCurrentRange(view.get(), b, nullptr, 0, 0), 0u);
    // c is selectable, so its refusal comes from this field, whereas b was refused by its own
    // answer.
    view->required = 0x01181400;
    EXPECT_EQ(TKViewSetCurrentRange(view.get(), c, nullptr, 0, 0), 0u);
    EXPECT_EQ(TKViewSetCurrentRange(view.get(), page1, nullptr, 0, 0), 0u) << "no view interface";
    // The refusal has to come before the first event: had a been told to give way, the log would
    // hold lines although a stays current.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(view->current.object, static_cast<TKcSafeObj*>(a));
}

TEST_F(ViewRangeTest, AStandInBecomesCurrentAndAnEmbeddingOwnerHearsTheEvents)
{
    // The view is asked for a but takes b, and the log holds no line about a.
    a->standIn = b;
    view->flags |= kCEViewOwnerHearsEvents;
    TKViewSetCurrentRange(view.get(), a, page2, 0, 1);
    EXPECT_EQ(Take(), (Log{"b active", "owner: current b", "owner: other document b"}));
    EXPECT_EQ(view->current.object, static_cast<TKcSafeObj*>(b));
    // page2 was passed as the third argument, and it is also the page that holds b.
    EXPECT_EQ(view->item.object, static_cast<TKcSafeObj*>(page2));
    EXPECT_EQ(view->refreshes, 0) << "the owner shows it";

    // Null clears the view: b gives way with its usual events, nothing takes its place, and both
    // the current range and the item end up null.
    TKViewSetCurrentRange(view.get(), nullptr, nullptr, 0, 0);
    EXPECT_EQ(Take(), (Log{"b inactive", "owner: left b"}));
    EXPECT_EQ(view->current.object, nullptr);
    EXPECT_EQ(view->item.object, nullptr);
}

}  // namespace
