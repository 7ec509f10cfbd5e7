// Recalculation marks: one bit per cell in the mark groups of a sheet's column table (eight
// columns a group, with a column mask that lets range tests skip whole groups), and the test
// of whether a formula reads a marked cell or range.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"
#include "core/cellmgr/cmstore_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns changes of cells, ranges and references into dirty formulas. The mark setters put bits
// into the sheets' mark groups and tell the readers index, so marks have to be in place before
// CMRecalcDependencyPass walks the chain. That pass scans the compiled code of each formula that
// may be affected, looks for a marked operand and sets the dirty flag. CMRefChanged marks the
// reference itself instead of cells and starts propagation when its state bits call for it.
// Clearing the marks also clears the candidates of the index.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// Calls fn(group, mark bits of the covered columns, first covered row byte, covered rows) for
// every group of the range's sheets that has mark bytes over its rows; fn answers true to stop.
template <typename Fn>
bool ForGroups(CMCellAddr first, CMCellAddr last, Fn fn)
{
    // The two corners may come in either order on each axis, so each axis is sorted on its own.
    uint32_t s1 = std::min(CMAddrSheet(first), CMAddrSheet(last)),
             s2 = std::max(CMAddrSheet(first), CMAddrSheet(last));
    uint32_t c1 = std::min(CMAddrColumn(first), CMAddrColumn(last)),
             c2 = std::max(CMAddrColumn(first), CMAddrColumn(last));
    uint32_t r1 = std::min(CMAddrRow(first), CMAddrRow(last)),
             r2 = std::max(CMAddrRow(first), CMAddrRow(last));
    for (uint32_t s = s1; s <= s2; ++s) {
        CMColumnTable* t = CMSheetAt(s) ? CMSheetTable(s) : nullptr;
        if (!t || t->lastColumn < 0 || c1 > uint32_t(t->lastColumn)) continue;
        uint32_t cEnd = std::min(c2, uint32_t(t->lastColumn));
        for (uint32_t g = c1 / 8; g <= cEnd / 8; ++g) {
            CMMarkGroup& group = t->groups[g];
            if (!group.rowCount) continue;
            uint32_t lo = std::max(c1, g * 8) - g * 8, hi = std::min(cEnd, g * 8 + 7) - g * 8;
            // Shifting 2 rather than 1 makes hi = 7 give a full byte. Columns 3 to 12 give lo 3,
            // hi 7 and bits 0xF8 in group 0, then lo 0, hi 4 and bits 0x1F in group 1.
            uint32_t bits = ((2u << hi) - 1) & ~((1u << lo) - 1);
            uint32_t from = std::max(r1, group.firstRow),
                     to = std::min(r2, group.firstRow + group.rowCount - 1);
            // The group has mark bytes, but none over the wanted rows; going on would make the row
            // count wrap.
            if (from > to) continue;
            if (fn(group, bits, group.marks + (from - group.firstRow), to - from + 1)) return true;
        }
    }
    return false;
}

// The first candidate of the readers index at or after r's position, or null.
CMFormulaRecord* NextCandidate(CMFormulaRecord* r)
{
    const CMChainView& v = gCMChainView;
    for (uint32_t p = r->position; p < v.end;) {
        // The shift drops the bits below p. With nothing left in the word, p jumps to the next
        // multiple of 64, from 70 to 128 for example.
        uint64_t bits = gCMCandidates[p >> 6] >> (p & 63);
        if (!bits) {
            p = (p | 63) + 1;
            continue;
        }
        p += uint32_t(__builtin_ctzll(bits));
        // A candidate bit alone is not enough: its position may hold no record or lie past the end
        // of the chain.
        if (p < v.end && v.records[p]) return v.records[p];
        ++p;
    }
    return nullptr;
}

// Null means the cell has no mark byte, and then bit is left unset, so callers must test the group
// first.
CMMarkGroup* GroupOf(CMCellAddr a, uint32_t* bit)
{
    CMColumnTable* t = CMSheetAt(CMAddrSheet(a)) ? CMSheetTable(CMAddrSheet(a)) : nullptr;
    uint32_t c = CMAddrColumn(a), row = CMAddrRow(a);
    if (!t || int32_t(c) > t->lastColumn) return nullptr;
    CMMarkGroup& g = t->groups[c / 8];
    if (!g.rowCount || row < g.firstRow || row >= g.firstRow + g.rowCount) return nullptr;
    *bit = 1u << (c % 8);
    return &g;
}

}  // namespace

