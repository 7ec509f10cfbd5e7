// The private font configuration of the tests (DejaVu only), so that text is laid out alike on
// every machine. Set before anything asks fontconfig for a font.
#pragma once

#include <cstdlib>

inline void UseTestFonts() { setenv("FONTCONFIG_FILE", VYN_SOURCE_ROOT "/testsupport/fonts/fonts.conf", 1); }
