// The object bridge through the recording engine: one table of class-control messages and
// their answers, the error path (numbers, dropped severity 0, a nested call keeping the outer
// call's captured error), binding by name with handle serials, and the value conversions.
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkiter.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwcollholder.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resource.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/scmember.h"
#include "script/vhandle.h"
#include "testsupport/kernel/tkobject_fixture.h"
#include "testsupport/script/recording_engine.h"
#include "testsupport/shell/main_module.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Drives a small object model through a recording script engine and checks what comes back. A test
// fills an engine parameter block, sends it with a class record whose handle is a serial, and the
// bridge turns that serial into a live handle and its target object. Box answers through the
// member interface and Shelf through the enumeration interface, so assertions can look at the
// objects as well as at the engine's raised number and texts. The fixtures share one handle list,
// which tears down before the objects its handles point to.
constexpr uint32_t kGroup = 50;
constexpr uint32_t kIface = TKMakeTraitId(kGroup, 1);
// Commands carry 0x100 plus their row in kCommands, properties just their row in kProperties, so
// kNested is command row 2 and kWidth property row 0. Reordering either table moves these ids.
constexpr uint32_t kAdd = kIface | 0x100;
constexpr uint32_t kFail = kIface | 0x101;
constexpr uint32_t kNested = kIface | 0x102;
constexpr uint32_t kWidth = kIface | 0;
constexpr uint32_t kBoxTag = 0x29130050;
constexpr uint32_t kNumbered = 0x803FC122;  // an error the tool gives a script number
constexpr uint32_t kSilent = 0x003FC122;  // the same with severity 0

// One array serves both records: Add takes all three words, two operands and the result, while the
// plain commands take just the first as their single argument.
const uint32_t kLongs[] = {TKTypeWord(1, 2), TKTypeWord(1, 2), TKTypeWord(1, 2)};
const TKCommandRecord kAddRecord[] = {{kTKMemberResultLast2, 3, kLongs}};
const TKCommandRecord kPlainRecord[] = {{0, 1, kLongs}};
// The last number in each row arrives in Box::Handle as callKind: 0 adds, 1 fails, 2 fails with a
// nested call. The properties below are numbered the same way, separately from the commands.
const TKCommandEntry kCommands[] = {
    {"Add", 0, kAddRecord, 1, kTKValLong, 0},
    {"Fail", 0, kPlainRecord, 1, 0, 1},
    {"Nested", 0, kPlainRecord, 1, 0, 2},
};
const TKPropertyEntry kProperties[] = {
    {"Width", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0},
    {"Flag", 0, {kTKMemberReadable, TKTypeWord(1, 5)}, 1},
};
// The counts 3 and 2 are written by hand and have to follow the lengths of kCommands and
// kProperties.
const TKClassTable kClasses[] = {{kCommands, 3, kProperties, 2, nullptr, 0}};
const TKToolTable kTool = {1, kClasses};

// Box and Shelf both answer kBoxTag, so their handles take the first row; tests recognise it by
// the 1 in words[1].
const TKScriptClassIdRecord kClassIds[] = {{{kBoxTag, 1, 1, 1}}, {{0x2913005D, 2, 2, 2}}, {{0, 9, 9, 9}}};
// ValueConversions turns an enumerated script value into this constant's 41.
const TKScriptConstant kConstants[] = {{"Upper", nullptr, 41}};
const TKScriptTablesRecord kTables{nullptr, kClassIds, 3, kConstants, 1, nullptr, 0, nullptr, 0, nullptr};
// Gives kNumbered its script number, 555. An error without a row here, such as kTKErrNoMember, is
// raised with kSCErrorNumberDefault instead.
const TKScriptErrorRow kNumbers[] = {{kNumbered, 555}};

// Box::Handle has no way to the fixture, so SetUp leaves the engine and the class record here for
// the nested call. Both point at objects of the running test and mean nothing after it.
RecordingEngine* gEngine = nullptr;
SCClassRecord* gNestedRecord = nullptr;

