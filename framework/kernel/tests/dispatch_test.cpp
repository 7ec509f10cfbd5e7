// Dispatch by id: a small test tool's command and properties reached by id, the refusals
// with their codes, undo of a property set and the notice to its dependants, recording,
// collections, the notice before a command, the frame mode and the queued script calls.
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo_internal.h"
#include "framework/kernel/tkundoops.h"
#include "framework/kernel/tkviewset.h"
#include "platform/services/svcmemory.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Command and property ids share one number space: kAdd and kWidth are both 0x011C0200, and
// kGuarded and kSerial are both that plus 1. The id alone does not say which table is meant; the
// function called does, TKExecuteCommand for commands and TKSetById, TKGetById or TKInvokeById for
// properties.
constexpr uint32_t kGroup = 7;
constexpr uint32_t kIface = TKMakeTraitId(kGroup, 1);  // 0x011C0200
constexpr uint32_t kAdd = kIface | 0;
constexpr uint32_t kGuarded = kIface | 1;
constexpr uint32_t kFail = kIface | 2;
constexpr uint32_t kMake = kIface | 3;
constexpr uint32_t kFramed = kIface | 4;
constexpr uint32_t kWidth = kIface | 0;
constexpr uint32_t kSerial = kIface | 1;
constexpr uint32_t kGuard = kIface | 2;
constexpr uint32_t kHidden = kIface | 3;
constexpr uint32_t kCaption = kIface | 4;
// One bit used in two places: a member record carries it to say the member minds protection, and
// Box::nest carries it to say the target is protected. The refusal cases need both sides set; Add
// and Width do not carry it.
constexpr uint32_t kProtected = 0x800000;

// TKTypeWord(1, 2) asks for a long, which is why a text argument "2" reaches the handler as the
// number 2. Caption below uses TKTypeWord(1, 1) for text.
const uint32_t kTwoLongs[] = {TKTypeWord(1, 2), TKTypeWord(1, 2)};
// Add has a single variant taking two arguments, so a call with three finds no match and is
// refused with kTKErrNoMember.
const TKCommandRecord kAddRecord[] = {{0, 2, kTwoLongs}};
const TKCommandRecord kGuardedRecord[] = {{kProtected, 0, nullptr}};
const TKCommandRecord kPlainRecord[] = {{0, 0, nullptr}};
const TKCommandRecord kFramedRecord[] = {{kTKMemberFrameMode, 0, nullptr}};
// The position in this array is the low part of the command's id, so the order must match the
// constants above. The last number is the callKind that Box::Handle tests.
const TKCommandEntry kCommands[] = {
    {"Add", 0, kAddRecord, 1, kTKValLong, 0}, {"Guarded", 0, kGuardedRecord, 1, 0, 1},
    {"Fail", 0, kPlainRecord, 1, 0, 2},       {"Make", 0, kPlainRecord, 1, kTKValObject, 3},
    {"Framed", 0, kFramedRecord, 1, 0, 4},
};
// Position gives the id, but the last number is the callKind and differs here: Caption sits at
// index 4 and is handled as kind 1. Width, Serial, Guard and Hidden share kind 0, so a set of any
// of them that got through would land in Box::width.
const TKPropertyEntry kProperties[] = {
    {"Width", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0},
    {"Serial", 0, {kTKMemberReadable | kTKMemberReadOnly, TKTypeWord(1, 2)}, 0},
    {"Guard", 0, {kTKMemberReadable | kProtected, TKTypeWord(1, 2)}, 0},
    {"Hidden", 0, {0, TKTypeWord(1, 2)}, 0},
    {"Caption", 0, {kTKMemberReadable, TKTypeWord(1, 1)}, 1},
};
// The two counts are written by hand and must follow the arrays. This entry answers for class
// number 1, the one in kIface; ids of class 0 and class 2 are refused.
const TKClassTable kClasses[] = {{kCommands, 5, kProperties, 5, nullptr, 0}};

// The application's pointer mode as the tool services keep it.
uint32_t gPointerMode = 0;
// Returns the mode it replaces, which lets a caller put the old one back after a frame-mode
// command.
uint32_t SetPointerMode(uint32_t mode)
{
    uint32_t old = gPointerMode;
    gPointerMode = mode;
    return old;
}
const TKToolTable kTool = {1, kClasses};

// The tool's object: a named root whose member part serves the tool's class, with a link
// part for its listeners.
class Box : public TKcNRoot, public TKcLinkIface {
public:
    // The member part is an object apart from the box and only points back at it, without owning
    // it. Another object can therefore offer such a part and have its calls handled by a box, as
    // the recording test with the unlinked object does.
    struct Part final : TKcMemberIface {
        explicit Part(Box* owner) : box(owner) {}
        Box* box;
        void Invoke(TKMemberCall& call) override { box->Handle(call); }
    };

