// Buttons: their texts and data, their push-button windows, the click, their record level.
#include "draw/drbutton.h"

#include "draw/drbuttonface.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drview.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdispatch.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxtext.h"
#include "sheet/model/shstream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// LoadFields reads a caption string only from records dated after this value; a record dated
// exactly 961001 is taken to hold none.
constexpr uint32_t kDateCaptionStored = 961001;
// The caption's text zone: its own alignment.
constexpr uint32_t kCaptionAlign = 4;

// A copy in the general pool, logged so that undo frees it again.
char* Copy(const char* text, size_t n, uint16_t zone)
{
    // One byte more than n is taken for the closing zero, so text need not be terminated at n.
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n + 1), 0, kTKCleanupKeep));
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    if (zone && !TKUndoIsSuspended()) TKUndoLogAlloc(copy);
    return copy;
}

// The block goes with undo's record when there is one, else at once.
void Drop(void** block, uint16_t zone)
{
    // The pointer is saved before the field is cleared, so undo finds the old block again. Without
    // a zone nothing can bring it back and it is freed at once.
    TKUndoSavePointer(block, zone);
    if (*block) {
        if (zone)
            TKUndoFree(*block, zone);
        else
            TKMemFree(*block);
    }
    *block = nullptr;
}

void Replace(char** field, const char* text, size_t limit, uint16_t zone)
{
    // The copy is made before the old block is dropped, so text may point into the field's own
    // block. A limit of 850 cuts 900 characters to 850 in a block of 851 bytes; null text leaves
    // the field null.
    char* copy = text ? Copy(text, std::min(std::strlen(text), limit), zone) : nullptr;
    Drop(reinterpret_cast<void**>(field), zone);
    *field = copy;
}

}  // namespace

DRcButton::DRcButton(const char* label, const DRRect& rect, uint16_t mode)
    : DRcTextBearing(kDRButtonKind, rect, kDRStyleDefault, kDRStyleDefault, mode)
{
    flags |= kDRFlagHearsParts;
    renderBits = 0;
    if (!label) return;
    // The button counts as not drawn while SetLabel runs, since that asks for repainting and a
    // refresh. SetLabel does nothing unless the editable flag is already set by then.
    flags &= ~kDRFlagDrawn;
    SetLabel(label);
    flags |= kDRFlagDrawn;
}

DRcButton::~DRcButton()
{
    // The credits are stopped before the texts go. The blocks are freed directly here, without the
    // undo log; fields already emptied by UndoableDelete are null.
    DRCreditsStop(credits);
    TKMemFree(caption);
    TKMemFree(secondText);
    TKMemFree(data);
}

void DRcButton::UndoableDelete()
{
    DRCreditsStop(credits);
    // Drop also nulls the fields, so the destructor does not free again blocks that undo may still
    // hold.
    Drop(reinterpret_cast<void**>(&caption), kTKUndoMode);
    Drop(reinterpret_cast<void**>(&secondText), kTKUndoMode);
    Drop(&data, kTKUndoMode);
    DRcTextBearing::UndoableDelete();
}

void* DRcButton::CastTo(TKClassId id)
{
    // For this trait the hyperlink part is asked first, ahead of whatever the base level would
    // answer; for any other id it comes last.
    if (id == kDRTraitDrawEvents) return link.CastTo(id);
    if (void* answer = DRcTextBearing::CastTo(id)) return answer;
    return link.CastTo(id);
}

DRcDrawObject* DRcButton::HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view)
{
    // Counts only while the button has at least one window; otherwise the usual test of the
    // text-bearing level decides.
    if (IsVisible() && MemberCount() && DRPointInRect(point, UprightInnerRect())) {
        *distance = 0;
        return this;
    }
    return DRcTextBearing::HitTest(point, distance, hitContext, view);
}

bool DRcButton::HasStyleProperty(uint16_t e)
{
    if (e == 12 || e == 13 || e == 62 || e == 72 || e == 74) return false;
    return DRcTextBearing::HasStyleProperty(e);
}

void DRcButton::SetLabel(const char* text)
{
    if (!(flags & kDRFlagEditable)) return;
    // Invalidated before and after the change, so that both the old and the new look are covered.
    InvalidateShown();
    ScheduleRefresh();
    char* expanded = DRExpandTabs(text);
    // A null result from DRExpandTabs means the text is used as it came. The limit passed on is
    // the text's own length, so a caption is not cut, unlike the second text.
    const char* shown = expanded ? expanded : text;
    Replace(&caption, shown, shown ? std::strlen(shown) : 0, UndoZone());
    TKMemFree(expanded);
    ApplyCaption();
    InvalidateShown();
}

void DRcButton::SetSecondText(const char* text)
{
    if (!(flags & kDRFlagEditable)) return;
    // The second text is not part of the painted face, so nothing is invalidated.
    Replace(&secondText, text, kDRSecondTextLimit, UndoZone());
}

