// Securities: the case tables of the coupon bonds, the securities paying at maturity, the day
// counts and month shifts, the discount securities and the coupon schedule, with the engine's
// dates and a stand-in of the format catalogue for date texts.
#include "cellengine/tests/engine_func_fixture.h"
#include "testsupport/engine/format_fixture.h"

namespace {

class SecuritiesTest : public EngineFuncTest {
protected:
    void SetUp() override
    {
        EngineFuncTest::SetUp();
        CESetNumberFormatTool(&catalogue_);
    }

    StandInCatalogue catalogue_;
};

TEST_F(SecuritiesTest, SecuritiesCases) { RunCases("securities_cases.txt"); }
TEST_F(SecuritiesTest, DiscountCases) { RunCases("discount_cases.txt"); }

// The date routines that the bodies share, on their own: month shifts with and without the
// month-end rule, the coupon period of a settlement date, month ends by basis and year fractions.
TEST_F(SecuritiesTest, DateRoutinesOfTheSecurities)
{
    const struct {
        int32_t date, k, basis;
        bool monthEnd;
        int32_t shifted;  // 0 when the shift leaves the calendar
    } shifts[] = {
        {40663, 1, kATBasisActual, true, 40694},  // 30 April 2011 to 31 May
        {40663, 1, kATBasis30US, true, 40693},  // to 30 May on the 30/360 basis
        {40574, 1, kATBasisActual, false, 40602},  // 31 January 2011 to 28 February
        {40939, 1, kATBasisActual, false, 40968},  // 31 January 2012 to 29 February
        {40968, 12, kATBasisActual, false, 41333},  // 29 February 2012 to 28 February 2013
        {40602, 12, kATBasisActual, true, 40968},  // 28 February 2011, a month end, to 29 February
        {40786, -6, kATBasis30European, true, 40602},  // 31 August 2011 to 28 February
        {91631, -1, kATBasisActual, false, 91600},  // 15 November 2150 to 15 October
        {2958465, 1, kATBasisActual, false, 0},  // past 9999
        {15, -1, kATBasisActual, false, 0},  // before 1900
    };
    for (const auto& c : shifts) {
        int32_t out = 0;
        bool ok = AtAddMonthsEom(c.date, c.k, c.basis, c.monthEnd, &out);
        EXPECT_EQ(ok, c.shifted != 0) << "shift " << (&c - shifts);
        if (ok) {
            EXPECT_EQ(out, c.shifted) << "shift " << (&c - shifts);
        }
    }

    const struct {
        int32_t s, m, step;
        ATCouponDates want;
    } periods[] = {
        {39462, 40512, 6, {39416, 39599, 6}},  // 15 January 2008, maturity 30 November 2010
        {39583, 40497, 6, {39583, 39767, 5}},  // settled on the coupon date 15 May 2008
        {40496, 40497, 6, {40313, 40497, 1}},  // one day before the maturity
    };
    for (const auto& c : periods) {
        ATCouponDates got{};
        ASSERT_TRUE(
            AtCouponDates(c.s, c.m, c.step, kATBasisActual, AtIsMonthEndForBasis(c.m, kATBasisActual), &got));
        EXPECT_EQ(got.previous, c.want.previous) << "period " << (&c - periods);
        EXPECT_EQ(got.next, c.want.next) << "period " << (&c - periods);
        EXPECT_EQ(got.count, c.want.count) << "period " << (&c - periods);
    }

    EXPECT_EQ(AtIsMonthEndForBasis(40632, kATBasis30US), 1);  // 30 March
    EXPECT_EQ(AtIsMonthEndForBasis(40632, kATBasisActual), 0);
    EXPECT_EQ(AtIsMonthEndForBasis(40968, kATBasisActual), 1);  // 29 February 2012
    EXPECT_EQ(AtIsMonthEndForBasis(40967, kATBasis30European), 0);
    EXPECT_EQ(AtIsMonthEndForBasis(2958465, kATBasisActual), 1);

    // 15 March 2008 to 10 January 2011: two years and the days from 15 March 2010.
    EXPECT_DOUBLE_EQ(AtYearsBetween(39522, 40553, kATBasisActual), 2 + 301.0 / 365);
    EXPECT_DOUBLE_EQ(AtYearsBetween(39522, 40553, kATBasis30US), 2 + 295.0 / 360);
    EXPECT_EQ(AtYearsBetween(39507, 40602, kATBasisActual), 3);  // 29 February 2008 to 28 February 2011
    EXPECT_DOUBLE_EQ(AtYearsBetween(40909, 41091, kATBasisActual), 182.0 / 366);  // in a leap year
    EXPECT_DOUBLE_EQ(AtYearFraction306(39493, 39765), 271.0 / 365);  // 15 February to 13 November 2008
}

TEST_F(SecuritiesTest, BodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtAccruedInterest, 3},
        {AtAccruedInterest, 8},
        {AtAccruedInterestActual365, 2},
        {AtAccruedInterestActual365, 9},
        {AtBondPrice, 3},
        {AtBondPrice, 8},
        {AtBondYield, 3},
        {AtBondYield, 8},
        {AtBondDuration, 3},
        {AtBondDuration, 7},
        {AtBondModifiedDuration, 3},
        {AtBondModifiedDuration, 7},
        {AtSimplePrice, 3},
        {AtSimplePrice, 7},
        {AtSimpleYield, 3},
        {AtSimpleYield, 7},
        {AtDaysByBasis, 1},
        {AtDaysByBasis, 4},
        {AtShiftMonths, 1},
        {AtShiftMonths, 5},
        {AtDiscountRate, 3},
        {AtDiscountRate, 6},
        {AtInterestRate, 3},
        {AtDiscountedPrice, 6},
        {AtAmountReceived, 3},
        {AtDiscountedYield, 6},
        {AtMaturityPrice, 4},
        {AtMaturityPrice, 7},
        {AtMaturityYield, 4},
        {AtMaturityYield, 7},
        {AtBillEquivalentYield, 2},
        {AtBillPrice, 4},
        {AtBillYield, 2},
        {AtYearFractionBasis, 1},
        {AtYearFractionBasis, 4},
        {AtCouponDaysFromPrev, 2},
        {AtCouponDaysFromPrev, 5},
        {AtCouponPeriodDays, 2},
        {AtCouponDaysToNext, 5},
        {AtNextCouponDate, 2},
        {AtCouponNumber, 5},
        {AtPrevCouponDate, 2},
        {AtNormalInverseStd, 0},
        {AtNormalInverseStd, 2},
        {AtConfidence, 2},
        {AtExponentialDist, 4},
        {AtFisherInverse, 2},
        {AtFisher, 0},
        {AtHypergeometric, 3},
        {AtLogNormalInverse, 2},
        {AtLogNormalDist, 4},
        {AtNegBinomial, 2},
        {AtStandardize, 4},
        {AtWeibull, 3},
    };
    ExpectCountsRefused(cases);
}

}  // namespace
