// The %RangeOutline trait of a range: level changes of its columns and rows, collapse and
// expand at its first column or row, the marks read by property, and the outline tidied
// before whole rows or columns are deleted.
#include "sheet/range/shrangeoutline.h"

#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwapp.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shoutline.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"

#include <cstdlib>

namespace {

constexpr uint32_t kLevelMask = kSHDimLevelPresent | kSHDimLevel;  // 0x8FFFF

// The range's owner worksheet, its extent and the list of the kind.
struct Target {
    Target(TDcRange* range, uint32_t kind) : ws(SHRangeOwnerSheet(range)), rows(kind == kSHOutlineRows)
    {
        if (!ws || SHGetRangeExtent(range, e) != 0)
            TKReportError(kSHErrUnresolvable, nullptr, nullptr, nullptr, 0, 0);
        list = rows ? ws->rowList : ws->columnList;
    }
    uint32_t First() const { return rows ? e[1] : e[0]; }
    uint32_t Last() const { return rows ? e[4] : e[3]; }
    uint32_t Sheet() const { return e[2]; }

    SHcMVDS* ws;
    bool rows;
    uint16_t e[6] = {};
    SHDimensionList* list = nullptr;
};

void NotDone(TKValue* request)
{
    if (request) request->extra |= kSHRequestNotDone;
}

void Refuse(TKValue* request)
{
    TKBeep();
    NotDone(request);
}

// The step of a promote (n, 1 when omitted) or a demote (-n, -1 when omitted).
int32_t StepOf(const TKMemberCall& call, bool demote)
{
    bool omitted = call.count == 0 || (call.args[0].flags & kTKValMissing);
    if (omitted) return demote ? -1 : 1;
    auto n = uint32_t(call.args[0].payload);
    return demote ? -int32_t(int16_t(n)) : int32_t(uint16_t(n));
}

// The outline of one worksheet around the band first..last that is about to be deleted.
class Tidy {
public:
    Tidy(SHcMVDS* ws, bool rows, uint32_t first, uint32_t last)
        : list_(rows ? ws->rowList : ws->columnList),
          sheet_(ws->ownRange.firstSheet),
          wf_(rows ? ws->ownRange.firstRow : ws->ownRange.firstColumn),
          wl_(rows ? ws->ownRange.lastRow : ws->ownRange.lastColumn),
          f_(first),
          l_(last),
          side_(SHOutlineLevelQuery(ws, rows ? kSHOutlineRows : kSHOutlineColumns))
    {
    }

    void Run()
    {
        ExpandHiddenSummary();
        if (f_ != wf_ && l_ != wl_) {
            JoinNeighbours();
            return;
        }
        if (f_ == wf_ && side_ && l_ < wl_) {
            // The entries after the band lose the levels that no summary before them holds.
            uint32_t b = Level(l_ + 1);
            if (b == 0) return;
            uint32_t end = Forward(l_ + 1, b, wl_ + 1);
            SetBand(0);
            SHOutlineChangeLevel(list_, sheet_, l_ + 1, end - 1, side_, int32_t(b));
        }
        if (l_ == wl_ && !side_ && f_ > wf_) {
            uint32_t a = Level(f_ - 1);
            if (a == 0) return;
            int64_t start = Backward(f_ - 1, a, int64_t(wf_) - 1);
            SetBand(0);
            SHOutlineChangeLevel(list_, sheet_, uint32_t(start + 1), f_ - 1, side_, int32_t(a));
        }
    }

private:
    uint32_t Level(uint32_t i) const { return SHOutlineLevel(list_, sheet_, i); }
    bool FoldedAway(uint32_t i) const { return list_->EntryAt(sheet_, i)->flags & kSHDimOutlineHidden; }
    void SetBand(uint32_t level)
    {
        list_->BandApply(sheet_, f_, sheet_, l_, {kLevelMask, kSHDimLevelPresent | level, 0, 0}, true);
    }
    // From the run of i on, the run ends while their level is above b and before the bound
    // (the entry past the last one when no run ends before it).
    uint32_t Forward(uint32_t i, uint32_t b, uint32_t bound) const
    {
        uint32_t e = i;
        do {
            uint32_t next = 0;
            e = list_->RunEnd(sheet_, e, kLevelMask, &next) ? next : wl_ + 1;
        } while (e < bound && e <= wl_ && Level(e) > b);
        return e;
    }
    // The same backward: the run starts while their level is above a and after the bound.
    int64_t Backward(uint32_t i, uint32_t a, int64_t bound) const
    {
        int64_t s = i;
        do {
            uint32_t previous = 0;
            s = list_->RunStart(sheet_, uint32_t(s), kLevelMask, &previous) ? int64_t(previous)
                                                                            : int64_t(wf_) - 1;
        } while (s > bound && s >= int64_t(wf_) && Level(uint32_t(s)) > a);
        return s;
    }

    // A group folded away next to the band whose summary lies in the band is expanded, and so
    // on outward while the summary found is folded away itself.
    void ExpandHiddenSummary()
    {
        uint32_t p = 0, toward = 0;
        if (side_ && l_ < wl_) {
            p = l_ + 1;
            toward = f_;
        } else if (!side_ && wf_ < f_) {
            p = f_ - 1;
            toward = l_;
        } else {
            return;
        }
        while (Level(p) > 0 && FoldedAway(p)) {
            uint32_t summary = 0;
            if (!SHOutlineFindLevel(list_, sheet_, p, toward, Level(p) - 1, &summary)) return;
            SHOutlineExpand(list_, sheet_, summary, side_);
            p = summary;
        }
    }