class Box : public TKcNRoot {
public:
    // The member interface is a separate part that forwards to its owner, so it holds a plain back
    // pointer and lives exactly as long as the Box around it.
    struct Part final : TKcMemberIface {
        explicit Part(Box* owner) : box(owner) {}
        Box* box;
        void Invoke(TKMemberCall& call) override { box->Handle(call); }
    };
    Box() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    // The result is a void pointer, so the cast to the interface has to happen here: the part has
    // its own address inside the Box, and a caller reading the Box address as a TKcMemberIface
    // would use the wrong table of virtual functions.
    void* QueryIface(TKClassId id) override
    {
        return id == kIface ? static_cast<TKcMemberIface*>(&part) : CastTo(id);
    }
    // For the same id CastTo gives the object itself, where QueryIface gives its member part.
    void* CastTo(TKClassId id) override
    {
        return id == kIface ? static_cast<TKcObject*>(this) : TKcNRoot::CastTo(id);
    }
    uint32_t GetOleClassTag() override { return kBoxTag; }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "Box"); }

    // Every member call of the Box ends here, told apart first by reason (command, set, get) and
    // then by the row number in callKind. Commands and properties both count from 0, so callKind
    // alone does not say which member is meant.
    void Handle(TKMemberCall& call)
    {
        // Counts gets and sets as well as commands; a count of 0 proves that the bridge stopped a
        // call before it reached the object.
        ++calls;
        if (call.reason == kTKCallCommand && call.callKind == 0)
            TKValueSet(call.value, uint32_t(TKValueLong(&call.args[0]) + TKValueLong(&call.args[1])),
                       kTKValLong);
        // The caller's argument is the error code itself, which lets one command produce a
        // numbered, a silent or an unknown error.
        if (call.reason == kTKCallCommand && call.callKind == 1)
            TKReportError(uint32_t(TKValueLong(&call.args[0])), nullptr, nullptr, nullptr, 0, 0);
        if (call.reason == kTKCallCommand && call.callKind == 2) {
            // A script runs while the error unwinds (a clean-up that calls back into the engine).
            struct Nested {
                // Runs while the scope is being left, after the outer error was reported but
                // before the bridge has dealt with it. The successful property read in here must
                // not wipe or replace that captured error.
                ~Nested()
                {
                    SCValue out;
                    SCGetParams get{&out, kWidth};
                    gEngine->ClassControl(kSCMsgGet, gNestedRecord, &get);
                }
            } nested;
            // Has to come after the declaration of nested; otherwise there would be no destructor
            // to run on the way out.
            TKReportError(kNumbered, nullptr, nullptr, nullptr, 0, 0);
        }
        if (call.reason == kTKCallSet && call.callKind == 0) width = uint32_t(TKValueLong(call.value));
        if (call.reason == kTKCallSet && call.callKind == 1)
            flag = call.value->type == kTKValBool && call.value->payload;
        // The old value is cleared before the new one is stored. A flag goes out as payload 1 or 0
        // with the boolean type, the width as a long.
        if (call.reason == kTKCallGet) {
            TKValueClear(call.value);
            if (call.callKind == 0)
                TKValueSet(call.value, width, kTKValLong);
            else
                TKValueSet(call.value, flag ? 1 : 0, kTKValBool);
        }
    }

    // Passing this before the constructor body has run is fine here, because Part just stores the
    // pointer.
    Part part{this};
    uint32_t width = 7;
    bool flag = true;
    int calls = 0;
};

// An object collection of boxes, walked through its enumeration interface.
class Shelf : public TKcNRoot {
public:
    // One enumeration in progress. Each Walk adds itself to the shelf's counter and takes itself
    // off when destroyed, so the shelf must outlive its iterators, and a counter of 0 means that
    // all were given back.
    class Walk final : public TKcBasicObject, public TKcIterIface {
    public:
        explicit Walk(Shelf* shelf) : TKcBasicObject(kTKModeBase), shelf_(shelf)
        {
            ++shelf_->walks;
            TKConstructed(this, 0);
        }
        ~Walk() override { --shelf_->walks; }
        TKcObject* GetNamedObject() override { return this; }
        TKcObject* First() override
        {
            at_ = 0;
            return Next();
        }
        // Past the last box the answer is TKEnumEnd, not null. With two boxes, First gives index
        // 0, the first Next index 1, and the second Next the end mark.
        TKcObject* Next() override { return at_ < shelf_->boxes.size() ? shelf_->boxes[at_++] : TKEnumEnd; }

    private:
        Shelf* shelf_;
        size_t at_ = 0;
    };
    struct Items final : TKcEnumIface {
        explicit Items(Shelf* owner) : shelf(owner) {}
        // The iterator is a new object that belongs to the caller; the shelf keeps no pointer to
        // it, just the count in walks.
        TKcIterIface* NewIterator() override { return new (kTKAllocUnmanaged, kTKGeneralPool) Walk(shelf); }
        // Kind 1 is a lookup by name and gives the first box whatever the name, which is enough
        // because each Box is called "Box". Other kinds take key as a position from 0, and one at
        // or beyond the size gives null.
        TKcObject* FindItem(const TKEnumKey* key) override
        {
            if (key->kind == 1) return shelf->boxes.empty() ? nullptr : shelf->boxes[0];
            return key->key < shelf->boxes.size() ? shelf->boxes[key->key] : nullptr;
        }
        uint32_t Count() override { return uint32_t(shelf->boxes.size()); }
        Shelf* shelf;
    };
    Shelf() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        // Offering the enumeration interface is what makes a Shelf a collection to the bridge; Box
        // does not offer it, and collection messages to a Box raise errors.
        return id == kTKTraitEnumIface ? static_cast<TKcEnumIface*>(&items) : TKcNRoot::CastTo(id);
    }
    uint32_t GetOleClassTag() override { return kBoxTag; }

    Items items{this};
    // Plain pointers without references: the test that fills the vector keeps the boxes alive and
    // deletes them.
    std::vector<TKcObject*> boxes;
    int walks = 0;
};

