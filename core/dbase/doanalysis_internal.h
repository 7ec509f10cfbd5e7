// Between the files of the data-analysis routines.
#pragma once

#include "core/cellmgr/cmaddr.h"

// The number a cell holds (stored, packed, or a formula's value); false for anything else, ERR
// and NA among them.
bool DOCellNumber(CMCellAddr a, double* out);
