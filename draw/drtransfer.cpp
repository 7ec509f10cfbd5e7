// The transfer header record.
#include "draw/drtransfer.h"

#include "draw/drstream.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shstream.h"

#include <initializer_list>

void DRTransferHeaderSave(const DRTransferHeader& h, DRStream* st)
{
    SHStream* s = st->s;
    s->Begin(kDRTagTransfer);
    for (int32_t v : {h.source.left, h.source.top, h.source.right, h.source.bottom}) s->PutU32(uint32_t(v));
    s->PutU16(h.cellAnchored ? 1 : 0);
    s->PutU32(uint32_t(h.rowSpan));
    s->PutU32(uint32_t(h.columnSpan));
    s->PutU16(h.move ? 1 : 0);
    s->End();
}

DRTransferHeader DRTransferHeaderLoad(DRStream* st)
{
    SHStream* s = st->s;
    DRTransferHeader h{};
    s->Begin(kDRTagTransfer);
    h.source.left = int32_t(s->GetU32());
    h.source.top = int32_t(s->GetU32());
    h.source.right = int32_t(s->GetU32());
    h.source.bottom = int32_t(s->GetU32());
    h.cellAnchored = s->GetU16() != 0;
    h.rowSpan = int32_t(s->GetU32());
    h.columnSpan = int32_t(s->GetU32());
    h.move = s->GetU16() != 0;
    s->End();
    if (h.rowSpan < 0 || h.columnSpan < 0)
        TKReportError(kTKErrTruncateFailed, nullptr, nullptr, nullptr, 0, 0);
    return h;
}