class Bridge : public KernelObjectTest {
protected:
    // The recording engine must be installed before its library handle is looked up, and the
    // engine instance must exist before the bridge that wraps it. The handle comes last because it
    // needs both the box and the class tables registered above.
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        // Errors are reported (and so captured) only where they could be shown.
        TKSetMainModule(TestMainModule());
        TKSetReportServices(&reportServices);
        TKRegisterToolTable(kGroup, &kTool);
        TKSetScriptTables(&kTables);
        TKRegisterScriptErrorNumbers(kNumbers, 1);
        RecordingEngineInstall();
        SEcInstance* made = nullptr;
        // The engine is made through the library's exported ordinal, the same entry a program
        // would look up, so the installed module is exercised too.
        auto make = reinterpret_cast<SEMakeInstanceFn>(
            GetProcAddress(GetModuleHandleA(kSEScriptLibrary), MAKEINTRESOURCEA(kSEMakeInstanceEntry)));
        ASSERT_EQ(make("TVYNR6", "DOCUMENT", nullptr, "en", 1, 256, 5, &made, 0, 1), 0);
        engine = RecordingEngineLast();
        gEngine = engine;
        bridge = new (kTKAllocUnmanaged, kTKGeneralPool) SCcBridge(engine, nullptr, &handles, 0);
        SCRegisterClassControl(bridge);
        box = new (kTKAllocUnmanaged, kTKGeneralPool) Box;
        // This reference stands for the fixture's own hold on the box; TearDown gives it back just
        // before deleting.
        box->AddRef(0);
        handle = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(box, 0, &handles, 0);
        // The engine knows an object by serial, not by pointer. Every Send goes to whatever handle
        // currently carries this number.
        record.handle = handle->serial;
        gNestedRecord = &record;
    }
    // Handles go first, since they refer to the box and its links; deleting one takes it off the
    // list, which is what ends the loop. The bridge and the box follow, and the global tables are
    // withdrawn last, while nothing uses them any more.
    void TearDown() override
    {
        while (!handles.Handles().empty()) delete handles.Handles().back();
        delete bridge;
        box->Release(0);
        delete box;
        TKSetScriptTables(nullptr);
        TKRegisterToolTable(kGroup, nullptr);
        TKSetReportServices(nullptr);
        TKSetMainModule(0);
        KernelObjectTest::TearDown();
    }

public:
    // Sends to the fixture's box handle. The returned status is separate from a raised error: many
    // failing calls return 0 and leave their number in engine->raisedNumber.
    int16_t Send(uint16_t message, void* parameters)
    {
        return engine->ClassControl(message, &record, parameters);
    }
    // Negative numbers are passed as their 32-bit pattern, so Long(uint32_t(-1)) has the payload
    // 0xFFFFFFFF.
    SCValue Long(uint32_t n)
    {
        SCValue v;
        v.type = kSCLong;
        v.payload = n;
        return v;
    }

    TKReportServices reportServices{.appExists = [] { return true; }};
    VHandleList handles;
    RecordingEngine* engine = nullptr;
    SCcBridge* bridge = nullptr;
    Box* box = nullptr;
    VHandle* handle = nullptr;
    SCClassRecord record;
};

TEST_F(Bridge, RegistersEveryClassWithTheDefaultEntry)
{
    EXPECT_EQ(engine->classControlModule, "MAINVYNW.DLL");
    EXPECT_EQ(engine->classControlEntry, "SEDefaultClassControl");
    EXPECT_EQ(engine->calls[1], "class 5 " + std::to_string(kBoxTag));
    EXPECT_EQ(SCCurrentBridge(), bridge);
    // The 1 comes from the first kClassIds row, found through the tag of the box.
    EXPECT_EQ(handle->classId.words[1], 1u);
}

// One row per message: what the engine sends and what it gets back.
struct MessageRow {
    const char* what;
    uint16_t message;
    std::function<void*(class Bridge&)> parameters;
    int16_t status;
    std::function<std::string(class Bridge&)> effect;
    std::string expected;
};

// Holds the parameter blocks as members so that the pointers inside them stay valid while the
// table's functions use them.
class BridgeMessages : public Bridge {
public:
    SCValue out, in, args[17];
    SCGetParams get{&out, kWidth};
    SCSetParams set{&in, kWidth};
    // The result slot is args[0] and the operands start at args[1] when a command has a result, so
    // count includes that slot: Add needs 3.
    SCCallParams call{args, 0, kAdd};
    uintptr_t word = 0;
    SCSameParams same{};
};

TEST_F(BridgeMessages, EachMessageAndItsAnswer)
{
    // Gives "-" when neither a number nor a text was raised; a text raised with number 0 would
    // still show up as "0".
    auto raised = [](Bridge& b) {
        return b.engine->raisedText.empty() && !b.engine->raisedNumber
                   ? std::string("-")
                   : std::to_string(b.engine->raisedNumber);
    };
    // The rows run in order on one box. The loop resets the raised error and the call counter but
    // not the width or the reference count, so the read that expects 7 must stay ahead of the
    // write of 9.
    const MessageRow rows[] = {
        {"258 is refused as an error", kSCMsgRefused, [](Bridge&) { return nullptr; }, 0, raised, "3000"},
        {"261 counts a reference", kSCMsgAddRef, [](Bridge&) { return nullptr; }, 0,
         [](Bridge& b) { return std::to_string(b.handle->references); }, "1"},
        {"263 reads a property", kSCMsgGet, [this](Bridge&) { return static_cast<void*>(&get); }, 0,
         [this](Bridge&) { return std::to_string(out.type) + " " + std::to_string(out.payload); }, "3 7"},
        {"264 sets a property", kSCMsgSet,
         [this](Bridge&) {
             in = Long(9);
             return static_cast<void*>(&set);
         },
         0, [](Bridge& b) { return std::to_string(b.box->width); }, "9"},
        {"265 calls a command with its result", kSCMsgCall,
         [this](Bridge&) {
             // The slot args[0] is left for the answer: 2 + 3 comes back there as "3 5", the type
             // followed by the payload.
             args[1] = Long(2);
             args[2] = Long(3);
             call.count = 3;
             return static_cast<void*>(&call);
         },
         0, [this](Bridge&) { return std::to_string(args[0].type) + " " + std::to_string(args[0].payload); },
         "3 5"},
        {"265 with 16 arguments runs nothing", kSCMsgCall,
         [this](Bridge&) {
             // One count too many is answered with status 37, and since the loop has just cleared
             // box->calls, the 0 shows that the object was never asked.
             call.count = 16;
             return static_cast<void*>(&call);
         },
         37, [](Bridge& b) { return std::to_string(b.box->calls); }, "0"},
        {"270 answers 186", kSCMsgQuery270, [](Bridge&) { return nullptr; }, 186, raised, "-"},
        {"275 gives the user word", kSCMsgUserWord,
         [this](Bridge& b) {
             b.handle->userWord = 42;
             return static_cast<void*>(&word);
         },
         0, [this](Bridge&) { return std::to_string(word); }, "42"},
        {"382 without an adapter does nothing", kSCMsgRegisterEvents, [](Bridge&) { return nullptr; }, 0,
         raised, "-"},
        {"383 without an adapter does nothing", kSCMsgUnregisterEvents, [](Bridge&) { return nullptr; }, 0,
         raised, "-"},
        {"an unknown message does nothing", 300, [](Bridge&) { return nullptr; }, 0, raised, "-"},
    };
    for (const MessageRow& row : rows) {
        SCOPED_TRACE(row.what);
        engine->raisedNumber = 0;
        engine->raisedText.clear();
        box->calls = 0;
        EXPECT_EQ(Send(row.message, row.parameters(*this)), row.status);
        EXPECT_EQ(row.effect(*this), row.expected);
    }
}

