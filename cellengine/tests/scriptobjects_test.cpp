// Script objects made on demand: a holder hands out the same range selector or run object on
// every read; a range pick in the active document window ends with Enter (the selection when
// it is a range) or Escape (none) and answers at once without a window; the application's
// Windows collection walks, counts and finds the windows of every open document in order.
#include "testsupport/shell/app_fixture.h"
#include "testsupport/shell/archive_fixture.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdscriptobjects.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknroot.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A range of cells as far as a pick sees one: it answers TDcRange and is named by its cells.
class FakeRange final : public TKcNRoot {
public:
    // The parameter hides the member of the same name, so the initialiser copies the text into the
    // member, and the range keeps its own copy of the cells' name.
    FakeRange(TKcNRoot* owner, const char* cells) : TKcNRoot(owner), cells(cells) { TKConstructed(this, 0); }
    // CastTo answers an untyped pointer, so the address must be that of the TKcObject part, which
    // is what callers turn it back into. An id other than the range's goes to the base class.
    void* CastTo(TKClassId id) override
    {
        if (id == kVRDcRangeId) return static_cast<TKcObject*>(this);
        return TKcNRoot::CastTo(id);
    }
    bool HasName() override { return true; }
    // A name longer than the buffer is cut to size - 1 characters and still ends with a zero.
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", cells.c_str()); }
    std::string cells;
};

// Runs once while a pick waits: what a user does in the window.
class User final : public TKcTask {
public:
    // The period tells the two uses in Pick apart: 0 for the key press, which is due at once, and
    // 5000 for the guard that waits five seconds.
    User(std::function<void()> act, uint32_t period)
        : TKcTask("User", nullptr, 200, period, 1, kTKModeBase), act(std::move(act))
    {
        TKConstructed(this, 0);
    }
    // The task takes itself away after its one act, so a pointer kept to it must not be used once
    // it has run. Pick therefore destroys its guard only while timedOut is still false.
    void Run() override
    {
        act();
        TKTaskDestroy(this);
    }
    std::function<void()> act;
};

// Open fills documents and views in the order of opening, and the tests rely on that order when
// they index views. The documents belong to the fixture, while a holder belongs to the test that
// asked for it.
class ScriptObjectsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
    }
    // Each document leaves the file index before it is deleted, so the index never keeps a pointer
    // to a dead one. The base goes down last because the index is reached through the application.
    void TearDown() override
    {
        for (VRDcCNVardle* d : documents) {
            VRDRemoveFromFileIndex(app, d);
            delete d;
        }
        AppTest::TearDown();
    }
    // A document with the number of windows in the main frame, entered in the file index.
    VRDcCNVardle* Open(const char* path, int windows)
    {
        auto* doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        documents.push_back(doc);
        VRDContainerSetFileName(doc, VRDNewFileName(path), false);
        for (int i = 0; i < windows; ++i) {
            // The untyped answer of CastTo is read as TKcObject first and only then narrowed to
            // the view's class, since a direct cast from void* would make no pointer adjustment.
            auto* view = static_cast<VRDcCNVDS*>(
                static_cast<TKcObject*>(TKDSetNewView(doc, doc, 0, true)->CastTo(kVRDcCNVDSId)));
            app->OpenViewWindow(view);
            views.push_back(view);
        }
        VRDAddToFileIndex(app, doc, nullptr, false);
        return doc;
    }
    // The caller deletes the holder. A failed creation is only recorded here, as a fatal assertion
    // cannot be used in a function that returns a value.
    TKcObject* Holder(TKClassId id)
    {
        TKcObject* made = tool->CreateObject(id, app, nullptr, kTKAllocUnmanaged);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The pointer is taken out before the record is cleared. Read adds no reference of its own, so
    // the answer is to be used only while its holder lives. An empty record gives null.
    static TKcObject* Read(TKcObject* object, uint32_t id)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKInvokeById(object, 0, id, &value, 0);
        auto* answer = (value.flags & kTKValEmpty) ? nullptr : reinterpret_cast<TKcObject*>(value.payload);
        TKValueClear(&value);
        return answer;
    }
    // The command's result after a pick in which the user presses the key.
    TKValue Pick(TKcObject* selector, uint32_t command, WPARAM key, TKcObject* context = nullptr)
    {
        // The guard's function holds a reference to this local, so the guard must be gone before
        // Pick returns: either it has run or it is destroyed below.
        bool timedOut = false;
        new (kTKAllocUnmanaged, kTKGeneralPool) User(
            [key] {
                TKcWindow* focus = TKGetFocus();
                // A failure here leaves only this function, not Pick. No key is posted then, and
                // the guard ends the pick.
                ASSERT_NE(focus, nullptr);
                // The key is posted, not sent, so it arrives through the message queue like a
                // typed one. The last argument is a repeat count of one.
                PostMessageA(focus->nativeWindow, WM_KEYDOWN, key, 1);
            },
            0);
        // A pick the key does not end is ended after five seconds, and the test fails.
        auto* guard = new (kTKAllocUnmanaged, kTKGeneralPool) User(
            [&] {
                timedOut = true;
                static_cast<VRDcRangeSelector*>(selector)->listener.SelectionEnded(false);
            },
            5000);
        TKArgList args(1);
        uint32_t count = 0;
        // The argument list has room for one object, but without a context the count stays 0 and
        // the command sees no arguments.
        if (context) {
            args.SetObject(0, context);
            count = 1;
        }
        TKValue result;
        TKValueInitRecord(&result);
        TKExecuteCommand(selector, &result, command, args.Records(), count, 0, 0);
        if (!timedOut) TKTaskDestroy(guard);
        EXPECT_FALSE(timedOut) << "the key did not end the pick";
        return result;
    }
    std::vector<VRDcCNVardle*> documents;
    std::vector<VRDcCNVDS*> views;
};

