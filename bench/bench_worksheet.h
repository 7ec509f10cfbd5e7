// What the worksheet benchmarks share: the engine started once over the English texts with the
// fixed-metric text backend and manual recalculation, one engine document with its display
// database and worksheet, and a range over the given extent of its first sheet.
#pragma once

#include "cellengine/cellengine.h"
#include "core/cellmgr/cellmgr.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/range/sheetrange.h"
#include "testsupport/formula/english_texts.h"

#include <cstdlib>

namespace bench {

struct Worksheet {
    CEDocument* doc;
    SHcCADB* cadb;
    SHcMVDS* ws;
    SHcRange* range;
};

// Made on the first call (the extent of that call holds); a set-up that fails stops the program.
inline Worksheet& StartWorksheet(const uint16_t extent[6])
{
    static Worksheet sheet = [extent] {
        if (!StartFormulaEngine(VYN_SOURCE_ROOT, CEEngineStartup)) std::abort();
        W32SetTextBackend(W32TextBackend::FixedMetric);
        CMSetRecalcManual();
        Worksheet s{};
        s.doc = CEDocOpen(0);
        if (!s.doc) std::abort();
        s.cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
        s.cadb->InitForOwner(nullptr);
        s.ws = new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, nullptr, s.cadb, s.doc, 0);
        s.ws->InitForSheet(0, 0);
        s.range = SHRangeOver(s.doc, extent, 0);
        return s;
    }();
    return sheet;
}

}  // namespace bench
