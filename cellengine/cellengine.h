// The cell engine: what other tools use to reach cells. One include line per public header.
#pragma once

#include "cellengine/ceaddin.h"  // add-in @functions through the scripting side's services
#include "cellengine/ceaddrtext.h"  // cell and range addresses as text, column letters
#include "cellengine/ceautoformatctx.h"  // the document's format-inference object, made above the engine
#include "cellengine/cecalc.h"  // FPcCalc: calculation settings, the housekeeping tasks, services
#include "cellengine/cecells.h"  // the cells of a range object as a collection
#include "cellengine/cecellvalue.h"  // cells read and set as CECellValue records; conversions
#include "cellengine/ceconvert.h"  // typed values and formula text into numbers; the value-text tables
#include "cellengine/cedataparse.h"  // the engine's answers to the store's data parse
#include "cellengine/cedoc.h"  // open-file records, the active document, file-qualified addresses
#include "cellengine/cedocaddr.h"  // a document's ranges, cell kinds, searches and block tests
#include "cellengine/cedocnames.h"  // names a document makes for holders, ranges and texts
#include "cellengine/cedocops.h"  // a document's cell operations and structure events
#include "cellengine/ceentryeval.h"  // an entry's text evaluated in place (F9)
#include "cellengine/cefilter.h"  // file filters load and save workbooks and hear the engine's events
#include "cellengine/cefolder.h"  // CLcFolder: the engine document
#include "cellengine/ceformulactx.h"  // CEFormulaContext: text into formulas and back
#include "cellengine/ceids.h"  // the CELLENGINE tool's class and trait ids
#include "cellengine/ceitemgroup.h"  // the first-level entry of a container that holds an item
#include "cellengine/celabel.h"  // label prefixes and the alignment they set
#include "cellengine/cemove.h"  // blocks of cells moved for the sibling libraries
#include "cellengine/cenameidx.h"  // CLcRangeNameIDX: ranges by name, the names as a collection
#include "cellengine/cenames.h"  // range names, reserved names and numbered items of a document
#include "cellengine/cenote.h"  // the note text and stamp of a range object's anchor cell
#include "cellengine/cenotify.h"  // a document's range and structure events
#include "cellengine/cerange.h"  // RGcRange: the 3-D range object
#include "cellengine/cerangearray.h"  // a range's cells to and from a heap array block
#include "cellengine/cerangecmd.h"  // the commands of a range object
#include "cellengine/cerangeextent.h"  // extent questions and tests
#include "cellengine/cerangeiter.h"  // the store's range iterator on a holder's target
#include "cellengine/cerangewatch.h"  // watchers, structure-event records, registrations
#include "cellengine/cerefholder.h"  // CEcRefHolder: references held with their document
#include "cellengine/cereport.h"  // CEReportError, the engine's error codes and texts
#include "cellengine/cesaveevents.h"  // the engine's answers to the store's save and its reading back
#include "cellengine/cesheet.h"  // the worksheet tool's services, current cell, protection checks
#include "cellengine/cesortprefs.h"  // the data sort's two preferences
#include "cellengine/cestartup.h"  // the engine's one start-up and shutdown, the hook check
#include "cellengine/cestorehooks.h"  // the engine's answers to the cell store
#include "cellengine/cetasks.h"  // the engine's housekeeping tasks made ready
#include "cellengine/cetool.h"  // the CELLENGINE tool, its factory and its documents
#include "cellengine/cevaluetext.h"  // value parsing and formatting, format words, day serials
#include "cellengine/ceviewrange.h"  // the current range of a view and its range events
#include "cellengine/cewatch.h"  // range watchers of documents and their notices
#include "cellengine/cewords.h"  // @function names, keywords, units, prefixes, reserved names
