// The drop of a dragged range: a fill of the target block, or a move or copy there with its
// checks (a place of its own, whole columns or rows onto themselves, cells with contents when
// the user wants to be asked, protected cells) through the range's move and copy commands, whole
// columns and rows inserted at the target and a moved block's old lines deleted in one undo
// step; then the target becomes the selection.
#include "cellengine/cerangecmd.h"
#include "cellengine/cerangeextent.h"
#include "cellengine/cereport.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdrag.h"
#include "framework/windows/tkwmsgbox.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangetrait.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shsheetview.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr uint32_t kPasteArguments = 7;

struct Release {
    void operator()(TDcRange* range) const { range->Release(0); }
};
using Held = std::unique_ptr<TDcRange, Release>;

Held Hold(TDcRange* range)
{
    range->AddRef(0);
    return Held(range);
}

// {first column, row, sheet, last column, row, sheet}.
using Extent = std::array<uint16_t, 6>;

bool Intersect(const Extent& a, const Extent& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a[axis] > b[axis + 3] || b[axis] > a[axis + 3]) return false;
    return true;
}

// Shifts the axis (0 columns, 1 rows) of the extent by count.
Extent Shifted(Extent e, int axis, int32_t count)
{
    e[axis] = uint16_t(e[axis] + count);
    e[axis + 3] = uint16_t(e[axis + 3] + count);
    return e;
}

bool AskBeforeReplacing()
{
    TKcAppl* app = TKGetApp();
    if (!app || !app->QueryIface(kPREFIfaceUserPrefs)) return false;
    TKValue value{};
    TKValueInitRecord(&value);
    TKGetById(app, 0, kPREFPropAskBeforeReplace, &value);
    const bool on = TKValueLong(&value) == 1;
    TKValueFree(&value, 0);
    return on;
}

// A cell with contents in the target, passing over the dragged block's own cells.
bool TargetHoldsData(CEDocument* doc, const Extent& t, CEDocument* from, const Extent& s)
{
    for (uint32_t sheet = t[2]; sheet <= t[5]; ++sheet)
        for (uint32_t row = t[1]; row <= t[4]; ++row) {
            uint32_t column = t[0];
            while (column <= t[3]) {
                const uint16_t found = SHFindCellInRow(doc, uint16_t(row), uint16_t(column), uint16_t(sheet),
                                                       uint16_t(t[3]), nullptr);
                if (found == 0xFFFF || found > t[3]) break;
                const bool own = doc == from && sheet >= s[2] && sheet <= s[5] && row >= s[1] &&
                                 row <= s[4] && found >= s[0] && found <= s[3];
                if (!own) return true;
                column = found + 1u;
            }
        }
    return false;
}

// The range runs a command by id with the target range as its one argument.
void RunWithTarget(TDcRange* range, uint32_t command, TDcRange* target)
{
    TKValue argument{};
    TKValueInitRecord(&argument);
    TKValueSet(&argument, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(target)), kTKValObject);
    TKExecuteCommand(range, nullptr, command, &argument, 1, 0, 0);
}

// Whole columns (rows) of the extent inserted or deleted.
void Lines(CEDocument* doc, const Extent& e, bool columns, bool insert)
{
    Held lines = Hold(SHRangeOver(doc, e.data(), 0));
    if (columns)
        (insert ? RGRangeInsertColumns : RGRangeDeleteColumns)(lines.get(), 0);
    else
        (insert ? RGRangeInsertRows : RGRangeDeleteRows)(lines.get(), 0);
}