void CMCellMarkSet(CMCellAddr a)
{
    uint32_t bit;
    if (CMMarkGroup* g = GroupOf(a, &bit)) {
        uint8_t& marks = g->marks[CMAddrRow(a) - g->firstRow];
        // Whoever set the bit has already told the readers index, so a repeated mark costs nothing
        // more.
        if (marks & bit) return;
        g->mask |= bit;
        marks |= uint8_t(bit);
        // Clearing wipes just the rows noted here; a mark set without the note would outlive
        // CMCellMarksClear.
        CMMarkGroupNote(*g, CMAddrRow(a), CMAddrRow(a));
        CMReadersOfCell(a);
    }
}

uint32_t CMCellMarkTest(CMCellAddr a)
{
    // While a whole range is marked its first corner counts as marked, even where no mark byte
    // exists for it.
    if (gCMRecalc.rangeWhole && a == gCMRecalc.rangeFirst) return 1;
    uint32_t bit;
    CMMarkGroup* g = GroupOf(a, &bit);
    return g && (g->mask & bit) && (g->marks[CMAddrRow(a) - g->firstRow] & bit) ? 1 : 0;
}

void CMCellMarksClear()
{
    gCMRecalc.rangeWhole = false;
    CMReadersClearCandidates();
    for (uint32_t s = 0; CMSheetAt(s); ++s) {
        CMColumnTable* t = CMSheetTable(s);
        if (!t) continue;
        for (int32_t g = 0; g <= t->lastColumn / 8; ++g) {
            CMMarkGroup& group = t->groups[g];
            // Both setters raise the mask along with the marks, so a zero mask means there is
            // nothing to wipe.
            if (!group.mask) continue;
            group.mask = 0;
            // The end row is exclusive: with firstRow 8, markedFrom 10 and markedTo 13, bytes 2 to
            // 4 are cleared.
            std::memset(group.marks + (group.markedFrom - group.firstRow), 0,
                        group.markedTo - group.markedFrom);
            group.markedFrom = group.markedTo = 0;
        }
    }
}

void CMRangeMark(CMCellAddr first, CMCellAddr last)
{
    gCMRecalc.rangeFirst = first;
    gCMRecalc.rangeWhole = true;
    CMReadersOfRange(first, last);
    ForGroups(first, last, [](CMMarkGroup& g, uint32_t bits, uint8_t* marks, uint32_t rows) {
        g.mask |= bits;
        for (uint32_t i = 0; i < rows; ++i) marks[i] |= uint8_t(bits);
        // The callback gets a pointer into the marks, so the sheet row is worked back from its
        // offset.
        uint32_t from = uint32_t(marks - g.marks) + g.firstRow;
        CMMarkGroupNote(g, from, from + rows - 1);
        return false;
    });
}

uint32_t CMRangeHasMarks(CMCellAddr first, CMCellAddr last)
{
    return ForGroups(first, last,
                     [](CMMarkGroup& g, uint32_t bits, uint8_t* marks, uint32_t rows) {
                         // The mask covers the whole group, so a hit only says that the rows are
                         // worth scanning.
                         if (!(g.mask & bits)) return false;
                         for (uint32_t i = 0; i < rows; ++i)
                             if (marks[i] & bits) return true;
                         return false;
                     })
               ? 1
               : 0;
}

