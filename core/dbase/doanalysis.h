// The data-analysis tool's routines over worksheet ranges: the linear regression with its
// labelled output block, what-if tables of one, two and three inputs, the frequency distribution
// of values over bins, and the backsolver's search for the input that gives a formula a wanted
// value. Ranges are reference records (global sheets); the tool's commands give them and keep
// its settings. User-interface thread only: every routine recalculates synchronously.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"
#include "core/dbase/domatrix.h"

#include <cstdint>

// X(name, code)  the routines' failures besides the matrices' and the store's
// clang-format off
#define DO_ANALYSIS_ERROR_CODES(X) \
    X(kDOErrBinSheets, 0x801ec101)  /* bins on more than one sheet */ \
    X(kDOErrValueWalk, 0x801ec102)  /* a value range that cannot be walked */ \
    X(kDOErrNoFreedom, 0x801ec109)  /* no degrees of freedom left */ \
    X(kDOErrXRange, 0x801ec10a)  /* independent variables missing, on several sheets or not numbers */ \
    X(kDOErrYRange, 0x801ec10b)  /* the dependent variable missing, misfit or not numbers */ \
    X(kDOErrOutput, 0x801ec10c)  /* an output missing, on several sheets or too small; no room by bins */ \
    X(kDOErrTooManyX, 0x801ec10d)  /* more than 75 independent variables */ \
    X(kDOErrTableRange, 0x801ec10f)  /* a what-if argument that is no range */ \
    X(kDOErrChangeCell, 0x801ec110)  /* a cell to change that holds a formula or a label */ \
    X(kDOErrMakeCell, 0x801ec111)  /* a formula cell without a formula */ \
    X(kDOErrChangeOutside, 0x801ec112)  /* a cell to change outside its document */ \
    X(kDOErrNoSolution, 0x801ec113)  /* no solution within the search's limits */ \
    X(kDOErrNoRoot, 0x801ec114)  /* no number, or no root where the search ended */ \
    X(kDOErrTooManyCells, 0x801ec115)  /* more than 100 other cells to change */ \
    X(kDOAskAccept, 0x401ec116)  /* the question when no solution was found */
// clang-format on

enum DOAnalysisCode : uint32_t {
#define DO_ANALYSIS_ENUM(name, code) name = code,
    DO_ANALYSIS_ERROR_CODES(DO_ANALYSIS_ENUM)
#undef DO_ANALYSIS_ENUM
};

// A what-if table too small or an argument missing: reported as 0x800cc102.
inline constexpr uint32_t kDOTableTooSmall = 0xFFFF;
inline constexpr uint32_t kDORegressionLabels = 8;
inline constexpr uint32_t kDOMostIndependent = 75;

// Fits y = c + b1 x1 + ... + bk xk by least squares (c forced to 0 when asked) and writes the
// block at the output's first cell: the labels (the tool's texts, in order: the heading, the
// constant, the standard error of the estimate, R squared, the observations, the degrees of
// freedom, the coefficients, their standard errors) and the values beside them.
uint32_t DORegression(const CMRefRecord* x, const CMRefRecord* y, const CMRefRecord* output, bool forcedZero,
                      const char* const labels[kDORegressionLabels]);

// The table's first column gives the input's values, its first row the cells collected; the
// input cell gets its contents back.
uint32_t DOWhatIf1(const CMRefRecord* table, const CMRefRecord* input);
// The first column gives input 1, the first row input 2, with three inputs each sheet's first
// cell input 3; the formula's first cell is evaluated into the inner cells.
uint32_t DOWhatIf23(const CMRefRecord* table, const CMRefRecord* input1, const CMRefRecord* input2,
                    const CMRefRecord* input3, const CMRefRecord* formula);
// Counts the values (numbers, ERR, NA) into the ascending bins down the bins' first column: the
// count of each bin right of it, the values above the last bin below that.
uint32_t DODistribution(const CMRefRecord* values, const CMRefRecord* bins);

// Changes the first value cell of the changing range that is not 0 (the others in proportion to
// it) until the formula cell's value is the wanted one. The changing cells keep the best point
// found; kDOErrNoSolution when the search found none within its limits.
uint32_t DOBacksolveSearch(CMCellAddr formula, double wanted, const CMRefRecord* changing);