    Box() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    ~Box() override
    {
        if (caption.flags & kTKTextOwned) TKMemFree(caption.text);
    }
    // The cast matters because Box has two bases: the link part lies at another address than the
    // object itself, and a void pointer made from plain this would be used as the wrong type.
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcNRoot::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return TKcNRoot::GetNamedObject(); }
    // Only kIface is answered with the member part; other ids go through CastTo, which is how the
    // link part is found too.
    void* QueryIface(TKClassId id) override
    {
        return id == kIface ? static_cast<TKcMemberIface*>(&part) : CastTo(id);
    }
    bool HasName() override { return true; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "Box"); }
    uint32_t GetNestMask() override { return nest; }

    // Serves commands, sets and gets alike, chosen by the pair of reason and callKind. Changes go
    // through the undoable setters with the call's undoMode, which is what lets the dispatcher
    // roll them back or a later undo restore them.
    void Handle(TKMemberCall& call)
    {
        // Counted before anything can raise, so a call that fails still counts; the collection
        // cases rely on this when they expect {1, 1, 0}.
        ++calls;
        runningSeen = TKCommandRunning();
        if (call.reason == kTKCallCommand && call.callKind == 0)
            TKValueSet(call.value, uint32_t(TKValueLong(&call.args[0]) + TKValueLong(&call.args[1])),
                       kTKValLong);
        // The change comes before the throw on purpose: width is already 99 when the error is
        // raised, so a test that finds the old width has seen a rollback and not a command that
        // did nothing.
        if (call.reason == kTKCallCommand && call.callKind == 2) {
            TKSetWordUndoable(&width, 99, call.undoMode);
            if (fails) TKThrow(kTKErrNotSupported);
        }
        if (call.reason == kTKCallCommand && call.callKind == 3)
            TKValueSet(call.value, reinterpret_cast<uintptr_t>(made), kTKValObject);
        if (call.reason == kTKCallCommand && call.callKind == 4) modeSeen = gPointerMode;
        if (call.reason == kTKCallSet && call.callKind == 0)
            TKSetWordUndoable(&width, uint32_t(TKValueLong(call.value)), call.undoMode);
        if (call.reason == kTKCallSet && call.callKind == 1)
            TKSetOwnedText(&caption, call.undoMode, TKValueText(call.value));
        // The early return keeps the plain read below from replacing the list with width. When
        // choices is null, or the property is not Caption, a choices request falls through and
        // gets width as a long.
        if (call.reason == kTKCallGet && (call.flags & kTKCallChoices) && call.callKind == 1 && choices) {
            TKValueClear(call.value);
            TKValueSet(call.value, reinterpret_cast<uintptr_t>(choices), kTKValCollection);
            return;
        }
        // The callKind is not looked at, so a read of any property that reaches the box gives
        // width.
        if (call.reason == kTKCallGet) {
            TKValueClear(call.value);
            TKValueSet(call.value, width, kTKValLong);
        }
    }

    Part part{this};
    uint32_t width = 0;
    // Starts as owned with no text, so a null text means that no set has been made, or that it was
    // undone.
    TKOwnedText caption{kTKTextOwned, nullptr};
    // Returned by GetNestMask; the protection cases put kProtected here.
    uint32_t nest = 0;
    int calls = 0;
    bool fails = true;  // Fail raises after its change
    TKcSafeObj* made = nullptr;  // what Make returns
    uint32_t modeSeen = 0;  // the pointer mode Framed ran under
    bool runningSeen = false;  // the handler saw a command running
    TKcPtrArrayBase* choices = nullptr;  // what Caption lists as its choices (kept by the test)
};

// A multiple selection of boxes: it serves nothing itself, its members do.
class BoxSet : public TKcNRoot, public TKcViewSetMembers {
public:
    BoxSet() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    // Answering this trait is what makes the dispatcher go on to the members. The set has no
    // member part for kIface of its own.
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitViewSetMembers) return static_cast<TKcViewSetMembers*>(this);
        return TKcNRoot::CastTo(id);
    }
    int32_t Count() override { return int32_t(members.size()); }
    TKcObject* At(int32_t index) override { return index >= 0 && index < Count() ? members[index] : nullptr; }
    // Plain pointers that the set does not own; the test that fills it also deletes the boxes.
    std::vector<TKcObject*> members;
};

