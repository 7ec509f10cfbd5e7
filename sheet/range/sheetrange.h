// The worksheet ranges: the range object with its corners and owner worksheet, the small cell
// services of a worksheet (positions, shown texts), data entry, the fitting of rows and
// columns to their texts, the range's texts, its properties by id and its borders. One
// include line per public header.
#pragma once

#include "sheet/range/shactivecell.h"  // the active cell and a selected range reshaped
#include "sheet/range/shcelledit.h"  // the in-cell editing methods over the editor the views lend
#include "sheet/range/shcellformat.h"  // graphics port, cell positions, shown texts, range rectangle
#include "sheet/range/shcellscanservices.h"  // the cells the shell's cell scanner reads and fills
#include "sheet/range/shclearparts.h"  // clearing chosen parts of a range's cells
#include "sheet/range/shclipboard.h"  // copy, cut and paste of a range through the clipboard
#include "sheet/range/shclipboardservice.h"  // the clipboard's formats of a range, rendered and pasted
#include "sheet/range/shdataentry.h"  // typed text into cells, the contents property, the last entry
#include "sheet/range/shfastformat.h"  // the fast-format mode and its source range
#include "sheet/range/shfit.h"  // row heights and column widths fitted to their texts
#include "sheet/range/shformattedcell.h"  // a cell formatted to a width, with the label spilling into it
#include "sheet/range/shgallery.h"  // the gallery styles: a range formatted by parts
#include "sheet/range/shinsertdelete.h"  // columns and rows inserted and deleted over a range
#include "sheet/range/shnumberformat.h"  // the number format of a range's cells by property
#include "sheet/range/shprintable.h"  // the printable parts of a range and a collection, lent by printing
#include "sheet/range/shquickmove.h"  // QuickMove and QuickCopy with frames and drawings
#include "sheet/range/shrange.h"  // SHcRange and TDcRange: the range object and its parts
#include "sheet/range/shrangeborder.h"  // the %Border groups: styles and colours of cell edges
#include "sheet/range/shrangecollection.h"  // several selected ranges as one object
#include "sheet/range/shrangedrawing.h"  // the designer frames and drawings of a range, lent by the drawing
#include "sheet/range/shrangeerror.h"  // the range's error codes
#include "sheet/range/shrangeextent.h"  // corners, owner worksheet, shape word, containment
#include "sheet/range/shrangefill.h"  // ranges filled with series, by dialog and by dragging
#include "sheet/range/shrangefind.h"  // the search steps of find and replace over its cells
#include "sheet/range/shrangemove.h"  // the cell pointer moved within a range, the table around a cell
#include "sheet/range/shrangenamedstyle.h"  // named styles defined from a range, own formatting thrown away
#include "sheet/range/shrangeoutline.h"  // outline levels, collapse and expand of a range's lines
#include "sheet/range/shrangepersist.h"  // the object a save or load of ranges was begun for
#include "sheet/range/shrangeprops.h"  // the Range trait's handlers, methods and property reader
#include "sheet/range/shrangerelink.h"  // a range bound again to the file behind its external link
#include "sheet/range/shrangeshow.h"  // a range brought into view, its part in the active selection
#include "sheet/range/shrangestartup.h"  // what the ranges lend the layers below them
#include "sheet/range/shrangetext.h"  // the range's name and address texts, its sheet's name
#include "sheet/range/shrangetrait.h"  // small operations of the trait parts (RangeName)
#include "sheet/range/shrowcolumn.h"  // row heights, column widths, hidden lines, page breaks
#include "sheet/range/shselectioncontext.h"  // the templates a change of the selection's kind asks for
#include "sheet/range/shsortblock.h"  // the block a one-click sort sorts, less its headers
#include "sheet/range/shtextlayout.h"  // text turned and centred, an edge copied across a range
#include "sheet/range/shtransfer.h"  // copying and pasting ranges
#include "sheet/range/shusedarea.h"  // the used area with labels that run over
#include "sheet/range/shzintsort.h"  // one-click sort of the table around the selection
#include "sheet/range/shzintsum.h"  // one-click sums next to a block of numbers
