// The event sink over the tool: registrations from the class control, the adapter told to
// drop them when a handle ends and as the tool goes, a failed start, and deleted objects.
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tkundo.h"
#include "script/scbridge.h"
#include "script/sceventsink.h"
#include "script/wkvitool.h"
#include "testsupport/kernel/tkobject_fixture.h"
#include "testsupport/script/recording_engine.h"
#include "testsupport/shell/main_module.h"

#include "platform/services/svcengine.h"

#include <string>
#include <vector>

namespace {

const TKScriptClassIdRecord kClassIds[] = {{{0, 9, 9, 9}}};
// The adapter below compares the address of this record, so the sink has to pass it on itself and
// not a copy. The first and last words of its identity, 11 and 14, appear joined as "1114" in the
// start call.
const TKScriptTypeLibrary kLibrary{{11, 12, 13, 14}, 1, 0};
const TKScriptTablesRecord kTables{&kLibrary, kClassIds, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr};

// The engine's adapters, each call written down by the registration's number.
class Adapters final : public SvcAdapterService {
public:
    // The adapter writes into its service's list, so that creating, starting, dropping and
    // destroying are checked in one order.
    class Adapter final : public SvcAdapter {
    public:
        explicit Adapter(Adapters* owner) : service(owner) {}
        // The registration is opaque to the sink. The tests pass the address of an int, which has
        // to be alive still when the drop is told, since its number is read here.
        void DropRegistration(void* registration, uint32_t zero) override
        {
            service->calls.push_back("drop " + std::to_string(*static_cast<int*>(registration)) + " " +
                                     std::to_string(zero));
        }
        void Start(const void* library, const uint32_t identity[4], uint32_t a, uint32_t b,
                   uint32_t c) override
        {
            service->calls.push_back("start " + std::string(library == &kLibrary ? "library" : "other") +
                                     " " + std::to_string(identity[0]) + std::to_string(identity[3]) + " " +
                                     std::to_string(a) + std::to_string(b) + std::to_string(c));
        }
        Adapters* service;
    };
    // The adapter is handed out even when the status says failure, which lets a test see that the
    // sink does not keep it.
    uint32_t CreateAdapter(SvcAdapter** out, void* instance) override
    {
        *out = &adapter;
        calls.push_back(instance ? "create" : "create without instance");
        return createStatus;
    }
    // Nothing is freed: the adapter is a member of the service, and only the call matters.
    void DestroyAdapter(SvcAdapter*) override { calls.push_back("destroy"); }

    Adapter adapter{this};
    uint32_t createStatus = 0;
    std::vector<std::string> calls;
};

class Watched final : public TKcNRoot {
public:
    Watched() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
};

class EventSink : public KernelObjectTest {
protected:
    // The tables and the engine parts must be in place before the tool is made. Making it is left
    // to each test, because one of them sets a failing status first.
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKSetMainModule(TestMainModule());
        TKSetScriptTables(&kTables);
        RecordingEngineInstall();
        SvcSetScriptEngineParts(&parts);
    }
    void TearDown() override
    {
        // The tool goes first, as its end still calls the adapter; the settings are then taken
        // back in reverse order. A test that deleted the tool itself has set the pointer to null,
        // which makes this a no-op.
        delete tool;
        SvcSetScriptEngineParts(nullptr);
        TKSetScriptTables(nullptr);
        TKSetMainModule(0);
        KernelObjectTest::TearDown();
    }
    void Make() { tool = static_cast<WKVIcTool*>(WKVIToolCt(TestMainModule())); }
    VHandle* NewHandle(TKcObject* target = nullptr)
    {
        return new (kTKAllocTracked, kTKGeneralPool) VHandle(target, 0, &tool->handles, 0);
    }
    // The handle is named by its serial and the message goes in through the engine's class
    // control, the way registrations reach the sink in use.
    void Message(uint16_t message, VHandle* handle, int* registration)
    {
        SCClassRecord record{handle->serial, {}};
        EXPECT_EQ(RecordingEngineLast()->ClassControl(message, &record, registration), 0);
    }

