// The cell pointer moved inside the active selection: Enter and Tab step across a selected
// block and wrap, Ctrl+Enter goes from range to range of a multiple selection, Home and End
// while tracking go to the range's corners. The selection stays; its active cell moves.
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmoves.h"
#include "sheet/views/shsheetview.h"

#include <algorithm>

namespace {

struct Block {
    uint32_t c1, r1, c2, r2;
};

// The range's block on the current sheet; false for a range that lies on another sheet.
bool BlockOf(SHcMVDS* ws, TDcRange* range, Block* b)
{
    uint16_t e[6] = {};
    SHGetRangeExtentEx(range, e);
    if (e[2] != ws->CurrentSheet()) return false;
    *b = {std::min(e[0], e[3]), std::min(e[1], e[4]), std::max(e[0], e[3]), std::max(e[1], e[4])};
    return true;
}

// One cell on within the block: across (Tab) a row and on to the next row, down (Enter) a
// column and on to the next column; past the last cell to the first, and back the other way.
void Step(const Block& b, bool across, bool back, uint32_t* c, uint32_t* r)
{
    uint32_t& inner = across ? *c : *r;
    uint32_t& outer = across ? *r : *c;
    const uint32_t innerFirst = across ? b.c1 : b.r1, innerLast = across ? b.c2 : b.r2;
    const uint32_t outerFirst = across ? b.r1 : b.c1, outerLast = across ? b.r2 : b.c2;
    if (!back) {
        if (inner < innerLast) return void(++inner);
        inner = innerFirst;
        outer = outer < outerLast ? outer + 1 : outerFirst;
        return;
    }
    if (inner > innerFirst) return void(--inner);
    inner = innerLast;
    outer = outer > outerFirst ? outer - 1 : outerLast;
}

// The next (or previous) member of a multiple selection that is a range on the current sheet
// becomes current; its block, or false when there is none.
bool StepMember(SHcMVDS* ws, TKcViewSetMemberPart* members, bool back, Block* b)
{
    const int32_t count = members->Count();
    int32_t index = members->GetCurrent();
    for (int32_t tried = 0; tried < count; ++tried) {
        index = (index + (back ? count - 1 : 1)) % count;
        TDcRange* range = SHRangeOf(members->At(index));
        if (range && BlockOf(ws, range, b)) {
            members->SetCurrent(index, 0);
            return true;
        }
    }
    return false;
}

}  // namespace

uint32_t SHTrackingMove(SHcKeyboardMachine* m, int32_t trackClass)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    // While tracking (or point-tracking after it) the tracked object's ranges; else the active
    // selection's.
    TKcObject* active = m->trackStart.object   ? m->trackStart.object
                        : view->tracked.object ? view->tracked.object
                                               : TKGetActiveView();
    if (!ws || !ws->hasCellPointer || !active) return kTKErrNotSupported;
    auto* members = static_cast<TKcViewSetMemberPart*>(active->CastTo(kTKTraitViewSetMembers));
    TDcRange* range = SHRangeOf(members ? members->At(members->GetCurrent()) : active);
    Block b{};
    if (!range || !BlockOf(ws, range, &b)) return kTKErrNotSupported;
    uint32_t c = std::clamp(ws->cellPointer.firstColumn, b.c1, b.c2);
    uint32_t r = std::clamp(ws->cellPointer.firstRow, b.r1, b.r2);
    switch (trackClass) {
    case kSHKeyPrevRange:
    case kSHKeyNextRange:
        if (members && !StepMember(ws, members, trackClass == kSHKeyPrevRange, &b)) return kTKErrNotSupported;
        c = b.c1, r = b.r1;
        break;
    case kSHKeyTrackFirst:
        c = b.c1, r = b.r1;
        break;
    case kSHKeyTrackLast:
        c = b.c2, r = b.r2;
        break;
    case kSHKeyTrackLeft:
    case kSHKeyTrackRight:
    case kSHKeyTrackUp:
    case kSHKeyTrackDown: {
        const bool across = trackClass == kSHKeyTrackLeft || trackClass == kSHKeyTrackRight;
        const bool back = trackClass == kSHKeyTrackLeft || trackClass == kSHKeyTrackUp;
        const uint64_t cells = uint64_t(b.c2 - b.c1 + 1) * (b.r2 - b.r1 + 1);
        uint64_t tried = 0;
        do {
            Step(b, across, back, &c, &r);
        } while (++tried < cells && !SHCellVisible(ws, c, r, false));
        break;
    }
    default:
        return kTKErrNotSupported;
    }
    SHSetCursorCell(ws, c, r);
    if (view->focus) SHPaneSetCellPointer(view->focus, c, r, true);
    SHNotifyViewsCell(ws, c, r, 1, 1);
    return 0;
}
