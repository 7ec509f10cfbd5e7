// Buttons (DRcButton, kind 0x29130015): a push-button window in each sheet view over the
// button's rectangle, which hands the mouse to the drawing view while the button is selected
// in an editable view (so that it is moved and sized like any drawn object) and is pressed
// otherwise. A click follows the button's hyperlink or runs its Click script, both handed to
// the shell through the hyperlink part, unless its label and link are those of the hidden
// credits screen. Tabs of its caption are kept as four blanks; a second text of at most 850
// characters and a block of data ride along.
#pragma once

#include "draw/drcredits.h"
#include "draw/drhyperlink.h"
#include "draw/drtextbearing.h"
#include "framework/windows/tkwbutton.h"

#include <cstdint>

class DRcButton;

inline constexpr uint32_t kDRSecondTextLimit = 850;

// The push-button window of a button in one sheet view.
class DRcPushButtonWindow : public TKcButton {
public:
    DRcPushButtonWindow(DRcButton* button, DRcDrawView* view, const WGLBBOX& box, uint32_t style);
    ~DRcPushButtonWindow() override;  // a credits screen over it ends

    // While the credits run, any click or key ends them. Else, while the button is selected
    // in an editable view, the mouse and keys go to that view; otherwise the push button's.
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    uint32_t OnMouseMove(TKEventRecord* event) override;
    uint32_t OnKeyDown(TKEventRecord* event) override;
    uint32_t OnKeyUp(TKEventRecord* event) override;
    uint32_t OnKey(TKEventRecord* event) override;
    // Its face: the push button paints nothing of its own.
    uint32_t OnPaint(TKEventRecord* event) override;
    // The bevelled face in the window's face style, the caption in the middle in the button's
    // text style (shifted a pixel while pressed), in the drawing's styles.
    void PaintBackground(WGLHCTX context) override;

    DRcButton* button;
    DRcDrawView* view;

private:
    bool ForView() const;  // the button is selected in an editable view
    // The push button's own handling, called past this class's overrides.
    using BaseHandler = uint32_t (*)(DRcPushButtonWindow* window, TKEventRecord* event);
    uint32_t Route(TKEventRecord* event, BaseHandler base);
    // The event handed to the view as the view's own: its target, and a mouse event's point
    // in the view's units.
    uint32_t GiveToView(TKEventRecord* event);
};

class DRcButton : public DRcTextBearing {
public:
    // With the label (or none) set while the button is not yet drawn; no fill or edge.
    DRcButton(const char* label, const DRRect& rect, uint16_t mode);
    ~DRcButton() override;  // its texts and data go with it

    // Its texts and data through the undo log, its windows, then the frame's.
    void UndoableDelete() override;
    // 0x01200400 the hyperlink part's press, then the control's answers, then the part's.
    void* CastTo(TKClassId id) override;
    // Alignment, wrapping and spilling are not a button's (12, 13, 62, 72, 74).
    bool HasStyleProperty(uint16_t element) override;
    // Its face is its windows' and has no fill of the drawing's: a point on the face, where a
    // selected button's window gives the mouse to the view, is on the button.
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;

    const char* GetLabel() const override { return caption; }
    // DRButtonSetCaption: only while editable; tabs as four blanks, the windows told; undoable.
    void SetLabel(const char* text) override;
    const char* GetSecondText() const { return secondText; }
    // Only while editable: a copy of at most 850 characters; undoable.
    void SetSecondText(const char* text);
    // The caption part's data: a copy of the block (the old one stays for undo) and a value.
    void SetData(const void* source, int32_t length);
    const void* GetData() const { return data; }
    int32_t GetDataLength() const { return dataLength; }
    void SetDataValue(int32_t v) { value = v; }
    int32_t GetDataValue() const { return value; }

    // DRButtonCreateWindow: the push-button window for a sheet view that has none.
    void MakeMemberView(DRcDrawView* view) override;
    // A push-button window clicked (notice 4, 256): the click.
    uint32_t MemberNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
    // DRCreditsScreen over the first window when label and link ask for it; else the
    // hyperlink part's press (the link, or the Click script) handed to the shell.
    void Click();

    void SaveFields(DRStream* stream) override;  // text-bearing level, caption, second text
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    DRcHyperlinkPart link{this};
    char* caption = nullptr;  // general pool, as shown
    char* secondText = nullptr;
    void* data = nullptr;
    int32_t value = 0;
    int32_t dataLength = 0;
    DRcCreditsTask* credits = nullptr;  // while the credits screen runs
};
