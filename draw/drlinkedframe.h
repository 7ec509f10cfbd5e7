// Range-linked table frames (DRcLinkedTableFrame): the document frames of tables whose data lie
// in worksheet cells, data-link tables (kind 0x29130025), web tables (0x29130078) and query
// tables (0x29130026, the same class with their own colours and record). While a range is
// linked the frame is a band around the cells, its member windows hidden: it follows the range
// when cells move, redefines it when the user moves or sizes the frame, and listens to the
// range so that range, frame and document stay in step. When the range is gone, data-link and
// web table frames go with it; a query table's frame stays, unlinked, showing its windows. A
// title band like the version frame's shows the table's name and a refresh button, whose refresh
// runs later through a "Frame Notify" task.
#pragma once

#include "draw/drdocframe.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class DRcFrameNotifyTask;

// Bits of a table frame's flags.
enum : uint32_t {
    kDRTableBandBelow = 1u << 0,  // the title band lies under the range
    kDRTableHasTitle = 1u << 1,
    kDRTableStripBottom = 1u << 2,  // a separator strip above the bottom band (stored records only)
    kDRTableStripRight = 1u << 3,  // one left of the right band
    kDRTableFlags = 0xF,
};

class DRcLinkedTableFrame : public DRcDocumentFrame {
public:
    // Without documents, view flag 1, the border shown with the band on top (a title band for
    // every kind but data-link tables); linked to the range when one is given.
    DRcLinkedTableFrame(TKcSafeObj* range, TKClassId kind, uint16_t mode);
    ~DRcLinkedTableFrame() override;  // stops listening, the range goes

    // Stops listening, the range released undoably, then the document frame's.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // the listener part, then the hosting frame's
    // With a shown border or a range, only the band is hit; else the object's test.
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;
    bool InRect(WGLHCTX view, const DRRect& r, bool intersect, bool force) override;
    // The hosting level's move; with a range the range moves with the frame, its size kept.
    void MoveTo(int32_t x, int32_t y, uint16_t zone) override;
    // The hosting level's; with a range the cells under the new inner rectangle become it.
    void SetCorner(int32_t x, int32_t y, uint16_t zone) override;
    // The document frame's; with a range every member view is hidden and disabled.
    void MakeMemberView(DRcDrawView* view) override;
    // The cells moved: the frame follows its anchors, then fits its range's rectangle again.
    void AnchorsMoved(uint16_t zone) override;
    // The bounds, band and all: deleting the range's rows leaves the frame to what the range
    // tells it, since its band lies outside them.
    DRRect AnchoredRect() const override { return GetTransformedBounds(true); }
    // The document frame's record, whether a range is linked and its extent (first row, first
    // column, first sheet, last row, last column, last sheet), the frame flags.
    void SaveFields(DRStream* stream) override;
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;
    // The older format keeps no data-link or web table (a web table's loss is warned of);
    // a query table is written in its older layout.
    bool WantsSave(DRStream* stream) const override;

    // DRTableFrameSetRange: stops listening to the old range, the new one replaces it
    // (undoably), joins its document and is listened to; the frame fits it and is repainted.
    void SetRange(TKcSafeObj* range, uint16_t zone);
    // DRTableFrameSetRangeFromExtent: nothing when the range has the extent already; the linked
    // range moved to it, or a new worksheet range over it in the worksheet's document.
    void SetRangeFromExtent(const uint16_t extent[6], uint16_t zone);
    // After the drawing was read: the range of the stored extent, its first cell the one under
    // the inner rectangle, its size kept; nothing when none was stored.
    void LinkStoredRange();
    // A "Frame Notify" task that refreshes the table later; 1.
    virtual uint32_t ScheduleNotify();
    // Run mode: a primary press on the refresh button marks it (a protected frame takes the
    // press and does nothing); a release on the marked button schedules one refresh, elsewhere
    // nothing. The secondary button is left to the view.
    uint32_t RunButtonDown(DRcDrawView* view, bool right, WGLPOINT point);
    uint32_t RunButtonUp(DRcDrawView* view, bool right, WGLPOINT point);
    // The pointing cursor over the refresh button (none while open in place), else 0.
    uint32_t RunHover(WGLPOINT point) const;

    TKcSafeObj* Range() const { return range.object; }
    const char* Title();  // the object's name, "" without one
    DRRect TitleRect() const;  // empty when narrower than 360
    DRRect ButtonRect() const;  // only with a shown border and a title band
    uint32_t TableFlags() const { return frameFlags; }

    TKPtrCell range;
    uint16_t lastExtent[6] = {};  // {first column, row, sheet, last column, row, sheet} as last read
    int32_t buttonPressed = 0;
    DRcFrameNotifyTask* pendingNotify = nullptr;  // the task not yet run; it goes with the frame

protected:
    // Unlinked the member windows; the bands in the border colour, outlined; the title and the
    // refresh button on the title band; the stored separator strips.
    void Paint(WGLHCTX ctx) override;

private:
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(DRcLinkedTableFrame* frame) : frame_(frame) {}
        TKcObject* GetNamedObject() override { return frame_; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    private:
        DRcLinkedTableFrame* frame_;
    };

    void Listen();
    void StopListening(uint16_t zone);
    void RangeGone();
    void Refit(uint16_t zone);
    void PlaceBand(uint16_t zone);
    void ShowMembers(bool on);
    DRRect TitleBand() const;
    bool ReadExtent(uint16_t out[6]) const;

    Listener listener_{this};
    uint32_t frameFlags = 0;
    bool storedRange_ = false;  // a range extent was read and waits to be linked
    bool following_ = false;
    char title_[283] = {};
};

// Every table frame of the model links the range its record stored.
void DRLinkStoredTableRanges(DRcDrawMViewDSet* model);
