// The annuity values with optional arguments that several annuity bodies share. Each is not
// finite where its body gives ERR.
#pragma once

#include <cstdint>

// The annuity type of an argument: 0 payments at the end of each period, 1 at the start; -1
// for any other value.
inline int32_t ATAnnuityType(double x) { return x == 0 ? 0 : x == 1 ? 1 : -1; }
// (1 + rate)^n, through the logarithm of 1 + rate where that exists.
double ATGrowth(double rate, double n);
// The future value of payments of an annuity type (0 at the end of each period, 1 at the start)
// over n periods, plus a present value grown over them.
double ATFutureValueExValue(double payment, double rate, double n, int32_t type, double present);
// The payment per period that repays a present value and saves a future value.
double ATPaymentExValue(double present, double rate, double n, int32_t type, double future);
