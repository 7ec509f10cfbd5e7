// Typed values: ownership, counted references, copies into argument records, the argument
// check, the byte form and argument lists.
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkvalue.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstring>

namespace {

// Every test works on the shared record v, which starts out empty. The member registry is reset
// before and after each test, so a range registered in one never bounds an argument in another.
class ValueTest : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKResetMemberRegistry();
        TKValueInitRecord(&v);
        heapBefore = TKPoolBytesInUse(TKValueStringPool());
    }
    void TearDown() override
    {
        // Must come before the comparison, because v may still own a text in the string pool.
        TKValueClear(&v);
        EXPECT_EQ(TKPoolBytesInUse(TKValueStringPool()), heapBefore);
        TKResetMemberRegistry();
        KernelObjectTest::TearDown();
    }
    template <typename Body>
    static uint32_t Raised(Body&& body)
    {
        return TKCatch(body).code;
    }

    TKValue v;
    size_t heapBefore = 0;
};

TEST_F(ValueTest, AFreshRecordIsEmptyAndClearingKeepsTheSecondWord)
{
    EXPECT_EQ(v.type, 0);
    EXPECT_EQ(v.flags, kTKValEmpty);
    TKValueSetReal(&v, 1.5);
    EXPECT_EQ(TKValueReal(&v), 1.5);
    // A real spreads over payload and second. Clearing resets type, flags, payload and extra but
    // leaves second, so its old content means nothing once the type is 0.
    uint32_t second = v.second;
    v.extra = 9;
    TKValueClear(&v);
    EXPECT_EQ(v.flags, kTKValEmpty);
    EXPECT_EQ(v.type, 0);
    EXPECT_EQ(v.payload, 0u);
    EXPECT_EQ(v.extra, 0u);
    EXPECT_EQ(v.second, second);
}

TEST_F(ValueTest, SettingClearsTheOldValueFirst)
{
    TKValueSetString(&v, "owned text", 0);
    EXPECT_GT(TKPoolBytesInUse(TKValueStringPool()), heapBefore);
    TKValueSet(&v, 7, kTKValLong);
    EXPECT_EQ(TKPoolBytesInUse(TKValueStringPool()), heapBefore);
    EXPECT_EQ(TKValueLong(&v), 7);

    Life life;
    TestObj* object = NewObj(&life);
    // The value takes its own reference, 0 to 1, and gives it back when it is set to something
    // else. Reaching 0 this way does not destroy the object, so the test deletes it.
    TKValueSet(&v, reinterpret_cast<uintptr_t>(object), kTKValObject);
    EXPECT_EQ(object->useCount, 1);
    TKValueSet(&v, 3, kTKValLong);
    EXPECT_EQ(object->useCount, 0);
    delete object;
}

TEST_F(ValueTest, TheSameObjectUnderAnotherObjectTypeKeepsTypeAndCount)
{
    Life life;
    TestObj* object = NewObj(&life);
    auto payload = reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(object));
    TKValueSet(&v, payload, kTKValReference);
    // The value already holds this address, so the second call changes nothing: the type stays
    // kTKValReference and the count 1, where a second reference would make it 2 and outlast the
    // single clear below.
    TKValueSet(&v, payload, kTKValObject);
    EXPECT_EQ(v.type, kTKValReference);
    EXPECT_EQ(object->useCount, 1);
    TKValueClear(&v);
    EXPECT_EQ(object->useCount, 0);
    delete object;
}

TEST_F(ValueTest, UnsupportedTypesAreRefusedAndLeaveTheValueCleared)
{
    for (uint16_t type : {13, 16, 255}) {
        // An owned text is put in first each time, so a refusal that dropped it without freeing it
        // would show up in TearDown.
        TKValueSetString(&v, "before", 0);
        // The last argument packs the type in its low byte and the flags in its high byte: 13 |
        // 0x0200 is type 13 with flags 0x02. Those flags survive the refusal, joined by
        // kTKValUnsupported.
        EXPECT_EQ(Raised([&] { TKValueSet(&v, 1, uint16_t(type | 0x0200)); }), kTKErrCannotConvert) << type;
        EXPECT_EQ(v.flags, 0x02 | kTKValUnsupported) << type;
        EXPECT_EQ(v.payload, 0u);
    }
}

TEST_F(ValueTest, SetStringWithoutTextLeavesTheType)
{
    TKValueSet(&v, 5, kTKValShort);
    // A null text only zeroes the payload; the value remains a short and does not become a text.
    TKValueSetString(&v, nullptr, 0);
    EXPECT_EQ(v.type, kTKValShort);
    EXPECT_EQ(v.payload, 0u);
}

TEST_F(ValueTest, CopiesBorrowAndNeverFreeTheSourcesPayload)
{
    // An owned record block: the copy must not free it as well.
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, 16, 0, 0));
    TKValueSet(&v, reinterpret_cast<uintptr_t>(block), uint16_t(kTKValRecord | (kTKValOwned << 8)));
    TKValue copy;
    TKValueToArg(&v, &copy, nullptr, nullptr);
    EXPECT_EQ(copy.payload, v.payload);
    EXPECT_FALSE(copy.flags & kTKValOwned);
    TKValueClear(&copy);
    TKValueClear(&v);  // frees the block once

    TKValueSetString(&v, "abc", 0);
    // Without a destination the function makes the record, and without a buffer the text gets its
    // own allocation. The copy is therefore marked owned and has to go through TKValueFree.
    TKValue* made = TKValueToArg(&v, nullptr, nullptr, nullptr);
    EXPECT_STREQ(TKValueText(made), "abc");
    EXPECT_NE(made->payload, v.payload);
    EXPECT_TRUE(made->flags & kTKValOwned);
    TKValueFree(made, 1);
}

