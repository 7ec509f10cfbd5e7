// Gamma, beta and factorial @functions, combinations and permutations, and the error function
// @functions. Each body takes its argument count, the arguments on the value stack, and leaves
// one result; poles and values outside a function's domain give ERR.
#pragma once

#include <cstdint>

// Factorials, gamma and beta (extended 167, 175 to 179, 216).
void AtFactorial(int32_t count);  // n!, n the integer part of x, 0..170
void AtLnGamma(int32_t count);  // ln gamma(x); ERR where gamma(x) < 0
void AtGamma(int32_t count);
void AtCombinations(int32_t count);  // n, k: n! / (k! (n - k)!)
void AtLnFactorial(int32_t count);  // ln(n!), n the integer part of x
void AtBeta(int32_t count);  // a, b: gamma(a) gamma(b) / gamma(a + b)
void AtPermutations(int32_t count);  // n, k: n! / (n - k)!
// Error functions (extended 203 to 206, 220).
void AtErf(int32_t count);  // x: erf(x); lower, upper: erf(upper) - erf(lower)
void AtErfc(int32_t count);  // 1 - erf(x)
void AtErfScaledKernel(int32_t count);  // 2 / sqrt(pi) exp(-x^2), the derivative of erf
void AtGaussKernel(int32_t count);  // exp(-x^2)
void AtSqrtPiTimes(int32_t count);  // sqrt(pi x)
