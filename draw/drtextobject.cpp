// Text objects: the text's block, painting, the editor window and editing in place.
#include "draw/drtextobject.h"

#include "draw/drbuttonface.h"
#include "draw/drgeometry.h"
#include "draw/drmodel.h"
#include "draw/drstreamfields.h"
#include "draw/drtexteditor.h"
#include "draw/drview.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwpaint.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Keeps an object's text in one pool block, paints it clipped inside the frame and lends it to a
// hosted edit window while the user types. Changes made by SetLabel go through Reserve, which
// readies a cleared block and logs the old one for undo before the new bytes are copied in.
// Editing runs CreateEditor, then SetEditing(true). The end notice comes back through MemberNotice
// to EditorEvent, which sends changed text through the caption property and hides the window.
// LoadFields fills the block directly, with no undo or notices.
constexpr int32_t kLeastBlock = 32;
constexpr uint32_t kTextBytes = 0x7FFF;  // a stored text is at most a record long
constexpr uint32_t kPageTextFormat = DT_EXPANDTABS;
constexpr uint32_t kTextFormat = DT_EXPANDTABS | DT_WORDBREAK;
constexpr uint16_t kCharBackspace = 8, kCharTab = 9;

WGLRECT AsRect(const DRRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

DRcTextObject::DRcTextObject(const char* initial, const DRRect& rect, uint16_t style, uint16_t textStyle,
                             TKClassId kind, uint16_t mode)
    : DRcTextBearing(kind, rect, style, textStyle, mode)
{
    flags = (flags & ~kDRFlagLiveParts) | kDRFlagHearsParts | kDRFlagEditsText;
    renderBits = 3;
    if (!initial) return;
    // The drawn flag is off while SetLabel runs. Each of the two changes to flags has its own save
    // before it, so undo can step back through both states.
    TKUndoSaveWord(&flags, UndoZone());
    flags &= ~kDRFlagDrawn;
    SetLabel(initial);
    TKUndoSaveWord(&flags, UndoZone());
    flags |= kDRFlagDrawn;
}

// Releases the block outright, without the undo log. After UndoableDelete text is null, so the
// block already given to TKUndoFree is not released a second time.
DRcTextObject::~DRcTextObject() { TKMemFree(text); }

void DRcTextObject::UndoableDelete()
{
    if (text) {
        // The pointer is saved before it is cleared, so that undo can put it back. capacity is
        // left alone and so fits the block again once the pointer is restored.
        TKUndoSavePointer(reinterpret_cast<void**>(&text), kTKUndoMode);
        TKUndoFree(text, kTKUndoMode);
        text = nullptr;
    }
    DRcTextBearing::UndoableDelete();
}

// Leaves text pointing to a zeroed block of at least size bytes, the terminator counted by the
// caller. The block grows when too small and never shrinks: 6 bytes ask for a block of 32, 40 then
// replace it with one of exactly 40, and a later 33 reuses those 40.
void DRcTextObject::Reserve(int32_t size)
{
    const uint16_t zone = UndoZone();
    if (capacity < size) {
        const int32_t bytes = std::max(size, kLeastBlock);
        auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(bytes), 0, kTKCleanupKeep));
        if (zone && !TKUndoIsSuspended()) TKUndoLogAlloc(block);
        TKUndoSavePointer(reinterpret_cast<void**>(&text), zone);
        // With an undo zone the old block goes to the log, since undo may bring its pointer back;
        // without one nobody else needs it and it is freed at once.
        if (text) {
            if (zone)
                TKUndoFree(text, zone);
            else
                TKMemFree(text);
        }
        TKUndoSaveWord(reinterpret_cast<uint32_t*>(&capacity), zone);
        text = block;
        capacity = bytes;
    } else if (zone && !TKUndoIsSuspended()) {
        // A reused block is overwritten in place, so its whole contents are saved before the
        // clearing below.
        TKUndoSaveBlock(text, size_t(capacity), true);
    }
    // Clears the full capacity, not just the size asked for, so nothing of a longer earlier text
    // remains behind the new terminator.
    std::memset(text, 0, size_t(capacity));
}

void DRcTextObject::SetLabel(const char* value)
{
    // An object that is not editable keeps its old text silently: no repaint and no notice. This
    // holds for the constructor's initial text too.
    if (!(flags & kDRFlagEditable)) return;
    // Invalidated here for the old look and again at the end for the new one.
    InvalidateShown();
    ScheduleRefresh();
    char* expanded = DRExpandTabs(value);
    // Without an expanded copy the caller's string is used as it is, and null becomes an empty
    // string, so text is never null after a successful set.
    const char* shown = expanded ? expanded : (value ? value : "");
    Reserve(int32_t(std::strlen(shown) + 1));
    std::memcpy(text, shown, std::strlen(shown) + 1);
    TKMemFree(expanded);
    ApplyCaption();
    PostNotice(kDRCaptionChanged, 0);
    InvalidateShown();
}

