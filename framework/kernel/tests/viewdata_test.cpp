// View data and model-view data sets: views made and found, closed with their windows,
// deleted undoably with their model, saved with it and loaded back.
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tktool.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <string>
#include <vector>

namespace {

// Both classes below take their ids from this group, and the single registry entry, made from
// View::kId, leads to the tool that creates either of them.
constexpr uint32_t kGroup = 13;

class View : public TKcViewData {
public:
    static constexpr TKClassId kId = TKMakeClassId(kGroup, 2);
    // The base class gets kTKModeBase and the caller's mode goes to TKConstructed here, so
    // construction is announced once, when the View part is in place. Model and Desk do the same.
    View(TKcNRoot* owner, uint16_t mode) : TKcViewData(owner, kTKModeBase) { TKConstructed(this, mode); }
    TKClassId GetClassId() override { return kId; }
};

class Model : public TKcListMViewDSet {
public:
    static constexpr TKClassId kId = TKMakeClassId(kGroup, 1);
    Model(uintptr_t tool, TKcNRoot* owner, uint16_t mode) : TKcListMViewDSet(tool, owner, kTKModeBase)
    {
        TKConstructed(this, mode);
    }
    TKClassId GetClassId() override { return kId; }
    // Decides what TKDSetNewView creates for a model; the answer is View whatever object is to be
    // shown.
    TKClassId GetViewDataClass(TKcObject*) override { return View::kId; }
};

// The owner of a model: its view of the model is the one the test names.
class Desk : public TKcListDSet {
public:
    Desk() : TKcListDSet(0, nullptr, kTKModeBase) { TKConstructed(this, 0); }
    // Answers with whatever the test has put in shown, null at first, without looking at the
    // object asked about.
    TKcViewData* ViewOf(TKcObject*) override { return shown; }
    // Borrowed: the desk neither counts nor deletes it.
    TKcViewData* shown = nullptr;
};

class Tool final : public TKcTool {
public:
    Tool() : TKcTool(0, 0) {}
    // Makes the two test classes by id, for new views as well as for objects read from an archive,
    // and answers null for any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode) override
    {
        auto* named =
            owner ? static_cast<TKcNRoot*>(static_cast<TKcObject*>(owner->CastTo(kTKcNRootId))) : nullptr;
        if (classId == View::kId) return new (kTKAllocUnmanaged, kTKGeneralPool) View(named, mode);
        if (classId == Model::kId)
            return new (kTKAllocUnmanaged, kTKGeneralPool)
                Model(reinterpret_cast<uintptr_t>(this), named, mode);
        return nullptr;
    }
};

// A window part: closing it goes through the window closer.
class WindowPart final : public TKcViewPart {
public:
    using TKcViewPart::TKcViewPart;
    void* CastTo(TKClassId id) override
    {
        // Answering to the window id is what sets this part apart from a plain TKcViewPart; it
        // gives the TKcObject address, as callers of CastTo expect. Other ids go to the base
        // class.
        return id == kTKcWindowId ? static_cast<TKcObject*>(this) : TKcViewPart::CastTo(id);
    }
};

// The closer is a plain function with no context argument, so its calls are recorded in a global,
// which SetUp empties for each test.
std::vector<std::pair<TKcObject*, uint16_t>> gClosed;

// Stands in for the window system. The call is noted first, while the window surely exists; mode 0
// then destroys it at once, and any other mode deletes it undoably so that an undo can bring it
// back.
void Close(TKcObject* window, uint16_t mode)
{
    gClosed.push_back({window, mode});
    if (mode == 0)
        delete window;
    else
        window->UndoableDelete();
}

// Sets up what views need in order to exist: a registry whose one entry leads to Tool, and a model
// made with that tool. TKDSetNewView then gets its views through Tool::CreateObject, and Views
// reads them back from the model's list.
class ViewDataTest : public KernelObjectTest {
protected:
    static void SetUpTestSuite()
    {
        TKMMInit();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    }
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        tool = new (kTKAllocUnmanaged, kTKGeneralPool) Tool;
        entry = {TKToolIdOf(View::kId), 0, nullptr, nullptr, nullptr, tool};
        registry.tools = &entry;
        registry.toolCount = 1;
        TKSetAppToolRegistry(&registry);
        model = NewModel();
        gClosed.clear();
    }
    void TearDown() override
    {
        // The model goes first, with the views it still has, while the tool it was made with and
        // the registry are still there.
        delete model;
        TKSetAppToolRegistry(nullptr);
        // Otherwise windows in a later test would still be closed through Close.
        TKSetWindowCloser(nullptr);
        delete tool;
        KernelObjectTest::TearDown();
    }
    Model* NewModel(TKcNRoot* owner = nullptr)
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool) Model(reinterpret_cast<uintptr_t>(tool), owner, 0);
    }
    static std::vector<TKcViewData*> Views(TKcMViewDSet* m)
    {
        std::vector<TKcViewData*> views;
        // The list is a ring that ends at its own sentinel, not at null. The views come out in
        // list order, so comparing the vectors checks the order too.
        for (TKListLink* l = m->views.First(); l != &m->views.sentinel; l = l->next)
            views.push_back(static_cast<TKcViewData*>(l->object));
        return views;
    }

    Tool* tool = nullptr;
    TKToolEntry entry{};
    TKToolRegistry registry;
    Model* model = nullptr;
};

