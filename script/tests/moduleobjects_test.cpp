// The objects a script module shows the runtime: handles marked, removed and named, event
// handlers bound at once or queued until the module has a runtime, and the warning a refusing
// runtime gives.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkundo.h"
#include "script/scerror.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the module's handle, binding and undo functions against a runtime that records each call
// as a line of text, then compares those lines and the module's handle list with what is expected.
// A test usually makes objects, gets handles for them, clears the recorded calls, acts, and
// checks. The expected lines are built from the module's word and a handle's serial, so a serial
// has to be noted before the handle can go. Later tests run deletes inside undo steps and then
// perform, cancel or flush them to see which handles return.
class ModuleObjectsTest : public ModuleTest {
protected:
    void TearDown() override
    {
        // The objects go before the base fixture is torn down, while what it set up still stands.
        for (VRDcCNVardle* other : others) delete other;
        ModuleTest::TearDown();
    }
    TKcObject* NewObject()
    {
        others.push_back(static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true)));
        return others.back();
    }
    std::string Word() const { return std::to_string(IDEModuleWord(module)); }
    // Builds a line as the runtime records it: for a handle with serial 12, "add", the module's
    // word, then 12. Calls that carry more arguments have them appended by the test, as with the "
    // 2" after a "default" line.
    std::string Call(const char* what, const VHandle* handle) const
    {
        return std::string(what) + " " + Word() + " " + std::to_string(handle->serial);
    }
    // Matches one whole line anywhere in the record, so neither order nor repeats are noticed.
    // Tests that depend on those compare the whole vector instead.
    bool Called(const std::string& call) const
    {
        return std::find(runtime->calls.begin(), runtime->calls.end(), call) != runtime->calls.end();
    }
    bool Warned() const
    {
        return std::find(Reported().begin(), Reported().end(), uint32_t(kSCWarnRuntimeRefused)) !=
               Reported().end();
    }
    // The module loses its runtime, as before the editor was first opened.
    void CloseRuntime()
    {
        // The runtime is closed through the tool's pointer before that pointer is cleared. The
        // fixture's own pointer is cleared too, so Called and anything else that reads runtime
        // must wait until a test has set it again.
        tool->closeRuntime(tool->runtime);
        tool->runtime = nullptr;
        runtime = nullptr;
    }
    // Owns what NewObject made, and TearDown deletes each entry. A test that deletes one itself
    // must take it out of here first, or it would be deleted twice.
    std::vector<VRDcCNVardle*> others;
};

TEST_F(ModuleObjectsTest, AMarkMovesFromHandleToHandleAndNewHandlesAreShown)
{
    TKcObject* first = NewObject();
    TKcObject* second = NewObject();
    // The object has no handle yet, so marking it makes one and tells the runtime with an "add"
    // line.
    VHandle* marked = IDEMarkHandle(module, first, kVHCurrent);
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->kinds & kVHCurrent);
    EXPECT_TRUE(Called(Call("add", marked)));
    // Set by hand so that two handles carry the mark at once. Marking the second object must then
    // clear both, not just the one marked last.
    module->documentHandle->kinds |= kVHCurrent;
    VHandle* next = IDEMarkHandle(module, second, kVHCurrent);
    EXPECT_TRUE(next->kinds & kVHCurrent);
    EXPECT_FALSE(marked->kinds & kVHCurrent);
    EXPECT_FALSE(module->documentHandle->kinds & kVHCurrent);
    // A handle the module has is marked again without being shown twice.
    runtime->calls.clear();
    EXPECT_EQ(IDEMarkHandle(module, first, kVHCurrent), marked);
    EXPECT_TRUE(runtime->calls.empty());
    EXPECT_FALSE(next->kinds & kVHCurrent);
}