TEST_F(ValueTest, CopiesOfObjectsTakeTheirOwnReference)
{
    Life life;
    TestObj* object = NewObj(&life);
    TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(object)), kTKValObject);
    TKValue copy;
    // Unlike a record block, an object is counted again for the copy, so each of the two clears
    // gives back one reference.
    TKValueToArg(&v, &copy, nullptr, nullptr);
    EXPECT_EQ(object->useCount, 2);
    TKValueClear(&copy);
    TKValueClear(&v);
    EXPECT_EQ(object->useCount, 0);
    delete object;
}

TEST_F(ValueTest, TextCopiesIntoABufferStayWithinIt)
{
    // "abc" and its terminator take 4 of the 6 bytes. The 2 that remain cannot hold it again, so
    // the second copy raises an error and leaves the record with type 0.
    char buffer[6];
    char* cursor = buffer;
    TKValueSetString(&v, "abc", 0);
    TKValue copy;
    TKValueToArg(&v, &copy, &cursor, buffer + sizeof buffer);
    EXPECT_EQ(TKValueText(&copy), buffer);
    EXPECT_EQ(cursor, buffer + 4);
    EXPECT_EQ(Raised([&] { TKValueToArg(&v, &copy, &cursor, buffer + sizeof buffer); }), kTKErrTextTooLong);
    EXPECT_EQ(copy.type, 0);

    TKValue none;
    TKValueInitRecord(&none);
    // A text type with no text behind it, set by hand; its copy arrives as an empty value, not as
    // a text.
    none.type = kTKValText;
    none.flags = 0;
    TKValueToArg(&none, &copy, nullptr, nullptr);
    EXPECT_EQ(copy.type, 0);
    EXPECT_TRUE(copy.flags & kTKValEmpty);
}

TEST_F(ValueTest, TheArgumentCheckConvertsAndHoldsToBounds)
{
    TKRegisterRange(2, {3, kTKValLong, -5, 5});
    TKValueSetString(&v, "4", 0);
    // Set before the check to show that extra survives the conversion from text to long.
    v.extra = 77;
    TKValueCheckArg(2, &v, 0);
    EXPECT_EQ(v.type, kTKValLong);
    EXPECT_EQ(TKValueLong(&v), 4);
    EXPECT_EQ(v.extra, 77u);

    // One below the lower bound of -5. The value is flagged as well as the error raised, so a
    // caller can still tell afterwards which argument failed.
    TKValueSet(&v, uint32_t(-6), kTKValLong);
    EXPECT_EQ(Raised([&] { TKValueCheckArg(2, &v, 0); }), kTKErrOutOfBounds);
    EXPECT_TRUE(v.flags & kTKValOutOfRange);

    TKRegisterRange(3, {1, kTKValText, 1, 3});
    TKValueClear(&v);
    TKValueSetString(&v, "long text", 0);
    EXPECT_EQ(Raised([&] { TKValueCheckArg(3, &v, kTKValWord10); }), kTKErrCannotConvert);
}

TEST_F(ValueTest, AMissingArgumentArrivesAsZeroOfTypeThree)
{
    v.flags = kTKValMissing;
    // The type asked for makes no difference here: a missing argument becomes a short 0 and keeps
    // its missing flag.
    TKValueCheckArg(2, &v, kTKValText);
    EXPECT_EQ(v.type, kTKValShort);
    EXPECT_EQ(v.payload, 0u);
    EXPECT_EQ(v.flags, kTKValMissing);

    TKValueInitRecord(&v);
    TKValueCheckArg(2 | kTKTypeOptional, &v, 0);
    EXPECT_EQ(v.type, kTKValShort);
}

TEST_F(ValueTest, TheByteFormCarriesWordsAndRefusesAddresses)
{
    TKValueSetReal(&v, -2.25);
    v.extra = 0x01020304;
    uint8_t bytes[kTKValueBytes];
    TKValueToBytes(&v, bytes);
    EXPECT_EQ(bytes[9], kTKValReal);
    // The type sits at byte 9 and extra follows from byte 10, lowest byte first: 0x01020304 starts
    // with 0x04.
    EXPECT_EQ(bytes[10], 0x04);
    TKValue back;
    TKValueInitRecord(&back);
    TKValueFromBytes(&back, bytes);
    EXPECT_EQ(TKValueReal(&back), -2.25);
    EXPECT_EQ(back.extra, 0x01020304u);

    TKValueSetString(&v, "text", 0);
    EXPECT_EQ(Raised([&] { TKValueToBytes(&v, bytes); }), kTKErrCannotConvert);
    // The bytes now claim to hold an object. Accepting them would turn stored bytes into a
    // pointer, so reading refuses just as writing does.
    bytes[9] = kTKValObject;
    bytes[0] = 1;
    EXPECT_EQ(Raised([&] { TKValueFromBytes(&back, bytes); }), kTKErrCannotConvert);
}

TEST_F(ValueTest, ArgumentListsFreeTheirRecordsOnEveryWayOut)
{
    Life life;
    TestObj* object = NewObj(&life);
    TKCaught caught = TKCatch([&] {
        // Seven records, indexes 0 to 6, is the most a list takes; 8 is refused below.
        TKArgList args(7);
        args.SetLong(0, 1);
        args.SetText(3, "six arguments");
        args.SetObject(6, object);
        EXPECT_EQ(object->useCount, 1);
        // The throw leaves the block with args still in scope, so its destructor has to drop the
        // object's reference during unwinding.
        TKThrow(kTKErrNotSupported);
    });
    EXPECT_TRUE(caught);
    EXPECT_EQ(object->useCount, 0);
    EXPECT_EQ(Raised([] { TKArgList tooMany(8); }), kTKErrBadArgument);
    delete object;
}

}  // namespace