void DRcButton::SetData(const void* source, int32_t length)
{
    const uint16_t zone = UndoZone();
    // Pointer and length are saved together, since undo must bring back a pair that matches.
    TKUndoSavePointer(&data, zone);
    TKUndoSaveWord(reinterpret_cast<uint32_t*>(&dataLength), zone);
    void* block = nullptr;
    // The new block is filled before the old one is freed, so source may lie within the current
    // data. A null source or a length of 0 or less leaves no data and a length of 0.
    if (source && length > 0) {
        block = TKMemAlloc(kTKGeneralPool, uint32_t(length), 0, kTKCleanupKeep);
        std::memcpy(block, source, size_t(length));
        if (zone && !TKUndoIsSuspended()) TKUndoLogAlloc(block);
    }
    // The old block stays: undo puts its pointer back.
    if (!zone) TKMemFree(data);
    data = block;
    dataLength = block ? length : 0;
}

void DRcButton::MakeMemberView(DRcDrawView* view)
{
    // Does nothing for a null view or one that already has its window, so it can be called
    // repeatedly without making duplicates.
    if (!view || FindMember(view) >= 0) return;
    uint32_t style = IsVisible() ? uint32_t(kTKStyleVisible) : 0u;
    if (!(flags & kDRFlagMembersActive)) style |= kTKStyleDisabled;
    auto* window =
        new (kTKAllocUnmanaged, kTKGeneralPool) DRcPushButtonWindow(this, view, MemberRect(view), style);
    AddMember(window, view);
    // The constructor passes on the label but not this style, which PaintBackground needs for the
    // caption.
    window->textStyle = BearingStyle();
}

uint32_t DRcButton::MemberNotice(TKcLinkIface*, uint32_t, uintptr_t data)
{
    auto* e = reinterpret_cast<const TKEventRecord*>(data);
    // The event pointer may be null, and other notices from the window are ignored; the answer is
    // 0 in every case.
    if (e && e->kind == kTKEventNotice && e->notice.value == kTKNoticeButton &&
        e->notice.classBit == kTKNoticeButtonClicked)
        Click();
    return 0;
}

void DRcButton::Click()
{
    if (DRCreditsTriggered(caption, link.data.kind, VRDHyperlinkText(&link.data))) {
        // While credits already run, or when no window exists to show them over, the click still
        // ends here and the link is not pressed.
        if (!credits && MemberCount())
            new (kTKAllocUnmanaged, kTKGeneralPool) DRcCreditsTask(MemberView(0), &credits);
        return;
    }
    link.Press();
}

void DRcButton::SaveFields(DRStream* st)
{
    DRcTextBearing::SaveFields(st);
    DRPutString(st, caption);
    // The second text as a block after the record, in a continuation the caller closes.
    const int32_t n = secondText ? int32_t(std::strlen(secondText) + 1) : 0;
    DRPutI16(st, n);
    // The block lies between records: the current one is ended first and a continuation begun
    // afterwards, even when there is no block. LoadFields must follow the same order.
    st->s->End();
    if (n) TKArchiveWriteBlock(st->s->archive, secondText, uint32_t(n));
    st->s->Begin(kDRTagContinuation);
}

void DRcButton::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRcTextBearing::LoadFields(st, model);
    // One buffer serves both texts and holds the longest second text with its closing zero, 851
    // bytes.
    char read[kDRSecondTextLimit + 1] = {};
    // The date is tested first, so that nothing is read from the stream for a record without a
    // caption. An empty caption stays null. Both texts are assigned without freeing earlier ones,
    // so this expects a newly made button.
    if (st->s->date > kDateCaptionStored && DRGetString(st, read, sizeof read) && read[0])
        caption = Copy(read, std::strlen(read), 0);
    const int32_t n = DRGetI16(st);
    // The length is checked before the read, because the block goes straight into the fixed
    // buffer.
    if (n < 0 || uint32_t(n) > sizeof read) DRStreamRefuse();
    st->s->End();
    if (n) {
        TKArchiveReadBlock(st->s->archive, read, uint32_t(n));
        // The last byte must be zero, which keeps the strlen below within the bytes read.
        if (read[n - 1] != '\0') DRStreamRefuse();
        secondText = Copy(read, std::strlen(read), 0);
    }
    st->s->Begin(kDRTagContinuation);
}

DRcPushButtonWindow::DRcPushButtonWindow(DRcButton* button, DRcDrawView* view, const WGLBBOX& box,
                                         uint32_t style)
    : TKcButton(style, static_cast<TKcWindow*>(view), static_cast<TKcWindow*>(view), nullptr, 0, box.x, box.y,
                box.width, box.height, 0, kTKButtonStateNonLatching, button->GetLabel(), kTKAllocUnmanaged),
      button(button),
      view(view)
{
}

DRcPushButtonWindow::~DRcPushButtonWindow()
{
    // Only the window that the credits run over ends them; closing the same button's window in
    // another view leaves them running.
    if (button->credits && button->credits->window == this) DRCreditsStop(button->credits);
}

bool DRcPushButtonWindow::ForView() const
{
    // Asked afresh for each event, so selecting or deselecting the button changes who gets the
    // next one.
    return view->CanEdit() && button->model && button->model->selection.Contains(button);
}