TEST_F(ViewDataTest, NewViewsShowTheirObjectAndAreFoundThroughTheOwner)
{
    TKcViewData* v1 = TKDSetNewView(model, model, 0, false);
    TKcViewData* v2 = TKDSetNewView(model, model, 0, false);
    ASSERT_TRUE(v1 && v2);
    EXPECT_EQ(Views(model), (std::vector<TKcViewData*>{v1, v2}));
    EXPECT_EQ(v1->Viewed(), model);
    EXPECT_EQ(v1->owner, model);
    EXPECT_EQ(model->ViewOf(model), nullptr);  // no owner to ask

    Desk desk;
    Model* inner = NewModel(&desk);
    // The view belongs to inner but shows v2, itself a view of the outer model. ViewOf asks the
    // owner for its view and then looks for the one of inner's views that shows it: with v1 there
    // is none, with v2 it is this one.
    TKcViewData* ofOwnerView = TKDSetNewView(inner, v2, 0, false);
    EXPECT_EQ(inner->ViewOf(inner), nullptr);  // the owner answers nothing
    desk.shown = v1;
    EXPECT_EQ(inner->ViewOf(inner), nullptr);  // no view of inner shows v1
    desk.shown = v2;
    EXPECT_EQ(inner->ViewOf(inner), ofOwnerView);
    // Must go before the desk, its owner, which ends with the scope.
    delete inner;
}

TEST_F(ViewDataTest, ADeletedViewLeavesItsModel)
{
    TKcViewData* v1 = TKDSetNewView(model, model, 0, false);
    TKcViewData* v2 = TKDSetNewView(model, model, 0, false);
    delete v1;
    EXPECT_EQ(Views(model), (std::vector<TKcViewData*>{v2}));
    EXPECT_EQ(model->useCount, 1);  // the remaining view's cell

    // Owned by the model but never entered in its list, so its destructor must cope with finding
    // no cell to remove.
    View* loose = new (kTKAllocUnmanaged, kTKGeneralPool) View(model, 0);  // in no list
    delete loose;
    EXPECT_EQ(Views(model), (std::vector<TKcViewData*>{v2}));
}

TEST_F(ViewDataTest, AnUndoneDeletionOfTheModelBringsBackItsViewsInOrder)
{
    TKcViewData* v1 = TKDSetNewView(model, model, 0, false);
    TKcViewData* v2 = TKDSetNewView(model, model, 0, false);
    Step([&] { TKObjectDelete(nullptr, model, kTKUndoMode); });
    EXPECT_TRUE(model->views.Empty());
    // The views can still be read here, because an undoable deletion only detaches them and keeps
    // the objects for the undo.
    EXPECT_EQ(v1->Viewed(), nullptr);
    TKUndoPerform(nullptr);
    // Both the contents and the order must return. The model has to be whole again as well, since
    // TearDown deletes it.
    EXPECT_EQ(Views(model), (std::vector<TKcViewData*>{v1, v2}));
    EXPECT_EQ(v2->Viewed(), model);
}

