// The editor's current object: it follows the user's selection within the module's document
// only while the editor shows the module, leaves an object only when it showed no script of it,
// and the spare handles go once another object is current; while the editor is open, the end of
// a run makes the object shown current.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkstreamchunk.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwview.h"
#include "script/idecallback.h"
#include "script/scerror.h"
#include "shell/vrdscriptholder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An object that can carry scripts, owned by the document it is made in.
class Scripted final : public TKcNRoot {
public:
    explicit Scripted(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
    // Only the script holder trait is answered here, with the address of the holder member, so the
    // pointer lives exactly as long as the object. Other traits go to the base.
    void* CastTo(TKClassId id) override
    {
        return id == kCETraitScriptHolder ? &holder : TKcNRoot::CastTo(id);
    }
    // Both ways of asking must find the holder, so this one forwards to CastTo.
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    // From here on the holder has a source, which is what separates an object with a script from
    // one that merely could carry one.
    void GiveScript() { holder.source = new (kTKAllocTracked, kTKGeneralPool) TKcChunkStream(0); }
    bool HasName() override { return named; }
    bool named = false;  // activated, a named object is its own named part
    TKcScriptHolder holder{this};
};

// An object of the document that holds no scripts.
class Plain final : public TKcNRoot {
public:
    // CastTo is not overridden, so a request for the script holder gets just the base class's
    // answer.
    explicit Plain(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
};

// The tests start with the editor showing the module and the runtime's current object set to the
// module's own handle. They then look at two separate things: the kVHCurrent mark on the module's
// handles, and the calls and current serial held by the runtime.
class CurrentObjectTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        runtime->editorState = 1;
        runtime->currentObject = module->moduleHandle->serial;
    }
    void TearDown() override
    {
        // Objects go before the documents that own them: other is deleted next, and the base
        // fixture is torn down last. In tests that make no second document, other is null and its
        // delete does nothing.
        for (TKcNRoot* object : objects) delete object;
        delete other;
        ModuleTest::TearDown();
    }
    // The object is recorded for TearDown, so a test must not delete it.
    Scripted* NewScripted(TKcNRoot* owner)
    {
        auto* object = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(owner);
        objects.push_back(object);
        return object;
    }
    // Gives null when the module has no handle for the object, which several tests expect. The
    // module's own handle is skipped, so it is never taken for the handle of an object.
    VHandle* HandleOf(TKcObject* object) const
    {
        for (VHandle* handle : module->handles.Handles())
            if (VHGetTarget(handle) == object && handle != module->moduleHandle) return handle;
        return nullptr;
    }
    // Builds the text form in which the runtime records a call: the name, the module's word and
    // the handle's serial, separated by spaces.
    std::string Call(const char* what, const VHandle* handle) const
    {
        return std::string(what) + " " + std::to_string(IDEModuleWord(module)) + " " +
               std::to_string(handle->serial);
    }
    bool Called(const std::string& call) const
    {
        return std::find(runtime->calls.begin(), runtime->calls.end(), call) != runtime->calls.end();
    }
    std::vector<TKcNRoot*> objects;
    VRDcCNVardle* other = nullptr;
};

