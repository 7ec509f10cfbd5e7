// The UDF tool and the number formats of the cell engine above the catalogue: one include line
// per public header.
#pragma once

#include "udf/ufautoformat.h"  // the automatic format of formula results
#include "udf/ufcatalogue.h"  // the format catalogue, its entries, names and preferences
#include "udf/ufcode.h"  // the format code language and the manager's status codes
#include "udf/ufsection.h"  // formatting and scanning by entries and sections
#include "udf/uftool.h"  // the UDF tool, its data set and the number-format interface
#include "udf/ufwidth.h"  // width units, text measuring and number fitting