TEST_F(ViewDataTest, WindowsCloseWithTheirViewAndComeBackWithUndo)
{
    TKSetWindowCloser(Close);
    TKcViewData* view = TKDSetNewView(model, model, 0, false);
    auto* window = new (kTKAllocUnmanaged, kTKGeneralPool) WindowPart(view, 0);
    // Not a window, so the closer is never called for it: each deletion below adds one entry to
    // gClosed, not two.
    auto* plain = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewPart(view, 0);
    // Part numbers are one more than the index in parts: the part at index 0 has number 1.
    window->partNumber = 1;
    plain->partNumber = 2;
    view->parts[0] = window;
    view->parts[1] = plain;

    // The closer receives the mode of the deletion, here kTKUndoMode, so the window is deleted in
    // the same step as its view and returns with it.
    Step([&] { TKObjectDelete(model, view, kTKUndoMode); });
    ASSERT_EQ(gClosed.size(), 1u);
    EXPECT_EQ(gClosed[0], std::make_pair(static_cast<TKcObject*>(window), kTKUndoMode));
    EXPECT_EQ(view->parts[0], nullptr);
    EXPECT_EQ(view->parts[1], nullptr);
    TKUndoPerform(nullptr);
    EXPECT_EQ(view->parts[0], window);
    EXPECT_EQ(view->parts[1], plain);
    EXPECT_EQ(plain->partNumber, 2);
    EXPECT_EQ(Views(model), (std::vector<TKcViewData*>{view}));

    delete view;  // outright: the window is closed, the plain part destroyed
    ASSERT_EQ(gClosed.size(), 2u);
    // The window is gone by now; only its address is compared.
    EXPECT_EQ(gClosed[1], std::make_pair(static_cast<TKcObject*>(window), uint16_t(0)));
    EXPECT_TRUE(model->views.Empty());
}

TEST_F(ViewDataTest, BoundsPartsAndNames)
{
    TKcViewData* view = TKDSetNewView(model, model, 0, false);
    // Filled with 7 so that the zeros must have been written by the call.
    int32_t rect[4] = {7, 7, 7, 7};
    TKViewDataGetBounds(view, rect);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{0, 0, 0, 0}));

    TKcViewPart part(view, kTKModeNotNew);
    EXPECT_EQ(part.CastTo(0), nullptr);
    EXPECT_EQ(part.CastTo(kTKTraitViewPart), &part);

    model->SetName("Book1");
    char name[kTKNameBytes];
    // The view has no name of its own and gives that of the object it shows, while HasName stays
    // false.
    view->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Book1");
    EXPECT_FALSE(view->HasName());
    // Owned by the named model but showing nothing: its empty name proves that the name comes from
    // the viewed object and not from the owner.
    View blank(model, kTKModeNotNew);
    blank.GetName(name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(blank.AcceptsArchive(nullptr), 0);  // shows nothing
}

