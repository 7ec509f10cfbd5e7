// The cell engine: what other tools use to reach cells. One include line per public header.
#pragma once

#include "cellengine/ceaddin.h"  // add-in @functions through the scripting side's services
#include "cellengine/ceaddrtext.h"  // cell and range addresses as text, column letters
#include "cellengine/cecellvalue.h"  // cells read and set as CECellValue records; conversions
#include "cellengine/ceconvert.h"  // typed values and formula text into numbers; the value-text tables
#include "cellengine/cedataparse.h"  // the engine's answers to the store's data parse
#include "cellengine/cedoc.h"  // open-file records, the active document, file-qualified addresses
#include "cellengine/ceformulactx.h"  // CEFormulaContext: text into formulas and back
#include "cellengine/celabel.h"  // label prefixes and the alignment they set
#include "cellengine/cemove.h"  // blocks of cells moved for the sibling libraries
#include "cellengine/cenotify.h"  // a document's range events: cells changed, changes allowed
#include "cellengine/cereport.h"  // CEReportError, the engine's error codes and texts
#include "cellengine/cesaveevents.h"  // the engine's answers to the store's save and its reading back
#include "cellengine/cesheet.h"  // the worksheet tool's services, current cell, protection checks
#include "cellengine/cesortprefs.h"  // the data sort's two preferences
#include "cellengine/cestartup.h"  // the engine's one start-up and shutdown, the hook check
#include "cellengine/cestorehooks.h"  // the engine's answers to the cell store
#include "cellengine/cetasks.h"  // the engine's housekeeping tasks made ready
#include "cellengine/cevaluetext.h"  // value parsing and formatting, format words, day serials
#include "cellengine/cewatch.h"  // range watchers of documents and their notices
#include "cellengine/cewords.h"  // @function names, keywords, units, prefixes, reserved names
