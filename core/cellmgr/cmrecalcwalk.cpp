// What the engine's walk of the chain uses of the store: evaluation into a record, the value
// extents reported at the end, the resume point of a stopped walk and the order links.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcells_internal.h"

#include <algorithm>
#include <cstring>

void CMCellValuesChanged(CMCellAddr a)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    if (h && h->valuesChanged) h->valuesChanged(a, a);
}

namespace {

uint32_t RowGap(const CMValueBlock& b, uint16_t row)
{
    return row < b.firstRow ? uint32_t(b.firstRow - row) : row > b.lastRow ? uint32_t(row - b.lastRow) : 0;
}

// The block a changed cell of the row joins: the last one joined or another that the row
// reaches or touches; a new one (the count) while there is room; else the nearest by rows.
uint32_t BlockFor(const CMValueExtent& e, uint16_t row)
{
    if (e.count && RowGap(e.blocks[e.last], row) <= 1) return e.last;
    for (uint32_t i = 0; i < e.count; ++i)
        if (RowGap(e.blocks[i], row) <= 1) return i;
    if (e.count < kCMValueBlocks) return e.count;
    uint32_t nearest = 0;
    for (uint32_t i = 1; i < e.count; ++i)
        if (RowGap(e.blocks[i], row) < RowGap(e.blocks[nearest], row)) nearest = i;
    return nearest;
}

}  // namespace

void CMVisibleRowsPrepare()
{
    CMVisibleRows& v = gCMRecalc.visible;
    const CMStoreHooks* h = CMStoreGetHooks();
    uint32_t sheet, first, last;
    v.active = h && h->visibleRows && h->visibleRows(&sheet, &first, &last) && first <= last &&
               last - first < kCMVisibleRowsMax;
    if (!v.active) return;
    v.sheet = sheet, v.firstRow = first, v.rowCount = last - first + 1;
    std::fill(v.firstColumn, v.firstColumn + v.rowCount, uint16_t(256));
    std::fill(v.lastColumn, v.lastColumn + v.rowCount, int16_t(-1));
}

uint32_t CMVisibleRowsActive() { return gCMRecalc.visible.active ? 1 : 0; }

void CMExtendValueExtent(CMCellAddr a)
{
    CMVisibleRows& v = gCMRecalc.visible;
    if (v.active && CMAddrSheet(a) == v.sheet && CMAddrRow(a) >= v.firstRow &&
        CMAddrRow(a) - v.firstRow < v.rowCount) {
        uint32_t i = CMAddrRow(a) - v.firstRow;
        v.firstColumn[i] = std::min(v.firstColumn[i], uint16_t(CMAddrColumn(a)));
        v.lastColumn[i] = std::max(v.lastColumn[i], int16_t(CMAddrColumn(a)));
    }
    CMValueExtent& e = gCMRecalc.extents[CMAddrSheet(a)];
    uint16_t row = uint16_t(CMAddrRow(a)), column = uint16_t(CMAddrColumn(a));
    uint32_t at = BlockFor(e, row);
    CMValueBlock& b = e.blocks[at];
    if (at == e.count) {
        b = {row, column, row, column};
        ++e.count;
    } else {
        b.firstRow = std::min(b.firstRow, row), b.lastRow = std::max(b.lastRow, row);
        b.firstColumn = std::min(b.firstColumn, column), b.lastColumn = std::max(b.lastColumn, column);
    }
    e.last = uint8_t(at);
    gCMRecalc.extentsChanged = true;
}

void CMRepaintVisibleRows()
{
    CMVisibleRows& v = gCMRecalc.visible;
    const CMStoreHooks* store = CMStoreGetHooks();
    for (uint32_t i = 0; v.active && i < v.rowCount; ++i) {
        if (v.lastColumn[i] < 0) continue;
        if (store && store->repaintRow)
            store->repaintRow(v.sheet, v.firstRow + i, v.firstColumn[i], uint32_t(v.lastColumn[i]));
        v.firstColumn[i] = 256;
        v.lastColumn[i] = -1;
    }
}

void CMReportValueExtents()
{
    if (!gCMRecalc.extentsChanged) return;
    gCMRecalc.extentsChanged = false;
    CMRepaintVisibleRows();
    const CMFormulaHooks* h = CMFormulaGetHooks();
    for (uint32_t s = 0; s < 256; ++s) {
        CMValueExtent& e = gCMRecalc.extents[s];
        if (e.count == 0) continue;
        CMValueExtent done = e;
        e = CMValueExtent{};
        for (uint32_t i = 0; h && h->valuesChanged && i < done.count; ++i) {
            const CMValueBlock& b = done.blocks[i];
            h->valuesChanged(CMAddrMake(b.firstColumn, b.firstRow, s),
                             CMAddrMake(b.lastColumn, b.lastRow, s));
        }
    }
}

uint32_t CMFormulaEvaluate(CMFormulaRecord* r)
{
    const CMFormulaHooks* h = CMFormulaGetHooks();
    CMEvalValue v{kCMValueErr, 0, nullptr};
    if (h && h->evaluate) h->evaluate(CMFormulaCode(r), r->address, &v);
    return CMFormulaStoreValue(r, &v);
}

void CMRecalcStateSet(uint32_t bits) { gCMRecalc.state |= bits; }