TEST_F(ModuleObjectsTest, ARemovedHandleLeavesTheRuntimeUnlessHidden)
{
    // answer is what the runtime returns to the call, told whether a "remove" line is expected,
    // and warned whether the refusal is reported.
    struct Case {
        bool current;
        bool hidden;
        uint16_t answer;
        bool told;
        bool warned;
    };
    // The rows are a plain handle, the runtime's current one, a hidden one and a refused one. In
    // the last, the answer 5 brings a warning, yet the handle still leaves the module's list.
    const Case cases[] = {
        {false, false, 0, true, false},
        {true, false, 0, true, false},
        {false, true, 0, false, false},
        {false, false, 5, true, true},
    };
    for (const Case& c : cases) {
        VHandle* handle = IDEHandleFor(module, NewObject());
        if (c.hidden) handle->kinds |= kVHHidden;
        if (c.current) runtime->currentObject = handle->serial;
        runtime->objectAnswer = c.answer;
        runtime->calls.clear();
        Reported().clear();
        // The line and the serial are taken before the removal, since the handle may not be read
        // afterwards.
        const std::string removed = Call("remove", handle);
        const uint32_t serial = handle->serial;
        IDERemoveHandle(module, handle);
        EXPECT_EQ(module->handles.Find(serial), nullptr);
        EXPECT_EQ(Called(removed), c.told) << c.current << c.hidden << c.answer;
        EXPECT_EQ(Warned(), c.warned);
        // A runtime whose current object is removed is moved on to the module's own handle, so it
        // does not keep a serial that no longer resolves in the module.
        if (c.current) {
            EXPECT_TRUE(Called(Call("current", module->moduleHandle)));
            EXPECT_EQ(runtime->currentObject, module->moduleHandle->serial);
        }
        // The last row leaves 5 here. Without the reset the removal tried after the loop would run
        // against a refusing runtime.
        runtime->objectAnswer = 0;
    }
    // The standard handles stay.
    IDERemoveHandle(module, module->documentHandle);
    EXPECT_NE(module->handles.Find(module->documentHandle->serial), nullptr);
}

TEST_F(ModuleObjectsTest, BindingsWithoutARuntimeReachItInOrderOnceItIsAttached)
{
    CloseRuntime();
    TKcObject* first = NewObject();
    TKcObject* second = NewObject();
    // With no runtime a binding is still answered with true, as it is queued. The objects
    // alternate, second, first, second, so that grouping the queue by object would show up as a
    // wrong order.
    EXPECT_TRUE(IDEBindEventHandler(module, second, 0x01007C92, "Second_Changed"));
    EXPECT_TRUE(IDEBindEventHandler(module, first, 0x01007CA3, "First_Activate"));
    EXPECT_TRUE(IDEBindEventHandler(module, second, 0x01007CA2, "Second_Close"));
    // Gone before the runtime came: its binding is not made.
    TKcObject* gone = NewObject();
    EXPECT_TRUE(IDEBindEventHandler(module, gone, 0x01007C92, "Gone_Changed"));
    IDERemoveHandle(module, IDEHandleFor(module, gone));
    // Removing the handle does not shorten the queue. All four entries wait, and the one whose
    // handle is gone is passed over at the attach, which leaves three "bind" lines.
    ASSERT_EQ(module->queuedBindings.size(), 4u);
    IDEAttachRuntime(module);
    // Attaching made a new runtime, and CloseRuntime left the fixture's pointer null, so it has to
    // be fetched before its calls can be read.
    runtime = RecordingRuntimeLast();
    ASSERT_NE(runtime, nullptr);
    // Only lines that begin with "bind" are collected, so the comparison covers the order of the
    // bindings and nothing else the attach may record.
    std::vector<std::string> bound;
    for (const std::string& call : runtime->calls)
        if (call.rfind("bind", 0) == 0) bound.push_back(call);
    const std::string secondHandle = std::to_string(IDEHandleFor(module, second)->serial);
    const std::string firstHandle = std::to_string(IDEHandleFor(module, first)->serial);
    const std::vector<std::string> expected = {
        "bind " + Word() + " " + secondHandle + " " + std::to_string(0x01007C92) + " Second_Changed",
        "bind " + Word() + " " + firstHandle + " " + std::to_string(0x01007CA3) + " First_Activate",
        "bind " + Word() + " " + secondHandle + " " + std::to_string(0x01007CA2) + " Second_Close",
    };
    EXPECT_EQ(bound, expected);
    EXPECT_TRUE(module->queuedBindings.empty());
    // Attached again: nothing is bound twice.
    runtime->calls.clear();
    IDEAttachRuntime(module);
    EXPECT_TRUE(runtime->calls.empty());
}

