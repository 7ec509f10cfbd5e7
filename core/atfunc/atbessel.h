// Bessel functions of integer order n >= 0 at x: J and Y of the first and second kind, I and K
// the modified ones. Each body takes x, then n (a 16-bit integer, truncated toward zero), and
// leaves one result; K and Y are defined for x > 0 only.
#pragma once

#include <cstdint>

void AtBesselI(int32_t count);  // extended 191
void AtBesselJ(int32_t count);  // extended 192
void AtBesselK(int32_t count);  // extended 193
void AtBesselY(int32_t count);  // extended 194
