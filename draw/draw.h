// What the drawing offers the tools it serves: the DRAW tool and its factory, drawn objects with
// their geometry and their anchoring to cells, the drawing model of a worksheet with the
// anchors that keep its objects on the cells, designer frames around ranges, objects carried
// with cells, the text page that a listing prints on, and the start-up that lends all of it to
// the worksheet.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drcarry.h"
#include "draw/drdesigner.h"
#include "draw/drdesignerframe.h"
#include "draw/drdesignerframeprops.h"
#include "draw/drdesignerframesave.h"
#include "draw/drframed.h"
#include "draw/drgeometry.h"
#include "draw/drgroup.h"
#include "draw/drhyperlink.h"
#include "draw/drkinds.h"
#include "draw/drmodel.h"
#include "draw/drnameindex.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "draw/drrectangle.h"
#include "draw/drselection.h"
#include "draw/drsheetanchor.h"
#include "draw/drsheetmodel.h"
#include "draw/drsheetstream.h"
#include "draw/drstartup.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drtextpage.h"
#include "draw/drtool.h"
#include "draw/drtracker.h"
#include "draw/drtransfer.h"
#include "draw/drtypes.h"
#include "draw/drview.h"
// Controls, text objects and buttons.
#include "draw/drbutton.h"
#include "draw/drbuttonface.h"
#include "draw/drcredits.h"
#include "draw/drtextbearing.h"
#include "draw/drtexteditor.h"
#include "draw/drtextobject.h"
