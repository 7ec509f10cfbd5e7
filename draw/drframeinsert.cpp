// The insertions of version frames and data frames.
#include "draw/drframeinsert.h"

#include "draw/drdataframe.h"
#include "draw/drmodel.h"
#include "draw/drversionframe.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcontrol.h"

namespace {

enum : uint16_t { kElemFill = 21, kElemFillColour = 22, kElemBackColour = 23, kElemTextColour = 14 };

// Added, anchored and styled as the band of a range's frame.
DRcDrawObject* Place(DRcDrawMViewDSet* model, DRcDrawObject* frame)
{
    model->AddObject(frame, kTKUndoMode);
    frame->UpdateAnchors(kTKUndoMode);
    // Only the entries at 0 and 3 are used, but the call gets room for six.
    uint32_t defaults[6];
    TKDefaultStyleValues(defaults);
    frame->SetStyleProperty(kElemFill, 1);
    frame->SetStyleProperty(kElemFillColour, defaults[0]);
    // The same default as the fill colour, so both colours of the fill agree.
    frame->SetStyleProperty(kElemBackColour, defaults[0]);
    frame->SetStyleProperty(kElemTextColour, defaults[3]);
    return frame;
}

}  // namespace

DRcDrawObject* DRInsertVersionFrame(DRcDrawMViewDSet* model, TKcSafeObj* version, uint32_t frameId)
{
    auto* manager =
        version ? static_cast<DRVersionManager*>(version->QueryIface(kDRTraitVersionManager)) : nullptr;
    DRRect range{};
    // The order of the tests matters: model and manager are checked before model->owner is read
    // and the manager is called. A null version ends here too, as its manager stays null.
    if (!model || !manager || !manager->VersionRect(version, model->owner, &range)) return nullptr;
    auto* frame = new (kTKAllocUndoable, kTKObjectsPool) DRcVersionFrame(&range, version, frameId, 0);
    Place(model, frame);
    // Tested after Place, so the frame is already in the model and is returned even when flagged.
    // A range from 300 to 300 has width 0 and counts as empty; width 1 does not.
    if (range.right - range.left < 1 || range.bottom - range.top < 1) {
        // The flags are saved before the bit is set, so that undo restores the former word.
        if (frame->UndoZone()) TKUndoSaveWord(&frame->flags, frame->UndoZone());
        frame->flags |= kDRFlagAnchorsLost;
    }
    return frame;
}

DRcDrawObject* DRInsertDataFrame(DRcDrawMViewDSet* model, const char* text, TKcSafeObj* range)
{
    DRRect inner{};
    // Nothing has been allocated yet, so a range without a rectangle needs no cleanup.
    if (!model || !DRRangeRectangle(range, model->owner, &inner)) return nullptr;
    auto* frame = new (kTKAllocUndoable, kTKObjectsPool) DRcDataFrame(inner, range, 0);
    if (text && *text) frame->SetName(text, false);
    return Place(model, frame);
}
