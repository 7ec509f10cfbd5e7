// Value parsing and formatting: format words, typed text into values, values into display
// text, day serials, the international settings they read and the number-format tool.
#pragma once

#include "cellengine/cefmtword.h"  // format words, classic codes and their catalogue numbers
#include "cellengine/ceformat.h"  // values into display text
#include "cellengine/ceformatdate.h"  // day serials and their calendar and clock parts
#include "cellengine/ceformatintl.h"  // the international settings read by parsing and formatting
#include "cellengine/ceformattool.h"  // the number-format tool of the format catalogue
#include "cellengine/ceparse.h"  // typed text into values
