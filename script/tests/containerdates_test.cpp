// A document's CreationDate and ModifiedDate: date-time objects made once and kept, bound to its
// date values: read as numbers and a leap-year flag, set through to the document, their
// difference in seconds; the properties themselves are not set.
#include "testsupport/shell/app_fixture.h"

#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "platform/win32/w32msgbox.h"
#include "script/sbdattim.h"
#include "script/sbtool.h"

namespace {

// Both dates are day counts with the time of day as the fraction, and they start exactly one day
// apart. The tests change doc->info.dates directly and read the result through the date objects,
// or the other way round.
class ContainerDatesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        SBRegisterMembers();
        doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        doc->info.dates[0] = 36526.5;  // 1 January 2000, noon
        doc->info.dates[1] = 36527.5;
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the document goes while the script members are still registered
        // and the application is still up.
        delete doc;
        SBUnregisterMembers();
        AppTest::TearDown();
    }
    static TKValue Fresh()
    {
        TKValue v;
        TKValueInitRecord(&v);
        return v;
    }
    // Returns a borrowed pointer. It is used after the value is cleared, which works because the
    // document keeps the date object; callers must not delete it.
    TKcObject* Date(uint32_t member)
    {
        TKValue v = Fresh();
        EXPECT_FALSE(TKCatch([&] { TKGetById(doc, 0, member, &v); }));
        EXPECT_EQ(v.type, kTKValReference);
        auto* object = reinterpret_cast<TKcObject*>(v.payload);
        TKValueClear(&v);
        return object;
    }
    // A value of another type comes back as -1, which none of the tests expects, so a wrong type
    // fails the comparison.
    static double Real(TKcObject* object, uint32_t member)
    {
        TKValue v = Fresh();
        EXPECT_FALSE(TKCatch([&] { TKGetById(object, 0, member, &v); }));
        const double d = v.type == kTKValReal ? TKValueReal(&v) : -1;
        TKValueClear(&v);
        return d;
    }
    // The command runs on the first date with the second as its argument, and the result is first
    // minus second: a later first date gives a positive number.
    static int32_t Difference(TKcObject* from, TKcObject* to)
    {
        TKValue arg = Fresh();
        TKValueSet(&arg, reinterpret_cast<uintptr_t>(to), kTKValReference);
        TKValue result = Fresh();
        EXPECT_EQ(TKCatch([&] { TKExecuteCommand(from, &result, kSBCmdTimeDifference, &arg, 1, 0, 0); }).code,
                  0u);
        // The payload is cut to a signed 32-bit number so that a negative difference keeps its
        // sign, as in the -3600 case.
        const auto seconds = int32_t(result.payload);
        TKValueClear(&result);
        TKValueClear(&arg);
        return seconds;
    }
    VRDcCNVardle* doc = nullptr;
};

TEST_F(ContainerDatesTest, TheDatesAreObjectsKeptAndBoundToTheDocumentsValues)
{
    TKcObject* created = Date(kSBPropCreationDate);
    TKcObject* modified = Date(kSBPropModifiedDate);
    ASSERT_NE(created, nullptr);
    ASSERT_NE(modified, nullptr);
    EXPECT_NE(created, modified);
    EXPECT_EQ(Date(kSBPropCreationDate), created) << "made once";
    EXPECT_EQ(created->GetClassId(), kVRDDateTimeClass);
    EXPECT_EQ(Real(created, kVRDSeconds), 36526.5);
    EXPECT_EQ(Real(created, kSBPropKVLocalTime), 36526.5);
    EXPECT_EQ(Real(modified, kSBPropKVGMTTime), 36527.5);
    TKValue v = Fresh();
    ASSERT_FALSE(TKCatch([&] { TKGetById(created, 0, kSBPropTimeZone, &v); }));
    // A zone of 0 agrees with the reads above: local time and GMT time both give the stored number
    // unshifted.
    EXPECT_EQ(v.payload, 0u);
    TKValueClear(&v);
    ASSERT_FALSE(TKCatch([&] { TKGetById(created, 0, kSBPropIsLeapYear, &v); }));
    EXPECT_EQ(uint32_t(v.payload), 0xFFFFFFFFu) << "2000 is a leap year; true is -1";
    TKValueClear(&v);

    // A number set goes to the document; the date is read anew.
    TKValueSetReal(&v, 40000.25);
    ASSERT_FALSE(TKCatch([&] { TKSetById(created, 0, kVRDSeconds, &v, 0); }));
    // The exact comparison is sound because 40000.25 has an exact binary form, as do the .5 dates.
    EXPECT_EQ(doc->info.dates[0], 40000.25);
    EXPECT_EQ(Real(created, kSBPropKVLocalTime), 40000.25);
    TKValueClear(&v);
    // The Adjust methods change nothing.
    TKValueSet(&v, 1, kTKValLong);
    // The command must succeed without an error and still leave the document's date as it was.
    ASSERT_FALSE(TKCatch([&] { TKExecuteCommand(created, nullptr, kSBCmdAdjustDay, &v, 1, 0, 0); }));
    EXPECT_EQ(doc->info.dates[0], 40000.25);
}

TEST_F(ContainerDatesTest, TheDifferenceOfTwoDatesIsInSeconds)
{
    TKcObject* created = Date(kSBPropCreationDate);
    TKcObject* modified = Date(kSBPropModifiedDate);
    EXPECT_EQ(Difference(created, created), 0);
    EXPECT_EQ(Difference(modified, created), 86400);
    // One twenty-fourth of a day is 3600 seconds but has no exact binary form, so the difference
    // in days times 86400 may miss 3600 by a hair; the whole number is still expected. The two
    // objects fetched earlier see the new date without being fetched again.
    doc->info.dates[1] = 36526.5 + 1.0 / 24;
    EXPECT_EQ(Difference(modified, created), 3600);
    EXPECT_EQ(Difference(created, modified), -3600);
}

TEST_F(ContainerDatesTest, TheDatePropertiesAreNotSet)
{
    // The value offered is a genuine date object, so the refusal cannot be put down to a value of
    // the wrong type.
    TKcObject* created = Date(kSBPropCreationDate);
    TKValue v = Fresh();
    TKValueSet(&v, reinterpret_cast<uintptr_t>(created), kTKValReference);
    // The refusal is shown, as every error of a property set.
    W32QueueMessageBoxAnswer(IDOK, "read-only");
    const TKCaught refused = TKCatch([&] { TKSetById(doc, 0, kSBPropModifiedDate, &v, 0); });
    EXPECT_EQ(refused.code, uint32_t(kTKErrReadOnly));
    EXPECT_EQ(doc->info.dates[1], 36527.5);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    TKValueClear(&v);
}

// The cycle is 1461 days, 366 + 3 * 365, with the leap year first: serials 1 to 366 are leap, 367
// to 1461 are not, and 1462 starts the next cycle. For 36526, the date in the fixture, 36525 = 25
// * 1461 days have passed, so it is the first day of a leap year.
TEST(LeapYears, TheFirstYearOfEachCycleFromSerialOne)
{
    const struct {
        double serial;
        bool leap;
    } cases[] = {{1, true},    {366, true},  {367, false}, {1461, false},
                 {1462, true}, {1827, true}, {1828, false}};
    for (const auto& c : cases) EXPECT_EQ(SBIsLeapYear(c.serial), c.leap) << c.serial;
}

}  // namespace