TEST_F(ModuleObjectsTest, ABindingIsAnsweredByTheRuntime)
{
    TKcObject* object = NewObject();
    EXPECT_TRUE(IDEBindEventHandler(module, object, 0x01007C92, "Sheet_Changed"));
    EXPECT_TRUE(Called(Call("bind", IDEHandleFor(module, object)) + " " + std::to_string(0x01007C92) +
                       " Sheet_Changed"));
    // A nonzero answer from the runtime turns into false for the caller.
    runtime->objectAnswer = 1;
    EXPECT_FALSE(IDEBindEventHandler(module, object, 0x01007CA3, "Sheet_Activate"));
    runtime->objectAnswer = 0;
    // A name longer than a binding holds is refused before anything is linked.
    runtime->calls.clear();
    EXPECT_FALSE(IDEBindEventHandler(module, object, 0x01007CA3, std::string(2048, 'h').c_str()));
    EXPECT_FALSE(IDEBindEventHandler(module, object, 0x01007CA3, nullptr));
    EXPECT_TRUE(runtime->calls.empty());
}

TEST_F(ModuleObjectsTest, NamedObjectsAreMadeShownFoundAndDeleted)
{
    VHandle* named = IDENewNamedObject(module, "Helper");
    ASSERT_NE(named, nullptr);
    // Compared for equality rather than tested as a bit: a new named object carries no other kind.
    EXPECT_EQ(named->kinds, uint32_t(kVHNamed));
    EXPECT_TRUE(Called(Call("add", named)));
    EXPECT_EQ(IDEHandleByName(module, "Helper", kVHNamed), named);
    // Its scripts are kept by a script owner of its own.
    TKcObject* owner = VHGetTarget(named);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner->CastTo(kCETraitScriptHolder), nullptr);
    EXPECT_NE(owner, VHGetTarget(module->moduleHandle));

    const std::string longName(60, 'n');
    VHandle* cut = IDENewNamedObject(module, longName.c_str());
    // The name is cut to kVHOwnNameBytes - 1 characters, which leaves a byte for the terminating
    // zero. Later lookups have to use the cut name, as the delete at the end of this test does.
    EXPECT_EQ(std::string(cut->ownName), longName.substr(0, kVHOwnNameBytes - 1));

    const std::string removed = Call("remove", named);
    const uint32_t serial = named->serial;
    EXPECT_TRUE(IDEDeleteNamedObject(module, "Helper"));
    EXPECT_TRUE(Called(removed));
    EXPECT_EQ(module->handles.Find(serial), nullptr);
    // The name went with its handle, so the same delete finds nothing the second time.
    EXPECT_FALSE(IDEDeleteNamedObject(module, "Helper"));
    EXPECT_FALSE(IDEDeleteNamedObject(module, "(Module)")) << "only named objects are deleted";

    // The editor's current object is left showing nothing instead.
    runtime->currentObject = cut->serial;
    runtime->calls.clear();
    // For the current object the only call is "current" with serial 0, and no "remove" line
    // follows. This differs from IDERemoveHandle, which makes the module's own handle current.
    EXPECT_TRUE(IDEDeleteNamedObject(module, cut->ownName));
    EXPECT_EQ(runtime->calls, std::vector<std::string>{"current " + Word() + " 0"});
    EXPECT_EQ(runtime->currentObject, 0u);
}

TEST_F(ModuleObjectsTest, ShowingAnObjectRunsItsDefaultOnlyWhenItHasAHandle)
{
    TKcObject* object = NewObject();
    runtime->calls.clear();
    // Showing an object does not make a handle for it, so without one the runtime hears nothing.
    IDEShowObject(module, object);
    EXPECT_TRUE(runtime->calls.empty());
    // Making a handle this way records no "add" line, unlike IDEMarkHandle: the list compared
    // below, not cleared in between, holds the "default" line alone.
    VHandle* handle = IDEHandleFor(module, object);
    IDEShowObject(module, object);
    EXPECT_EQ(runtime->calls, std::vector<std::string>{Call("default", handle) + " 2"});
}

