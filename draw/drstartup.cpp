// The start-up of the drawing.
#include "draw/drstartup.h"

#include "draw/drcarry.h"
#include "draw/drdesignerframe.h"
#include "draw/drdesignerframeprops.h"
#include "draw/drdesignerframesave.h"
#include "draw/drmembers.h"
#include "draw/drmodel.h"
#include "draw/drproxyhandlers.h"
#include "draw/drsheetanchor.h"
#include "draw/drsheetstream.h"
#include "draw/drtool.h"
#include "draw/drtransferclip.h"
#include "draw/drview.h"
#include "framework/kernel/tknew.h"
#include "sheet/model/shcadbgroup.h"
#include "sheet/model/shworksheetsave.h"
#include "sheet/range/shrangedrawing.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shsheetrelay.h"
#include "shell/vrdmenustates.h"

namespace {

// Lends the drawing to the worksheet code through tables of function pointers, so that code can
// make anchor lists and models, delete or carry frames and refresh bounds through hooks. DRStartup
// registers the tables by address, which works because they are constants that live as long as the
// program. DRShutdown puts null in their place.
const SHDrawLayerHooks kLayer = {
    .makeAnchors = [](SHcMVDS* ws) -> SHAnchorKeeper* {
        return new (kTKAllocUnmanaged, kTKObjectsPool) SHcAnchorList(ws, 0);
    },
    // Through the DRAW tool's factory, as every class of the tool is made.
    .makeModel = [](SHcMVDS* ws) -> TKcObject* {
        DRcDrawTool* tool = DRGetTool();
        // Without the tool there is no model, and the caller gets null.
        return tool ? tool->CreateObject(kDRDrawModelClass, ws, nullptr, 0) : nullptr;
    },
};

// The frames wholly inside the range's block go on each worksheet it spans.
void DeleteFrames(TDcRange* range)
{
    SHForEachFrameSheet(
        range, [&](SHcMVDS* ws, const uint16_t block[6]) { SHDeleteDesignerFrames(range, ws, block); });
}

const SHRangeDrawingHooks kRanges = {
    .frameProperty = DRRangeFrameProperty,
    .deleteFrames = DeleteFrames,
    .carry = DRCarryDrawings,
    .clipboard = DRSheetClipboard,
};

const SHRelayDrawingHooks kRelay = {
    .sheetBounds = SHAnchorsSheetBounds,
    .loaded =
        [](SHcMVDS* ws) {
            // Rows are worked out again before the bounds are set, because the bounds check
            // compares the anchors' y and deletes objects that lie outside.
            if (SHcAnchorList* list = SHWorksheetAnchorList(ws)) SHAnchorsRedoRows(list, 0);
            SHAnchorsSheetBounds(ws);
        },
};

}  // namespace

void DRStartup()
{
    SHSetDrawLayerHooks(&kLayer);
    SHSetRangeDrawingHooks(&kRanges);
    SHSetRelayDrawingHooks(&kRelay);
    SHSetGroupFramesHook(DRGroupFrames);
    SHDesignerFramesStartup();
    SHRegisterSheetFrameRecords();
    SHSetDrawingRecordHooks(DRSaveSheetDrawing, DRLoadSheetDrawing);
    SHSetDrawViewMaker(DRMakeDrawView);
    VRDSetPasteableHook(DRClipboardForDrawing);
    DRRegisterMembers();
}

// Not a plain mirror of DRStartup: it also clears the frame record hooks and the range rectangle,
// which DRStartup does not set by direct calls.
void DRShutdown()
{
    VRDSetPasteableHook(nullptr);
    DRWithdrawMembers();
    SHSetDrawViewMaker(nullptr);
    SHSetDrawingRecordHooks(nullptr, nullptr);
    SHSetFrameRecordHooks(nullptr, nullptr);
    DRSetRangeRectangle(nullptr);
    SHSetRelayDrawingHooks(nullptr);
    SHSetGroupFramesHook(nullptr);
    SHSetRangeDrawingHooks(nullptr);
    SHSetDrawLayerHooks(nullptr);
}