TEST_F(Bridge, ReleaseDeletesTheHandleAtTheLastReference)
{
    // The serial is copied first because the handle pointer dangles after the last release.
    uint32_t serial = handle->serial;
    Send(kSCMsgAddRef, nullptr);
    Send(kSCMsgAddRef, nullptr);
    // The handle started without references, so two were counted: this release leaves one and the
    // next one leaves none, which deletes the handle. The box survives, as the fixture holds its
    // own reference.
    Send(kSCMsgRelease, nullptr);
    EXPECT_EQ(VHFromSerial(serial), handle);
    Send(kSCMsgRelease, nullptr);
    EXPECT_EQ(VHFromSerial(serial), nullptr);
    SCValue out;
    SCGetParams get{&out, kWidth};
    // The record still carries the old serial, and a message for it gets the status kSCNoObject.
    EXPECT_EQ(Send(kSCMsgGet, &get), kSCNoObject);
}

// Fail reports whatever code its argument holds. The status stays 0 in all three cases; the
// difference lies in the number raised.
TEST_F(Bridge, ErrorsBecomeRunTimeErrorsWithTheirNumbers)
{
    SCValue args[1] = {Long(kNumbered)};
    SCCallParams call{args, 1, kFail};
    EXPECT_EQ(Send(kSCMsgCall, &call), 0);
    EXPECT_EQ(engine->raisedNumber, 555u);
    // Cleared by hand, or the 555 of the first call would hide that the second raises nothing.
    engine->raisedNumber = 0;
    args[0] = Long(kSilent);
    EXPECT_EQ(Send(kSCMsgCall, &call), 0);
    EXPECT_EQ(engine->raisedNumber, 0u) << "an error of severity 0 is dropped";
    // This code has severity but no row in kNumbers, so the default number is used.
    args[0] = Long(kTKErrNoMember);
    Send(kSCMsgCall, &call);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault);
}

// The inner read of Width succeeds during the outer failure. If it shared the capture with the
// outer call, the 555 would be lost, and if it restored the report hook wrongly, the last check
// would find another hook in place.
TEST_F(Bridge, NestedCallKeepsTheOuterCallsCapturedError)
{
    // Nested ignores the value, but its record declares one argument, so one is passed.
    SCValue args[1] = {Long(0)};
    SCCallParams call{args, 1, kNested};
    EXPECT_EQ(Send(kSCMsgCall, &call), 0);
    EXPECT_EQ(engine->raisedNumber, 555u);
    EXPECT_EQ(TKGetErrorReportHook(), TKQuietReportHook);
}

// Object values arrive as serials and have to be looked up, never used as addresses. The payloads
// are zero, a number with no handle behind it and one wider than 32 bits; each raises an error
// before the setter can change the width from 7.
TEST_F(Bridge, ProductValuesAreLiveHandlesOnly)
{
    SCValue in;
    in.type = kSCProduct;
    SCSetParams set{&in, kWidth};
    for (uint64_t payload : {uint64_t(0), uint64_t(handle->serial + 1000), uint64_t(0x7FFFFFFF12345678)}) {
        engine->raisedNumber = 0;
        in.payload = payload;
        EXPECT_EQ(Send(kSCMsgSet, &set), 0);
        EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << payload;
        EXPECT_EQ(box->width, 7u);
    }
}