    Adapters service;
    SvcScriptEngineParts parts{&service, nullptr};
    WKVIcTool* tool = nullptr;
};

// One handle holds registrations 1 and 3, the other holds 2. Ending the first drops 1 and 3 in the
// order they were made.
TEST_F(EventSink, HandlesEndingAndTheToolGoingDropTheirRegistrations)
{
    Make();
    ASSERT_NE(tool->sink, nullptr);
    EXPECT_EQ(tool->bridge->events, tool->sink);
    EXPECT_EQ(service.calls, (std::vector<std::string>{"create", "start library 1114 010"}));
    VHandle* twice = NewHandle();
    VHandle* once = NewHandle();
    int registrations[4] = {1, 2, 3, 4};
    Message(kSCMsgRegisterEvents, twice, &registrations[0]);
    Message(kSCMsgRegisterEvents, once, &registrations[1]);
    Message(kSCMsgRegisterEvents, twice, &registrations[2]);
    // A record that is not there changes nothing.
    Message(kSCMsgUnregisterEvents, once, &registrations[3]);
    EXPECT_EQ(tool->sink->entries.size(), 3u);
    service.calls.clear();
    delete twice;
    EXPECT_EQ(service.calls, (std::vector<std::string>{"drop 1 0", "drop 3 0"}));
    EXPECT_EQ(tool->sink->entries.size(), 3u) << "the entries stay until the engine removes them";
    Message(kSCMsgUnregisterEvents, once, &registrations[1]);
    Message(kSCMsgRegisterEvents, once, &registrations[3]);
    service.calls.clear();
    delete tool;
    tool = nullptr;
    // Entries 1 and 3 were never unregistered, so they are dropped a second time. 2 was
    // unregistered and is absent, 4 came later, and the adapter is destroyed after the last drop.
    EXPECT_EQ(service.calls, (std::vector<std::string>{"drop 1 0", "drop 3 0", "drop 4 0", "destroy"}));
}

// A nonzero status is a failed start: the sink still exists, but the adapter it was handed is
// destroyed at once and never started. Registrations are still accepted, and neither the handle's
// end nor the tool's calls the service again.
TEST_F(EventSink, AFailedStartLeavesNoAdapterAndStoppingDoesNothing)
{
    service.createStatus = 7;
    Make();
    ASSERT_NE(tool->sink, nullptr);
    EXPECT_EQ(tool->sink->adapter, nullptr);
    EXPECT_EQ(service.calls, (std::vector<std::string>{"create", "destroy"}));
    int registration = 1;
    VHandle* handle = NewHandle();
    Message(kSCMsgRegisterEvents, handle, &registration);
    service.calls.clear();
    delete handle;
    delete tool;
    tool = nullptr;
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(EventSink, ADeletedObjectTakesItsRegisteredHandleTheWayItWasDeleted)
{
    Make();
    for (const bool undoable : {false, true}) {
        auto* object = new (kTKAllocUnmanaged, kTKGeneralPool) Watched;
        object->AddRef(0);
        VHandle* handle = NewHandle(object);
        // The handle may be freed with its object, so the checks below go by serial and not by
        // pointer.
        const uint32_t serial = handle->serial;
        int registration = 1;
        Message(kSCMsgRegisterEvents, handle, &registration);
        TKUndoBeginStep(0, kTKStepUndoable, true);
        if (undoable)
            object->UndoableDelete();
        else
            delete object;
        TKUndoEndStep();
        EXPECT_EQ(tool->handles.Find(serial), nullptr) << undoable;
        EXPECT_EQ(VHFromSerial(serial) != nullptr, undoable) << "kept by the log only when undoable";
        // The entries hold the address of this pass's local registration; left in place, they
        // would make the tool's end read a dead variable.
        tool->sink->entries.clear();
    }
}

}  // namespace
