// Query formulas that name fields by handle, and criteria matrices as queries: code of a query
// definition's formulas with field-handle operands made from text and back, and the criteria
// matrices of the query tool converted from and to criteria text. The query definition answers
// for its fields through its callback (DBFieldCallback).
#pragma once

#include "core/dbase/dbase.h"
#include "core/formula/fmcode.h"

#include <cstdint>

// Compiles text for a cell into handle-bearing code (in *length bytes, 1300 when 0; the code's
// length back): cell operands become generated range names, names of the definition's fields
// their handles. 0, the compiler's status or the callback's.
uint32_t DBTextToHandleCode(void* context, FMCode* code, uint32_t* length, const char* text, uint32_t unused,
                            CMCellAddr cell, DBFieldCallback callback);
// The text of handle-bearing code with the fields' present names, within *length bytes (the
// text's length back); the buffer's first 16-bit word 4 asks the callback with request 8.
uint32_t DBHandleCodeToText(void* context, char* text, uint32_t* length, const FMCode* code, CMCellAddr cell,
                            DBFieldCallback callback);
uint32_t DBHandleCodeRelease(const FMCode* code, CMCellAddr cell);  // what its references hold
// Mode 0 sets *flag when the code uses handle; modes 1 and 2 pass each handle to the callback
// (requests 5 and 6). Stops once *flag is set; 0.
uint32_t DBHandleScan(void* context, const FMCode* code, uint32_t mode, uint32_t handle, uint32_t* flag,
                      DBFieldCallback callback);
const FMCode* DBHandleElemNext(const FMCode* element);

// Criteria text (a formula in field names) made a new criteria matrix of the tag (82: join
// conditions, whose right operands are fields); 0 with *matrix, or the compiler's status
// (kDBErrCriteriaRows when it has none) or the conversion's.
uint32_t DBEvalText(void* context, DBFieldCallback callback, const char* text, uint32_t tag,
                    uint32_t* matrix);
