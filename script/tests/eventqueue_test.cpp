// The queues of deferred calls: each record run as its task and deleted by a "DeleteObject"
// task after it, an event of a dropped module or of a handle without object making no task.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkmemory.h"
#include "script/sctask.h"

#include <string>
#include <vector>

namespace {

class EventQueue : public ModuleTest {};

TEST_F(EventQueue, AnEmptyOrNullQueueReturnsAtOnceAndLeavesTheCellNull)
{
    SCRunEventQueue(nullptr);
    SCEventQueue* cell = nullptr;
    SCRunEventQueue(&cell);
    EXPECT_EQ(cell, nullptr);
    cell = new SCEventQueue;
    SCRunEventQueue(&cell);
    EXPECT_EQ(cell, nullptr);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(EventQueue, EachRecordMakesItsTaskUnlessItsModuleWentOrItsHandleHasNoObject)
{
    // A module that the tool has dropped: its document's, deleted.
    auto* other = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    auto* gone =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(other->QueryIface(kTKIfaceDocScripts)));
    delete TKObjListRemoveById(&other->collection, kIDEcMViewDSetId, 0);
    auto* bare = new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, 0, &module->handles, 0);
    const std::string word = std::to_string(IDEModuleWord(module));
    // The first run keeps what every later run uses.
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    struct Case {
        const char* what;
        IDEcMViewDSet* module;
        VHandle* handle;
        uint32_t kind;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        {"an event", module, module->documentHandle, kSCFireEvent, {Fire(kVRDCmdDocLock)}},
        {"a procedure", module, module->documentHandle, kSCFireProcedure, {"call " + word + " Main 0 0"}},
        {"a procedure about no object", module, bare, kSCFireProcedure, {"call " + word + " Main 0 0"}},
        {"an event about no object", module, bare, kSCFireEvent, {}},
        {"an event of a dropped module", gone, module->documentHandle, kSCFireEvent, {}},
    };
    for (const Case& c : cases) {
        runtime->calls.clear();
        const uint64_t before = TKPoolBytesInUse(kTKGeneralPool);
        SCEventQueue* cell = new SCEventQueue{new (kTKAllocTracked, kTKGeneralPool) SCcDeferredEvent(
            c.module, c.handle->serial, kVRDCmdDocLock, c.kind, SCPendingCall{"Main", {}, kSCRunByName, 0},
            {}, 0, 0)};
        SCRunEventQueue(&cell);
        RunTasks();
        EXPECT_EQ(cell, nullptr) << c.what;
        EXPECT_EQ(Fired(), c.fired) << c.what;
        EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), before) << c.what << ": the record is gone";
    }
    delete other;
}

}  // namespace
