// Between the files of the data-analysis routines.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmref.h"

// The number a cell holds (stored, packed, or a formula's value); false for anything else, ERR
// and NA among them.
bool DOCellNumber(CMCellAddr a, double* out);
// Whether a cell's view holds a value: a number in any of its forms, ERR or NA.
bool DOHoldsValue(const CMCellView& v);

// Calls fn(address, view) for every cell of a range in order, sheet by sheet and down each
// column; the first code fn answers ends the walk and is answered.
template <typename Fn>
uint32_t DOForEachCell(const CMRefRecord& range, Fn&& fn)
{
    for (uint32_t s = CMAddrSheet(range.first); s <= CMAddrSheet(range.last); ++s)
        for (uint32_t c = CMAddrColumn(range.first); c <= CMAddrColumn(range.last); ++c)
            for (uint32_t r = CMAddrRow(range.first); r <= CMAddrRow(range.last); ++r) {
                CMCellAddr a = CMAddrMake(c, r, s);
                CMCellView v;
                CMCellViewAt(a, &v);
                if (uint32_t rc = fn(a, v)) return rc;
            }
    return 0;
}