CMFormulaRecord* CMRecalcPassStart(bool* forced)
{
    CMChainState& c = gCMChain;
    *forced = false;
    // A stopped dependency pass leaves its place: this pass starts afresh.
    if (c.dependencyResume != kCMNoPosition) {
        c.dependencyResume = kCMNoPosition;
        c.walkInProgress = false;
    }
    if (c.walkInProgress && c.resume != kCMNoPosition) {
        CMFormulaRecord* r = CMChainAtOrAfter(c.resume);
        *forced = c.resumeForced;
        c.resume = kCMNoPosition;
        return r;
    }
    c.walkInProgress = true;
    c.resume = kCMNoPosition;
    c.leftDirty = kCMNoPosition;
    // Nothing marked dirty since the last pass: what that pass left dirty is the first work.
    bool marked = gCMRecalc.state & (kCMStateDirty | kCMStateDependency);
    return marked || c.secondStart == kCMNoPosition ? CMChainHead() : CMChainAtOrAfter(c.secondStart);
}

namespace {

constexpr uint64_t kEachByte = 0x0101010101010101u;

// Whether the formula at p may have to be evaluated: it is dirty, or dependency checking is on
// and it may read a mark (any formula may, when the readers index does not answer).
bool MayBeDue(uint32_t p, bool dependency, bool candidates)
{
    if (!gCMChainView.records[p]) return false;
    if (gCMChainView.flags[p] & kCMFormulaDirty) return true;
    return dependency && (!candidates || CMReadersCandidate(p));
}

}  // namespace

CMFormulaRecord* CMRecalcNextDue(CMFormulaRecord* r, uint32_t* passed)
{
    const CMChainView& v = gCMChainView;
    uint32_t from = r ? r->position : v.end;
    // A dirty formula is due at once: a full recalculation asks for every one.
    if (from < v.end && (v.flags[from] & kCMFormulaDirty)) {
        *passed = 0;
        return r;
    }
    uint32_t p = from;
    bool dependency = gCMRecalc.state & kCMStateDependency;
    bool candidates = CMReadersAnswer();
    // Without dependency checking, or with the readers index, only dirty bits and candidate bits
    // can make a formula due: runs of 64 positions with neither are passed by the word.
    bool words = !dependency || candidates;
    while (p < v.end) {
        if (words && (p & 63) == 0 && p + 64 <= v.end) {
            uint64_t any = 0;
            for (uint32_t k = 0; k < 64; k += 8) {
                uint64_t w;
                std::memcpy(&w, v.flags + p + k, sizeof w);
                any |= w;
            }
            if (!(any & (kEachByte * kCMFormulaDirty)) && !(dependency && gCMCandidates[p >> 6])) {
                p += 64;
                continue;
            }
        }
        if (MayBeDue(p, dependency, candidates)) break;
        ++p;
    }
    *passed = p - from;
    return p < v.end ? v.records[p] : nullptr;
}

bool CMRecalcPassInProgress() { return gCMChain.walkInProgress; }

void CMRecalcPassStop(CMFormulaRecord* next, bool forced)
{
    gCMChain.resume = next->position;
    gCMChain.resumeForced = forced;
}

void CMRecalcPassLeftDirty(CMFormulaRecord* r)
{
    if (gCMChain.leftDirty == kCMNoPosition) gCMChain.leftDirty = r->position;
}

uint32_t CMRecalcPassEnd()
{
    CMChainState& c = gCMChain;
    uint32_t result = c.walkInProgress ? 0 : 1;
    c.secondStart = c.leftDirty;
    c.leftDirty = kCMNoPosition;
    c.resume = kCMNoPosition;
    c.walkInProgress = false;
    c.fullPass = false;
    gCMRecalc.state &= ~uint32_t(kCMStateDirty | kCMStateDependency);
    return result;
}

bool CMRecalcFullPass() { return gCMChain.fullPass; }
bool CMRecalcWaitShown() { return gCMRecalc.waitShown; }

void CMFormulaWakeDependant(CMFormulaRecord* r)
{
    // Order links are only as fresh as the last relink; a formula that left the chain since may
    // still be named by one.
    if (gCMChain.relinkNeeded || r->position == kCMNoPosition) return;
    uint32_t link = gCMChainView.links[r->position];
    if (link != kCMNoPosition) gCMChainView.flags[link] |= kCMFormulaDirty;
}

void CMFormulaMarkDirtyQuiet(CMFormulaRecord* r)
{
    CMFormulaFlags(r) |= kCMFormulaDirty;
    gCMRecalc.state |= kCMStateDirty;
    if (CMInRangeChange(r->address)) return;
    CMCellValuesChanged(r->address);
    CMCellMarkSet(r->address);
    gCMRecalc.state |= kCMStateCellMarks;
    CMRecalcPropagate();
}

void CMFormulaMarkDirty(CMFormulaRecord* r)
{
    // A change that keeps its range's values (a move, a sort) leaves its formulas as they are.
    const CMStoreState& s = CMStore();
    uint8_t& flags = CMFormulaFlags(r);
    if (s.changeOpen && s.changeFlags &&
        !(flags & (kCMFormulaDirty | kCMFormulaByName | kCMFormulaKeptDirty)))
        return;
    flags |= kCMFormulaDirty;
    gCMRecalc.state |= kCMStateDirty;
    if (CMInRangeChange(r->address)) return;
    CMCellMarkSet(r->address);
    gCMRecalc.state |= kCMStateCellMarks;
    gCMRecalc.fromStore = true;
    CMCellChanged(r->address);
    gCMRecalc.fromStore = false;
}
