// The frozen titles of a worksheet view: freezing the rows or columns before the cell
// pointer, unfreezing them, and telling the view's windows, again after an undo.
#include "sheet/views/shviewdata.h"

#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shtableview.h"

namespace {

constexpr uint16_t kZoneUndo = 0x2000;
constexpr uint32_t kFreeze = 1;
constexpr uint32_t kCommandFailed = 0x20001;

struct TitlesBody {
    SHViewDataBase* view;
};

// After an undo the view data's windows hear of the titles again, while it is there.
void RestoreTitles(void*, void* body)
{
    SHViewDataBase* view = static_cast<TitlesBody*>(body)->view;
    if (SHViewDataIsLive(view)) view->Send(kSHMsgTitlesChanged, 0);
}

void SetLogged(uint32_t* field, uint32_t value)
{
    if (*field == value) return;
    TKUndoSaveLong(field, kZoneUndo);
    *field = value;
}

// The primary pane of the table view that shows the view data, or null.
SHcPane* PrimaryPaneOf(SHViewDataBase* view)
{
    for (TKcViewPart* part : view->parts) {
        TKcObject* window = part ? TKCastTo<TKcObject>(part->served, kTKcWindowId) : nullptr;
        auto* table = dynamic_cast<SHTableView*>(window);
        if (table && table->primary) return table->primary;
    }
    return nullptr;
}

// The undo record that tells the windows of the titles after an undo.
void LogTitles(SHcMVDS* ws, SHViewDataBase* view)
{
    if (TKUndoIsSuspended()) return;
    static_cast<TitlesBody*>(ws->ReserveUndo(RestoreTitles, sizeof(TitlesBody)))->view = view;
    TKUndoCommit();
}

}  // namespace

void SHViewDataSetTitles(SHViewDataBase* view, uint32_t* commandFlags, uint32_t value, uint32_t id)
{
    SHcMVDS* ws = view->Worksheet();
    if (!ws) return;
    bool rows = id == kSHPropTitleRows;
    LogTitles(ws, view);
    uint32_t& start = rows ? view->titleStartRow : view->titleStartColumn;
    uint32_t& end = rows ? view->titleEndRow : view->titleEndColumn;
    uint32_t& savedStart = rows ? view->savedStartRow : view->savedStartColumn;
    uint32_t& savedEnd = rows ? view->savedEndRow : view->savedEndColumn;
    if (value == kFreeze) {
        uint32_t v = ws->hasCellPointer ? (rows ? ws->cellPointer.firstRow : ws->cellPointer.firstColumn) : 0;
        uint32_t u = rows ? view->firstRow : view->firstColumn, t = v;
        if (SHcPane* pane = PrimaryPaneOf(view)) {
            SHPaneCalcLayout(pane);
            u = rows ? pane->firstRow : pane->firstColumn;
            t = rows ? pane->lastRow : pane->lastColumn;
        }
        uint32_t n = start + u - end;
        if (n >= v || t < v) {
            TKBeep();
            if (commandFlags) *commandFlags |= kCommandFailed;
            return;
        }
        SetLogged(&start, n);
        SetLogged(&savedStart, n);
        SetLogged(&end, v);
        SetLogged(&savedEnd, v);
    } else {
        uint32_t first = rows ? ws->ownRange.firstRow : ws->ownRange.firstColumn;
        SetLogged(&start, first);
        SetLogged(&savedStart, first);
        SetLogged(&end, first);
        SetLogged(&savedEnd, first);
    }
    view->Send(kSHMsgTitlesChanged, 0);
}

void SHViewDataSetTitleCount(SHViewDataBase* view, bool rows, uint32_t count)
{
    SHcMVDS* ws = view->Worksheet();
    if (!ws) return;
    LogTitles(ws, view);
    const uint32_t start = rows ? view->titleStartRow : view->titleStartColumn;
    SetLogged(rows ? &view->titleEndRow : &view->titleEndColumn, start + count);
    SetLogged(rows ? &view->savedStartRow : &view->savedStartColumn, start);
    SetLogged(rows ? &view->savedEndRow : &view->savedEndColumn, start + count);
    view->Send(kSHMsgTitlesChanged, 0);
}
