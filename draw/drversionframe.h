// The version frame (kind 0x2913000D): the frame the version manager puts around the cells of a
// named version in a worksheet's drawing. Its inner rectangle is the range; the title band shows
// the version's name and the button that drops down the manager's list of the range's versions.
// It follows the range when cells move and fits itself to the range's rectangle again. It is not
// written with the drawing (the version manager makes its frames again); a record of one in a
// file is read and thrown away.
#pragma once

#include "draw/drframed.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class DRcDrawView;
class DRcVersionFrame;

// What the version manager answers for its versions (trait 0x01600200 of a version): the name,
// the range's rectangle on a worksheet, and the frames it is told about.
class DRVersionManager {
public:
    virtual ~DRVersionManager() = default;
    // The version's name into the buffer (size bytes with the terminator).
    virtual void VersionName(TKcSafeObj* version, char* buffer, uint32_t size) = 0;
    // The range's rectangle in drawing units on the worksheet; false when it has none there.
    virtual bool VersionRect(TKcSafeObj* version, TKcObject* sheet, DRRect* out) = 0;
    virtual void FrameGone(uint32_t frameId) = 0;  // the frame under the number was deleted
    // The name edit in place over the device rectangle, for the frame.
    virtual void EditTitle(DRcVersionFrame* frame, const DRRect& device) = 0;
    // The list of the range's versions dropped down at the screen point.
    virtual void DropVersionList(TKcSafeObj* version, WGLPOINT screen) = 0;
};

class DRcVersionFrame : public DRcFramedObject {
public:
    // Over the range's rectangle (empty without one) with the band on top, or below the range
    // when its top lies above 270; not persistent, not selectable alone, not named; the manager
    // taken from the version.
    DRcVersionFrame(const DRRect* range, TKcSafeObj* version, uint32_t frameId, uint16_t mode);
    ~DRcVersionFrame() override;  // the reference to the version goes

    // The framed level's, then the manager hears that the frame is gone.
    void UndoableDelete() override;
    // A frame sharing the version, its pressed states copied, for the tracker's ghost.
    DRcDrawObject* Clone() const override;
    // Only the band is hit; a rectangle inside the range never takes the frame.
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;
    bool InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force) override;
    // The object's move, then the band goes to the side the range's top asks for.
    void MoveTo(int32_t x, int32_t y, uint16_t zone) override;
    void SetLabel(const char*) override {}  // the title is the version's name
    // The cells moved: the frame follows its anchors, then fits the range's rectangle again
    // when the manager places the range elsewhere.
    void AnchorsMoved(uint16_t zone) override;
    // The framed level, the version's number in the save, band at bottom.
    void SaveFields(DRStream* stream) override;
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    // Run mode, with the view the mouse is in. While the application's state bit 0x20000000 is
    // on, a press beeps and is taken, a release taken; the secondary button is left to the view.
    // A press marks the title or the button it lands on; a release on the title asks the manager
    // for the name edit over it (once while one is open), on the pressed button for the list of
    // versions under it; a press that left the title or the button does nothing.
    uint32_t RunButtonDown(DRcDrawView* view, bool right, WGLPOINT point);
    uint32_t RunButtonUp(DRcDrawView* view, bool right, WGLPOINT point);
    // The text beam over the title, the pointing cursor over the button, else 0.
    uint32_t RunHover(WGLPOINT point) const;

    // The version's name as the manager gives it (at most 282 characters); "" without one.
    virtual const char* Title();
    DRRect TitleRect() const;  // empty when the band is narrower than 720
    DRRect ButtonRect() const;  // empty when the band is narrower than 360

    TKPtrCell version;
    uint32_t frameId;
    DRVersionManager* manager = nullptr;
    int32_t titlePressed = 0;
    int32_t buttonPressed = 0;
    int32_t bandAtBottom = 0;
    int32_t editing = 0;

protected:
    // The four bands in the frame's style (the title band last), the title and the button on
    // it, the bounds and the range outlined.
    void Paint(WGLHCTX ctx) override;

private:
    DRRect TitleBand() const;
    void PlaceBand(uint16_t zone);  // DRVersionFrameBandRule
    char title_[283] = {};
};
