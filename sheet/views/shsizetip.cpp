// The size tip of the worksheet view: a small window that shows the width or height of a band
// being resized (or a column or row label), placed by its type over the view.
#include "sheet/views/shheadingmouse.h"

#include "core/formula/fmaddress.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwshow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxtext.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shsheetview.h"

#include <cstdio>
#include <cstring>
#include <string>

// The tip window: its text in a framed box.
class SHcSizeTip final : public TKcWindow {
public:
    explicit SHcSizeTip(TKcWindow* parent)
        : TKcWindow(kTKStyleLightweight, parent, parent, nullptr, 0, 0, 0, 1, 1, kTKModeNotNew | kTKModeBase)
    {
        classTag = "SzTp";
        CreateContext();  // the text is measured and drawn in a context of its own
        TKConstructed(this, kTKModeNotNew);
    }
    uint32_t OnPaint(TKEventRecord*) override
    {
        WGLHCTX ctx = BeginPaint(nullptr);
        const WGLRECT box{0, 0, width, height};
        WGLRect(ctx, &box, WGL_FILL | WGL_EDGE, WGL_STYLE_FACE);
        WGLTextAt(ctx, width / 2, height / 2, text.c_str(), int32_t(text.size()), 0x23, WGL_STYLE_TEXT);
        EndPaint(ctx);
        return 1;
    }
    // The text's extent on the tip's context; 0 by 0 without a text or a context.
    void Measure(int32_t* w, int32_t* h)
    {
        *w = *h = 0;
        if (!text.empty() && context)
            WGLGetTextExtentPoint(context, text.c_str(), int32_t(text.size()), WGL_STYLE_TEXT, w, h);
    }
    std::string text;
};

namespace {

constexpr size_t kTipTextLimit = 40;
constexpr uint32_t kKorea = 82;

bool Korea()
{
    TKWindowApp* app = TKGetWindowApp();
    return app && app->country == kKorea;
}

// In Korea the tip is first grown over its remembered place and taken away with the view
// repainted, so that no part of a taller input-method tip stays behind.
void TakeAwayGrown(SHWorksheetViewBase* view, SHcSizeTip* tip, int32_t unit)
{
    const WGLRECT& kept = view->tipRect;
    tip->Move(kept.x1, kept.y1 - 2 * unit, 0);
    tip->Resize(kept.x2 - kept.x1, kept.y2 - kept.y1 + 3 * unit, 0);
    TKWindowShow(tip, 0);
    tip->PlaceBehind(TKWindowLastChild(view));
    view->UpdateNow();
}

int32_t UnitOf(SHWorksheetViewBase* view)
{
    return view->worksheet ? SHMapStdUnit(view->worksheet, view->context) : 0;
}

std::string Word(uint32_t id)
{
    const char* s = TKLoadString(id, nullptr);
    return s ? std::string(s, strnlen(s, kTipTextLimit)) : std::string();
}

std::string TipText(uint32_t type, int32_t value)
{
    switch (type) {
    case kSHTipColumn: {
        char letters[8] = "", *cursor = letters;
        FMPutColumnLetters(&cursor, uint32_t(value));
        return Word(kStrTipColumn) + " " + letters;
    }
    case kSHTipRow:
        return Word(kStrTipRow) + " " + std::to_string(value + 1);
    case kSHTipWidth:
        return std::to_string(value) + " " + Word(value == 1 ? kStrTipCharacter : kStrTipCharacters);
    default:
        return std::to_string(value) + " " + Word(value == 1 ? kStrTipPoint : kStrTipPoints);
    }
}

}  // namespace

void SHViewShowSizeTip(SHWorksheetViewBase* view, uint32_t type, int32_t value)
{
    if (!view->sizeTip) view->sizeTip = new (kTKAllocUnmanaged, kTKGeneralPool) SHcSizeTip(view);
    SHcSizeTip* tip = view->sizeTip;
    tip->text = TipText(type, value);
    int32_t w = 0, h = 0;
    tip->Measure(&w, &h);
    const int32_t unit = UnitOf(view);
    if ((type == kSHTipColumn || type == kSHTipWidth) && unit > 0) w = (w / (3 * unit) + 1) * 3 * unit;
    w += 2 * unit;
    WGLRECT area{};
    view->CellAreaOrigin(&area);
    int32_t x = 0, y = 0;
    switch (type) {
    case kSHTipColumn:
        x = (view->width - w - unit) / 2;
        y = view->height - h - unit;
        break;
    case kSHTipRow:
        x = view->width - w - unit;
        y = (view->height - h - unit) / 2;
        break;
    case kSHTipWidth:
        x = area.x1 + (view->width - w - unit) / 2;
        y = area.y1 + unit;
        break;
    default:
        x = area.x1 + 6 * unit;
        y = area.y1 + (view->height - h - unit) / 2;
        break;
    }
    const bool korea = Korea();
    if (korea && tip->Visible() && w < view->tipRect.x2 - view->tipRect.x1) TakeAwayGrown(view, tip, unit);
    const WGLRECT& kept = view->tipRect;
    if (x != kept.x1 || y != kept.y1) tip->Move(x, y, 0);
    if (w != kept.x2 - kept.x1 || h != kept.y2 - kept.y1) tip->Resize(w, h, 0);
    view->tipRect = korea ? WGLRECT{x, y - 2 * unit, x + w, y + h - unit} : WGLRECT{x, y, x + w, y + h};
    if (!tip->Visible()) {
        tip->PlaceBehind(nullptr);  // the top of its siblings, over the panes
        TKWindowShow(tip, 1);
    }
    tip->UpdateNow();
}

void SHViewHideSizeTip(SHWorksheetViewBase* view)
{
    SHcSizeTip* tip = view->sizeTip;
    if (!tip || !tip->Visible()) return;
    if (Korea()) {
        TakeAwayGrown(view, tip, UnitOf(view));
        return;
    }
    TKWindowShow(tip, 0);
    tip->PlaceBehind(TKWindowLastChild(view));
    view->UpdateNow();
}

std::string SHSizeTipText(SHWorksheetViewBase* view)
{
    return view->sizeTip ? view->sizeTip->text : std::string();
}
