// Request parts on a small test tool's properties: ids that are no property, writes refused
// while a state forbids them and the lock mark on read, toggling, the allowed values of a
// range, and two-part texts.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tknroot.h"
#include "testsupport/windows/wintest.h"

namespace {

constexpr uint32_t kGroup = 7;
constexpr uint32_t kIface = TKMakeTraitId(kGroup, 1);
// The low bits number the property 0, 1 or 2, in step with the rows of kProperties and the slots
// of Box::fields. Moving one of them means moving the other two.
constexpr uint32_t kWidth = kIface | 0;
constexpr uint32_t kGuard = kIface | 1;
constexpr uint32_t kSize = kIface | 2;
constexpr uint32_t kPointing = 0x800000;  // a state in progress (bits 21 to 31) that forbids Guard
constexpr uint32_t kSizeType = 12;  // a number type index that carries the range

// Guard is the one row that names kPointing, so that state blocks its writes and leaves Width
// alone. Size is the one row with kSizeType, the index under which SetUp registers a range.
const TKPropertyEntry kProperties[] = {
    {"Width", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0},
    {"Guard", 0, {kTKMemberReadable | kPointing, TKTypeWord(1, 2)}, 1},
    {"Size", 0, {kTKMemberReadable, TKTypeWord(1, kSizeType)}, 2},
};
const TKClassTable kClasses[] = {{nullptr, 0, kProperties, 3, nullptr, 0}};
const TKToolTable kTool = {1, kClasses};

class Box : public TKcNRoot {
public:
    struct Part final : TKcMemberIface {
        explicit Part(Box* owner) : box(owner) {}
        void Invoke(TKMemberCall& call) override
        {
            // The call kind picks the slot directly, so it has to stay within 0 to 2, the last
            // number of the rows above.
            uint32_t& field = box->fields[call.callKind];
            if (call.reason == kTKCallSet) field = uint32_t(TKValueLong(call.value));
            // A get empties the value before filling it, because Record has already put a number
            // there.
            if (call.reason == kTKCallGet) {
                TKValueClear(call.value);
                TKValueSet(call.value, field, kTKValLong);
            }
        }
        Box* box;
    };
    Box() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override { return id == kIface ? &part : TKcNRoot::QueryIface(id); }
    // The part keeps nothing but the owner's address, so it can be built before fields, which is
    // declared after it and is not filled yet.
    Part part{this};
    uint32_t fields[3] = {10, 1, 4};
};

class Requests : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        TKResetMemberRegistry();
        TKRegisterToolTable(kGroup, &kTool);
        TKRegisterRange(kSizeType, TKRange{3, 2, 3, 5});
        // A new box for each test brings back the starting numbers 10, 1 and 4 that the
        // expectations count on.
        box = new (kTKAllocUnmanaged, kTKGeneralPool) Box;
    }
    void TearDown() override
    {
        // The record lives as long as the fixture, so whatever the last request left in it, such
        // as the list from ReadList, is cleared here.
        TKValueClear(&r.value);
        delete box;
        TKResetMemberRegistry();
        WindowTest::TearDown();
    }
    // Fills and returns the one shared record. The result of a request must therefore be read
    // before the next call, which clears the value and overwrites the record.
    TKPropExchange& Record(uint32_t id, int32_t value = 0)
    {
        TKValueClear(&r.value);
        r = {id, box, 0, {}};
        TKValueInitRecord(&r.value);
        TKValueSet(&r.value, uint32_t(value), kTKValLong);
        // Flags start at zero, so that a flag found after the request was put there by the
        // operation.
        r.value.flags = 0;
        return r;
    }
    TKcRequestPart part;
    Box* box = nullptr;
    TKPropExchange r{};
};

TEST_F(Requests, AnIdThatIsNoPropertyIsRefusedByEveryOperation)
{
    // The four operations have the same signature, so one list of member pointers can hold them.
    // The request carries 5, which would show up in place of the 10 in fields[0] if a write got
    // through.
    for (auto op : {&TKcRequestPart::ReadValue, &TKcRequestPart::ReadList, &TKcRequestPart::WriteValue,
                    &TKcRequestPart::ToggleValue}) {
        (part.*op)(&Record(kWidth | 0x100, 5));
        EXPECT_EQ(r.value.flags, kTKExchangeReadFailed);
    }
    EXPECT_EQ(box->fields[0], 10u);
}