// A bindable name is "}" followed by the decimal serial of a handle in the bridge's own list.
// Everything else is refused and leaves the record with handle 0.
TEST_F(Bridge, BindingByNameFindsOnlyLiveHandlesOfTheModule)
{
    SCClassRecord bound;
    std::string own = "}" + std::to_string(handle->serial);
    EXPECT_EQ(engine->BindName(&bound, own.c_str()), 0);
    EXPECT_EQ(bound.handle, handle->serial);
    VHandleList other;
    // A live handle of the same box, but kept in another list: being alive is not enough to be
    // bound here.
    auto* stranger = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(box, 0, &other, 0);
    std::string foreign = "}" + std::to_string(stranger->serial);
    std::string dead = "}" + std::to_string(stranger->serial + 1);
    // "}12a" has a tail after its digits, and the twenty nines exceed even 64 bits, so a parser
    // that stopped early or wrapped around would be caught.
    for (const std::string& name : {std::string(), std::string("}"), std::string("}12a"),
                                    std::string("}99999999999999999999"), foreign, dead}) {
        // A leftover number shows that a refused binding clears the field and does not merely
        // leave it alone.
        bound.handle = 77;
        EXPECT_EQ(engine->BindName(&bound, name.c_str()), kSCNoObject) << name;
        EXPECT_EQ(bound.handle, 0u) << name;
    }
    // Here the entry is called directly, and a null name is refused like a malformed one.
    EXPECT_EQ(SEDefaultClassControl(kSCMsgBindName, &bound, nullptr), kSCNoObject);
    EXPECT_EQ(SEDefaultClassControl(260, &bound, own.c_str()), 0);
}

// A handle gives its target, and an object that is no handle gives itself, so callers need not
// know which they hold. An application handle stores no target at all and leads to the running
// application.
TEST_F(Bridge, ConvertedHandlesLeadToTheirTargets)
{
    EXPECT_EQ(VHHandleTarget(handle), box);
    EXPECT_EQ(VHHandleTarget(box), box);
    auto* application = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(nullptr, kVHApplication, &handles, 0);
    EXPECT_EQ(VHHandleTarget(application), TKGetApp());
    char name[8];
    EXPECT_STREQ(VHGetName(handle, name, sizeof name), "Box");
}

// One TKValue and one SCValue are reused throughout, so each step also overwrites the result of
// the step before it.
TEST_F(Bridge, ValueConversions)
{
    TKValue value;
    TKValueInitRecord(&value);
    SCValue script;
    TKValueSet(&value, 1, kTKValBool);
    SCValueToScript(bridge, &value, &script);
    EXPECT_EQ(script.type, kSCBool);
    // A true boolean is 1 on the framework side and -1 on the script side, that is 0xFFFF in 16
    // bits; on the way back it becomes 1 again.
    EXPECT_EQ(int16_t(script.payload), -1);
    SCValueFromScript(bridge, &value, &script, TKTypeWord(1, 5));
    EXPECT_EQ(value.type, kTKValBool);
    EXPECT_EQ(value.payload, 1u);
    // A short 5 for a boolean member must become exactly 1, not 5.
    SCValue five{5, 0, kSCShort};
    SCValueFromScript(bridge, &value, &five, TKTypeWord(1, 5));
    EXPECT_EQ(value.payload, 1u) << "a non-zero integer is true for a boolean member";
    // The type flag sends the payload through the constants table: the result is the constant's
    // 41, not the number passed in.
    SCValue enumerated{0x3F000001, 0, kSCLong | kSCEnumerated};
    SCValueFromScript(bridge, &value, &enumerated, 0);
    EXPECT_EQ(value.type, kTKValWord10);
    EXPECT_EQ(value.payload, 41u);
    SCValue text = engine->String("hello");
    SCValueFromScript(bridge, &value, &text, TKTypeWord(1, 1));
    EXPECT_STREQ(TKValueText(&value), "hello");
    SCValueToScript(bridge, &value, &script);
    // Script strings are numbers the engine hands out, so the text is read back through the
    // engine.
    EXPECT_EQ(engine->TextOfString(uint32_t(script.payload)), "hello");
    // An omitted argument is no error; it becomes an empty value marked as missing, unlike the
    // empty value below, which cannot serve as a boolean and throws.
    SCValue missing{0, 0, kSCMissing};
    SCValueFromScript(bridge, &value, &missing, 0);
    EXPECT_EQ(value.flags, kTKValEmpty | kTKValMissing);
    SCValue empty{0, 0, kSCEmpty};
    TKCaught refused = TKCatch([&] { SCValueFromScript(bridge, &value, &empty, TKTypeWord(1, 5)); });
    EXPECT_EQ(refused.code, kTKErrCannotConvert);
    // A reference is followed to the value it points at, so the 12 arrives and not the reference
    // itself.
    SCValue byRef{0, 0, kSCByRef};
    SCValue target{12, 0, kSCLong};
    byRef.referent = &target;
    SCValueFromScript(bridge, &value, &byRef, 0);
    EXPECT_EQ(value.payload, 12u);
    TKValueClear(&value);
}

