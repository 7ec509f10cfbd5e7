// The backsolver's command: the search run with the frames out of their busy mode, under an undo
// savepoint of its own, the user asked when no solution is found, and the arguments kept.
#include "dataother/docommands.h"

#include "cellengine/cecellvalue.h"
#include "core/cellmgr/cellmgr.h"
#include "core/dbase/doanalysis.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwmsgbox.h"
#include "shell/base/vrdappmode.h"

namespace {

// The application's frame modes the search switches.
constexpr uint32_t kSearchMode = 0;  // on while the search recalculates
constexpr uint32_t kCommandMode = 12;  // off while the command runs

// A frame mode switched for a scope and back on every way out.
class ModeSwitch {
public:
    ModeSwitch(uint32_t mode, bool on) : mode_(mode), on_(on) { TKAppSetMode(mode_, on_); }
    ~ModeSwitch() { TKAppSetMode(mode_, !on_); }
    ModeSwitch(const ModeSwitch&) = delete;
    ModeSwitch& operator=(const ModeSwitch&) = delete;

private:
    uint32_t mode_;
    bool on_;
};

// The first cell of a range's reference (global sheets); false when it does not resolve.
bool FirstCell(RGcRange* range, CMCellAddr* out)
{
    CMRefRecord r;
    const CMRefRecord* reference = DOReferenceOf(range, &r);
    if (reference != &r) return false;
    CMRangeNormalize(&r);
    *out = r.first;
    return true;
}

// The fourth argument: omitted (or left out of the call) counts as asking the user.
uint32_t Action(const TKValue* args, uint32_t count)
{
    if (count < 4 || (args[3].flags & (kTKValMissing | kTKValEmpty))) return kDOAskUser;
    if (args[3].type == kTKValReal) return uint32_t(TKValueReal(&args[3]));
    return uint32_t(TKValueLong(&args[3]));
}

uint32_t Search(CMCellAddr formula, double wanted, const CMRefRecord* changing)
{
    uint32_t rc = 0;
    ModeSwitch commandMode(kCommandMode, false);
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        ModeSwitch searchMode(kSearchMode, true);
        rc = DOBacksolveSearch(formula, wanted, changing);
    });
    if (caught) TKThrow(caught.code);
    return rc;
}

}  // namespace

void DOBacksolveCmd(DOcDSet* set, TKValue* args, uint32_t count)
{
    CLcFolder* doc = set->OwnerDocument();
    RGcRange* changing = DORebindArgument(doc, &args[2]);
    RGcRange* formula = DORebindArgument(doc, &args[0]);
    CMCellAddr formulaCell = 0;
    uint32_t rc = 0;
    if (!FirstCell(formula, &formulaCell)) rc = kDOErrMakeCell;
    CEArgToNumber(&args[1], doc->record);
    CMRefRecord cells;
    if (!rc) rc = Search(formulaCell, TKValueReal(&args[1]), DOReferenceOf(changing, &cells));
    if (rc == kDOErrNoSolution) {
        uint32_t action = Action(args, count);
        if (action == kDOAcceptSilently) rc = 0;
        if (action == kDOAskUser && TKMessageBox(kDOAskAccept, 0, kTKBoxOkCancel, nullptr, nullptr, nullptr,
                                                 0, 0, kTKIconQuestion) == kTKResultOk)
            rc = 0;
    }
    // Kept whatever the outcome: before the report, which raises.
    DOStorePreset(doc, kDOPresetBacksolveMakeCell, &args[0]);
    DOStorePreset(doc, kDOPresetBacksolveEqualTo, &args[1]);
    DOStorePreset(doc, kDOPresetBacksolveChangeCells, &args[2]);
    DOReportIfFailed(rc);
}
