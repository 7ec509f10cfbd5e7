// The worksheet model: the worksheet of a sheet with its geometry, sizing and cell-pointer
// moves, the display database of a workbook document and its components (the
// run-length maps under every per-cell, per-row or per-column and per-sheet store, the column
// and row lists, the named styles, the display context with the per-sheet settings, the
// format, text-style and border layers) and the cell renderer that lays cells out as text. One
// include line per public header.
#pragma once

#include "sheet/model/shborderlayer.h"  // the lines and marks of cell edges
#include "sheet/model/shcadb.h"  // SHcCADB: the container and what touches all its components
#include "sheet/model/shcelldisplay.h"  // a number's display text in the room of its cell
#include "sheet/model/shcollector.h"  // run collectors of one row of a layer, block copies
#include "sheet/model/shcomponent.h"  // the component base: levels, blocks, apply, merge, shifts
#include "sheet/model/shdimlist.h"  // column and row lists with sizes and marks
#include "sheet/model/shdispctx.h"  // the display context and the per-sheet settings records
#include "sheet/model/shdragobject.h"  // what a range dragged out of a view travels in
#include "sheet/model/shdrawlayer.h"  // the drawing model of a worksheet and the keeper of its anchors
#include "sheet/model/sherror.h"  // the worksheet model's error codes
#include "sheet/model/shfill.h"  // fill-by-example series items
#include "sheet/model/shformatlayer.h"  // format codes and named-style indexes of cells
#include "sheet/model/shgeometry.h"  // positions and sizes of a worksheet's rows and columns
#include "sheet/model/shgroup.h"  // the sheet group of every component
#include "sheet/model/shiterator.h"  // walks over the runs that meet a block
#include "sheet/model/shlayer.h"  // the cell layers' base with its notices
#include "sheet/model/shmenus.h"  // selection classes, context menus, sheet renumbering and guards
#include "sheet/model/shmoveblock.h"  // blocks moved and copied through the temporary stream
#include "sheet/model/shmovement.h"  // cell-pointer moves and the current region
#include "sheet/model/shnamedstyle.h"  // the named-style table
#include "sheet/model/shoutline.h"  // outline groups of rows and columns and their settings
#include "sheet/model/shpanes.h"  // the pane records of a worksheet's views
#include "sheet/model/shrangecell.h"  // a range's cell text attachment and first unprotected cell
#include "sheet/model/shrangeorder.h"  // the order of a multiple selection's ranges
#include "sheet/model/shrangestyle.h"  // text-style and fill properties of ranges of cells
#include "sheet/model/shrenderer.h"  // the cell renderer: a cell's text in a layout
#include "sheet/model/shrowsearch.h"  // the nearest occupied cell along a row
#include "sheet/model/shrun.h"  // runs and run lists
#include "sheet/model/shsheetprops.h"  // the worksheet's properties and display option flags
#include "sheet/model/shsizing.h"  // sizing and hiding of a worksheet's rows and columns
#include "sheet/model/shstream.h"  // what saves and loads of components are given
#include "sheet/model/shstylelayer.h"  // text styles of cells
#include "sheet/model/shstylemap.h"  // style maps for the undo records of style ids
#include "sheet/model/shtextprops.h"  // the text-style properties and what holds each in a style
#include "sheet/model/shundo.h"  // undo records that outlive no display database
#include "sheet/model/shunits.h"  // sizes in graphic units and in the stream
#include "sheet/model/shviewscroll.h"  // what views lend: the marked-cell hit test, scroll bars in step
#include "sheet/model/shworksheet.h"  // the worksheet of a sheet, its range, cell pointer, settings
#include "sheet/model/shworksheetsave.h"  // the worksheet's stream and the hooks of its frame records
