// The main library's module as the shell's tests know it: registered once for the whole test
// program with the tool entries its tests load (VARDLE's own, the cell engine's, and a CORVEX
// that makes nothing), and the CORVEX tool's text module.
#pragma once

#include <cstdint>

uint32_t TestMainModule();
uint32_t TestCorvexTexts();