// Walks over a collection of ranges (texts, walked with a cursor) and over an object collection.
class BridgeWalks : public Bridge {
protected:
    // The base comes first, as the handles need its bridge, list and box. The texts handle is
    // given its class outright, while the shelf's is made without one, like the box handle.
    void SetUp() override
    {
        Bridge::SetUp();
        texts = new TKCollection(0, 0);
        for (const char* name : {"A1", "B2", "C3"}) TKCollectionAddName(texts, name);
        auto* holder = new (kTKAllocTracked, kTKGeneralPool) TKcCollectionHolder(texts, 1, 0);
        ranges = new (kTKAllocUnmanaged, kTKGeneralPool)
            VHandle(holder, 0, TKScriptClassIdByCode(kTKScriptCollectionClass), &handles, 0);
        rangesRecord.handle = ranges->serial;
        shelf = new (kTKAllocUnmanaged, kTKGeneralPool) Shelf;
        shelf->AddRef(0);
        second = new (kTKAllocUnmanaged, kTKGeneralPool) Box;
        second->AddRef(0);
        shelf->boxes = {box, second};
        objects = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(shelf, 0, &handles, 0);
        objectsRecord.handle = objects->serial;
    }
    // Deleting the handles ends their walks, so the iterator count can be checked while the shelf
    // still exists. The base TearDown then finds the list empty and frees the first box, which is
    // why just the shelf and the second box are freed here.
    void TearDown() override
    {
        while (!handles.Handles().empty()) delete handles.Handles().back();
        EXPECT_EQ(shelf->walks, 0) << "every iterator was given back";
        for (TKcNRoot* object : {static_cast<TKcNRoot*>(shelf), static_cast<TKcNRoot*>(second)}) {
            object->Release(0);
            delete object;
        }
        Bridge::TearDown();
    }
    int16_t Walk(SCClassRecord& on, uint16_t message, SCWalkParams& walk)
    {
        return engine->ClassControl(message, &on, &walk);
    }
    // "-" stands for no item; the payload is read as a string number only when something was
    // found.
    std::string Text(const SCWalkParams& walk)
    {
        return walk.found ? engine->TextOfString(uint32_t(walk.value.payload)) : "-";
    }
    // Goes from value to serial to handle to target, and gives null for a value that is no object
    // or whose handle is gone.
    TKcObject* Object(const SCValue& value)
    {
        VHandle* found = value.type == kSCProduct ? VHFromSerial(uint32_t(value.payload)) : nullptr;
        return found ? VHGetTarget(found) : nullptr;
    }

    TKCollection* texts = nullptr;
    VHandle* ranges = nullptr;
    SCClassRecord rangesRecord;
    Shelf* shelf = nullptr;
    Box* second = nullptr;
    VHandle* objects = nullptr;
    SCClassRecord objectsRecord;
};

TEST_F(BridgeWalks, ACursorWalksTheRangesAndEndsAtTheLast)
{
    SCWalkParams walk{};
    std::vector<std::string> seen;
    EXPECT_EQ(Walk(rangesRecord, kSCMsgFirst, walk), 0);
    // The first text is pushed before the loop and one more after each step, so the failed fourth
    // step is recorded as "-" before the condition stops the loop.
    for (seen.push_back(Text(walk)); walk.found; seen.push_back(Text(walk)))
        EXPECT_EQ(Walk(rangesRecord, kSCMsgNext, walk), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "B2", "C3", "-"}));
    // Running off the end frees the walk without an end message, and the state left in walk is
    // then a stale serial.
    EXPECT_TRUE(bridge->walks.empty()) << "the walk's end freed the cursor";
    EXPECT_EQ(Walk(rangesRecord, kSCMsgNext, walk), 0);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << "a step of an ended walk is an error";

    TKPtrArrayDeleteAll(texts, 0);
    // An empty collection differs from an ended walk: the first message finds nothing, yet the
    // walk stays registered until the end message arrives.
    walk = SCWalkParams{};
    EXPECT_EQ(Walk(rangesRecord, kSCMsgFirst, walk), 0);
    EXPECT_EQ(walk.found, 0) << "an empty collection gives nothing";
    EXPECT_EQ(bridge->walks.size(), 1u);
    EXPECT_EQ(Walk(rangesRecord, kSCMsgEnd, walk), 0);
    EXPECT_TRUE(bridge->walks.empty()) << "the end frees the cursor";
}

// The state a script hands back is checked both for being alive and for belonging to the handle
// addressed. Refused steps must not move the real walk, which is why the last step still gives B2
// after A1.
TEST_F(BridgeWalks, WalkStatesAreLiveSerialsOfTheirHandle)
{
    SCWalkParams walk{};
    Walk(rangesRecord, kSCMsgFirst, walk);
    for (uint32_t state : {walk.state + 1, uint32_t(0), uint32_t(0xFFFFFFFF)}) {
        SCWalkParams forged{};
        forged.state = state;
        engine->raisedNumber = 0;
        EXPECT_EQ(Walk(rangesRecord, kSCMsgNext, forged), 0);
        EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << state;
    }
    engine->raisedNumber = 0;
    EXPECT_EQ(Walk(objectsRecord, kSCMsgNext, walk), 0);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << "another handle's walk";
    EXPECT_EQ(Walk(rangesRecord, kSCMsgNext, walk), 0);
    EXPECT_EQ(Text(walk), "B2") << "the real walk goes on";
}

// The shelf's own counter shows when iterators live: 1 during the walk and 0 after it, whether it
// ran to its end, was ended early or lost its handle.
TEST_F(BridgeWalks, AnIteratorWalksTheObjectsAndIsGivenBack)
{
    SCWalkParams walk{};
    EXPECT_EQ(Walk(objectsRecord, kSCMsgFirst, walk), 0);
    EXPECT_EQ(Object(walk.value), box);
    EXPECT_EQ(shelf->walks, 1);
    Walk(objectsRecord, kSCMsgNext, walk);
    EXPECT_EQ(Object(walk.value), second);
    Walk(objectsRecord, kSCMsgNext, walk);
    EXPECT_EQ(walk.found, 0);
    EXPECT_EQ(shelf->walks, 0) << "the end of the walk gave the iterator back";

    Walk(objectsRecord, kSCMsgFirst, walk);
    Walk(objectsRecord, kSCMsgEnd, walk);
    EXPECT_EQ(shelf->walks, 0) << "so does ending it early";
    Walk(objectsRecord, kSCMsgFirst, walk);
    // With no earlier references, one added and one released brings the handle to zero and deletes
    // it while its walk is still open.
    engine->ClassControl(kSCMsgAddRef, &objectsRecord, nullptr);
    engine->ClassControl(kSCMsgRelease, &objectsRecord, nullptr);
    EXPECT_EQ(shelf->walks, 0) << "and the end of the walked handle";
    EXPECT_TRUE(bridge->walks.empty());
}

