// Probability distribution @functions: the regularized incomplete beta and gamma functions, the
// binomial distribution and its critical value, the chi-square, F, normal, Student's t and
// Poisson distributions, and the inverses of the continuous ones. Options left off take their
// defaults; an option out of range takes the failure exit. Each body takes its argument count,
// the arguments on the value stack, and leaves one result.
#pragma once

#include <cstdint>

void AtIncBeta(int32_t count);  // 195: a, b, x: I_x(a, b)
// 196: n, k, p, [type]: 0 P(X = k), 1 P(X <= k), 2 P(X >= k) for X ~ binomial(n, p).
void AtBinomial(int32_t count);
// 197: x, df, [type]: 0 the upper tail P(chi-square > x), 1 the x with that upper tail.
void AtChiSquare(int32_t count);
void AtBinomCritical(int32_t count);  // 201: n, p, alpha: the least k with P(X <= k) >= alpha
// 207: x, df1, df2, [type]: 0 the upper tail P(F > x), 1 the x with that upper tail.
void AtFisherF(int32_t count);
void AtIncGamma(int32_t count);  // 209: a, x, [upper]: 0 P(a, x), 1 Q(a, x)
// 213: x, [mean 0], [deviation 1], [type]: 0 the distribution function, 1 its inverse,
// 2 the density.
void AtNormalDist(int32_t count);
// 221: x, df, [type], [tails 2]: 0 P(|T| > x) for two tails, P(T > |x|) for one; 1 the x with
// that probability.
void AtStudentT(int32_t count);
// 230: x, mean, [cumulative]: 0 P(X = k), 1 P(X <= k), with k the integer part of x.
void AtPoisson(int32_t count);