TEST_F(ModuleObjectsTest, AnObjectForgottenUndoablyComesBackWithItsHandleAndOtherwiseGoes)
{
    struct Case {
        const char* what;
        bool undoable;
        bool restoreSame;  // restored for the object it was forgotten for
        bool back;
    };
    const Case cases[] = {
        {"undoable", true, true, true},
        {"undoable, another object restored", true, false, false},
        {"not undoable", false, true, false},
    };
    for (const Case& c : cases) {
        TKcObject* object = NewObject();
        VHandle* handle = IDEHandleFor(module, object);
        const uint32_t serial = handle->serial;
        // Made current so that forgetting the handle also has to move the runtime to the module's
        // own handle.
        runtime->currentObject = serial;
        runtime->calls.clear();
        IDEForgetObject(module, object, c.undoable);
        // The handle leaves the list in all three cases. Whether it was kept aside shows only at
        // the restore.
        EXPECT_EQ(module->handles.Find(serial), nullptr) << c.what;
        EXPECT_TRUE(Called("remove " + Word() + " " + std::to_string(serial))) << c.what;
        EXPECT_EQ(runtime->currentObject, module->moduleHandle->serial) << c.what;
        runtime->calls.clear();
        IDERestoreObject(module, c.restoreSame ? object : NewObject());
        // Looked up by the old serial, because a handle that comes back keeps the one it had.
        VHandle* back = module->handles.Find(serial);
        EXPECT_EQ(back != nullptr, c.back) << c.what;
        if (back) {
            EXPECT_EQ(VHGetTarget(back), object) << c.what;
            EXPECT_FALSE(back->kinds & kVHRemoving) << c.what;
            EXPECT_EQ(runtime->calls, std::vector<std::string>{Call("add", back)}) << c.what;
            EXPECT_EQ(module->handles.Handles().back(), back) << c.what << ": appended";
        } else {
            EXPECT_TRUE(runtime->calls.empty()) << c.what;
        }
    }
}

TEST_F(ModuleObjectsTest, ARestoredHandleReplacesOneMadeMeanwhileAndComesBackOnce)
{
    TKcObject* object = NewObject();
    const uint32_t serial = IDEHandleFor(module, object)->serial;
    IDEForgetObject(module, object, true);
    // The handle kept aside is not found for its object, so a new one with another serial is made.
    const uint32_t meanwhile = IDEHandleFor(module, object)->serial;
    ASSERT_NE(meanwhile, serial);
    // The kept handle returns under its first serial and the one made meanwhile is dropped, so the
    // object does not end up with two.
    IDERestoreObject(module, object);
    EXPECT_NE(module->handles.Find(serial), nullptr);
    EXPECT_EQ(module->handles.Find(meanwhile), nullptr);
    runtime->calls.clear();
    IDERestoreObject(module, object);
    EXPECT_TRUE(runtime->calls.empty()) << "forgotten once restored";
    // Forgetting again, then another object: only the last one kept aside can come back.
    TKcObject* second = NewObject();
    const uint32_t secondSerial = IDEHandleFor(module, second)->serial;
    IDEForgetObject(module, object, true);
    // There is room for one kept handle. Forgetting the second object deletes the handle kept for
    // the first, so restoring the first brings nothing back while the second still returns.
    IDEForgetObject(module, second, true);
    IDERestoreObject(module, object);
    EXPECT_EQ(module->handles.Find(serial), nullptr);
    EXPECT_EQ(VHFromSerial(serial), nullptr) << "the handle kept before is deleted";
    IDERestoreObject(module, second);
    EXPECT_NE(module->handles.Find(secondSerial), nullptr);
    // The module's own and the document's handles are never forgotten.
    IDEForgetObject(module, doc, true);
    IDEForgetObject(module, VHGetTarget(module->moduleHandle), true);
    EXPECT_NE(module->handles.Find(module->documentHandle->serial), nullptr);
    EXPECT_NE(module->handles.Find(module->moduleHandle->serial), nullptr);
}

