// The object bridge through the recording engine: one table of class-control messages and
// their answers, the error path (numbers, dropped severity 0, a nested call keeping the outer
// call's captured error), binding by name with handle serials, and the value conversions.
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resource.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/scmember.h"
#include "script/tests/recording_engine.h"
#include "script/vhandle.h"
#include "testsupport/kernel/tkobject_fixture.h"
#include "testsupport/shell/main_module.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr uint32_t kGroup = 50;
constexpr uint32_t kIface = TKMakeTraitId(kGroup, 1);
constexpr uint32_t kAdd = kIface | 0x100;
constexpr uint32_t kFail = kIface | 0x101;
constexpr uint32_t kNested = kIface | 0x102;
constexpr uint32_t kWidth = kIface | 0;
constexpr uint32_t kBoxTag = 0x29130050;
constexpr uint32_t kNumbered = 0x803FC122;  // an error the tool gives a script number
constexpr uint32_t kSilent = 0x003FC122;  // the same with severity 0

const uint32_t kLongs[] = {TKTypeWord(1, 2), TKTypeWord(1, 2), TKTypeWord(1, 2)};
const TKCommandRecord kAddRecord[] = {{kTKMemberResultLast2, 3, kLongs}};
const TKCommandRecord kPlainRecord[] = {{0, 1, kLongs}};
const TKCommandEntry kCommands[] = {
    {"Add", 0, kAddRecord, 1, kTKValLong, 0},
    {"Fail", 0, kPlainRecord, 1, 0, 1},
    {"Nested", 0, kPlainRecord, 1, 0, 2},
};
const TKPropertyEntry kProperties[] = {
    {"Width", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0},
    {"Flag", 0, {kTKMemberReadable, TKTypeWord(1, 5)}, 1},
};
const TKClassTable kClasses[] = {{kCommands, 3, kProperties, 2, nullptr, 0}};
const TKToolTable kTool = {1, kClasses};

const TKScriptClassIdRecord kClassIds[] = {{{kBoxTag, 1, 1, 1}}, {{0x2913005D, 2, 2, 2}}, {{0, 9, 9, 9}}};
const TKScriptConstant kConstants[] = {{"Upper", nullptr, 41}};
const TKScriptTablesRecord kTables{nullptr, kClassIds, 3, kConstants, 1, nullptr, 0, nullptr, 0, nullptr};
const TKScriptErrorRow kNumbers[] = {{kNumbered, 555}};

RecordingEngine* gEngine = nullptr;
SCClassRecord* gNestedRecord = nullptr;

class Box : public TKcNRoot {
public:
    struct Part final : TKcMemberIface {
        explicit Part(Box* owner) : box(owner) {}
        Box* box;
        void Invoke(TKMemberCall& call) override { box->Handle(call); }
    };
    Box() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        return id == kIface ? static_cast<TKcMemberIface*>(&part) : CastTo(id);
    }
    void* CastTo(TKClassId id) override
    {
        return id == kIface ? static_cast<TKcObject*>(this) : TKcNRoot::CastTo(id);
    }
    uint32_t GetOleClassTag() override { return kBoxTag; }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "Box"); }

    void Handle(TKMemberCall& call)
    {
        ++calls;
        if (call.reason == kTKCallCommand && call.callKind == 0)
            TKValueSet(call.value, uint32_t(TKValueLong(&call.args[0]) + TKValueLong(&call.args[1])),
                       kTKValLong);
        if (call.reason == kTKCallCommand && call.callKind == 1)
            TKReportError(uint32_t(TKValueLong(&call.args[0])), nullptr, nullptr, nullptr, 0, 0);
        if (call.reason == kTKCallCommand && call.callKind == 2) {
            // A script runs while the error unwinds (a clean-up that calls back into the engine).
            struct Nested {
                ~Nested()
                {
                    SCValue out;
                    SCGetParams get{&out, kWidth};
                    gEngine->ClassControl(kSCMsgGet, gNestedRecord, &get);
                }
            } nested;
            TKReportError(kNumbered, nullptr, nullptr, nullptr, 0, 0);
        }
        if (call.reason == kTKCallSet && call.callKind == 0) width = uint32_t(TKValueLong(call.value));
        if (call.reason == kTKCallSet && call.callKind == 1)
            flag = call.value->type == kTKValBool && call.value->payload;
        if (call.reason == kTKCallGet) {
            TKValueClear(call.value);
            if (call.callKind == 0)
                TKValueSet(call.value, width, kTKValLong);
            else
                TKValueSet(call.value, flag ? 1 : 0, kTKValBool);
        }
    }

    Part part{this};
    uint32_t width = 7;
    bool flag = true;
    int calls = 0;
};

