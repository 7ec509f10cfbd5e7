// The special functions under the gamma, distribution and statistics @functions: gamma, beta and
// factorials, the regularized incomplete gamma and beta functions, the error functions and the
// normal integral, and the upper tails of the t, F and chi-square distributions with their
// inverses. Values are good to the last digits or two of a double. The value routines answer the
// ERR value where the result is ERR: at a pole, outside the domain, on overflow, or when a
// method does not converge. The stack routines leave exactly one result, ERR where the value
// routine answers ERR.
#pragma once

#include <cstdint>

// --- Gamma, beta and factorials ---
double ATLnGammaValue(double x);  // ln gamma(x); ERR at poles and where gamma(x) < 0
double ATGammaValue(double x);  // gamma(x); ERR at poles and on overflow
double ATFactorialValue(int32_t n);  // n!; ERR for n < 0 and on overflow (n > 170)
double ATLnFactorialValue(double x);  // ln(n!) for n the integer part of x; ERR for x < 0
// n! / (k! (n - k)!) for whole n and k; ERR when k < 0 or k > n, or on overflow.
double ATCombinationsValue(double n, double k);
// n! / (n - k)! for whole n and k; ERR when k < 0 or k > n, or on overflow.
double ATPermutationsValue(double n, double k);
// gamma(a) gamma(b) / gamma(a + b), negative arguments included; the caller refuses poles.
double ATBetaValue(double a, double b);
// 1 when *x is 0 or a negative integer (within the tolerant comparison of numbers), else 0.
int AtGammaPoleTest(const double* x);

// --- Incomplete gamma and beta, error functions and the normal integral ---
double ATGammaLowerValue(double a, double x);  // P(a, x), a > 0, x >= 0
double ATGammaUpperValue(double a, double x);  // Q(a, x) = 1 - P(a, x)
double ATIncBetaValue(double a, double b, double x);  // I_x(a, b), 0 <= x <= 1, 0 <= a, b <= 1e10
double ATErfValue(double x);
double ATErfcValue(double x);  // 1 - erf(x), kept to full precision in the upper tail
double ATNormalCdfValue(double z);  // the standard normal distribution function, both tails
double ATNormalQuantileValue(double p);  // its inverse, 0 < p < 1

// --- Upper tails of the sampling distributions and their inverses (0 < p < 1) ---
double ATStudentUpperValue(double t, double df);  // P(T > t), df > 0
double ATStudentUpperQuantile(double p, double df);  // the t with P(T > t) = p
double ATFisherUpperValue(double x, double df1, double df2);  // P(F > x), x >= 0
double ATFisherUpperQuantile(double p, double df1, double df2);
double ATChiSquareUpperValue(double x, double df);  // P(chi-square > x), x >= 0
double ATChiSquareUpperQuantile(double p, double df);

// --- Stack routines ---
void AtLnGammaEval();  // top x -> ln gamma(x)
void AtFactorialEval();  // top x popped as a 16-bit integer n -> n!; ERR for n > 1754 too
void AtLnFactorialEval();  // top x -> ln(n!)
void AtGammaSeries(double a, double x);  // pushes P(a, x)
void AtGammaContFrac(double a, double x);  // pushes Q(a, x)
void AtIncBetaEval(double a, double b, double x);  // pushes I_x(a, b)
void AtErfcEval();  // top x -> erfc(x)
