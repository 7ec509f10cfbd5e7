// The data-analysis commands on a data set's owner document: their arguments rebound to the
// document, the analysis routines run on the references the ranges stand for, the arguments
// kept as the document's presets, and a failure reported (the reporter raises it). Each
// handler takes the data set and the command's argument records.
#pragma once

#include "dataother/dataother.h"

#include "cellengine/cerange.h"
#include "core/cellmgr/cmref.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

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
