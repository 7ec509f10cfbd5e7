// Statistics accumulators and the bisection root finder that several @function families share:
// the mean, variance and standard deviation of all values of a list of arguments, the per-value
// callbacks that add powers of deviations, reciprocals and logarithms to a running sum, and a
// root of a function between two points. None is an @function of its own; the arguments are
// already on the value stack.
#pragma once

#include <cstdint>

// What the mean and variance routines answer.
enum : uint32_t {
    kATStatClean = 0,
    kATStatNA = 1,  // an NA value was met
    kATStatErr = 3,  // an ERR value was met, a range could not be read or the sum overflowed
};

// The mean of all values of the count arguments on top of the stack, walked as the list
// statistics walk them (labels count as 0, absent cells are skipped). The arguments stay in
// place; the caller drops them. On kATStatClean *values is the number of values and *mean their
// mean (0 for none).
uint32_t AtStatMean(uint32_t count, uint32_t* values, double* mean);
// AtStatMean, then the squared deviations from the mean over a second walk, divided by n - 1
// when sample is set, else by n; no values give 0. With one value and sample set the variance
// is ERR (a division by zero). A status that is not clean leaves the outputs unset.
uint32_t AtStatVariance(uint32_t count, bool sample, uint32_t* values, double* mean, double* variance);
// The square root of AtStatVariance's variance (ERR stays ERR).
uint32_t AtStatStdDev(uint32_t count, bool sample, uint32_t* values, double* mean, double* deviation);

// Walk callbacks: the delivered value x on top, the running sum below it and, for the
// deviation callbacks, the mean m below the sum. Each consumes x and leaves the new sum in place
// of the old; an ERR among x, the sum and m gives ERR, else an NA gives NA, and a sum that is no
// longer finite is ERR.
void AtSumDev4();  // sum + (x - m)^4
void AtSumDev3();  // sum + (x - m)(x - m)(x - m)
void AtSumAbsDev();  // sum + |x - m|
void AtSumDev2();  // sum + (x - m)(x - m)
void AtSumReciprocal();  // sum + 1/x; an x that is not positive gives ERR
void AtSumLog();  // sum + ln x; an x that is not positive gives ERR

// Pushes f(x) for the context: exactly one entry, of which only the sign is read.
using ATRootFunction = void (*)(double x, void* context);
inline constexpr uint32_t kATBisectHalvings = 100;
inline constexpr double kATBisectTolerance = 1e-10;  // relative, on the final bracket
// Pushes a root of f between lo and hi found by halving the bracket, or ERR when the last
// bracket is not narrow against its midpoint. A root at zero is taken on the bracket's width
// alone. The caller brackets a change of sign: without one the bracket shrinks onto an end.
void AtBisectRoot(ATRootFunction f, double lo, double hi, void* context);
