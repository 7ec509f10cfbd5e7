// How a dialog template marks a range field: an item of this window class is an edit field
// over which the dialog component puts a range edit window, so the user may type the range or
// point at it in the worksheet.
#pragma once

inline constexpr char kTKRangeFieldClass[] = "RangeEdit";