    // Neighbours whose levels differ by more than one: the band takes the level on the side
    // of the summaries and the run beyond it is shifted to follow on.
    void JoinNeighbours()
    {
        const uint32_t a = Level(f_ - 1), b = Level(l_ + 1);
        if (std::abs(int32_t(a) - int32_t(b)) <= 1) return;
        if (side_ && b) {
            uint32_t end = l_ + 1 < wl_ ? Forward(l_ + 1, b, wl_) : l_ + 1;
            SetBand(a);
            SHOutlineChangeLevel(list_, sheet_, l_ + 1, end - 1, side_, int32_t(b) - int32_t(a) - 1);
        } else if (!side_ && a) {
            int64_t start = f_ - 1 > wf_ ? Backward(f_ - 1, a, wf_) : int64_t(f_) - 1;
            SetBand(b);
            SHOutlineChangeLevel(list_, sheet_, uint32_t(start + 1), f_ - 1, side_,
                                 int32_t(a) - int32_t(b) - 1);
        }
    }

    SHDimensionList* list_;
    uint32_t sheet_, wf_, wl_, f_, l_, side_;
};

}  // namespace

uint32_t SHOutlineLevelQuery(SHcMVDS* ws, uint32_t kind)
{
    return kind == kSHOutlineColumns ? SHColumnSummaryBefore(ws) : SHRowSummaryBefore(ws);
}

void SHRangeShiftOutline(TDcRange* range, TKValue* request, uint32_t kind, int32_t step)
{
    Target t(range, kind);
    if (SHGetRangeState(range) & kSHStateSheets) return Refuse(request);
    SHCheckWritable(t.ws);
    if (!SHOutlineChangeLevel(t.list, t.Sheet(), t.First(), t.Last(), SHOutlineLevelQuery(t.ws, kind), step))
        return Refuse(request);
    if (step > 0) return;
    if (t.rows && !SHCurSheetOpt20(t.ws)) SHSetRowOutlineFrame(t.ws, 1);
    if (!t.rows && !SHCurSheetOpt10(t.ws)) SHSetColumnOutlineFrame(t.ws, 1);
}

void SHRangeCollapseOutline(TDcRange* range, TKValue* request, uint32_t kind)
{
    Target t(range, kind);
    SHCheckWritable(t.ws);
    if (!SHOutlineCollapse(t.list, t.Sheet(), t.First(), SHOutlineLevelQuery(t.ws, kind)))
        return Refuse(request);
    SHKeepCursorVisible(t.ws);
}

uint32_t SHRangeExpandOutline(TDcRange* range, TKValue* request, uint32_t kind)
{
    Target t(range, kind);
    SHCheckWritable(t.ws);
    uint32_t expanded = SHOutlineExpand(t.list, t.Sheet(), t.First(), SHOutlineLevelQuery(t.ws, kind));
    if (request) TKValueSet(request, expanded, kTKValLong);
    if (!expanded) NotDone(request);
    return expanded;
}

void SHRangeOutlineProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    if (mode != kSHModeGet) return;
    const bool rows = (id - kSHPropIsColumnCollapsed) % 2 == 1;
    Target t(range, rows ? kSHOutlineRows : kSHOutlineColumns);
    const uint32_t flags = t.list->EntryAt(t.Sheet(), t.First())->flags;
    uint32_t answer = 0;
    switch (id) {
    case kSHPropIsColumnCollapsed:
    case kSHPropIsRowCollapsed:
        answer = flags & kSHDimCollapsed ? 1 : 0;
        break;
    case kSHPropIsColumnInvisible:
    case kSHPropIsRowInvisible:
        answer = flags & kSHDimOutlineHidden ? 1 : 0;
        break;
    case kSHPropColumnLevel:
    case kSHPropRowLevel:
        answer = flags & kSHDimLevelPresent ? flags & kSHDimLevel : 0;
        break;
    default:
        return;
    }
    TKValueSet(value, answer, kTKValLong);
}

void SHRangeOutlineInvoke(TDcRange* range, TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) {
        SHRangeOutlineProperty(range, call.value, call.id,
                               call.reason == kTKCallSet ? kSHModeSet : kSHModeGet);
        return;
    }
    switch (call.id) {
    case kSHMethodPromoteColumn:
    case kSHMethodDemoteColumn:
        SHRangeShiftOutline(range, call.value, kSHOutlineColumns,
                            StepOf(call, call.id == kSHMethodDemoteColumn));
        break;
    case kSHMethodPromoteRow:
    case kSHMethodDemoteRow:
        SHRangeShiftOutline(range, call.value, kSHOutlineRows, StepOf(call, call.id == kSHMethodDemoteRow));
        break;
    case kSHMethodCollapseColumn:
        SHRangeCollapseOutline(range, call.value, kSHOutlineColumns);
        break;
    case kSHMethodCollapseRow:
        SHRangeCollapseOutline(range, call.value, kSHOutlineRows);
        break;
    case kSHMethodExpandColumn:
        SHRangeExpandOutline(range, call.value, kSHOutlineColumns);
        break;
    case kSHMethodExpandRow:
        SHRangeExpandOutline(range, call.value, kSHOutlineRows);
        break;
    default:
        break;  // MoveRow and MoveColumn do nothing
    }
}

void SHTidyOutline(TDcRange* range, uint32_t rows)
{
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || SHGetRangeExtent(range, e) != 0) return;
    const uint32_t first = rows ? e[1] : e[0], last = rows ? e[4] : e[3];
    for (; ws && ws->CurrentSheet() <= e[5]; ws = SHSiblingSheet(ws, true))
        if (rows ? SHCurSheetOpt20(ws) : SHCurSheetOpt10(ws)) Tidy(ws, rows != 0, first, last).Run();
}
