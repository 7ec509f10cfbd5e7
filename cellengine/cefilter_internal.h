// The file interface's one running load or save: the filter object that hears it, and what a
// file record of a type carries.
#pragma once

#include <cstdint>

class TKcObject;

enum class CEFileRecordKind { Name, Column, SheetName, Cell, Other };

CEFileRecordKind CEKindOfFileRecord(uint16_t type);  // a store save record type

void CEFilterSetSink(TKcObject* sink);  // null when nothing runs
TKcObject* CEFilterSink();
