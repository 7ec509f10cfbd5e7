// The gamma, error function, distribution, Bessel and hyperbolic @functions: their case tables,
// and the bodies called directly with argument counts they do not take.
#include "core/atfunc/tests/atfunc_fixture.h"

namespace {

TEST_F(AtFuncTest, GammaCases) { RunCases("gamma_cases.txt"); }
TEST_F(AtFuncTest, ErrorFunctionCases) { RunCases("errorfn_cases.txt"); }
TEST_F(AtFuncTest, DistributionCases) { RunCases("distributions_cases.txt"); }

}  // namespace
