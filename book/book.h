// The workbook (the BOOK tool): the tool and its class factory, the workbook model with its
// page table, pages and their names, the page-name index, page view data with the panes'
// page lists, book view data, and the start-up. One include line per public header.
#pragma once

#include "book/bkbook.h"  // BKcMViewDSet: the page table, insertion, deletion, zoom
#include "book/bkcommands.h"  // the book commands, the sheet group, the member tables
#include "book/bkdocument.h"  // a document's engine document and workbook
#include "book/bkids.h"  // the tool's ids, messages, notices and error codes
#include "book/bknameidx.h"  // BKcNameIDX: pages found by name
#include "book/bkpage.h"  // BKcPage: names, hiding, copies and moves
#include "book/bkpageview.h"  // BKcPageViewData and the panes' page lists
#include "book/bkrecords.h"  // the file records 512 to 517
#include "book/bkselection.h"  // BKPageSelection: several pages selected together
#include "book/bksplit.h"  // split panes, their bars, synchronised scrolling, the split menu
#include "book/bkstartup.h"  // the sheet-change hook
#include "book/bktool.h"  // BookTool, BOOKToolCt
#include "book/bkview.h"  // BKcViewDSet: panes, page switches, walks, duplicates
#include "book/bkwindow.h"  // BKViewWindow: the book window, its panes, tab bars and notices