// Only a damaged file makes views that view each other: they name nothing and are not saved,
// where they called each other until the stack ran out.
TEST_F(ViewDataTest, ViewsThatViewEachOtherNameNothingAndAreNotSaved)
{
    TKcViewData* a = TKDSetNewView(model, model, 0, false);
    TKcViewData* b = TKDSetNewView(model, model, 0, false);
    TKPtrAssign(&a->viewed, b);
    TKPtrAssign(&b->viewed, a);
    // Starts as "x" to show that GetName writes an empty string and does not just leave the buffer
    // alone.
    char name[kTKNameBytes] = "x";
    a->GetName(name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(a->AcceptsArchive(nullptr), 0);
    // A chain without a loop names what it ends at.
    model->SetName("Book1");
    // Now a shows b and b shows the model, so the name is found two steps away. This also breaks
    // the loop before TearDown deletes the views.
    TKPtrAssign(&b->viewed, model);
    a->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Book1");
}

// Saves and loads through one memory stream. A test calls Writing first and Reading afterwards;
// both fill the same record, and the object numbers and the load map stay the same across the two.
class ViewArchiveTest : public ViewDataTest {
protected:
    void SetUp() override
    {
        ViewDataTest::SetUp();
        stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
        archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
    }
    void TearDown() override
    {
        // Lets go of loaded objects first, while the tool and registry they were made with still
        // exist.
        TKLoadMapFree(&map);
        delete archive;
        delete stream;
        ViewDataTest::TearDown();
    }
    TKArchiveRecord* Writing(uint32_t flags)
    {
        archive->Open(stream, kTKArchiveWriting);
        record = {flags, 1, nullptr, archive, &numbers, &map};
        return &record;
    }
    // Ends the writing and goes back to the start of the stream, so everything to be read must
    // have been written before. The pass is 2 here, so marks made in pass 1 of the save do not
    // count for the load.
    TKArchiveRecord* Reading(uint32_t flags)
    {
        archive->Close();
        stream->Seek(0, kTKSeekStart);
        archive->Open(stream, kTKArchiveReading);
        record = {flags, 2, archive, nullptr, &numbers, &map};
        return &record;
    }

    TKcMemoryStream* stream = nullptr;
    TKcStreamArchive* archive = nullptr;
    TKObjectNumbers numbers;
    TKLoadMap map;
    TKArchiveRecord record{};
};

TEST_F(ViewArchiveTest, ADeepSaveKeepsTheViewsThatAcceptTheArchive)
{
    TKDSetNewView(model, model, 0, false);
    // The middle one of three views is kept out of the save, so two must come back.
    TKDSetNewView(model, model, 0, false)->viewFlags |= kTKViewNotSaved;
    TKDSetNewView(model, model, 0, false);
    TKArchiveWriteObject(Writing(kTKPersistDeep), model);

    TKcObject* loaded = TKArchiveReadObject(Reading(kTKPersistDeep), nullptr);
    // References by number are settled only here, so Viewed() can be relied on after this call and
    // not before.
    TKResolveLoadFixups(&map);
    auto* copy = static_cast<Model*>(loaded);
    ASSERT_EQ(Views(copy).size(), 2u);
    for (TKcViewData* view : Views(copy)) {
        EXPECT_EQ(view->owner, copy);
        EXPECT_EQ(view->Viewed(), copy);
    }
    // No record is left, so the load consumed exactly what the save wrote.
    EXPECT_FALSE(archive->Peek(nullptr, nullptr));
    delete copy;
}

TEST_F(ViewArchiveTest, ViewStateFillsTheExistingViewsAndSkipsTheRest)
{
    record.pass = 1;  // the pass of the save: only the views marked in it are written
    for (int i = 0; i < 3; ++i) TKPersistMarkPass(TKDSetNewView(model, model, 0, false), &record);
    // A fourth view without a mark: it is not written, so the archive holds three view states.
    TKDSetNewView(model, model, 0, false);
    // Called directly and not through TKArchiveWriteObject, because the state is later loaded into
    // a model that already exists.
    model->Save(Writing(kTKPersistViewState));

    Model* other = NewModel();
    // The views of other start out showing this model, which makes it visible that loading
    // redirects them.
    Model* shownBefore = NewModel();
    TKcViewData* a = TKDSetNewView(other, shownBefore, 0, false);
    TKcViewData* b = TKDSetNewView(other, shownBefore, 0, false);
    // Three states meet two views: the first two fill a and b, the third is read past without
    // making a view. The closing Peek shows that it was not left in the stream.
    other->Load(Reading(kTKPersistViewState));
    TKResolveLoadFixups(&map);
    EXPECT_EQ(Views(other), (std::vector<TKcViewData*>{a, b}));
    EXPECT_EQ(a->Viewed(), other);  // the model's number now names the model loaded under it
    EXPECT_EQ(b->Viewed(), other);
    EXPECT_FALSE(archive->Peek(nullptr, nullptr));
    delete other;
    delete shownBefore;
}

TEST_F(ViewArchiveTest, ADamagedListLeavesNothingBehind)
{
    TKDSetNewView(model, model, 0, false);
    TKArchiveWriteObject(Writing(kTKPersistDeep), model);
    // The archive has to be done with the stream before the bytes are taken out, and before the
    // stream is replaced below.
    archive->Close();
    std::string bytes(stream->Size(), '\0');
    stream->Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
    bytes.resize(bytes.size() - 12);  // the end of the list and of the model are gone
    delete stream;
    stream = new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0);
    stream->Write(bytes.data(), uint32_t(bytes.size()));

    // The exception means no object is returned, so the load map is all that still leads to the
    // half-loaded model.
    const TKCaught caught = TKCatch([&] { TKArchiveReadObject(Reading(kTKPersistDeep), nullptr); });
    EXPECT_EQ(caught.code, kTKErrReadFailed);
    TKLoadMapFree(&map);  // the map's hold on the half-loaded model goes last
}

TEST_F(ViewArchiveTest, AViewListHoldingAnotherObjectIsRefused)
{
    Model* notAView = NewModel();
    notAView->AddRef(0);  // numbered: the load map holds the object read, and lets go before it goes
    TKArchiveRecord* w = Writing(kTKPersistDeep);
    // The object is written record by record, since saving a real model would put only views in
    // its list. Begin and end carry the same class id, so the only thing wrong is what the list
    // holds.
    archive->BeginRecord(kTKTagObjectBegin);
    TKArchivePutWord(archive, Model::kId);
    archive->EndRecord();
    TKArchiveBeginList(w);
    // A whole, readable object, but a Model where the loader expects a view; taken as a view it
    // would be used through the wrong type.
    TKArchiveWriteObject(w, notAView);
    TKArchiveEndList(w);
    archive->BeginRecord(kTKTagObjectEnd);
    TKArchivePutWord(archive, Model::kId);
    archive->EndRecord();
    delete notAView;

    EXPECT_EQ(TKCatch([&] { TKArchiveReadObject(Reading(kTKPersistDeep), nullptr); }).code,
              kTKErrTruncateFailed);
}

}  // namespace
