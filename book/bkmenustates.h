// The states of the workbook's sheet commands, run from the BOOK tool's compiled templates
// (resources/en/book.templates) on the active frame's bar.
#pragma once

class BKcMViewDSet;
class BKcViewDSet;
class TKcMenuBar;
class VRDcCNVardle;

// Insert Sheet while the workbook has room for a page and is not protected; Delete Sheet and
// Hide Sheet while another page stays shown to take the current one's place, the workbook not
// protected; Show Sheets while a page is hidden and Rename Sheet while there is a current page,
// the workbook not protected in either. Nothing for a document that holds no workbook. The
// templates are read from the tool's language module on first use; a module that holds none
// leaves the states, one that is damaged is reported once.
void BKUpdateMenuStates(VRDcCNVardle* doc, TKcMenuBar* bar);

// The split items on the bars of the menu owners of the workbook's windows follow the view,
// when it is the workbook's current view: Split while it is not split, else Remove Split with
// Synchronised Scrolling or its way back as the view's option is. Shown or hidden.
void BKUpdateSplitMenu(BKcMViewDSet* book, BKcViewDSet* view);
