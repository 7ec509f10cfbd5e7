// Every @function number from its name to its body: the name of the English texts compiles to
// the number, and the dispatch reaches the body that the function library's tables give it, or
// the filler AtUnassigned while that body is not built.
#include "core/atfunc/atbodyrows.h"
#include "core/atfunc/tests/atfunc_fixture.h"
#include "core/formula/fmfunctions.h"
#include "core/formula/fmpacked.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The body of every number from 31, as the function library's tables name it; null where the
// interpreter runs the number itself (59, the conditional; 122, the add-in call) and where the
// tables name no body (the fixed base converters 324 to 335). The reserved numbers (114, 165,
// 270, 310) and the retired 279 drop their arguments and give NA: the filler.
// clang-format off
constexpr const char* kLibraryBodies[kFMFunctionNameCount] = {
    /*  31 */ "AtConstNA", "AtConstErr", "AtAbsolute", "AtTruncate",
    /*  35 */ "AtSquareRoot", "AtLog10", "AtNaturalLog", "AtPi",
    /*  39 */ "AtSine", "AtCosine", "AtTangent", "AtArcTangent2",
    /*  43 */ "AtArcTangent", "AtArcSine", "AtArcCosine", "AtExponential",
    /*  47 */ "AtRemainder", "AtChooseArgument", "AtKindIsNA", "AtKindIsErr",
    /*  51 */ "AtConstFalse", "AtConstTrue", "AtRandom", "AtDateFromParts",
    /*  55 */ "AtNowSerial", "AtAnnuityPayment", "AtAnnuityPresentValue", "AtAnnuityFutureValue",
    /*  59 */ nullptr, "AtDayOfSerial", "AtMonthOfSerial", "AtYearOfSerial",
    /*  63 */ "AtRoundDigits", "AtTimeFromParts", "AtHourOfSerial", "AtMinuteOfSerial",
    /*  67 */ "AtSecondOfSerial", "AtKindIsNumeric", "AtKindIsText", "AtTextLength",
    /*  71 */ "AtTextToNumber", "AtNumberToText", "AtTextMid", "AtCharFromCode",
    /*  75 */ "AtCodeOfFirstChar", "AtTextFind", "AtDateValueOfText", "AtTimeValueOfText",
    /*  79 */ "AtCellInfo", "AtListSum", "AtListAverage", "AtListCount",
    /*  83 */ "AtListMin", "AtListMax", "AtLookupVertical", "AtNetPresentValue",
    /*  87 */ "AtListVarPopulation", "AtListStdDevPopulation", "AtInternalRate", "AtLookupHorizontal",
    /*  91 */ "AtDbSum", "AtDbAverage", "AtDbCount", "AtDbMin",
    /*  95 */ "AtDbMax", "AtDbVarPopulation", "AtDbStdDevPopulation", "AtRangeCellAt",
    /*  99 */ "AtRangeColumns", "AtRangeRows", "AtTextRepeat", "AtTextUpper",
    /* 103 */ "AtTextLower", "AtTextLeft", "AtTextRight", "AtTextReplace",
    /* 107 */ "AtTextProper", "AtRangeInfo", "AtTextTrim", "AtTextClean",
    /* 111 */ "AtCellText", "AtCellNumber", "AtTextIdentical", "AtUnassigned",
    /* 115 */ "AtIndirectRef", "AtCompoundRate", "AtAnnuityTerm", "AtCompoundTerm",
    /* 119 */ "AtStraightLineDepreciation", "AtSumOfYearsDepreciation", "AtDoubleDecliningDepreciation", nullptr,
    /* 123 */ "AtRangeSheets", "AtNamedValue", "AtListSumOfProducts", "AtIsValidReference",
    /* 127 */ "AtDbSingleValue", "AtFirstArgument", "AtAddressText", "AtValuesIdentical",
    /* 131 */ "AtTodaySerial", "AtVariableDecliningDepreciation", "AtDbVarSample", "AtDbStdDevSample",
    /* 135 */ "AtListVarSample", "AtListStdDevSample", "AtDays360European", "AtConstBlank",
    /* 139 */ "AtScriptCommandTest", "AtScriptNameTest", "AtWeekdayOfDate", "AtDateDifference",
    /* 143 */ "AtListRank", "AtSpellNumberCJK", "AtLocalDateText", "AtHexTextToNumber",
    /* 147 */ "AtNumberToHexText", "AtFixedDecliningDepreciation", "AtPaymentInterestPart", "AtEvenPrincipalInterest",
    /* 151 */ "AtTextWidthMap4", "AtTextWidthMap8", "AtNumericAverage", "AtNumericCount",
    /* 155 */ "AtNumericMax", "AtNumericMin", "AtNumericStdDevPopulation", "AtNumericVarPopulation",
    /* 159 */ "AtNumericStdDevSample", "AtNumericVarSample", "AtAnnuityDuePayment", "AtAnnuityDuePresentValue",
    /* 163 */ "AtAnnuityDueFutureValue", "AtAnnuityDueTerm", "AtUnassigned", "AtExtendedCall",
    /* 167 */ "AtFactorial", "AtFutureValueEx", "AtPresentValueEx", "AtSinh",
    /* 171 */ "AtAsinh", "AtRoundUp", "AtRoundDown", "AtRoundToMultiple",
    /* 175 */ "AtLnGamma", "AtGamma", "AtCombinations", "AtLnFactorial",
    /* 179 */ "AtBeta", "AtCosh", "AtTanh", "AtSech",
    /* 183 */ "AtCoth", "AtAcosh", "AtAtanh", "AtAsech",
    /* 187 */ "AtAcsch", "AtAcoth", "AtAccruedInterest", "AtMeanAbsDeviation",
    /* 191 */ "AtBesselI", "AtBesselJ", "AtBesselK", "AtBesselY",
    /* 195 */ "AtIncBeta", "AtBinomial", "AtChiSquare", "AtChiSquareTest",
    /* 199 */ "AtCorrelation", "AtCovariance", "AtBinomCritical", "AtSumSqDeviation",
    /* 203 */ "AtErf", "AtErfc", "AtErfScaledKernel", "AtGaussKernel",
    /* 207 */ "AtFisherF", "AtFTestProb", "AtIncGamma", "AtGeometricMean",
    /* 211 */ "AtHarmonicMean", "AtKurtosis", "AtNormalDist", "AtDays360US",
    /* 215 */ "AtPercentile", "AtPermutations", "AtPercentRank", "AtRegressionStat",
    /* 219 */ "AtSkewness", "AtSqrtPiTimes", "AtStudentT", "AtTTestProb",
    /* 223 */ "AtZTestProb", "AtCumulativeInterest", "AtRateEx", "AtMedian",
    /* 227 */ "AtModifiedInternalRate", "AtTermEx", "AtCumulativePrincipal", "AtPoisson",
    /* 231 */ "AtBondPrice", "AtBondYield", "AtProduct", "AtArccot",
    /* 235 */ "AtArccsc", "AtArcsec", "AtCot", "AtCsc",
    /* 239 */ "AtCsch", "AtDateInfo", "AtDaysByBasis", "AtDegToRad",
    /* 243 */ "AtDbCountNumeric", "AtFileIsOpen", "AtSumOfSubtotals", "AtMatchPosition",
    /* 247 */ "AtPaymentEx", "AtRadToDeg", "AtSec", "AtSign",
    /* 251 */ "AtSumSquares", "AtRoundTowardZero", "AtWeightedAverage", "AtWorkdayOffset",
    /* 255 */ "AtTableLookup", "AtSubtotalSum", "AtRoundOdd", "AtKthLargest",
    /* 259 */ "AtRoundEven", "AtQuotient", "AtColumnLetters", "AtStdErrMean",
    /* 263 */ "AtSeriesSum", "AtKthSmallest", "AtSumSquaredDiff", "AtIsAddInName",
    /* 267 */ "AtOleLink", "AtSemiannualMortgagePayment", "AtRangeNameOfCell", "AtUnassigned",
    /* 271 */ "AtDbHookCallA", "AtDbHookCallC", "AtDbHookCallB", "AtDbHookCallD",
    /* 275 */ "AtDbHookCallE", "AtAccruedInterestActual365", "AtSimplePrice", "AtSimpleYield",
    /* 279 */ "AtUnassigned", "AtBondDuration", "AtKindIsBlank", "AtAddressOfMax",
    /* 283 */ "AtBondModifiedDuration", "AtAddressOfMin", "AtWorkdaysBetween", "AtShiftMonths",
    /* 287 */ "AtTextPad", "AtSumNonNegative", "AtSumNonPositive", "AtNetPresentValueEx",
    /* 291 */ "AtModifiedInternalRateFlag", "AtFlooredModulo", "AtYearOfSerialOpt", "AtCompoundFutureValue",
    /* 295 */ "AtCompoundPresentValue", "AtDatedInternalRate", "AtDatedNetPresentValue", "AtValueBetween",
    /* 299 */ "AtDecile", "AtForecast", "AtSumEveryNth", "AtNumericMedian",
    /* 303 */ "AtQuartile", "AtByteFind", "AtByteLeft", "AtByteLength",
    /* 307 */ "AtByteMid", "AtByteReplace", "AtByteRight", "AtUnassigned",
    /* 311 */ "AtThaiLength", "AtThaiLeft", "AtThaiRight", "AtThaiMid",
    /* 315 */ "AtThaiFind", "AtThaiReplace", "AtArabicToThaiDigits", "AtThaiToArabicDigits",
    /* 319 */ "AtThaiBahtText", "AtThaiWeekdayName", "AtThaiShortDate", "AtThaiLongDate",
    /* 323 */ "AtBaseConvert", "AtBinToDec", "AtBinToHex", "AtBinToOct",
    /* 327 */ "AtDecToBin", "AtDecToHex", "AtDecToOct", "AtHexToBin",
    /* 331 */ "AtHexToDec", "AtHexToOct", "AtOctToBin", "AtOctToDec",
    /* 335 */ "AtOctToHex", "AtCountBlankCells", "AtNormalInverseStd", "AtProbInRange",
    /* 339 */ "AtCorrelationSquared", "AtRegressionStdError", "AtConfidence", "AtExponentialDist",
    /* 343 */ "AtFisherInverse", "AtFisher", "AtHypergeometric", "AtLogNormalInverse",
    /* 347 */ "AtLogNormalDist", "AtMostFrequent", "AtNegBinomial", "AtStandardize",
    /* 351 */ "AtPairDiffOfSquares", "AtPairSumOfSquares", "AtTrimmedMean", "AtWeibull",
    /* 355 */ "AtCouponDaysFromPrev", "AtCouponPeriodDays", "AtCouponDaysToNext", "AtNextCouponDate",
    /* 359 */ "AtCouponNumber", "AtPrevCouponDate", "AtDiscountRate", "AtInterestRate",
    /* 363 */ "AtDiscountedPrice", "AtMaturityPrice", "AtAmountReceived", "AtBillEquivalentYield",
    /* 367 */ "AtBillPrice", "AtBillYield", "AtYearFractionBasis", "AtDiscountedYield",
    /* 371 */ "AtMaturityYield", "AtCountMatching", "AtSumMatching", "AtConvertUnits",
    /* 375 */ "AtFracPriceToDecimal", "AtDecimalToFracPrice", "AtRandomInteger", "AtSheetOfRange",
    /* 379 */ "AtColumnOfRange", "AtRowOfRange", "AtAggregateByCode",
};
// clang-format on