uint32_t DRcPushButtonWindow::Route(TKEventRecord* e, BaseHandler base)
{
    // The credits come before the selection test, and the event that ends them is used up: neither
    // the view nor the push button sees it.
    if (button->credits) {
        DRCreditsStop(button->credits);
        return 1;
    }
    if (ForView()) return GiveToView(e);
    return base(this, e);
}

uint32_t DRcPushButtonWindow::GiveToView(TKEventRecord* e)
{
    auto* to = static_cast<TKcWindow*>(view);
    const bool mouse = e->kind == kTKEventMouseDown || e->kind == kTKEventMouseUp ||
                       e->kind == kTKEventMouseMove || e->kind == kTKEventDoubleClick;
    // The record belongs to the caller, so the point and target are put back after the view has
    // handled it.
    const int32_t x = e->mouse.x, y = e->mouse.y;
    TKcWindow* target = e->target;
    // A mouse point is the window's own: the window lies at its place in the view.
    if (mouse) {
        // With the window at (40, 20) in the view, a point (5, 3) becomes (45, 23). The window's
        // fields need this-> because the locals x and y hide them.
        e->mouse.x += this->x;
        e->mouse.y += this->y;
    }
    e->target = to;
    const uint32_t answer = TKWindowDispatchEvent(to, e);
    e->mouse.x = x;
    e->mouse.y = y;
    e->target = target;
    return answer;
}

uint32_t DRcPushButtonWindow::OnMouseDown(TKEventRecord* e)
{
    // The qualified call inside the lambda is not virtual. A member pointer to OnMouseDown would
    // dispatch back to this override and recurse without end; the handlers below do the same.
    return Route(e, [](DRcPushButtonWindow* w, TKEventRecord* ev) { return w->TKcButton::OnMouseDown(ev); });
}
uint32_t DRcPushButtonWindow::OnMouseUp(TKEventRecord* e)
{
    return Route(e, [](DRcPushButtonWindow* w, TKEventRecord* ev) { return w->TKcButton::OnMouseUp(ev); });
}
uint32_t DRcPushButtonWindow::OnDoubleClick(TKEventRecord* e)
{
    return Route(e,
                 [](DRcPushButtonWindow* w, TKEventRecord* ev) { return w->TKcButton::OnDoubleClick(ev); });
}
uint32_t DRcPushButtonWindow::OnKeyDown(TKEventRecord* e)
{
    return Route(e, [](DRcPushButtonWindow* w, TKEventRecord* ev) { return w->TKcButton::OnKeyDown(ev); });
}
uint32_t DRcPushButtonWindow::OnKeyUp(TKEventRecord* e)
{
    return Route(e, [](DRcPushButtonWindow* w, TKEventRecord* ev) { return w->TKcButton::OnKeyUp(ev); });
}
uint32_t DRcPushButtonWindow::OnKey(TKEventRecord* e)
{
    return Route(e, [](DRcPushButtonWindow* w, TKEventRecord* ev) { return w->TKcButton::OnKey(ev); });
}

uint32_t DRcPushButtonWindow::OnPaint(TKEventRecord*)
{
    // The face is painted straight away and the base class's OnPaint is not called. Without a
    // context there is nothing to end, and the event still counts as handled.
    WGLHCTX ctx = BeginPaint(nullptr);
    if (!ctx) return 1;
    PaintBackground(ctx);
    EndPaint(ctx);
    return 1;
}

void DRcPushButtonWindow::PaintBackground(WGLHCTX ctx)
{
    // The caption's style is one of the drawing's.
    const WSMHANDLE own = WGLGetStyleMgr(ctx);
    // The manager is switched before the text is measured and drawn, as textStyle belongs to the
    // drawing, and the context's own is put back at the end.
    if (button->model) WGLSetStyleMgr(ctx, button->model->StyleManager());
    const bool pressed = buttonState & (kTKButtonStateLook | kTKButtonStateOn);
    DRPaintBevel(ctx, {0, 0, width, height}, pressed, faceStyle);
    if (text) {
        // A width of 0 stands for a caption not yet measured, so measuring waits for the first
        // paint that has a context.
        if (textWidth == 0) TKControlMeasureText(this, ctx);
        const int32_t shift = pressed ? 1 : 0;
        // A caption 40 wide in a window 100 wide runs from 30 to 70, or 31 to 71 while pressed.
        // One wider than the window gets a negative start and sticks out evenly on both sides.
        WGLRECT box{(width - textWidth) / 2 + shift, (height - textHeight) / 2 + shift, 0, 0};
        box.x2 = box.x1 + textWidth;
        box.y2 = box.y1 + textHeight;
        WGLTextZone(ctx, text, -1, &box, 0, 0, kCaptionAlign, textStyle);
    }
    WGLSetStyleMgr(ctx, own);
}

uint32_t DRcPushButtonWindow::OnMouseMove(TKEventRecord* e)
{
    // Does not go through Route, so merely moving the mouse leaves running credits alone.
    if (ForView()) return GiveToView(e);
    return TKcButton::OnMouseMove(e);
}