TEST_F(ModuleObjectsTest, AnUndoneDeleteBringsTheModuleBackWithItsHandlesInTheirOrder)
{
    struct Case {
        const char* what;
        bool rollBack;  // the delete's command fails instead of being undone by the user
    };
    for (const Case c : {Case{"undo", false}, Case{"roll-back", true}}) {
        IDEHandleFor(module, NewObject());
        IDEHandleFor(module, NewObject());
        // A copy of the list, pointers in order, since the delete empties the list itself down to
        // one entry.
        const std::vector<VHandle*> before = module->handles.Handles();
        runtime->calls.clear();
        TKUndoBeginStep(0, kTKStepUndoable, true);
        doc->DeleteChild(module, kTKUndoMode);
        // The module's own handle stays in the list. The others are taken out and flagged
        // kVHRemoving but not deleted, which is why they can still be read through the copy.
        EXPECT_EQ(module->handles.Handles(), std::vector<VHandle*>{module->moduleHandle}) << c.what;
        EXPECT_TRUE(module->closing) << c.what;
        // The delete only waits in the undo log, so the module is closing and live at the same
        // time.
        EXPECT_TRUE(IDEModuleIsLive(tool, module)) << c.what;
        EXPECT_TRUE(before.back()->kinds & kVHRemoving) << c.what;
        // The runtime is told of the module as a whole and gets no "remove" line for each handle.
        EXPECT_EQ(runtime->calls,
                  (std::vector<std::string>{"module deleted " + Word(), "closed " + Word() + " 1"}))
            << c.what;
        runtime->calls.clear();
        if (c.rollBack) {
            // The step is still open here, so cancelling takes the place of ending it. The other
            // branch has to end the step before it can be undone.
            TKUndoCancelStep(2);
        } else {
            TKUndoEndStep();
            TKUndoPerform(nullptr);
        }
        EXPECT_EQ(module->handles.Handles(), before) << c.what;
        std::vector<std::string> expected;
        // The handles are shown again in list order, without the module's own, and "closed" with 0
        // comes last, once they are all back.
        for (const VHandle* handle : before) {
            EXPECT_FALSE(handle->kinds & kVHRemoving) << c.what;
            if (handle != module->moduleHandle) expected.push_back(Call("add", handle));
        }
        expected.push_back("closed " + Word() + " 0");
        EXPECT_EQ(runtime->calls, expected) << c.what;
        EXPECT_FALSE(module->closing) << c.what;
        // Once back, the module hears no further undo.
        runtime->calls.clear();
        // An empty step is undone to see that the module no longer listens to the undo log.
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKUndoEndStep();
        TKUndoPerform(nullptr);
        EXPECT_TRUE(runtime->calls.empty()) << c.what;
    }
}

TEST_F(ModuleObjectsTest, AHandleGoesWithItsObjectAndComesBackWithItsUndoneDelete)
{
    for (const bool undoable : {false, true}) {
        TKcObject* object = NewObject();
        VHandle* handle = IDEHandleFor(module, object);
        const uint32_t serial = handle->serial;
        runtime->calls.clear();
        TKUndoBeginStep(0, kTKStepUndoable, true);
        if (undoable) {
            object->UndoableDelete();
        } else {
            // The object is deleted directly here, so it leaves the list of owned objects first.
            // After an undoable delete the undo brings it back, and TearDown deletes it as usual.
            std::erase(others, object);
            delete object;
        }
        TKUndoEndStep();
        EXPECT_EQ(module->handles.Find(serial), nullptr) << undoable;
        EXPECT_EQ(runtime->calls, std::vector<std::string>{"remove " + Word() + " " + std::to_string(serial)})
            << undoable;
        EXPECT_EQ(VHFromSerial(serial) != nullptr, undoable) << "kept by the log only when undoable";
        runtime->calls.clear();
        TKUndoPerform(nullptr);
        // In the first pass the object and its handle are gone for good, so the checks below,
        // which read both, belong to the undoable pass alone.
        if (!undoable) continue;
        // The same handle comes back, not a new one with the old serial.
        ASSERT_EQ(module->handles.Find(serial), handle);
        EXPECT_EQ(VHGetTarget(handle), object);
        EXPECT_FALSE(handle->kinds & kVHRemoving);
        EXPECT_EQ(runtime->calls, std::vector<std::string>{Call("add", handle)});
    }
}

TEST_F(ModuleObjectsTest, AModuleDeletedUndoablyGoesOnceWhenItsUndoIsDiscarded)
{
    IDEAttachRuntime(module);  // it hears its document
    const uint32_t serial = IDEHandleFor(module, NewObject())->serial;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    doc->DeleteChild(module, kTKUndoMode);
    TKUndoEndStep();
    EXPECT_EQ(TKFindChildById(&doc->collection, kIDEcMViewDSetId), nullptr)
        << "out of the document's items while its undo waits";
    // Throwing the log away ends the wait: the module is deleted and its handles with it. From
    // here the module pointer is only passed on to ask whether it is live and is not read by the
    // test.
    TKUndoFlush();
    EXPECT_FALSE(IDEModuleIsLive(tool, module)) << "gone with its discarded undo";
    EXPECT_EQ(VHFromSerial(serial), nullptr);
    // The document, asked again, makes a new module, which goes with the document once.
    auto* again =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(doc->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(IDEModuleIsLive(tool, again));
    // The new module is found under the same id that gave null while the deleted one waited.
    EXPECT_EQ(TKFindChildById(&doc->collection, kIDEcMViewDSetId), static_cast<TKcObject*>(again));
}

}  // namespace
