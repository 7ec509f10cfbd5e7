// The data frame (RangeFrame, kind 0x01223800): a named frame around a range of a worksheet,
// its inner rectangle on the range's cells, its name shown in the title band. It follows the
// range when cells move; moved or resized by the user, it takes the cells under its inner
// rectangle as the range's new corners on the same sheets.
#pragma once

#include "draw/drframed.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

// Bits of the frame flags.
enum : uint32_t {
    kDRFrameBandBelow = 1u << 0,  // the title band lies under the range
    kDRFrameHasTitle = 1u << 1,
};

class DRcDataFrame : public DRcFramedObject {
public:
    // Over the range's rectangle with a title band (on top, or below a range whose top lies
    // above 270), the border shown; snapping to cells, kept first, in every rectangle selection.
    DRcDataFrame(const DRRect& inner, TKcSafeObj* range, uint16_t mode);
    ~DRcDataFrame() override;  // the reference to the range goes

    // The reference to the range undoably, then the framed level's.
    void UndoableDelete() override;
    DRcDrawObject* Clone() const override;  // sharing the range, the frame flags copied
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;
    bool InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force) override;
    // The object's move or far corner, the band rule, then the range takes the cells under the
    // inner rectangle (not while the frame follows the cells).
    void MoveTo(int32_t x, int32_t y, uint16_t zone) override;
    void SetCorner(int32_t x, int32_t y, uint16_t zone) override;
    void SetLabel(const char*) override {}  // the title is the frame's name
    // The cells moved: the frame follows its anchors, then fits the range's rectangle again.
    void AnchorsMoved(uint16_t zone) override;
    // The framed level, the range's number in the save, the frame flags.
    void SaveFields(DRStream* stream) override;
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    virtual const char* Title() { return GetName(); }
    TKcSafeObj* Source() const { return source.object; }  // the linked source: the range
    DRRect TitleRect() const;  // empty when the band is narrower than 360

    TKPtrCell source;
    uint32_t frameFlags = kDRFrameHasTitle;

protected:
    // The four bands in the frame's style, the bounds and the range outlined, the title.
    void Paint(WGLHCTX ctx) override;

private:
    void PlaceBand(uint16_t zone);  // the band rule
    void RedefineRange();
    bool following_ = false;
};