TEST_F(Requests, AWriteForbiddenByAStateInProgressDoesNothingAndTheReadMarksTheValueLocked)
{
    // TearDown does not end this state, so the test has to end it itself.
    TKAppBeginState(kPointing);
    part.WriteValue(&Record(kGuard, 7));
    EXPECT_EQ(box->fields[1], 1u);
    // A forbidden write is silent: flags stay at zero, unlike the read-failed flag that an unknown
    // id gets.
    EXPECT_EQ(r.value.flags, 0);
    part.ReadValue(&Record(kGuard));
    EXPECT_EQ(TKValueLong(&r.value), 1);
    // The lock mark sits in the second word, beside the number, so the read still delivers 1.
    EXPECT_EQ(r.value.second & kTKExchangeLockedWord, kTKExchangeLockedWord);
    TKAppEndState(kPointing);
    part.WriteValue(&Record(kGuard, 7));
    EXPECT_EQ(box->fields[1], 7u);
    part.ReadValue(&Record(kGuard));
    EXPECT_EQ(r.value.second & kTKExchangeLockedWord, 0u);
}

TEST_F(Requests, ToggleFlipsABoolean)
{
    part.ToggleValue(&Record(kGuard));
    EXPECT_EQ(box->fields[1], 0u);
    EXPECT_EQ(r.value.type, kTKValLong);
    part.ToggleValue(&Record(kGuard));
    EXPECT_EQ(box->fields[1], 1u);
}

TEST_F(Requests, TheAllowedValuesOfARangeAreItsNumbersAsTexts)
{
    part.ReadList(&Record(kSize));
    ASSERT_EQ(r.value.type, kTKValCollection);
    // The payload holds an address of the array base. Going through that base first lets
    // static_cast adjust the pointer to the collection.
    auto* list = static_cast<TKCollection*>(reinterpret_cast<TKcPtrArrayBase*>(r.value.payload));
    ASSERT_EQ(list->Count(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        // Index 0 stands for the text "3" with the value 3, and index 2 for "5" with 5.
        EXPECT_EQ(std::string(TKCollectionGetName(list, i)), std::to_string(i + 3));
        EXPECT_EQ(TKCollectionGetValue(list, i), i + 3);
    }
    part.ReadList(&Record(kWidth));  // no allowed values
    EXPECT_EQ(r.value.flags & kTKExchangeReadFailed, kTKExchangeReadFailed);
}

TEST_F(Requests, ATwoPartTextIsParsedAndBuiltAgain)
{
    auto* text = new (kTKAllocUnmanaged, kTKGeneralPool) TKcTwoPartText(kTKAllocUnmanaged);
    // After the escape character and two letters come four characters with the length of the first
    // part, padded with spaces: 5 cuts HelloWorld into Hello and World. The literal is split
    // because the A would otherwise be read as another digit of the \x1b escape.
    TKTwoPartTextParse(text,
                       "\x1b"
                       "AS   5HelloWorld");
    EXPECT_EQ(text->kind, 'A');
    EXPECT_EQ(text->subKind, 'S');
    EXPECT_STREQ(text->first, "Hello");
    EXPECT_STREQ(text->second, "World");
    // Without the leading escape the whole text becomes the second part and the first is null.
    TKTwoPartTextParse(text, "Plain text");
    EXPECT_EQ(text->subKind, 'M');
    EXPECT_EQ(text->first, nullptr);
    EXPECT_STREQ(text->second, "Plain text");
    EXPECT_STREQ(TKTwoPartTextBuild(text, 'S', "Bold", "Makes the selection bold"),
                 "\x1b"
                 "AS   4BoldMakes the selection bold");
    EXPECT_EQ(TKTwoPartTextBuild(text, 'S', "Bold", ""), nullptr);
    delete text;
}

}  // namespace