uint32_t CMFormulaDependsOnMarks(const CMFormulaRecord* r)
{
    const uint8_t* code = CMFormulaCode(r);
    const uint8_t* end = code + CMFormulaLength(r);
    for (const uint8_t* p = code; CMCodeElemWithin(p, end); p = CMCodeElemNextEx(p)) {
        // A cell operand holds its address two bytes after the opcode, a reference its handle one
        // byte after.
        if (*p == kCMOpCell) {
            if (CMCellMarkTest(Word(p + 2))) return 1;
            continue;
        }
        if (*p != kCMOpRef) continue;
        CMRefHandle handle = Word(p + 1);
        const CMRefRecord* ref = CMRefGet(handle);
        if (!ref) continue;
        // This answers before any cell is looked at, which is what makes the mark set further down
        // on a shared range pay off.
        if (CMRefMarks(handle) & kCMRefChanged) return 1;
        if (!(gCMRecalc.state & kCMStateCellMarks)) continue;
        uint8_t kind = ref->kind & 0x0F;
        if (kind != kCMRefCell && kind != kCMRefName && kind != kCMRefPlainRange) continue;
        CMRefRecord range;
        // A range of a linked file that is not loaded has no cells here to change.
        if (CMRefResolve(ref, &range, 2) != 0 || !CMRangeHasMarks(range.first, range.last)) continue;
        // A range written with two corners carries the change for the formulas that share it.
        if (ref->flags & kCMRefTwoCorners) {
            // The next formula with this handle stops at the changed test above, without resolving
            // or scanning the range again.
            CMRefMarksSet(handle, kCMRefChanged);
            gCMRecalc.state |= kCMStateSharedRefs;
        }
        return 1;
    }
    return 0;
}

uint32_t CMRecalcDependencyPass(uint32_t sliced)
{
    CMChainState& c = gCMChain;
    CMFormulaRecord* p =
        c.dependencyResume != kCMNoPosition ? CMChainAtOrAfter(c.dependencyResume) : CMChainHead();
    // The resume point is used up at once; it is set again only if this call stops early too.
    c.dependencyResume = kCMNoPosition;
    // Only formulas that read a mark can become dirty: the readers index finds them, or else
    // every formula is tested.
    bool candidates = CMReadersAnswer();
    for (uint32_t n = 1; p; p = CMChainNext(p), ++n) {
        if (candidates) {
            p = NextCandidate(p);
            if (!p) break;
        }
        uint8_t& flags = CMFormulaFlags(p);
        // Formulas already dirty skip the costly scan of their code.
        if (!(flags & kCMFormulaDirty) && CMFormulaDependsOnMarks(p)) {
            flags |= kCMFormulaDirty;
            gCMRecalc.state |= kCMStateDirty;
        }
        // The stop test runs once per kCMDependencySlice formulas visited, and only when a next
        // formula exists to resume at. A result of 1 means call again, 0 that the end was reached.
        if (sliced && n % kCMDependencySlice == 0 && CMChainNext(p) && CMRecalcMustStop()) {
            c.dependencyResume = CMChainNext(p)->position;
            return 1;
        }
    }
    return 0;
}

void CMRefChanged(CMRefHandle handle)
{
    const CMRefRecord* ref = CMRefGet(handle);
    if (!ref) return;
    if (gCMRecalc.finished) CMRecalcFinish(1);
    bool used = CMRefUseCount(handle) != 0;
    uint32_t bits = 0;
    switch (ref->kind & 0x0F) {
    case kCMRefCell:
    case kCMRefPlainRange:  // the ranges compiled code holds
    case kCMRefName:
    case kCMRefFreeSlot:
        bits = CMRefIsShared(handle) ? 0x13 : 0x0B;
        break;
    case kCMRefLocalName:
    case kCMRefExternalName:
    case kCMRefDeleted:
    case kCMRefAnalysisName:
    case kCMRefAnyFileName:
        // With no users no state bit is raised and nothing propagates, yet the reference is still
        // marked below.
        bits = used ? 0x07 : 0;
        break;
    case kCMRefGenerated:
    case kCMRefGeneratedCached:
        bits = used ? uint32_t(kCMStateGlobalRefs) : 0u;
        break;
    case kCMRefDefinedName:
        bits = kCMStateGlobalRefs;
        break;
    default:
        return;
    }
    CMRefMarksSet(handle, kCMRefChanged);
    CMReadersOfRef(handle);
    gCMRecalc.state |= bits;
    if (bits & kCMStateDirty) CMRecalcPropagate();
}

uint32_t CMRecalcState() { return gCMRecalc.state; }

void CMRefChangedRelink(CMRefHandle handle)
{
    const CMRefRecord* ref = CMRefGet(handle);
    if (!ref) return;
    CMRelinkRequest();
    const CMRefRecord* definition = CMRefDeref(ref);
    // A reference without a definition also asks for the name check; only a definition of the
    // any-file kind does not.
    if (!definition || (definition->kind & 0x0F) != kCMRefAnyFileName) gCMChain.namesToCheck = true;
    CMRefChanged(handle);
}
