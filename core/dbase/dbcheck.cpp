// The checks of the ranges a query names: output ranges, header rows of tables (every header a
// label, no name twice) and the database ranges of the query tool.
#include "core/dbase/dbase_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/string/cmstring.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <vector>

namespace {

// False when the reference does not resolve. On success the corners are put in order, which the
// column walk from first to last relies on.
bool Resolve(const CMRefRecord* range, CMRefRecord* out)
{
    if (CMRefResolve(range, out, 0)) return false;
    CMRangeOrder(out);
    return true;
}

// A 16-bit sum of the uppercased characters, wrapping on overflow. Order and case do not count, so
// "ab" and "BA" get the same sum: equal sums only make two names candidates, and the text
// comparison decides.
uint16_t Hash(const char* text)
{
    uint16_t sum = 0;
    const char* cursor = text;
    while (uint32_t c = CMNextCharUpper(&cursor)) sum = uint16_t(sum + c);
    return sum;
}

}  // namespace

uint32_t DBCheckOutRange(const CMRefRecord* range)
{
    if (!range || CMRefKind(range) == kCMRefFreeSlot) TKThrow(kDBErrNoOutput);
    uint32_t sheets = CMRefSheetCount(range);
    if (sheets > 1) TKThrow(kDBErrSheets);
    return sheets;
}

// Returns 0 when the header cells are all labels, 1 when some are plain numbers or empty, and
// raises for the rest. Callers must treat 1 as a failure themselves if they need names.
uint32_t DBCheckHeaderRow(const CMRefRecord* range)
{
    if (!range || CMRefKind(range) == kCMRefFreeSlot) TKThrow(kDBErrNotTable);
    const CMRefRecord* target = CMRefDeref(range);
    // Answered before resolving, so no cells are read for this kind.
    if (target && CMRefKind(target) == kCMRefAnalysisName) return 0;
    if (CMRefKind(range) == kCMRefDeleted || (target && CMRefKind(target) == kCMRefDeleted))
        TKThrow(kDBErrHeaderKind);
    CMRefRecord r;
    if (!Resolve(range, &r)) TKThrow(kDBErrNotTable);
    if (CMAddrSheet(r.first) != CMAddrSheet(r.last)) TKThrow(kDBErrSheets);
    uint32_t result = 0;
    struct Label {
        const char* text;
        uint16_t hash;
    };
    std::vector<Label> labels;
    for (uint32_t col = CMAddrColumn(r.first); col <= CMAddrColumn(r.last); ++col) {
        CMCellAddr a = CMAddrMake(col, CMAddrRow(r.first), CMAddrSheet(r.first));
        CMCellView v;
        CMCellViewAt(a, &v);
        if (!v.formula && (v.kind == kCMViewLabel || v.kind == kCMViewString)) {
            labels.push_back({v.text, Hash(v.text)});
            continue;
        }
        // The walk goes on after this, since a later cell or a repeated name can still raise.
        result = 1;
        bool number = v.kind == kCMViewNumber || v.kind == kCMViewPacked || v.kind == kCMViewShortPacked;
        // A formula raises even when its value is a label.
        if (v.formula || !(number || v.kind == kCMViewAbsent || v.kind == kCMViewBlank))
            TKThrow(kDBErrHeader);
    }
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (labels[i].hash == labels[j].hash && CMStrCompare(labels[i].text, labels[j].text, 0) == 0)
                TKThrow(kDBErrHeader);
    return result;
}

// Turns what the header check raises into a returned code.
uint32_t DBCheckDatabaseRange(const CMRefRecord* range)
{
    uint32_t notLabels = 0;
    if (TKCaught caught = TKCatch([&] { notLabels = DBCheckHeaderRow(range); })) return caught.code;
    if (notLabels) return TKReportError(kDBErrRangeCheck, nullptr, nullptr, nullptr, 0, kTKReportReturn);
    return 0;
}

uint32_t DBDatabaseRowCount(const CMRefRecord* range)
{
    // Starts as a failure: a raise leaves it at 1, and the caught code is dropped.
    uint32_t notLabels = 1;
    if (range) TKCatch([&] { notLabels = DBCheckHeaderRow(range); });
    uint32_t rows = range ? CMRefRowCount(range) : 0;
    // The count includes the header row, so 5 rows mean 4 records, and a header alone is refused.
    if (range && !notLabels && rows > 1) return rows;
    return TKReportError(kDBErrRangeCheck, nullptr, nullptr, nullptr, 0, kTKReportReturn);
}