TEST_F(ScriptObjectsTest, HoldersHandOutTheSameObjectOnEveryRead)
{
    TKcObject* holder = Holder(kVRDcHasRangeSelectorId);
    TKcObject* selector = Read(holder, kVRDPropRangeSelector);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(Read(holder, kVRDPropRangeSelector), selector);
    EXPECT_NE(selector->CastTo(kVRDcRangeSelectorId), nullptr);
    EXPECT_NE(selector->CastTo(kVRDTraitRangeSelector), nullptr);
    EXPECT_NE(selector->CastTo(kTKTraitRangeDialogLink), nullptr);
    // The sub-object reports the class id of its holder. What it is itself shows in CastTo and in
    // its OLE class tag.
    EXPECT_EQ(selector->GetClassId(), kVRDcHasRangeSelectorId);
    EXPECT_EQ(selector->GetOleClassTag(), kVRDRangeSelectorTag);

    TKcObject* runHolder = Holder(kVRDcHasRunId);
    TKcObject* run = Read(runHolder, kVRDPropRun);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Read(runHolder, kVRDPropRun), run);
    EXPECT_EQ(run->GetClassId(), kVRDcHasRunId);
    EXPECT_EQ(run->GetOleClassTag(), kVRDRunTag);
    EXPECT_EQ(Raised([&] { TKExecuteCommand(run, nullptr, kVRDCmdRunFunction, nullptr, 0, 0, 0); }), 0u);
    delete holder;
    delete runHolder;
    RunTasks();  // the sub-objects' deletion
}

// No document is opened, so there is no window to pick in. The command runs directly and not
// through Pick, so no key and no guard is there to end a wait.
TEST_F(ScriptObjectsTest, APickWithoutADocumentWindowAnswersAtOnce)
{
    TKcObject* holder = Holder(kVRDcHasRangeSelectorId);
    TKcObject* selector = Read(holder, kVRDPropRangeSelector);
    TKValue result;
    TKValueInitRecord(&result);
    EXPECT_EQ(Raised([&] { TKExecuteCommand(selector, &result, kVRDCmdGetRange, nullptr, 0, 0, 0); }), 0u);
    EXPECT_TRUE(result.flags & kTKValEmpty) << "nothing was picked";
    TKValueClear(&result);
    delete holder;
    RunTasks();
}

