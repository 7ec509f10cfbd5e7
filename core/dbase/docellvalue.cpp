// Worksheet cells read as numbers by the data-analysis routines, packed numbers unpacked.
#include "core/dbase/doanalysis_internal.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

bool DOCellNumber(CMCellAddr a, double* out)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    double x;
    switch (v.kind) {
    case kCMViewNumber:
        x = v.number;
        break;
    case kCMViewPacked:
        x = FMUnpack32(v.word);
        break;
    case kCMViewShortPacked:
        x = FMUnpack16(uint16_t(v.word));
        break;
    default:
        return false;
    }
    if (FMNumberErrKind(x)) return false;
    *out = x;
    return true;
}