class Bridge : public KernelObjectTest {
protected:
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
        auto make = reinterpret_cast<SEMakeInstanceFn>(
            GetProcAddress(GetModuleHandleA(kSEScriptLibrary), MAKEINTRESOURCEA(kSEMakeInstanceEntry)));
        ASSERT_EQ(make("TVYNR6", "DOCUMENT", nullptr, "en", 1, 256, 5, &made, 0, 1), 0);
        engine = RecordingEngineLast();
        gEngine = engine;
        bridge = new (kTKAllocUnmanaged, kTKGeneralPool) SCcBridge(engine, nullptr, &handles, 0);
        SCRegisterClassControl(bridge);
        box = new (kTKAllocUnmanaged, kTKGeneralPool) Box;
        box->AddRef(0);
        handle = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(box, 0, &handles, 0);
        record.handle = handle->serial;
        gNestedRecord = &record;
    }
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
    int16_t Send(uint16_t message, void* parameters)
    {
        return engine->ClassControl(message, &record, parameters);
    }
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

class BridgeMessages : public Bridge {
public:
    SCValue out, in, args[17];
    SCGetParams get{&out, kWidth};
    SCSetParams set{&in, kWidth};
    SCCallParams call{args, 0, kAdd};
    uintptr_t word = 0;
    SCSameParams same{};
};

TEST_F(BridgeMessages, EachMessageAndItsAnswer)
{
    auto raised = [](Bridge& b) {
        return b.engine->raisedText.empty() && !b.engine->raisedNumber
                   ? std::string("-")
                   : std::to_string(b.engine->raisedNumber);
    };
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
             args[1] = Long(2);
             args[2] = Long(3);
             call.count = 3;
             return static_cast<void*>(&call);
         },
         0, [this](Bridge&) { return std::to_string(args[0].type) + " " + std::to_string(args[0].payload); },
         "3 5"},
        {"265 with 16 arguments runs nothing", kSCMsgCall,
         [this](Bridge&) {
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
    uint32_t serial = handle->serial;
    Send(kSCMsgAddRef, nullptr);
    Send(kSCMsgAddRef, nullptr);
    Send(kSCMsgRelease, nullptr);
    EXPECT_EQ(VHFromSerial(serial), handle);
    Send(kSCMsgRelease, nullptr);
    EXPECT_EQ(VHFromSerial(serial), nullptr);
    SCValue out;
    SCGetParams get{&out, kWidth};
    EXPECT_EQ(Send(kSCMsgGet, &get), kSCNoObject);
}

TEST_F(Bridge, ErrorsBecomeRunTimeErrorsWithTheirNumbers)
{
    SCValue args[1] = {Long(kNumbered)};
    SCCallParams call{args, 1, kFail};
    EXPECT_EQ(Send(kSCMsgCall, &call), 0);
    EXPECT_EQ(engine->raisedNumber, 555u);
    engine->raisedNumber = 0;
    args[0] = Long(kSilent);
    EXPECT_EQ(Send(kSCMsgCall, &call), 0);
    EXPECT_EQ(engine->raisedNumber, 0u) << "an error of severity 0 is dropped";
    args[0] = Long(kTKErrNoMember);
    Send(kSCMsgCall, &call);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault);
}

TEST_F(Bridge, NestedCallKeepsTheOuterCallsCapturedError)
{
    SCValue args[1] = {Long(0)};
    SCCallParams call{args, 1, kNested};
    EXPECT_EQ(Send(kSCMsgCall, &call), 0);
    EXPECT_EQ(engine->raisedNumber, 555u);
    EXPECT_EQ(TKGetErrorReportHook(), TKQuietReportHook);
}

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

