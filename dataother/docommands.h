// The data-analysis commands on a data set's owner document: their arguments rebound to the
// document, the analysis routines run on the references the ranges stand for, the arguments
// kept as the document's presets, and a failure reported (the reporter raises it). Each
// handler takes the data set and the command's argument records.
#pragma once

#include "dataother/dataother.h"

#include "cellengine/cerange.h"
#include "core/cellmgr/cmref.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// X(name, id)  the presets the commands keep: the reserved ranges, then the document settings
// clang-format off
#define DO_PRESETS(X) \
    X(kDOPresetWhatIf1Output, 0x01300225) \
    X(kDOPresetWhatIf1Input, 0x01300226) \
    X(kDOPresetWhatIf2Output, 0x01300227) \
    X(kDOPresetWhatIf2Input1, 0x01300228) \
    X(kDOPresetWhatIf2Input2, 0x01300229) \
    X(kDOPresetWhatIf3Output, 0x0130022A) \
    X(kDOPresetWhatIf3Formula, 0x0130022B) \
    X(kDOPresetWhatIf3Input1, 0x0130022C) \
    X(kDOPresetWhatIf3Input2, 0x0130022D) \
    X(kDOPresetWhatIf3Input3, 0x0130022E) \
    X(kDOPresetDistributionValues, 0x01300233) \
    X(kDOPresetDistributionBins, 0x01300234) \
    X(kDOPresetInvertInput, 0x01300235) \
    X(kDOPresetInvertOutput, 0x01300236) \
    X(kDOPresetMultiplyInput1, 0x01300237) \
    X(kDOPresetMultiplyInput2, 0x01300238) \
    X(kDOPresetMultiplyOutput, 0x01300239) \
    X(kDOPresetRegressionX, 0x0130023A) \
    X(kDOPresetRegressionY, 0x0130023B) \
    X(kDOPresetRegressionOutput, 0x0130023C) \
    X(kDOPresetBacksolveMakeCell, 0x0130023F) \
    X(kDOPresetBacksolveChangeCells, 0x01300240) \
    X(kDOPresetBacksolveEqualTo, 0x0130140F) \
    X(kDOPresetRegressionYIntercept, 0x01301412) \
    X(kDOPresetLastWhatIf, 0x01301416)
// clang-format on

enum DOPreset : uint32_t {
#define DO_PRESET_ENUM(name, id) name = id,
    DO_PRESETS(DO_PRESET_ENUM)
#undef DO_PRESET_ENUM
};

// The regression's labels are the tool's texts from this id on.
inline constexpr uint32_t kDORegressionLabelText = 0x001E0100;
inline constexpr uint32_t kDOMissingTableReport = 0x800cc102;  // a table too small or missing

// --- Shared steps (docommand.cpp) ---
// The range object an argument holds, rebound to the document and stored back into the record
// as an object value; null when the argument holds no range object.
RGcRange* DORebindArgument(CLcFolder* doc, TKValue* arg);
// The reference a range stands for as the analysis routines take it: resolved into *out as a
// plain range of global sheets, or the range's own target when it does not resolve or is an
// external table (which the routines refuse themselves); null without a range.
const CMRefRecord* DOReferenceOf(RGcRange* range, CMRefRecord* out);
// Writes an argument record as a preset of the document; an empty record clears it.
void DOStorePreset(CLcFolder* doc, uint32_t id, TKValue* arg);
void DOClearPreset(CLcFolder* doc, uint32_t id);
void DOReportIfFailed(uint32_t code);  // the reporter shows and raises a non-zero code

// --- The commands ---
void DODistributionCmd(DOcDSet* set, TKValue* args, uint32_t count);
void DOMatrixInvertCmd(DOcDSet* set, TKValue* args, uint32_t count);
void DOMatrixMultiplyCmd(DOcDSet* set, TKValue* args, uint32_t count);
void DORegressionCmd(DOcDSet* set, TKValue* args, uint32_t count);
void DORegressionReset(DOcDSet* set);
// WhatIfTable1, 2 and 3 by the command id: one, two or three inputs.
void DOWhatIfTableCmd(DOcDSet* set, uint32_t id, TKValue* args, uint32_t count);
void DOWhatIfTableReset(DOcDSet* set);
void DORunLastWhatIfTable(DOcDSet* set);
// (formula cell, wanted value, cells to change[, action when no solution is found])
void DOBacksolveCmd(DOcDSet* set, TKValue* args, uint32_t count);