class DispatchTest : public KernelObjectTest {
protected:
    // The registry is emptied before the tool is registered, so group 7 has exactly this table and
    // group 8 has none, which one refusal case depends on.
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKResetMemberRegistry();
        TKRegisterToolTable(kGroup, &kTool);
        box = new (kTKAllocUnmanaged, kTKGeneralPool) Box;
        TKValueInitRecord(&v);
    }
    void TearDown() override
    {
        TKValueClear(&v);
        delete box;
        TKSetDispatchServices(nullptr);
        // The refusal cases disable ids and mark the registry busy without undoing it themselves;
        // this reset keeps that from reaching the next test.
        TKResetMemberRegistry();
        KernelObjectTest::TearDown();
    }
    // Always hands over a long, whatever the property's type, and leaves its work in the fixture's
    // v. The value is cleared first because it may still hold a string or an object from an
    // earlier step.
    void Set(uint32_t id, int32_t n, TKcObject* target)
    {
        TKValueClear(&v);
        TKValueSet(&v, uint32_t(n), kTKValLong);
        TKSetById(target, 0, id, &v, 0);
    }

    Box* box = nullptr;
    TKValue v;
};

TEST_F(DispatchTest, ACommandIsReachedByIdWithItsArgumentsConverted)
{
    TKArgList args(2);
    args.SetText(0, "2");
    args.SetLong(1, 3);
    TKValue result;
    TKValueInitRecord(&result);
    EXPECT_EQ(TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0, 0), 0u);
    EXPECT_EQ(result.type, kTKValLong);
    EXPECT_EQ(TKValueLong(&result), 5);
    // The conversion is done in the caller's own records: the slot that was filled with text "2"
    // is now a long.
    EXPECT_EQ(args[0].type, kTKValLong);
    EXPECT_EQ(TKCommandNesting(), 0u);

    // With kTKCallCheckOnly the command is resolved but the handler is not entered, so the count
    // stands still.
    int before = box->calls;
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, kTKCallCheckOnly, 0);
    EXPECT_EQ(box->calls, before);
}

TEST_F(DispatchTest, APropertyIsSetAndReadById)
{
    Set(kWidth, 7, box);
    TKValueClear(&v);
    // With an emptied value and no flags this call reads the property, the same as TKGetById
    // below.
    TKInvokeById(box, 0, kWidth, &v, 0);
    EXPECT_EQ(TKValueLong(&v), 7);
    TKValueClear(&v);
    TKGetById(box, 0, kWidth, &v);
    EXPECT_EQ(TKValueLong(&v), 7);
    TKValueClear(&v);
    // Hidden's record lacks kTKMemberReadable. The read raises, and the value is also marked, so a
    // caller that swallows the error can still tell.
    EXPECT_EQ(TKCatch([&] { TKGetById(box, 0, kHidden, &v); }).code, kTKErrNotReadable);
    EXPECT_TRUE(v.flags & kTKValUnreadable);
}

// A choices request gives the list of the part that lists one; a part that only reads the
// value leaves the request empty, and nothing is set either way.
TEST_F(DispatchTest, AChoicesRequestGivesTheListOrNothing)
{
    TKcPtrArrayBase list(4, 0, 4, 0, 0, 0);
    box->choices = &list;
    Set(kWidth, 7, box);
    const struct {
        uint32_t id;
        uint8_t type;
        uintptr_t payload;
    } cases[] = {{kCaption, kTKValCollection, reinterpret_cast<uintptr_t>(&list)}, {kWidth, kTKValNone, 0}};
    for (const auto& c : cases) {
        TKValueClear(&v);
        // For kWidth the handler does answer, with the long 7, yet the expected type is
        // kTKValNone: an answer that is not a list is dropped.
        TKChoicesById(box, c.id, &v);
        EXPECT_EQ(v.type, c.type) << std::hex << c.id;
        EXPECT_EQ(v.payload, c.payload) << std::hex << c.id;
    }
    TKValueClear(&v);
    EXPECT_EQ(box->width, 7u);
    EXPECT_EQ(TKCatch([&] { TKChoicesById(nullptr, kWidth, &v); }).code, kTKErrNoTarget);
    // The list is a local of this test while the box lives until TearDown, so the pointer must not
    // outlast it.
    box->choices = nullptr;
}

TEST_F(DispatchTest, APropertySetIsUndoneAndNotifiesTheDependants)
{
    // The gate decides whether property notices are sent at all. It is global, as is the listening
    // below, so both are taken back at the end, the listener before it goes out of scope.
    TKSetPropertyNoticeGate([] { return true; });
    Listener listener;
    TKAppListen(&listener, TKNoticePropertyChanged);
    Set(kWidth, 7, box);
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].data, kWidth);
    EXPECT_TRUE(TKUndoCanUndo());
    TKUndoPerform(nullptr);
    EXPECT_EQ(box->width, 0u);
    TKAppUnlisten(&listener, TKNoticePropertyChanged);
    TKSetPropertyNoticeGate(nullptr);
}

