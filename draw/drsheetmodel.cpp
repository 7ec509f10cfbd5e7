// The drawing model of a worksheet.
#include "draw/drsheetmodel.h"

#include "draw/drmodel.h"
#include "sheet/model/shdrawlayer.h"

DRcDrawModel* SHGetSheetDrawModel(SHcMVDS* ws)
{
    return TKCastTo<DRcDrawModel>(SHDrawLayerModel(ws, true), kDRDrawModelClass);
}

DRcDrawModel* SHSheetDrawModel(SHcMVDS* ws)
{
    return TKCastTo<DRcDrawModel>(SHDrawLayerModel(ws, false), kDRDrawModelClass);
}
