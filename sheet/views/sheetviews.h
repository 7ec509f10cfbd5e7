// The worksheet views (the SHEET tool's views subsystem): the tool object with its class
// factory and the state its views share, the per-view state of a worksheet, the panes with
// their layout, painting and scroll arithmetic, the table view that holds and scrolls them,
// the cell pane that shows a sheet's cells with its grid, border and background painting
// and selects them with its mouse machine, the heading panes with their mouse machine
// (selecting, resizing and fitting bands), the entry controller with its pointing machine
// through which an entry points at cells, the cell-entry edit fields with their entry mode
// machine, the cell pointer services, the worksheet view with its keyboard machine, its
// panes, frozen titles and splits, its answers to the messages of its worksheet, view data and
// workbook, the worksheet notice relay, the commit of an entry and the edit console of a
// frame, the view's keyboard tracking and drag feedback, and the panes' automatic scrolling
// while the mouse drags past their edges.
#pragma once

#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellgrid.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shdragstep.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shentrymode.h"
#include "sheet/views/shheadingmouse.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shoutlinemetrics.h"
#include "sheet/views/shoutlinepane.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shpointing.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/shsheetoutline.h"
#include "sheet/views/shsheetrelay.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shsheetviewcommit.h"
#include "sheet/views/shtableview.h"
#include "sheet/views/shtimerscroll.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shtracking.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewmessages.h"
#include "sheet/views/shviewpanes.h"
