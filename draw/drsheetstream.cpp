// The worksheet's drawing records and the recovery from a refused one.
#include "draw/drsheetstream.h"

#include "draw/drlinkedframe.h"
#include "draw/drsheetmodel.h"
#include "draw/drstream.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/shstream.h"

void DRSaveSheetDrawing(SHcMVDS* ws, SHStream* stream)
{
    DRStream st{stream};
    DRDrawingSave(SHGetSheetDrawModel(ws), &st);
}

void DRLoadSheetDrawing(SHcMVDS* ws, SHStream* stream)
{
    // Files written before the drawing went into the stream set the flag for a sheet with a
    // drawing and carry only its frames, as frame records.
    if (!stream->NextIs(kDRTagDrawing)) return;
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    if (!model) return;
    DRStream st{stream};
    // The refusal was reported where it was found.
    if (TKCatch([&] { DRDrawingLoad(model, &st); })) (void)TKCatch([&] { DRSkipRefusedDrawing(&st); });
    // Table frames take their ranges once the whole drawing is in place.
    DRLinkStoredTableRanges(model);
}