TEST_F(DispatchTest, AFailingCommandRollsBackWhatItChanged)
{
    // Written directly and so not part of the undo log. Fail takes it from 4 to 99 and raises, and
    // the rollback must bring back 4, not the initial 0.
    box->width = 4;
    EXPECT_EQ(TKCatch([&] { TKExecuteCommand(box, nullptr, kFail, nullptr, 0, 0, 0); }).code,
              kTKErrNotSupported);
    EXPECT_EQ(box->width, 4u);
    EXPECT_EQ(TKCommandNesting(), 0u);
}

// One refused call. command picks a command call or a property set, count matters for commands
// alone, arrange may be null and otherwise prepares the box or registry, and otherTarget sends the
// call to an object that does not serve kIface.
struct Refusal {
    const char* id;
    bool command;
    uint32_t member;
    uint32_t count;
    uint32_t code;
    void (*arrange)(Box* box);
    bool otherTarget;
};

const Refusal kRefusals[] = {
    {"command of class 0", true, TKToolIdOfGroup(kGroup), 0, kTKErrBadCommand, nullptr, false},
    {"command of a class beyond the tool", true, TKMakeTraitId(kGroup, 2), 0, kTKErrBadCommand, nullptr,
     false},
    {"command beyond the class", true, kIface | 9, 0, kTKErrBadCommand, nullptr, false},
    {"command of a tool without tables", true, TKMakeTraitId(kGroup + 1, 1), 0, kTKErrBadCommand, nullptr,
     false},
    {"no variant for the count", true, kAdd, 3, kTKErrNoMember, nullptr, false},
    {"target does not serve the class", true, kAdd, 2, kTKErrNoInterface, nullptr, true},
    {"disabled command", true, kGuarded, 0, kTKErrDisabled,
     [](Box*) {
         TKDisableId(kIface | 0x81);
         TKDisableId(kGuarded);
     },
     false},
    {"busy registry", true, kAdd, 2, kTKErrRegistryBusy, [](Box*) { TKRegistryBusy(true); }, false},
    {"protected target", true, kGuarded, 0, 0x8006C103, [](Box* b) { b->nest = kProtected; }, false},
    {"property beyond the class", false, kIface | 5, 0, kTKErrBadProperty, nullptr, false},
    {"property of class 0", false, TKToolIdOfGroup(kGroup) | 1, 0, kTKErrBadProperty, nullptr, false},
    {"locked property", false, kWidth, 0, kTKErrLocked, [](Box*) { TKDisableId(kWidth); }, false},
    {"read-only property", false, kSerial, 0, kTKErrReadOnly, nullptr, false},
    {"property of a protected target", false, kGuard, 0, 0x8006C103, [](Box* b) { b->nest = kProtected; },
     false},
    {"property of another class", false, kWidth, 0, kTKErrNoInterface, nullptr, true},
    {"busy registry for a set", false, kWidth, 0, kTKErrRegistryBusy, [](Box*) { TKRegistryBusy(true); },
     false},
};

class DispatchRefusal : public DispatchTest, public ::testing::WithParamInterface<Refusal> {};

// The error code alone would not show that the refusal came early enough, so the test also
// requires that the handler was not entered, width is untouched and the command nesting is back at
// zero.
TEST_P(DispatchRefusal, GivesItsCodeAndCallsNothing)
{
    const Refusal& r = GetParam();
    if (r.arrange) r.arrange(box);
    Life life;
    TestObj* other = NewObj(&life);
    TKcObject* target = r.otherTarget ? static_cast<TKcObject*>(other) : box;
    // Three slots because the largest count in the table is 3; Add would be content with the two
    // that are filled.
    TKArgList args(3);
    args.SetLong(0, 1);
    args.SetLong(1, 2);
    TKCaught caught = TKCatch([&] {
        if (r.command)
            TKExecuteCommand(target, nullptr, r.member, args.Records(), r.count, 0, 0);
        else
            Set(r.member, 5, target);
    });
    EXPECT_EQ(caught.code, r.code);
    EXPECT_EQ(box->calls, 0);
    EXPECT_EQ(box->width, 0u);
    EXPECT_EQ(TKCommandNesting(), 0u);
    delete other;
}

