// Worksheet cells read as numbers by the data-analysis routines, packed numbers unpacked.
#include "core/dbase/doanalysis_internal.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmstack.h"

bool DOCellNumber(CMCellAddr a, double* out)
{
    CMCellView v;
    CMCellViewAt(a, &v);
    double x;
    if (!FMCellViewNumber(v, &x) || FMNumberErrKind(x)) return false;
    *out = x;
    return true;
}

bool DOHoldsValue(const CMCellView& v)
{
    return v.kind == kCMViewNumber || v.kind == kCMViewPacked || v.kind == kCMViewShortPacked ||
           v.kind == kCMViewErr || v.kind == kCMViewNA;
}