TEST_F(Bridge, BindingByNameFindsOnlyLiveHandlesOfTheModule)
{
    SCClassRecord bound;
    std::string own = "}" + std::to_string(handle->serial);
    EXPECT_EQ(engine->BindName(&bound, own.c_str()), 0);
    EXPECT_EQ(bound.handle, handle->serial);
    VHandleList other;
    auto* stranger = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(box, 0, &other, 0);
    std::string foreign = "}" + std::to_string(stranger->serial);
    std::string dead = "}" + std::to_string(stranger->serial + 1);
    for (const std::string& name : {std::string(), std::string("}"), std::string("}12a"),
                                    std::string("}99999999999999999999"), foreign, dead}) {
        bound.handle = 77;
        EXPECT_EQ(engine->BindName(&bound, name.c_str()), kSCNoObject) << name;
        EXPECT_EQ(bound.handle, 0u) << name;
    }
    EXPECT_EQ(SEDefaultClassControl(kSCMsgBindName, &bound, nullptr), kSCNoObject);
    EXPECT_EQ(SEDefaultClassControl(260, &bound, own.c_str()), 0);
}

TEST_F(Bridge, ConvertedHandlesLeadToTheirTargets)
{
    EXPECT_EQ(VHHandleTarget(handle), box);
    EXPECT_EQ(VHHandleTarget(box), box);
    auto* application = new (kTKAllocUnmanaged, kTKGeneralPool) VHandle(nullptr, kVHApplication, &handles, 0);
    EXPECT_EQ(VHHandleTarget(application), TKGetApp());
    char name[8];
    EXPECT_STREQ(VHGetName(handle, name, sizeof name), "Box");
}

TEST_F(Bridge, ValueConversions)
{
    TKValue value;
    TKValueInitRecord(&value);
    SCValue script;
    TKValueSet(&value, 1, kTKValBool);
    SCValueToScript(bridge, &value, &script);
    EXPECT_EQ(script.type, kSCBool);
    EXPECT_EQ(int16_t(script.payload), -1);
    SCValueFromScript(bridge, &value, &script, TKTypeWord(1, 5));
    EXPECT_EQ(value.type, kTKValBool);
    EXPECT_EQ(value.payload, 1u);
    SCValue five{5, 0, kSCShort};
    SCValueFromScript(bridge, &value, &five, TKTypeWord(1, 5));
    EXPECT_EQ(value.payload, 1u) << "a non-zero integer is true for a boolean member";
    SCValue enumerated{0x3F000001, 0, kSCLong | kSCEnumerated};
    SCValueFromScript(bridge, &value, &enumerated, 0);
    EXPECT_EQ(value.type, kTKValWord10);
    EXPECT_EQ(value.payload, 41u);
    SCValue text = engine->String("hello");
    SCValueFromScript(bridge, &value, &text, TKTypeWord(1, 1));
    EXPECT_STREQ(TKValueText(&value), "hello");
    SCValueToScript(bridge, &value, &script);
    EXPECT_EQ(engine->TextOfString(uint32_t(script.payload)), "hello");
    SCValue missing{0, 0, kSCMissing};
    SCValueFromScript(bridge, &value, &missing, 0);
    EXPECT_EQ(value.flags, kTKValEmpty | kTKValMissing);
    SCValue empty{0, 0, kSCEmpty};
    TKCaught refused = TKCatch([&] { SCValueFromScript(bridge, &value, &empty, TKTypeWord(1, 5)); });
    EXPECT_EQ(refused.code, kTKErrCannotConvert);
    SCValue byRef{0, 0, kSCByRef};
    SCValue target{12, 0, kSCLong};
    byRef.referent = &target;
    SCValueFromScript(bridge, &value, &byRef, 0);
    EXPECT_EQ(value.payload, 12u);
    TKValueClear(&value);
}

TEST(BridgeText, FixedTexts)
{
    std::string long600(600, 'x');
    EXPECT_EQ(SCFixText(kSHPropContents, long600.c_str()).size(), 511u);
    EXPECT_EQ(SCFixText(kSCPropDrawnText, "a\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(SCFixText(kPRPropFooterRight, "\n"), "\r\n");
    EXPECT_EQ(SCFixText(kPRPropFooterRight + 2, "a\nb"), "a\nb");
}

}  // namespace