// Test names may hold only letters, digits and underscores, so the rest is dropped: "command of
// class 0" becomes "commandofclass0". Two ids that differ only in spaces or hyphens would collide.
INSTANTIATE_TEST_SUITE_P(Codes, DispatchRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             std::string name;
                             for (const char* p = info.param.id; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// Every allocation point of a set fails once in turn: the set is refused whole, or made
// when the reserve absorbed the exhaustion; nothing leaks, and a made set is undone.
TEST_F(DispatchTest, EveryAllocationFailureOfASetLeavesThePropertyAlone)
{
    size_t heap = TKPoolBytesInUse(TKValueStringPool());
    bool reserve = TKMemHasReserve();
    bool completed = false;
    uint32_t n = 1;
    // Pass n makes the n-th allocation fail. The loop ends at the first pass in which no failure
    // was injected, meaning the set needs fewer than n allocations; 64 only stops a set that never
    // gets there.
    for (; n < 64 && !completed; ++n) {
        TKValueClear(&v);
        // The text is built before the failure is armed, so the allocations counted are those of
        // the set and not of the test's own value.
        TKValueSetString(&v, "Total", 0);
        SvcFailAllocation(n);
        TKCaught caught = TKCatch([&] { TKSetById(box, 0, kCaption, &v, 0); });
        // Must be read before the next line disarms the failure. Disarming in turn has to come
        // before the checks and the undo, which may allocate themselves.
        completed = SvcFailuresInjected() == 0;
        SvcFailAllocation(0);
        if (caught) {
            EXPECT_EQ(caught.code, kTKErrOutOfMemory) << n;
            EXPECT_EQ(box->caption.text, nullptr) << n;
        } else {
            EXPECT_STREQ(box->caption.text, "Total") << n;
            // An exhaustion that the reserve absorbed flushed the log: the set stays.
            if (TKUndoCanUndo())
                TKUndoPerform(nullptr);
            else
                TKSetOwnedText(&box->caption, 0, nullptr);
            EXPECT_EQ(box->caption.text, nullptr) << n;
        }
        TKValueClear(&v);
        EXPECT_EQ(TKPoolBytesInUse(TKValueStringPool()), heap) << n;
        EXPECT_EQ(TKCommandNesting(), 0u) << n;
    }
    EXPECT_TRUE(completed);
    // n is raised once more after the completing pass. A set without allocations would complete at
    // n = 1 and leave 2; one allocation point gives 3.
    EXPECT_GT(n, 2u);  // the set has allocation points to fail
    if (reserve && !TKMemHasReserve()) bytesBefore -= 16384;  // an exhaustion gave up the reserve
}

// A part of the box that serves nothing of its own.
class Part : public TKcNRoot {
public:
    // Not the same type as Box::Part: this is an ordinary object with an owner, and it is there to
    // be walked up from.
    explicit Part(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
};

TEST_F(DispatchTest, ACommandsTargetIsFoundUpTheOwners)
{
    Part part(box);
    Part orphan(nullptr);
    TKcObject* serving = nullptr;
    // Filled with a wrong object beforehand, so the null expected below shows that the search
    // wrote it. In the second search serving still holds the box and has to be cleared in the same
    // way.
    TKcObject* document = &orphan;
    // The local part does not serve kIface, so the search goes on to its owner, the box. The
    // result is the box's member part, while serving names the object it belongs to.
    EXPECT_EQ(TKFindCommandTarget(0, kAdd, &serving, &document, &part), &box->part);
    EXPECT_EQ(serving, box);
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(TKFindCommandTarget(255, kAdd, &serving, &document, &orphan), nullptr);
    EXPECT_EQ(serving, nullptr);
}

TEST_F(DispatchTest, NoObjectIsRefusedForPropertySets)
{
    EXPECT_EQ(TKCatch([&] { Set(kWidth, 1, nullptr); }).code, kTKErrNoTarget);
}

TEST_F(DispatchTest, RecordedCallsReachTheRecorderAndMakeStatements)
{
    // Both are static because the recorder is a plain function pointer: its lambda cannot capture,
    // so it leaves the text where the test can read it.
    static std::string statement;
    static TKDispatchServices services{};
    // args[0] is the member's name and the values follow. A property comes with 2 records, name
    // and value; a command comes with 16, the name and 15 slots, however many are used, so the
    // real number is asked from TKCommandArgCount.
    services.record = [](uint32_t recordId, TKcObject* object, uint32_t id, const TKValue* args,
                         uint32_t count) {
        char name[kTKNameBytes];
        TKObjectNameText(object, name, sizeof name);
        char text[256];
        bool set = recordId == kTKRecordProperties;
        uint32_t n = set ? 1 : TKCommandArgCount(id);
        EXPECT_EQ(count, set ? 2u : 16u);
        uint32_t types[15];
        for (uint32_t i = 0; i < n; ++i) types[i] = set ? TKMemberTypeWord(id) : TKCommandArgType(id, i);
        // The last type word carries the end mark, so n must be at least 1; Caption gives 1 and
        // Add gives 2.
        types[n - 1] |= kTKTypeLast;
        TKBuildScriptStatement(name, TKValueText(&args[0]), "", text, sizeof text, types, args + 1, n,
                               set ? kTKStatementSet : 0);
        statement = text;
    };
    TKSetRecording(kTKRecordProperties, true);
    // Recording is on but no services are installed yet. The error comes after the handler has set
    // the text, which is why the next check looks for a rollback.
    EXPECT_EQ(TKCatch([&] { Set(kCaption, 3, box); }).code, kTKErrNoRecorder);
    EXPECT_EQ(box->caption.text, nullptr);  // the failed set is rolled back
    TKSetDispatchServices(&services);
    TKValueClear(&v);
    TKValueSetString(&v, "Say \"hi\"", 0);
    TKSetById(box, 0, kCaption, &v, 0);
    // Quotes inside a text are doubled in the statement.
    EXPECT_EQ(statement, "[Box].Caption = \"Say \"\"hi\"\"\"");
    TKSetRecording(kTKRecordProperties, false);

    TKSetRecording(kTKRecordCommands, true);
    TKArgList args(2);
    args.SetLong(0, 2);
    args.SetText(1, "40");
    TKValue result;
    TKValueInitRecord(&result);
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0, 0);
    // 40 has no quotes although it was passed as text: the recorder sees the arguments after their
    // conversion to long.
    EXPECT_EQ(statement, "[Box].Add 2,40");
    TKSetRecording(kTKRecordCommands, false);
}

// Collections of three boxes: what reaches the members and what one undo gives back.
enum CollectionAct { kSetAll, kReadAll, kCommandAll };

// widths and fails set up the three boxes; after, calls and code are what must be found once the
// act is over. Empty braces for fails mean that Fail succeeds on each box and leaves 99.
struct CollectionCase {
    const char* id;
    uint32_t widths[3];
    bool fails[3];
    CollectionAct act;
    uint32_t after[3];
    uint32_t code;  // raised, or 0
    int calls[3];
    int32_t read;  // kReadAll: the value read
    bool mixed;
};

// In the last case the first box goes 1, 99, 1 and the second 2, 99, 2, since it raises after its
// own change. The third is not reached, hence its 0 calls.
const CollectionCase kCollectionCases[] = {
    {"a property set reaches every member", {1, 2, 3}, {}, kSetAll, {7, 7, 7}, 0, {1, 1, 1}, 0, false},
    {"a read on which the members agree", {5, 5, 5}, {}, kReadAll, {5, 5, 5}, 0, {1, 1, 1}, 5, false},
    {"a read on which one member differs", {5, 6, 5}, {}, kReadAll, {5, 6, 5}, 0, {1, 1, 1}, 5, true},
    {"a command runs once on every member", {1, 2, 3}, {}, kCommandAll, {99, 99, 99}, 0, {1, 1, 1}, 0, false},
    {"a command that fails on the second member undoes the first",
     {1, 2, 3},
     {false, true, false},
     kCommandAll,
     {1, 2, 3},
     kTKErrNotSupported,
     {1, 1, 0},
     0,
     false},
};

class DispatchCollection : public DispatchTest, public ::testing::WithParamInterface<CollectionCase> {};

TEST_P(DispatchCollection, ReachesTheMembersInOneUndoStep)
{
    const CollectionCase& c = GetParam();
    Box* boxes[3];
    BoxSet set;
    for (int i = 0; i < 3; ++i) {
        boxes[i] = new (kTKAllocUnmanaged, kTKGeneralPool) Box;
        boxes[i]->width = c.widths[i];
        boxes[i]->fails = c.fails[i];
        set.members.push_back(boxes[i]);
    }
    TKCaught caught = TKCatch([&] {
        if (c.act == kSetAll) Set(kWidth, 7, &set);
        if (c.act == kReadAll) {
            TKValueClear(&v);
            TKInvokeById(&set, 0, kWidth, &v, 0);
        }
        if (c.act == kCommandAll) TKExecuteCommand(&set, nullptr, kFail, nullptr, 0, 0, 0);
    });
    EXPECT_EQ(caught.code, c.code);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i]->width, c.after[i]) << i;
        EXPECT_EQ(boxes[i]->calls, c.calls[i]) << i;
    }
    if (c.act == kReadAll) {
        // When the members differ, the value read is still 5 and kTKValMixed tells them apart.
        // With widths 5, 6, 5 this does not show whether the first or the last member supplied it.
        EXPECT_EQ(TKValueLong(&v), c.read);
        EXPECT_EQ(bool(v.flags & kTKValMixed), c.mixed);
    }
    if (c.act != kReadAll && !c.code) {
        // A single undo has to restore all three widths. It runs before the boxes are deleted
        // because it writes back into them.
        TKUndoPerform(nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i]->width, c.widths[i]) << "after one undo " << i;
    }
    EXPECT_EQ(TKCommandNesting(), 0u);
    for (Box* b : boxes) delete b;
}

