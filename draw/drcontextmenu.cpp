// The drawing's popup shown on the release of a right-button press on an object.
#include "draw/drcontextmenu.h"

#include "draw/drtracker.h"
#include "framework/ids/ids.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwmenu.h"

uint16_t DRActMenuUp(TKSMContext* ctx, TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackMouseContext(event);
    if (!c) return 0;
    if (!(c->buttons & kTKButtonRight)) {
        ctx->target = kDRStateMenuPending;
        return 1;
    }
    // The capture goes before the popup's own loop takes the mouse.
    if (c->active) DRTrackEnd(c);
    ctx->target = kDRStateIdle;
    TKShowPopupMenu(0, kDRPopupObject, 0);
    return 1;
}
