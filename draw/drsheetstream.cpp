// The worksheet's drawing records and the recovery from a refused one.
#include "draw/drsheetstream.h"

#include "draw/drsheetmodel.h"
#include "draw/drstream.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shstream.h"

namespace {

// Past whatever the refused drawing left, up to the end of the worksheet's own object.
void SkipToObjectEnd(TKcArchive* a)
{
    uint32_t depth = 0;
    uint16_t tag = 0;
    while (a->Peek(&tag, nullptr)) {
        if (tag == kTKTagObjectEnd && depth == 0) return;
        if (tag == kTKTagObjectBegin) ++depth;
        if (tag == kTKTagObjectEnd) --depth;
        a->BeginRecord(tag);
        a->EndRecord();
    }
}

}  // namespace

void DRSaveSheetDrawing(SHcMVDS* ws, SHStream* stream)
{
    DRStream st{stream};
    DRDrawingSave(SHGetSheetDrawModel(ws), &st);
}

void DRLoadSheetDrawing(SHcMVDS* ws, SHStream* stream)
{
    DRcDrawMViewDSet* model = SHGetSheetDrawModel(ws);
    if (!model) return;
    DRStream st{stream};
    const TKCaught caught = TKCatch([&] { DRDrawingLoad(model, &st); });
    if (!caught) return;
    TKReportError(caught.code, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    (void)TKCatch([&] { SkipToObjectEnd(stream->archive); });
}
