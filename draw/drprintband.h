// The drawing printed band by band as the print layout asks (the printable trait): the area of
// the printed objects, widened twice by their line width, cut into bands of the room the layout
// gives, row by row, each band one page view that shows only the objects marked for this print
// (flag bit 21).
#pragma once

#include "draw/drtypes.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkprintable.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
class DRcDrawProxy;

// The page view of one band: the model and the band's area in drawing units.
class DRcBandView final : public TKcViewData {
public:
    DRcBandView(DRcDrawMViewDSet* model, const DRRect& area);

    DRcDrawMViewDSet* model;
    DRRect area;
};

// Draws the band's marked objects on the context in twips, the band's top left at the page
// rectangle's (twips), clipped to it.
void DRPaintBandView(const DRcBandView* view, WGLHCTX context, const DRRect& page);

// DRPrintBand over the objects (one object, or the members of a set): the first request marks
// them and sets up the print state, each request gives the next band and answers 0x12, the last
// 1; the stop flag frees the state and answers 1. The band's page view goes to *band (unless
// the request asks for none), the model to *printed.
uint16_t DRPrintBand(DRcDrawMViewDSet* model, DRcDrawObject* const* objects, uint32_t count,
                     PRPageRequest* request, TKcViewData** band, TKcObject** printed);
// The objects' print marks go (end of a print).
void DRClearPrintMarks(DRcDrawMViewDSet* model);

// The print part of a drawn object's proxy: its bands, and the listeners of its refresh notice.
class DRcProxyPrintPart final : public PRcPrintable, public TKcLinkIface {
public:
    explicit DRcProxyPrintPart(DRcDrawProxy* proxy) : proxy_(proxy) {}
    uint16_t PrintPage(PRPageRequest* request, TKcViewData** band, TKcObject** printed) override;
    void StartWatching(TKcListenIface* listener) override;  // for notice 0x600000B
    void StopWatching(TKcListenIface* listener) override;  // and the object's print mark goes
    TKcObject* GetNamedObject() override;

private:
    DRcDrawProxy* proxy_;
};
