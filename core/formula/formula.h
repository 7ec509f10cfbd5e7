// The formula engine's compiler side: one include line per public header.
#pragma once

#include "core/formula/fmaddress.h"  // address text: CMParseRef, FMWriteCellAddress
#include "core/formula/fmcellvalue.h"  // CECellValue: cell contents across the library boundary
#include "core/formula/fmcode.h"  // compiled code: opcodes, FMOpInfo, walks, limits
#include "core/formula/fmcompile.h"  // FMCompileFormula
#include "core/formula/fmdecomp.h"  // FMDecompileFormula: code back into text
#include "core/formula/fmfunctions.h"  // the @function descriptor rows: names, argument specs, flags
#include "core/formula/fminfohooks.h"  // dates, date text and settings that the cell engine lends
#include "core/formula/fmnumeric.h"  // nudged truncation and the numeric helpers of @function bodies
#include "core/formula/fmnumscan.h"  // number text into digit records
#include "core/formula/fmpacked.h"  // packed numbers and the 15-digit record
#include "core/formula/fmreftext.h"  // file parts, names, reference operands
#include "core/formula/fmscan.h"  // the edit line's help topics and reference commands
#include "core/formula/fmsheets.h"  // sheets inserted and deleted, their names and changed marks
#include "core/formula/fmsyntax.h"  // decimal character, argument separator, delimiters
#include "core/formula/fmvalueconv.h"  // value text that the cell engine lends the conversion @functions
#include "core/formula/fmwords.h"  // @function names and keyword texts
#include "core/formula/fmxchg.h"  // the interchange form: FMExportCode, FMImportCode
