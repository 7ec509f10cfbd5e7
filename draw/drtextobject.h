// Text objects (DRcTextObject): the text controls of a drawing (kind 0x29130016) and the
// one-line texts the print layout places on pages (kind 0x29130023). The text, also the
// caption, is kept in a block of its own (tabs as four blanks), painted inside the frame,
// and edited in place through an edit window over the object that it hosts as its member
// view while the user types: hidden, not destroyed, between edits.
#pragma once

#include "draw/drtextbearing.h"

#include <cstdint>

class DRcDrawView;
class DRcTextEditWindow;
class TKEventRecord;

class DRcTextObject : public DRcTextBearing {
public:
    // DRTextObjectCtor: the text (or null) set while the object is not yet drawn.
    DRcTextObject(const char* text, const DRRect& rect, uint16_t style, uint16_t textStyle, TKClassId kind,
                  uint16_t mode);
    ~DRcTextObject() override;  // the text goes with it

    void UndoableDelete() override;  // the text through the undo log, then the frame's
    const char* GetLabel() const override { return text; }
    // DRTextSet: only while editable; tabs as four blanks, the windows told, the listeners of
    // its caption told; undoable.
    void SetLabel(const char* text) override;
    // DRTextDeviceRect: the inner rectangle kept upright; in a view two points smaller on
    // every side (not for a page text) and in the view's device units unless model units are
    // asked for.
    WGLBBOX DeviceRect(DRcDrawView* view, bool modelUnits);
    // DRTextCreateEditor: an editor window over the object in the view (the old members go),
    // holding the text in its style; a page text's whole text selected and ended by Enter.
    void CreateEditor(DRcDrawView* view);
    // DRTextSetEditing: the editor shown with the focus, or hidden with the focus back to the
    // view; nothing when it already is as asked or there is no editor.
    void SetEditing(bool on);
    bool IsEditing() const { return flags & kDRFlagActiveInPlace; }
    DRcTextEditWindow* Editor() const;  // the first member view, null when none
    // DRTextEditorEvent: a commit sets the edited text as the caption, one undo step when it
    // changed; commit and cancel end the editing.
    void EditorEvent(const TKEventRecord* event);
    uint32_t MemberNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    void MakeMemberView(DRcDrawView*) override {}  // the editor is made only to edit

    void SaveFields(DRStream* stream) override;  // the text-bearing level, then the text
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    char* text = nullptr;  // general pool
    int32_t capacity = 0;  // of the text's block; at least 32 once set, the text's size once read

protected:
    // The inner rectangle in the drawing bits and style, the text clipped to it, the border.
    void Paint(WGLHCTX ctx) override;

private:
    void PaintText(WGLHCTX ctx);  // upright
    void Reserve(int32_t size);
    bool OneLine() const { return kind == kDRPageTextKind; }
};

// The text object that would be edited in place in the model: the one selected object, when
// it takes text, is not protected and is not being edited already; null otherwise.
DRcTextObject* DRTextToEdit(DRcDrawMViewDSet* model);
// Starts editing that object in the view: the object, null when there is none.
DRcTextObject* DRBeginTextEditing(DRcDrawView* view);
// A character typed in the view (not Backspace or Tab) starts editing that object and is its
// first typing; false when nothing takes it.
bool DRTextTypeInto(DRcDrawView* view, const TKEventRecord* event);
