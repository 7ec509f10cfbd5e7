// The worksheet ranges: the range object with its corners and owner worksheet, the small cell
// services of a worksheet (positions, shown texts), data entry, the fitting of rows and
// columns to their texts, the range's texts, its properties by id and its borders. One
// include line per public header.
#pragma once

#include "sheet/range/shcellformat.h"  // graphics port, cell positions, shown texts, range rectangle
#include "sheet/range/shclearparts.h"  // clearing chosen parts of a range's cells
#include "sheet/range/shdataentry.h"  // typed text into cells, the contents property, the last entry
#include "sheet/range/shfit.h"  // row heights and column widths fitted to their texts
#include "sheet/range/shgallery.h"  // the gallery styles: a range formatted by parts
#include "sheet/range/shnumberformat.h"  // the number format of a range's cells by property
#include "sheet/range/shrange.h"  // SHcRange and TDcRange: the range object and its parts
#include "sheet/range/shrangeborder.h"  // the %Border groups: styles and colours of cell edges
#include "sheet/range/shrangecollection.h"  // several selected ranges as one object
#include "sheet/range/shrangeerror.h"  // the range's error codes
#include "sheet/range/shrangeextent.h"  // corners, owner worksheet, shape word, containment
#include "sheet/range/shrangemove.h"  // the cell pointer moved within a range, the table around a cell
<<<<<<< HEAD
#include "sheet/range/shrangenamedstyle.h"  // named styles defined from a range, own formatting thrown away
#include "sheet/range/shrangepersist.h"  // the object a save or load of ranges was begun for
#include "sheet/range/shrangeprops.h"  // the Range trait's handlers, methods and property reader
=======
#include "sheet/range/shrangeshow.h"  // a range brought into view, its part in the active selection
>>>>>>> 8af74fdd (Showing and selecting a range: SHShowRange refuses a range that cannot be resolved, whose columns or rows all share one hidden state with the first hidden, or whose worksheet is hidden, then lets the view data show it (the views' start-up lends the ranges the view data's show with its flags); a worksheet range can be shown unless its worksheet or its first column or row is hidden; a range is selected when the active view's selection covers it (the members of a multiple selection together, strips outside an overlapping member left to the later ones); the same document as the range or the first range of a selection the other view shows; the members of the active selection within or equal to a range; the selection frame and its corner handle under the mouse)
#include "sheet/range/shrangestartup.h"  // what the ranges lend the layers below them
#include "sheet/range/shrangetext.h"  // the range's name and address texts, its sheet's name
#include "sheet/range/shrangetrait.h"  // small operations of the trait parts (RangeName)
#include "sheet/range/shrowcolumn.h"  // row heights, column widths, hidden lines, page breaks
#include "sheet/range/shtransfer.h"  // copying and pasting ranges
#include "sheet/range/shusedarea.h"  // the used area with labels that run over
