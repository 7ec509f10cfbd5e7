// The drawing model of a worksheet.
#include "draw/drsheetmodel.h"

#include "draw/drmodel.h"
#include "sheet/model/shdrawlayer.h"

// Both functions cast the drawing layer's model to the drawing class; the flag decides whether a
// lacking model is made.
DRcDrawMViewDSet* SHGetSheetDrawModel(SHcMVDS* ws)
{
    return TKCastTo<DRcDrawMViewDSet>(SHDrawLayerModel(ws, true), kDRDrawModelClass);
}

DRcDrawMViewDSet* SHSheetDrawModel(SHcMVDS* ws)
{
    return TKCastTo<DRcDrawMViewDSet>(SHDrawLayerModel(ws, false), kDRDrawModelClass);
}