INSTANTIATE_TEST_SUITE_P(ThreeBoxes, DispatchCollection, ::testing::ValuesIn(kCollectionCases),
                         [](const ::testing::TestParamInfo<CollectionCase>& info) {
                             std::string name;
                             for (const char* p = info.param.id; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// The object's listeners hear the command before it runs, unless the call is quiet by the
// caller, by the registry's quiet word or by application state bit 28, or only checks.
TEST_F(DispatchTest, TheListenersHearACommandBeforeItRuns)
{
    static uint32_t state = 0;
    static TKDispatchServices services{};
    services.conditions = [] { return state; };
    TKSetDispatchServices(&services);
    Listener listener;
    listener.on = [&](uint32_t, uintptr_t) {
        EXPECT_EQ(box->calls, 0);  // before the handler
        return 0u;
    };
    // The link is added with code 0 and hears kAdd, so it is not tied to one command.
    box->AddLink(&listener, 0, 0);
    TKArgList args(2);
    args.SetLong(0, 1);
    args.SetLong(1, 2);
    TKValue result;
    TKValueInitRecord(&result);
    auto run = [&](uint32_t flags) {
        listener.heard.clear();
        TKExecuteCommand(box, &result, kAdd, args.Records(), 2, flags, 0);
        // Reset after each run, since the listener checks that calls is still 0 when the next
        // command is announced.
        box->calls = 0;
        return listener.heard.size();
    };
    ASSERT_EQ(run(0), 1u);
    EXPECT_EQ(listener.heard[0].code, kAdd);
    EXPECT_EQ(listener.heard[0].data, reinterpret_cast<uintptr_t>(args.Records()));
    EXPECT_EQ(run(kTKCallQuiet), 0u);
    EXPECT_EQ(run(kTKCallCheckOnly), 0u);
    TKRegistryQuiet(true);
    EXPECT_EQ(run(0), 0u);
    // The quiet word is still on here; kTKCallKeepQuiet makes this one call heard in spite of it.
    EXPECT_EQ(run(kTKCallKeepQuiet), 1u);
    TKRegistryQuiet(false);
    state = 0x10000000;
    EXPECT_EQ(run(0), 0u);
    state = 0;
    EXPECT_EQ(run(0), 1u);
    box->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(DispatchTest, AFrameModeCommandRunsUnderTheFrameMode)
{
    static const TKToolServices services{.setPointerMode = SetPointerMode};
    TKSetToolServices(&services);
    // An unusual starting mode, so that finding 3 afterwards shows the old mode was put back and
    // not merely zeroed.
    gPointerMode = 3;
    TKExecuteCommand(box, nullptr, kFramed, nullptr, 0, 0, 0);
    EXPECT_EQ(box->modeSeen, kTKFrameMode);
    EXPECT_EQ(gPointerMode, 3u);
    box->fails = false;
    TKExecuteCommand(box, nullptr, kFail, nullptr, 0, 0, 0);  // not a frame-mode command
    EXPECT_EQ(gPointerMode, 3u);
    // DispatchTest's own TearDown takes back the dispatch services but not the tool services, so
    // this is done here.
    TKSetToolServices(nullptr);
    gPointerMode = 0;
}

// A command's returned object is held while queued script calls run: deleting it there is
// refused with kTKErrResultReleased; leaving it alone is not.
TEST_F(DispatchTest, AReturnedObjectThatTheQueuedCallsDeleteIsReported)
{
    static TestObj* returned = nullptr;
    static bool deleteIt = false;
    static TKDispatchServices services{};
    services.runEventQueue = [] {
        if (deleteIt) delete returned;
    };
    TKSetDispatchServices(&services);
    for (bool del : {false, true}) {
        Life life;
        returned = NewObj(&life);
        box->made = returned;
        deleteIt = del;
        TKValue result;
        TKValueInitRecord(&result);
        TKCaught caught = TKCatch([&] { TKExecuteCommand(box, &result, kMake, nullptr, 0, 0, 0); });
        EXPECT_EQ(caught.code, del ? kTKErrResultReleased : 0u);
        EXPECT_EQ(life.destroyed, del ? 1 : 0);
        if (!del) {
            EXPECT_EQ(result.payload, reinterpret_cast<uintptr_t>(returned));
            // The result still refers to the object, so it is cleared before the object is
            // deleted.
            TKValueClear(&result);
            delete returned;
        }
    }
}

// An object without a link part (or without a script part) is never recorded.
TEST_F(DispatchTest, OnlyObjectsWithScriptAndLinkPartsAreRecorded)
{
    static int recorded = 0;
    static TKDispatchServices services{};
    services.record = [](uint32_t, TKcObject*, uint32_t, const TKValue*, uint32_t) { ++recorded; };
    TKSetDispatchServices(&services);
    // Serves kIface, so the command can run, but does not answer for a link part. That leaves
    // recording as the one thing that differs from the box.
    class Unlinked : public TKcNRoot {
    public:
        Unlinked() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
        void* QueryIface(TKClassId id) override { return id == kIface ? &part : CastTo(id); }
        Box::Part part{nullptr};
    } unlinked;
    Box* handler = box;
    // Set from outside because a local class cannot reach the test's own members. Calls on the
    // unlinked object are thus handled by the box.
    unlinked.part.box = handler;
    TKSetRecording(kTKRecordCommands, true);
    TKArgList args(2);
    args.SetLong(0, 1);
    args.SetLong(1, 2);
    TKValue result;
    TKValueInitRecord(&result);
    TKExecuteCommand(&unlinked, &result, kAdd, args.Records(), 2, 0, 0);
    EXPECT_EQ(recorded, 0);
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0, 0);
    EXPECT_EQ(recorded, 1);
    TKSetRecording(kTKRecordCommands, false);
}

// A savepoint that runs out of memory leaves the command a new command of its own: it runs,
// and nothing of it can be undone.
TEST_F(DispatchTest, ASavepointOutOfMemoryRunsTheCommandAsANewCommand)
{
    // A reserve still held would absorb the failure injected later, and the savepoint would
    // succeed. It is spent here first.
    if (TKMemHasReserve()) {
        SvcFailAllocation(1);
        TKMemFree(TKMemAlloc(kTKGeneralPool, 8, 0, 0));  // gives up the reserve
        bytesBefore -= 16384;
    }
    box->fails = false;
    TKUndoBlock* block = TKUndoCurrentBlock();
    ASSERT_NE(block, nullptr);
    const size_t room = size_t(block->dataEnd - block->end);
    // The size below is an unsigned subtraction; with too little room it would wrap to a huge
    // request.
    ASSERT_GE(room, 16u);
    // The request leaves out the record header and 4 more bytes, which the log adds itself, so the
    // entry ends exactly at dataEnd, as the next check confirms.
    TKUndoAllocRaw(room - sizeof(TKUndoRecord) - 4);  // the block is full: a savepoint needs a new one
    ASSERT_EQ(block->end, block->dataEnd);
    // Armed only now, so the first allocation to fail is the new block for the savepoint and not
    // the filler above.
    SvcFailAllocation(1);
    TKCaught caught = TKCatch([&] { TKExecuteCommand(box, nullptr, kFail, nullptr, 0, 0, 0); });
    EXPECT_EQ(SvcFailuresInjected(), 1u);
    SvcFailAllocation(0);
    EXPECT_FALSE(caught) << std::hex << caught.code;
    EXPECT_EQ(box->width, 99u);
    EXPECT_FALSE(TKUndoCanUndo());
}

// The view told of a change: NoteModified with the notification class's first argument.
class ActiveView : public TKcObject {
public:
    ActiveView() : TKcObject(kTKModeNotNew) {}
    void NoteModified(uint32_t changed, uint32_t) override { notes.push_back(changed); }
    std::vector<uint32_t> notes;
};

// A handler sees a command running; when the registry asks, the object's listeners hear
// the after-command notice once, and the active view is told of the change.
TEST_F(DispatchTest, TheNoticesAfterACommand)
{
    // Static because the services hand out its address through a lambda that cannot capture; the
    // notes are therefore cleared at the start.
    static ActiveView view;
    view.notes.clear();
    static TKDispatchServices services{};
    services.activeViewData = []() -> TKcObject* { return &view; };
    TKSetDispatchServices(&services);
    Listener listener;
    // Tied to the after-command code, so the notice before the command does not count towards the
    // single one expected.
    box->AddLink(&listener, TKNoticeAfterCommand, 0);
    TKArgList args(2);
    args.SetLong(0, 1);
    args.SetLong(1, 2);
    TKValue result;
    TKValueInitRecord(&result);
    EXPECT_FALSE(TKCommandRunning());
    TKSetPostCommandNotice(true);
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0, 0);
    EXPECT_TRUE(box->runningSeen);
    EXPECT_FALSE(TKCommandRunning());
    ASSERT_EQ(listener.heard.size(), 1u);
    // The after-command notice carries the address of the caller's result value, where the notice
    // before a command carries the arguments.
    EXPECT_EQ(listener.heard[0].data, reinterpret_cast<uintptr_t>(&result));
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0, 0);
    EXPECT_EQ(listener.heard.size(), 1u);  // the flag was cleared
    EXPECT_TRUE(view.notes.empty());
    TKSetChangeMarking(true);
    // The notification class sits in the upper half of the flags: 0x10000 is class 1, and its
    // first argument, 1, is what the view notes.
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0x10000, 0);  // notification class 1
    TKExecuteCommand(box, &result, kAdd, args.Records(), 2, 0x20000, 0);  // class 2: the view is not told
    EXPECT_EQ(view.notes, (std::vector<uint32_t>{1}));
    box->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

}  // namespace