WGLBBOX DRcTextObject::DeviceRect(DRcDrawView* view, bool modelUnits)
{
    DRRect r = UprightInnerRect();
    if (view && !OneLine()) {
        // Two points on each side, at 20 units per point when there is no model: 40 units, so a
        // width of 1000 becomes 920. PaintText uses the same margin, which keeps the editor over
        // the painted text.
        const int32_t points = 2 * (model ? int32_t(model->unitsPerPoint) : 20);
        r = {r.left + points, r.top + points, r.right - points, r.bottom - points};
    }
    WGLRECT rect = AsRect(r);
    if (view && !modelUnits) {
        const WGLPOINT a = view->ToWindow({r.left, r.top}), b = view->ToWindow({r.right, r.bottom});
        // The corners are sorted again after the mapping, so the rectangle stays upright even if
        // the window's axes run the other way.
        rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    WGLBBOX box{};
    WGLRectToBBox(&rect, &box);
    return box;
}

void DRcTextObject::Paint(WGLHCTX ctx)
{
    // The fill and text come first and the frame last, so the border is drawn over them.
    PaintUpright(ctx,
                 [](DRcHostingObject* self, WGLHCTX c) { static_cast<DRcTextObject*>(self)->PaintText(c); });
    PaintFrame(ctx);
}

void DRcTextObject::PaintText(WGLHCTX ctx)
{
    const WGLRECT inner = AsRect(UprightInnerRect());
    WGLRect(ctx, &inner, uint32_t(uint16_t(renderBits)), GetStyleId());
    // The background above is painted even for an empty text; only the clipping and drawing are
    // skipped.
    if (!text || !*text) return;
    WGLRECT area = inner;
    if (!OneLine()) {
        const int32_t points = 2 * (model ? int32_t(model->unitsPerPoint) : 20);
        area = {inner.x1 + points, inner.y1 + points, inner.x2 - points, inner.y2 - points};
    }
    WGLHRGN old = WGLGetClipRgn(ctx);
    WGLHRGN clip = WGLCreateRgn(ctx, &area);
    // An existing clip is combined with the text area instead of being replaced. The old region is
    // set back before the new one is destroyed, so the context never holds a destroyed region.
    if (old) WGLCombineRgn(clip, clip, old, 1);
    WGLSetClipRgn(ctx, clip);
    WGLDrawText(ctx, text, -1, &area, OneLine() ? kPageTextFormat : kTextFormat, BearingStyle());
    WGLSetClipRgn(ctx, old);
    WGLDestroyRgn(clip);
}

DRcTextEditWindow* DRcTextObject::Editor() const
{
    // Only the first member is looked at, and a first member of another type gives null.
    return MemberCount() ? dynamic_cast<DRcTextEditWindow*>(MemberView(0)) : nullptr;
}

void DRcTextObject::CreateEditor(DRcDrawView* view)
{
    if (!view) return;
    const bool journals = flags & kDRFlagJournals;
    // Journaling is off while the editor is built, and the state found on entry is put back at the
    // end, not simply turned on.
    SetJournaling(false);
    // Editor() sees only member 0, so the old members must go before the new window is added.
    if (MemberCount()) RemoveMembers(nullptr, 0);
    WGLBBOX box = DeviceRect(view, false);
    int32_t width = 0, height = 0;
    TKWindowOuterSize(view, &width, &height);
    box = DRTextEditorBox(box, {0, 0}, {width, height}, OneLine());
    const WGLRECT rect{box.x, box.y, box.x + box.width, box.y + box.height};
    auto* editor = new (kTKAllocUnmanaged, kTKGeneralPool)
        DRcTextEditWindow(view, rect, OneLine() ? uint32_t(kDREditorEnterEnds) : 0u, kTKAllocUnmanaged);
    AddMember(editor, view);
    TKEditSetText(editor, text ? text : "", 0);
    if (model) {
        // A local id is passed by address, so the editor takes whichever style id the call leaves
        // there while the object's own field is not written.
        WSMID id = BearingStyle();
        const WSMELEMVALUE shown[] = {{kWsmAlign, 1}, {kWsmWrap, 0}, {kWsmSpill, 1}, {WSM_END, 0}};
        WSMSubscribe(model->StyleManager(), id, 1);
        WSMElemSetMulti(model->StyleManager(), &id, shown, 1);
        editor->textStyle = id;
        editor->faceStyle = GetStyleId();
    }
    if (OneLine()) TKEditSelect(editor, 0, text ? int32_t(std::strlen(text)) : 0, 0);
    SetJournaling(journals);
}

void DRcTextObject::SetEditing(bool on)
{
    DRcTextEditWindow* editor = Editor();
    if (IsEditing() == on || !editor) return;
    if (on) {
        editor->Show(1);
        TKSetFocus(editor, 0);
        flags |= kDRFlagActiveInPlace;
        return;
    }
    // Cleared before the focus moves: an end notice raised by that move then finds IsEditing()
    // false in EditorEvent and cannot commit twice.
    flags &= ~kDRFlagActiveInPlace;
    // The focus goes back to the parent only if the editor still has it; a focus already moved
    // elsewhere stays there.
    if (TKGetFocus() == editor && editor->parent) TKSetFocus(editor->parent, 0);
    editor->Show(0);
}

void DRcTextObject::EditorEvent(const TKEventRecord* e)
{
    // The focus the end of editing moves away commits nothing more.
    const bool end = e->notice.value == kTKNoticeControlKey && e->notice.classBit == kTKNoticeEnd;
    if (!end || !IsEditing()) return;
    DRcTextEditWindow* editor = Editor();
    // Nonzero notice data means commit, zero means cancel; both reach SetEditing(false) below.
    if (e->notice.data && editor) {
        char* edited = TKEditGetTextBlock(editor, kTKEditDataText);
        const char* now = edited ? edited : "";
        // Unchanged text opens no undo step. A missing block on either side compares as an empty
        // string.
        if (std::strcmp(now, text ? text : "") != 0) {
            TKValue value;
            TKValueInitRecord(&value);
            TKValueSetString(&value, now, 0);
            TKUndoBeginStep(0, kTKStepUndoable, true);
            captionPart.CaptionProperty(0, &value, kDRPropertySet);
            TKUndoEndStep();
            TKValueClear(&value);
        }
        TKMemFree(edited);
    }
    SetEditing(false);
}

uint32_t DRcTextObject::MemberNotice(TKcLinkIface*, uint32_t, uintptr_t data)
{
    auto* e = reinterpret_cast<const TKEventRecord*>(data);
    if (e && e->kind == kTKEventNotice) EditorEvent(e);
    return 0;
}

void DRcTextObject::SaveFields(DRStream* st)
{
    DRcTextBearing::SaveFields(st);
    DRPutString(st, text);
}

void DRcTextObject::LoadFields(DRStream* st, DRcDrawMViewDSet* model)
{
    DRcTextBearing::LoadFields(st, model);
    std::vector<char> buffer(kTextBytes);
    char* read = buffer.data();
    // A failed read leaves text null and capacity 0. Otherwise the block fits exactly: "abc" takes
    // 4 bytes, below the usual 32, so a longer label makes Reserve allocate anew.
    if (DRGetString(st, read, kTextBytes)) {
        const size_t n = std::strlen(read) + 1;
        capacity = int32_t(n);
        text = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(n), 0, kTKCleanupKeep));
        std::memcpy(text, read, n);
    }
}