using DescriptorBodyTest = AtFuncTest;

std::string Call(const char* name, uint32_t args)
{
    std::string text = std::string("@") + name;
    for (uint32_t i = 0; i < args; ++i) text += (i ? ";" : "(") + std::string("1");
    return args ? text + ")" : text;
}

// The code of a call's function element and the end: the opcode (with its count byte when the
// count is variable), or the packed number, opcode 166 and the count with the number.
std::vector<uint8_t> CallTail(uint32_t number, uint32_t args)
{
    if (number < kFMExtendedFirst || number == 214) {
        std::vector<uint8_t> tail = {uint8_t(number)};
        if (FMOpInfo[number] & kFMOpVariable) tail.push_back(uint8_t(args));
        tail.push_back(kFMOpEnd);
        return tail;
    }
    FMPacked32 packed = 0;
    FMPackDouble(double(number), &packed);
    std::vector<uint8_t> tail = {kFMOpPacked, 0, 0, 0, 0, kFMOpExtended, uint8_t(args + 1), kFMOpEnd};
    FMPut32(&tail[1], packed);
    return tail;
}

bool EndsWith(const std::vector<uint8_t>& code, const std::vector<uint8_t>& tail)
{
    return code.size() >= tail.size() && std::equal(tail.begin(), tail.end(), code.end() - tail.size());
}