// Positions count from 0, so 1 gives B2 and 3 is already outside three texts; -1 is outside too
// and does not count from the end. A name finds nothing among the texts, while the shelf looks it
// up through FindItem.
TEST_F(BridgeWalks, ItemsByPositionOrName)
{
    struct Row {
        SCClassRecord* on;
        SCValue key;
        int16_t found;
        std::string expected;
    };
    SCValue name = engine->String("Box");
    const Row rows[] = {
        {&rangesRecord, Long(1), 1, "B2"},
        {&rangesRecord, Long(3), 0, "-"},
        {&rangesRecord, Long(uint32_t(-1)), 0, "-"},
        {&rangesRecord, SCValue{2, 0, kSCShort}, 1, "C3"},
        {&rangesRecord, name, 0, "-"},
        {&objectsRecord, Long(1), 1, "second"},
        {&objectsRecord, name, 1, "box"},
        {&objectsRecord, Long(2), 0, "-"},
    };
    for (const Row& row : rows) {
        SCValue out;
        // Starting found at -1 proves that the bridge writes 0 or 1 itself. A missing item is an
        // answer here, not an error, unlike the item command in TheCollectionMembers.
        SCItemParams item{&out, &row.key, -1};
        EXPECT_EQ(engine->ClassControl(kSCMsgItem, row.on, &item), 0);
        EXPECT_EQ(item.found, row.found) << row.expected;
        std::string got = !item.found             ? "-"
                          : out.type == kSCString ? engine->TextOfString(uint32_t(out.payload))
                          : Object(out) == box    ? "box"
                          : Object(out) == second ? "second"
                                                  : "?";
        EXPECT_EQ(got, row.expected);
    }
}

TEST_F(BridgeWalks, TheCollectionMembers)
{
    SCValue count;
    SCGetParams get{&count, kSCPropCount};
    EXPECT_EQ(engine->ClassControl(kSCMsgGet, &rangesRecord, &get), 0);
    EXPECT_EQ(count.type, kSCLong);
    EXPECT_EQ(count.payload, 3u);
    EXPECT_EQ(engine->ClassControl(kSCMsgGet, &objectsRecord, &get), 0);
    EXPECT_EQ(count.payload, 2u);

    // The first element receives each result and the second holds the position for the item
    // command, so Long(2) means the third text, C3.
    SCValue args[2] = {SCValue{}, Long(2)};
    std::vector<std::string> seen;
    for (uint32_t member : {kSCCmdFirstItem, kSCCmdNextItem, kSCCmdNextItem, kSCCmdItem}) {
        // The first and next commands pass just the result slot and no walk state, so the bridge
        // has to remember the walk for the handle between calls.
        SCCallParams call{args, uint16_t(member == kSCCmdItem ? 2 : 1), member};
        EXPECT_EQ(engine->ClassControl(kSCMsgCall, &rangesRecord, &call), 0);
        seen.push_back(engine->TextOfString(uint32_t(args[0].payload)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "B2", "C3", "C3"}));
    EXPECT_EQ(engine->raisedNumber, 0u);

    // Errors: no such item, a step without a walk, count of no collection, an unknown member.
    args[1] = Long(9);
    SCCallParams missing{args, 2, kSCCmdItem};
    SCCallParams step{args, 1, kSCCmdNextItem};
    SCCallParams unknown{args, 1, kSCCmdItem + 1};
    SCValue out;
    SCGetParams boxCount{&out, kSCPropCount};
    // Kept as functions so that each call runs after raisedNumber has been reset; they share args
    // and out by reference.
    const std::function<int16_t()> failing[] = {
        [&] { return engine->ClassControl(kSCMsgCall, &rangesRecord, &missing); },
        [&] { return engine->ClassControl(kSCMsgCall, &objectsRecord, &step); },
        [&] { return Send(kSCMsgGet, &boxCount); },
        [&] { return engine->ClassControl(kSCMsgCall, &rangesRecord, &unknown); },
        [&] {
            SCWalkParams walk{};
            return Send(kSCMsgFirst, &walk);
        },
    };
    for (const auto& call : failing) {
        engine->raisedNumber = 0;
        EXPECT_EQ(call(), 0);
        EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault);
    }
}

TEST_F(BridgeWalks, TheUndoLogIsFlushedEvery1000StepsAndAtTheEnd)
{
    // Makes 1103 texts with the three from SetUp, so the 1003 items visited below never reach the
    // end, which would reset the counter for another reason.
    for (int i = 0; i < 1100; ++i) TKCollectionAddName(texts, "X");
    SCWalkParams walk{};
    Walk(rangesRecord, kSCMsgFirst, walk);
    // The first message does not count as a step, so after this loop the counter stands exactly at
    // the limit and nothing has been flushed yet.
    for (uint32_t i = 0; i < kVHUndoSteps; ++i) Walk(rangesRecord, kSCMsgNext, walk);
    EXPECT_EQ(ranges->steps, kVHUndoSteps);
    Walk(rangesRecord, kSCMsgNext, walk);
    EXPECT_EQ(ranges->steps, 0u) << "the 1001st step flushes";
    Walk(rangesRecord, kSCMsgNext, walk);
    EXPECT_EQ(ranges->steps, 1u);
    Walk(rangesRecord, kSCMsgEnd, walk);
    EXPECT_EQ(ranges->steps, 0u);
}