class UndoStep {
public:
    explicit UndoStep(uint32_t description)
    {
        TKUndoBeginStep(description, kTKStepUndoable | kTKStepDescriptionId, true);
    }
    ~UndoStep() { TKUndoEndStep(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;
};

// The dragged range's move or copy command with the target range, in the command's own undo
// step. Whole columns or rows inserted at the target first and, after a move, deleted where they
// were, or a block of another document through the clipboard commands, take one step of the
// drop's. Answers the target's extent after it.
Extent MoveOrCopy(TDcRange* dragged, const Extent& source, TDcRange* target, const Extent& at, bool copy,
                  uint32_t lines)
{
    CEDocument* doc = target->Record();
    const bool same = dragged->Record() == doc;
    const bool columns = lines & kSHStateWholeColumns, rows = lines & kSHStateWholeRows;
    const bool byLines = (columns || rows) && !(columns && rows);
    const uint32_t command = copy ? kRGCmdCopyTo : kRGCmdMoveTo;
    if (same && !byLines) {
        RunWithTarget(dragged, command, target);
        return at;
    }
    UndoStep step(copy ? kStrUndoDragCopy : kStrUndoDragMove);
    Extent s = source, t = at;
    const int axis = columns ? 0 : 1;
    const int32_t count = byLines ? source[axis + 3] - source[axis] + 1 : 0;
    if (byLines) {
        Lines(doc, t, columns, true);
        if (same && s[2] <= t[5] && t[2] <= s[5] && s[axis] >= t[axis]) s = Shifted(s, axis, count);
    }
    if (!same) {
        TKExecuteCommand(dragged, nullptr, copy ? kVRDCmdCopyToClipboard : kVRDCmdCut, nullptr, 0, 0, 0);
        std::array<TKValue, kPasteArguments> args{};
        for (TKValue& a : args) {
            TKValueInitRecord(&a);
            a.flags = kTKValMissing;
        }
        TKExecuteCommand(target, nullptr, kVRDCmdPaste, args.data(), kPasteArguments, 0, 0);
        return t;
    }
    Held from = Hold(SHRangeOver(doc, s.data(), 0));
    Held to = Hold(SHRangeOver(doc, t.data(), 0));
    RunWithTarget(from.get(), command, to.get());
    if (byLines && !copy) {
        Lines(doc, s, columns, false);
        if (t[axis] > s[axis]) t = Shifted(t, axis, -count);
    }
    return t;
}

}  // namespace

uint16_t SHCellPaneDrop(SHcCellPaneMouse* m, uint32_t placed)
{
    SHWorksheetViewBase* view = SHCellPaneHostView(m->pane);
    SHcMVDS* ws = view ? view->worksheet : nullptr;
    if (!placed || !m->dragged || !ws) return SHCellPaneMouseReset(m, 2);
    TKDragEnd();
    Held dragged = Hold(m->dragged);
    const uint32_t command = m->dragCommand,
                   lines = m->dragFlags & (kSHStateWholeColumns | kSHStateWholeRows);
    const uint32_t effects = m->dropEffects            ? m->dropEffects
                             : command == kRGCmdCopyTo ? kTKDropCopy
                                                       : kTKDropMove;
    Extent at{uint16_t(m->target[0]), uint16_t(m->target[1]), uint16_t(m->target[4]),
              uint16_t(m->target[2]), uint16_t(m->target[3]), uint16_t(m->target[5])};
    Extent source{};
    SHGetRangeExtent(dragged.get(), source.data());
    Held target = Hold(SHRangeOver(ws->doc, at.data(), 0));
    const bool same = dragged->Record() == ws->doc;
    if (command == kSHMethodDragAndFill) {
        SHCellPaneMouseReset(m, 2);
        RunWithTarget(dragged.get(), kSHMethodDragAndFill, target.get());
    } else {
        if (same && CERangeEquals(target.get(), source.data())) return SHCellPaneMouseReset(m, 1);
        if (lines && same && Intersect(at, source)) {
            SHCellPaneMouseReset(m, 1);
            TKReportError(kSHErrDropOntoItself, nullptr, nullptr, nullptr, 0, 0);
            return 1;
        }
        if (effects & kTKDropInsert) {
            SHCellPaneMouseReset(m, 1);
            TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
            return 1;
        }
        if (AskBeforeReplacing() && TargetHoldsData(ws->doc, at, dragged->Record(), source)) {
            if (SHRangeTestBit80(ws->cadb, at[2], at[0], at[1], at[5], at[3], at[4])) {
                SHCellPaneMouseReset(m, 1);
                TKReportError(kCEErrProtected, nullptr, nullptr, nullptr, 0, 0);
                return 1;
            }
            if (TKMessageBox(kSHErrDropReplaces, 0, kTKBoxOkCancel, nullptr, nullptr, nullptr, 0, 0,
                             kTKIconQuestion) == kTKResultCancel)
                return SHCellPaneMouseReset(m, 1);
        }
        const bool copy = !(effects & kTKDropMove);
        SHCellPaneMouseReset(m, 1);
        at = MoveOrCopy(dragged.get(), source, target.get(), at, copy, lines);
    }
    SHCellPaneSelectBlock(m, at[0], at[1], at[3], at[4]);
    return 1;
}
