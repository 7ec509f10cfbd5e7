// The outline of a range's rows and columns as its %RangeOutline trait serves it: the levels
// of its columns and rows raised and lowered, the group at its first column or row collapsed
// and expanded, the marks of that column and row read by property, and the outline tidied
// before whole rows or columns of the range are deleted.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;

// Outline kinds: the rows and the columns of a worksheet.
enum : uint32_t { kSHOutlineRows = 4, kSHOutlineColumns = 5 };
// Set in a request's state word (its extra word) when the method did not act.
inline constexpr uint32_t kSHRequestNotDone = 0x20001;

// SHOutlineLevelQuery: the side the outline operations of the worksheet's current sheet take
// for the kind: 1 when a group's summary lies before its detail, 0 when after it.
uint32_t SHOutlineLevelQuery(SHcMVDS* ws, uint32_t kind);

// The trait's calls: property reads (mode 16) through SHRangeOutlineProperty, the methods by id.
void SHRangeOutlineInvoke(TDcRange* range, TKMemberCall& call);
// Mode 16 reads the property for the first column or row on the first sheet (an integer);
// any other mode does nothing.
void SHRangeOutlineProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
// Promote (step > 0: levels fall) or demote (step < 0: levels rise) the range's columns or
// rows on its first sheet; a demote shows the outline bar of the kind when it is hidden. A
// range over several sheets, or a step the outline refuses, beeps and marks the request.
// Refused with 0x8006C102 while the document's layout is locked.
void SHRangeShiftOutline(TDcRange* range, TKValue* request, uint32_t kind, int32_t step);
// Collapses the group whose summary is the range's first column or row on its first sheet and
// keeps the cell pointer on a visible cell; otherwise beeps and marks the request.
void SHRangeCollapseOutline(TDcRange* range, TKValue* request, uint32_t kind);
// Expands the collapsed group there: 1, or 0 with the request marked when none was collapsed.
uint32_t SHRangeExpandOutline(TDcRange* range, TKValue* request, uint32_t kind);
// SHTidyOutline: before whole rows (rows 1) or columns (0) of the range are deleted, on each
// worksheet of the range that shows that outline bar, collapsed groups whose summary the band
// would take are expanded and the levels on both sides of the band are joined again.
void SHTidyOutline(TDcRange* range, uint32_t rows);