// An object whose events scripts can link to.
class Lamp : public TKcNRoot, public TKcLinkIface {
public:
    Lamp() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    // The link interface is a second base at its own address, so it is converted before the
    // pointer becomes untyped, as in Box::QueryIface.
    void* CastTo(TKClassId id) override
    {
        return id == kTKTraitLinkIface ? static_cast<TKcLinkIface*>(this) : TKcNRoot::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
    uint32_t GetOleClassTag() override { return kBoxTag; }
};

// The links are checked from the lamp's side, where the listener belongs to the handle. Deleting
// the handle has to remove the link, or the lamp would keep a listener that no longer exists.
TEST_F(Bridge, AdvisingLinksTheObjectsEventToTheHandle)
{
    constexpr uint32_t kEvent = kIface | 0x80;
    auto* lamp = new (kTKAllocUnmanaged, kTKGeneralPool) Lamp;
    lamp->AddRef(0);
    auto* lit = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(lamp, 0, &handles, 0);
    SCClassRecord on{lit->serial, {}};
    uint32_t event = kEvent;
    // The same event is advised twice and unadvised once: the second advice must not add a link,
    // or one removal would leave the count at 1.
    for (auto [message, links] : {std::pair{kSCMsgAdvise, 1u}, {kSCMsgAdvise, 1u}, {kSCMsgUnadvise, 0u}}) {
        EXPECT_EQ(engine->ClassControl(message, &on, &event), 0);
        EXPECT_EQ(TKHasLink(lamp, &lit->listener, kEvent), links != 0) << message;
        EXPECT_EQ(TKListCount(&lamp->links), links) << "advising twice makes one link";
    }
    engine->ClassControl(kSCMsgAdvise, &on, &event);
    delete lit;
    EXPECT_TRUE(lamp->links.Empty()) << "the handle's end takes its links";
    EXPECT_EQ(engine->raisedNumber, 0u);
    // The box has no link interface, so advising it raises the default number.
    EXPECT_EQ(Send(kSCMsgAdvise, &event), 0);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << "an object without links";
    lamp->Release(0);
    delete lamp;
}

TEST_F(Bridge, RefreshingTheClassTakesItFromTheTarget)
{
    // Overwrites the class found at construction; the refresh must look up the box's tag again and
    // restore the first row.
    handle->classId = TKScriptClassIdRecord{{0, 9, 9, 9}};
    EXPECT_EQ(VHRefreshClass(handle), handle);
    EXPECT_EQ(handle->classId.words[0], kBoxTag);
    EXPECT_EQ(handle->classId.words[1], 1u);
}

std::vector<std::string> gSegments;
TKcObject* gFound = nullptr;
// Records each segment it is asked for, with "+" when a container came along. "bad" gives null,
// and anything else gives gFound.
TKcObject* Resolve(TKcObject* container, const std::string& segment)
{
    gSegments.push_back((container ? "+" : "") + segment);
    return segment == "bad" ? nullptr : gFound;
}

// Each path is given with the position of its first comma, as a caller would find it, and the
// splitter decides whether that comma really separates.
TEST_F(Bridge, ObjectPathsSplitAtCommasOutsideReferences)
{
    gFound = box;
    struct Row {
        const char* path;
        bool found;
        std::vector<std::string> segments;
    };
    // In "<<x,y>>A,B" the first comma lies inside the brackets and must be skipped. "A,bad,C"
    // stops at the failure, so C is never resolved; a trailing comma adds no empty segment, and an
    // unclosed bracket keeps the rest in one piece.
    const Row rows[] = {
        {"A,B", true, {"A", "+B"}},        {"<<x,y>>A,B", true, {"<<x,y>>A", "+B"}},
        {"A,bad,C", false, {"A", "+bad"}}, {"A,B,", true, {"A", "+B"}},
        {"<<x,y", true, {"<<x,y"}},
    };
    for (const Row& row : rows) {
        gSegments.clear();
        size_t comma = std::strchr(row.path, ',') - row.path;
        EXPECT_EQ(VHSplitObjectPath(row.path, comma, Resolve) != nullptr, row.found) << row.path;
        EXPECT_EQ(gSegments, row.segments) << row.path;
    }
    auto* shelf = new (kTKAllocUnmanaged, kTKGeneralPool) Shelf;
    shelf->boxes = {box};
    // Shelf::FindItem gives its first box for a name, which is the fixture's box.
    EXPECT_EQ(SCResolveListItem(shelf, "Box"), box) << "a later segment among the container's items";
    EXPECT_EQ(SCResolveListItem(box, "Box"), nullptr) << "a container without items refuses it";
    delete shelf;
}

// What happens to a text depends on the property: contents are cut to 511 characters, and the
// drawn text and the right footer get full line ends. A line end that is already complete is not
// doubled, and the last property passes through unchanged.
TEST(BridgeText, FixedTexts)
{
    std::string long600(600, 'x');
    EXPECT_EQ(SCFixText(kSHPropContents, long600.c_str()).size(), 511u);
    EXPECT_EQ(SCFixText(kSCPropDrawnText, "a\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(SCFixText(kPRPropFooterRight, "\n"), "\r\n");
    EXPECT_EQ(SCFixText(kPRPropFooterRight + 2, "a\nb"), "a\nb");
}

}  // namespace
