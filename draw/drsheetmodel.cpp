// The drawing model of a worksheet.
#include "draw/drsheetmodel.h"

#include "draw/drmodel.h"
#include "sheet/model/shdrawlayer.h"

namespace {

DRcDrawModel* ModelOf(TKcObject* object)
{
    return object ? static_cast<DRcDrawModel*>(static_cast<TKcObject*>(object->CastTo(kDRDrawModelClass)))
                  : nullptr;
}

}  // namespace

DRcDrawModel* SHGetSheetDrawModel(SHcMVDS* ws) { return ModelOf(SHDrawLayerModel(ws, true)); }

DRcDrawModel* SHSheetDrawModel(SHcMVDS* ws) { return ModelOf(SHDrawLayerModel(ws, false)); }