TEST_F(DescriptorBodyTest, EveryNumberCompilesFromItsNameAndReachesItsBody)
{
    std::span<const ATBodyRow> rows = ATBodyRows();
    ASSERT_EQ(rows.size(), kFMFunctionNameCount);
    for (const ATBodyRow& bound : rows) {
        uint32_t number = bound.number;
        const FMFunctionRow* row = FMFunctionRowOf(number);
        ASSERT_NE(row, nullptr) << number;
        const char* name = FMFunctionName(number - kFMFirstFunction);
        ASSERT_STREQ(name, row->name) << number;
        SCOPED_TRACE(std::to_string(number) + " " + name);

        // The body: the library's, or the filler until it is built.
        const char* expected = kLibraryBodies[number - kFMFirstFunction];
        if (expected) {
            EXPECT_TRUE(std::strcmp(bound.name, expected) == 0 || bound.body == AtUnassigned)
                << "bound to " << bound.name << ", the library's body is " << expected;
        }
        if (number != 59 && number != kFMOpAddIn) {
            if (number < kFMExtendedFirst || number == 214) {
                EXPECT_EQ(FMOpBody(number), bound.body);
            }
            if (number >= kFMExtendedFirst) {
                EXPECT_EQ(FMExtendedBody(number), bound.body);
            }
        }

        // The name: it compiles to the number, or (an alternative spelling) the name it stands for
        // does when given more arguments.
        if (number == kFMOpAddIn || number == kFMOpExtended) {
            EXPECT_EQ(Compile(Call(name, 1)).result, kFMCompileSyntax);
            continue;
        }
        const auto* widening = std::find_if(kFMWidenings.begin(), kFMWidenings.end(),
                                            [&](const auto& pair) { return pair[0] == number; });
        int count = FMOpArgCount(number);
        uint32_t args = uint32_t(count < 0 ? -count : count);
        if (widening != kFMWidenings.end()) {
            EXPECT_EQ(FMFunctionIndex(name, uint32_t(std::strlen(name))), -1);
            name = FMFunctionName((*widening)[1] - kFMFirstFunction);
            args = std::max(args, uint32_t(FMOpArgCount((*widening)[1])) + 1);
        }
        Compiled c = Compile(Call(name, args));
        ASSERT_EQ(c.result, 0u) << Call(name, args);
        EXPECT_TRUE(EndsWith(c.code, CallTail(number, args))) << Call(name, args);
    }
}

}  // namespace