DRcTextObject* DRTextToEdit(DRcDrawMViewDSet* model)
{
    if (!model || model->selection.Count() != 1) return nullptr;
    auto* object = dynamic_cast<DRcTextObject*>(model->selection.ObjectAt(0));
    if (!object || !(object->flags & kDRFlagEditsText) || object->IsProtected() || object->IsEditing())
        return nullptr;
    return object;
}

DRcTextObject* DRBeginTextEditing(DRcDrawView* view)
{
    DRcTextObject* object = view ? DRTextToEdit(view->Model()) : nullptr;
    if (!object) return nullptr;
    // A fresh editor is made for each edit, so its text, place and style match the object as it is
    // now.
    object->CreateEditor(view);
    object->SetEditing(true);
    return object->IsEditing() ? object : nullptr;
}

bool DRTextTypeInto(DRcDrawView* view, const TKEventRecord* e)
{
    if (!(e->key.flags & kTKKeyHasChar)) return false;
    const uint16_t c = e->key.character;
    if (c == kCharBackspace || c == kCharTab) return false;
    DRcTextObject* object = DRBeginTextEditing(view);
    if (!object) return false;
    // The low byte goes first and the high byte second. For 0x0041 the second byte is zero and
    // ends the string after "A".
    const char typed[3] = {char(c & 0xFF), char(c >> 8), '\0'};
    TKEditInsertText(object->Editor(), typed);
    return true;
}