TEST_F(ScriptObjectsTest, EnterEndsAPickWithTheSelectedRangeAndEscapeWithNone)
{
    VRDcCNVardle* doc = Open("Z:\\PICK.VYN", 1);
    VRDcCNVardle* other = Open("Z:\\OTHER.VYN", 1);
    TKcWindow* frame = views[0]->frame;
    ASSERT_NE(frame, nullptr);
    // Pick posts its key to the window with the focus, and the other document was opened later, so
    // the first document's window is given the focus and made the active MDI child expressly.
    TKSetFocus(frame, 0);
    SendMessageA(MainFrame()->MdiClient(), WM_MDIACTIVATE, WPARAM(frame->nativeWindow), 0);
    auto* range = new (kTKAllocUnmanaged, kTKGeneralPool) FakeRange(doc, "A:B2..A:C4");
    // The test's own reference keeps the range through all four picks, whose result records are
    // cleared one by one. It is given back just before the range is deleted.
    range->AddRef(0);
    TKSetActiveView(range);
    TKcObject* holder = Holder(kVRDcHasRangeSelectorId);
    TKcObject* selector = Read(holder, kVRDPropRangeSelector);

    TKValue picked = Pick(selector, kVRDCmdGetRange, VK_RETURN);
    EXPECT_EQ(reinterpret_cast<TKcObject*>(picked.payload), range);
    TKValueClear(&picked);
    EXPECT_EQ(TKAppPointingFrame()->handler, nullptr) << "the window's events go their own way again";

    // The range is still the selection here, so an empty answer shows that Escape sets it aside.
    TKValue none = Pick(selector, kVRDCmdGetRange, VK_ESCAPE);
    EXPECT_EQ(none.payload, 0u) << "Escape picks nothing";
    TKValueClear(&none);

    // The context document decides the form of the text: the range lies in doc, so with doc the
    // name is bare, and with the other document it carries more than the cells.
    TKValue same = Pick(selector, kVRDCmdGetRangeString, VK_RETURN, doc);
    ASSERT_EQ(same.type, kTKValText);
    EXPECT_STREQ(reinterpret_cast<const char*>(same.payload), "A:B2..A:C4");
    TKValueClear(&same);
    TKValue elsewhere = Pick(selector, kVRDCmdGetRangeString, VK_RETURN, other);
    ASSERT_EQ(elsewhere.type, kTKValText);
    EXPECT_NE(std::strstr(reinterpret_cast<const char*>(elsewhere.payload), "A:B2..A:C4"), nullptr);
    EXPECT_STRNE(reinterpret_cast<const char*>(elsewhere.payload), "A:B2..A:C4")
        << "a range in another document is named with its document";
    TKValueClear(&elsewhere);

    // The active view is reset before the range is deleted, so that it does not go on pointing at
    // it.
    TKSetActiveView(nullptr);
    delete holder;
    RunTasks();
    range->Release(0);
    delete range;
}

TEST_F(ScriptObjectsTest, WindowsWalksCountsAndFindsEveryDocumentsWindowsInOrder)
{
    TKcObject* windowsObject = Read(app, 0x01006004);
    ASSERT_NE(windowsObject, nullptr);
    EXPECT_EQ(Read(app, 0x01006004), windowsObject) << "made once";
    EXPECT_EQ(windowsObject->GetOleClassTag(), kVRDAppWindowsTag);
    auto* windows = static_cast<TKcEnumIface*>(windowsObject->CastTo(kTKTraitEnumIface));
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->Count(), 0u);
    // With no windows, First and Next both answer null. An iterator goes back to the collection
    // that made it, as the object behind its interface.
    TKcIterIface* empty = windows->NewIterator();
    EXPECT_EQ(empty->First(), nullptr);
    EXPECT_EQ(empty->Next(), nullptr);
    windows->DeleteObject(empty->GetNamedObject());

    Open("Z:\\ONE.VYN", 2);
    // A document without windows stands between the two others, so the walk has to pass over it
    // and go on: 2 + 0 + 2 gives the four windows counted.
    Open("Z:\\EMPTY.VYN", 0);
    Open("Z:\\TWO.VYN", 2);
    EXPECT_EQ(windows->Count(), 4u);
    TKcIterIface* it = windows->NewIterator();
    std::vector<TKcObject*> walked;
    for (TKcObject* w = it->First(); w; w = it->Next()) walked.push_back(w);
    windows->DeleteObject(it->GetNamedObject());
    const std::vector<TKcObject*> expected(views.begin(), views.end());
    EXPECT_EQ(walked, expected);

    // The second number of a key tells how the first is read. With 2 or 3 it is a position from
    // zero, so 2 finds the first window of the third document and 4 is one past the end. With 1 it
    // is the address of a name.
    struct Case {
        TKEnumKey key;
        TKcObject* found;
    };
    char name[kTKNameBytes];
    // The name is taken from the last window, put in lower case, and yet finds views[1]. The
    // second windows of both documents share a name, case does not count, and the first match in
    // order wins.
    views[3]->GetName(name, sizeof name);
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {{0, 2}, views[0]},
        {{2, 2}, views[2]},
        {{3, 3}, views[3]},
        {{4, 2}, nullptr},
        {{reinterpret_cast<uintptr_t>(lower.c_str()), 1}, views[1]},  // each document numbers its own
        {{reinterpret_cast<uintptr_t>("No such window"), 1}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(windows->FindItem(&c.key), c.found) << c.key.key;
}

}  // namespace