TEST_F(CurrentObjectTest, TheMarkFollowsOnlyAnObjectOfTheDocumentThatTheShowingEditorCanTake)
{
    other = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    struct Case {
        const char* what;
        uint32_t editorState;
        uint32_t queueCalls;
        bool ofOtherDocument;
        bool holdsScripts;
        bool marked;
    };
    // The first row is the plain case, and each refusing row changes one thing in it. The second
    // row shows that state 0x100 with 2 is enough, while the third shows that 0x100 alone is not.
    const Case cases[] = {
        {"followed", 1, 0, false, true, true},
        {"shown but not active", 0x100 | 2, 0, false, true, true},
        {"editor not showing the module", 0x100, 0, false, true, false},
        {"calls queued", 1, 1, false, true, false},
        {"another document's object", 1, 0, true, true, false},
        {"an object without scripts", 1, 0, false, false, false},
    };
    for (const Case& c : cases) {
        runtime->editorState = c.editorState;
        tool->queueCalls = c.queueCalls;
        TKcNRoot* owner = c.ofOtherDocument ? static_cast<TKcNRoot*>(other) : static_cast<TKcNRoot*>(doc);
        TKcNRoot* object = nullptr;
        if (c.holdsScripts) {
            object = NewScripted(owner);
        } else {
            object = new (kTKAllocUnmanaged, kTKGeneralPool) Plain(owner);
            objects.push_back(object);
        }
        // Cleared after the object is made, so the calls checked below come from this one request.
        runtime->calls.clear();
        IDESetCurrentObject(module, object);
        VHandle* handle = HandleOf(object);
        // A refused object may have no handle at all, so the null test must come before the mark
        // is read.
        EXPECT_EQ(handle != nullptr && (handle->kinds & kVHCurrent), c.marked) << c.what;
        if (c.marked) {
            EXPECT_TRUE(Called(Call("add", handle))) << c.what;
        } else {
            EXPECT_TRUE(runtime->calls.empty()) << c.what;
        }
        // The count belongs to the shared tool and would otherwise stay raised after the row with
        // queued calls.
        tool->queueCalls = 0;
    }
    IDESetCurrentObject(module, nullptr);
}

TEST_F(CurrentObjectTest, TheEditorFollowsTheObjectTheUserActivates)
{
    other = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    IDEAttachRuntime(module);
    ASSERT_NE(app->frameMgr, nullptr);
    for (const bool ofDocument : {true, false}) {
        Scripted* object = NewScripted(ofDocument ? static_cast<TKcNRoot*>(doc) : other);
        object->named = true;
        // The test never calls IDESetCurrentObject itself; the mark has to come from the posted
        // activation. The name flag is set beforehand because the activated object must count as
        // its own named part.
        TKFrameMgrPostEvent(app->frameMgr, kTKEventActivated, object);
        VHandle* handle = HandleOf(object);
        EXPECT_EQ(handle != nullptr && (handle->kinds & kVHCurrent), ofDocument) << ofDocument;
    }
}

TEST_F(CurrentObjectTest, WhileTheEditorIsOpenTheEndOfARunMakesTheShownObjectCurrent)
{
    Scripted* object = NewScripted(doc);
    object->named = true;
    TKSetActiveView(object);
    struct Case {
        const char* what;
        bool editorOpen;
        bool replaying;  // the undo log replays meanwhile
        bool current;
    };
    // All rows share one object, so the row that marks it comes last; a mark left by an earlier
    // row could pass for the result of a later one.
    const Case cases[] = {
        {"the editor closed", false, false, false},
        {"while an undo replays", true, true, false},
        {"the editor open", true, false, true},
    };
    for (const Case& c : cases) {
        if (c.editorOpen) {
            ASSERT_EQ(runtime->Ask(IDEModuleWord(module), kIDEMsgEditorOpens, 0, nullptr), 0u);
        }
        if (c.replaying) {
            // Heard from an undo record's restore.
            TKUndoBeginStep(0, kTKStepUndoable, true);
            // The callback runs when TKUndoPerform plays the record back, not when it is stored,
            // so the notice arrives in the middle of the replay.
            TKUndoAlloc([](void*) { TKNoticeHub()->PostNotice(kIDENoticeRunEnded, 0); }, nullptr, 1, true);
            TKUndoCommit();
            TKUndoEndStep();
            TKUndoPerform(nullptr);
        } else {
            TKNoticeHub()->PostNotice(kIDENoticeRunEnded, 0);
        }
        VHandle* handle = HandleOf(object);
        EXPECT_EQ(handle != nullptr && (handle->kinds & kVHCurrent), c.current) << c.what;
        // Closing after each row makes the next one start from a closed editor. The first row
        // never opened it, and the message is still answered with 0.
        ASSERT_EQ(runtime->Ask(IDEModuleWord(module), kIDEMsgEditorCloses, 0, nullptr), 0u);
    }
    // The active view is reset before TearDown deletes the object it points to.
    TKSetActiveView(nullptr);
}

