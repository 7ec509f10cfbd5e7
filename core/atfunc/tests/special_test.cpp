// The gamma, error function, distribution, Bessel and hyperbolic @functions: their case tables,
// the shared tail routines where no body reaches them, and the bodies called directly with
// argument counts they do not take.
#include "testsupport/atfunc/atfunc_fixture.h"

#include <cmath>

namespace {

TEST_F(AtFuncTest, GammaCases) { RunCases("gamma_cases.txt"); }
TEST_F(AtFuncTest, ErrorFunctionCases) { RunCases("errorfn_cases.txt"); }
TEST_F(AtFuncTest, DistributionCases) { RunCases("distributions_cases.txt"); }
TEST_F(AtFuncTest, BesselCases) { RunCases("bessel_cases.txt"); }
TEST_F(AtFuncTest, HyperbolicCases) { RunCases("hyperbolic_cases.txt"); }

// The one-tailed t routines on the lower side, which the statistics tests call with a signed t
// and the t body never does. Reference values worked out to 60 digits.
TEST(DistributionTailTest, StudentTailsOnTheLowerSide)
{
    const struct {
        double got, want;
    } cases[] = {
        {ATStudentUpperValue(-2, 10), 0.96330598261462982},
        {ATStudentUpperValue(1e-10, 1), 0.49999999996816901},
        {ATStudentUpperQuantile(0.975, 10), -2.2281388519862742},
        {ATStudentUpperQuantile(0.025, 10), 2.2281388519862747},
        {ATStudentUpperQuantile(0.9, 1), -3.0776835371752541},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-12 * std::fabs(c.want)) << "case " << (&c - cases);
    EXPECT_EQ(ATStudentUpperQuantile(0.5, 3), 0);
    EXPECT_EQ(FMNumberErrKind(ATStudentUpperQuantile(1, 3)), kFMTagErr);
    EXPECT_EQ(FMNumberErrKind(ATStudentUpperValue(1, 0)), kFMTagErr);
    EXPECT_EQ(FMNumberErrKind(ATNormalQuantileValue(0)), kFMTagErr);
}

TEST_F(AtFuncTest, SpecialBodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtFactorial, 2},
        {AtLnGamma, 0},
        {AtGamma, 2},
        {AtCombinations, 1},
        {AtLnFactorial, 2},
        {AtBeta, 3},
        {AtPermutations, 1},
        {AtErf, 3},
        {AtErf, 0},
        {AtErfc, 2},
        {AtErfScaledKernel, 0},
        {AtGaussKernel, 2},
        {AtSqrtPiTimes, 2},
        {AtIncBeta, 2},
        {AtBinomial, 5},
        {AtBinomial, 2},
        {AtChiSquare, 4},
        {AtChiSquare, 1},
        {AtBinomCritical, 2},
        {AtFisherF, 2},
        {AtFisherF, 5},
        {AtIncGamma, 1},
        {AtIncGamma, 4},
        {AtNormalDist, 0},
        {AtNormalDist, 5},
        {AtStudentT, 1},
        {AtStudentT, 5},
        {AtPoisson, 1},
        {AtPoisson, 4},
        {AtBesselI, 1},
        {AtBesselJ, 3},
        {AtBesselK, 1},
        {AtBesselY, 3},
        {AtSinh, 2},
        {AtCosh, 0},
        {AtTanh, 2},
        {AtSech, 2},
        {AtCsch, 0},
        {AtCoth, 2},
        {AtAsinh, 2},
        {AtAcosh, 0},
        {AtAtanh, 2},
        {AtAsech, 2},
        {AtAcsch, 0},
        {AtAcoth, 2},
        {AtArccot, 2},
        {AtArccsc, 0},
        {AtArcsec, 2},
        {AtCot, 2},
        {AtCsc, 0},
        {AtSec, 2},
        {AtDegToRad, 2},
        {AtRadToDeg, 0},
        {AtSign, 2},
    };
    ExpectCountsRefused(cases);
}

}  // namespace