TEST_F(CurrentObjectTest, TheEditorLeavesAnObjectOnlyWhenItShowedNoScriptOfIt)
{
    struct Case {
        const char* what;
        bool previousIsModule;
        bool previousHasScript;
        bool switched;
    };
    const Case cases[] = {
        {"from an object without script", false, false, true},
        {"from an object with script", false, true, false},
        {"from the module's scripts", true, false, false},
    };
    for (const Case& c : cases) {
        Scripted* first = NewScripted(doc);
        if (c.previousHasScript) first->GiveScript();
        VHandle* previous = c.previousIsModule ? module->moduleHandle : IDEHandleFor(module, first);
        // The runtime is told directly which handle it shows, so the row does not depend on an
        // earlier switch having worked.
        runtime->currentObject = previous->serial;
        Scripted* next = NewScripted(doc);
        IDESetCurrentObject(module, next);
        VHandle* handle = HandleOf(next);
        ASSERT_NE(handle, nullptr) << c.what;
        EXPECT_TRUE(handle->kinds & kVHCurrent) << c.what;
        // The mark moves to the new object in every row, but the runtime's current serial follows
        // only in the first. In the other two it stays on the previous handle, whose script is
        // being shown.
        EXPECT_EQ(runtime->currentObject, c.switched ? handle->serial : previous->serial) << c.what;
    }
}

// Three objects become current in turn. The second switch takes the mark from withScript but
// leaves its handle; the third finds the handle of without no longer current and holding no
// script, and drops it.
TEST_F(CurrentObjectTest, SpareHandlesGoOnceAnotherObjectIsCurrent)
{
    Scripted* withScript = NewScripted(doc);
    withScript->GiveScript();
    Scripted* without = NewScripted(doc);
    IDESetCurrentObject(module, withScript);
    IDESetCurrentObject(module, without);
    VHandle* kept = HandleOf(withScript);
    ASSERT_NE(kept, nullptr) << "a handle whose object holds a script stays";
    EXPECT_FALSE(kept->kinds & kVHCurrent);
    VHandle* current = HandleOf(without);
    ASSERT_NE(current, nullptr);
    Scripted* last = NewScripted(doc);
    runtime->calls.clear();
    IDESetCurrentObject(module, last);
    // The handle is looked up afresh, since the pointer in current must not be used once the third
    // switch has removed its handle.
    EXPECT_EQ(HandleOf(without), nullptr) << "the object left without script is spare";
    EXPECT_NE(HandleOf(withScript), nullptr);
    EXPECT_TRUE(HandleOf(last)->kinds & kVHCurrent);
    // The module's and the document's own handles are not spare either, though neither is current.
    EXPECT_TRUE(module->handles.Find(module->moduleHandle->serial));
    EXPECT_TRUE(module->handles.Find(module->documentHandle->serial));
}

TEST_F(CurrentObjectTest, SelectingAHandleMakesItTheRuntimesCurrentObjectAndARefusalIsWarned)
{
    VHandle* handle = IDEHandleFor(module, NewScripted(doc));
    struct Case {
        uint16_t answer;
        bool warned;
    };
    // An answer of 0 accepts the selection and 1 refuses it. The call is made once in both rows;
    // only the warning differs.
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        runtime->objectAnswer = c.answer;
        runtime->calls.clear();
        Reported().clear();
        IDESelectHandle(module, handle);
        EXPECT_EQ(runtime->calls, std::vector<std::string>{Call("current", handle)});
        EXPECT_EQ(Reported(),
                  c.warned ? std::vector<uint32_t>{kSCWarnRuntimeRefused} : std::vector<uint32_t>{});
    }
    // A handle the module does not hold is not given to the runtime.
    runtime->calls.clear();
    // This handle is made outside the module's list, so the module does not own it and the test
    // deletes it. A null handle is treated the same way: no call reaches the runtime.
    VHandle* stray = SCMakeHandleFor(doc, nullptr);
    IDESelectHandle(module, stray);
    IDESelectHandle(module, nullptr);
    EXPECT_TRUE(runtime->calls.empty());
    delete stray;
}

}  // namespace
