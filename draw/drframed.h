// The framed level of drawn objects (DRcFramedObject): a box whose bounds hold an inner content
// rectangle and, while its border is shown, a band between the two that one of the sixteen
// border styles paints in the border colour. The band's widths (insets: top, left, bottom,
// right) move the bounds, never the inner rectangle; cells anchor the inner rectangle. It also
// carries a label text and a text style. It sits on the minimum-size level; rectangles, designer
// frames, pictures and every hosting frame build on it.
#pragma once

#include "draw/drframepaint.h"
#include "draw/drminsize.h"

#include <cstdint>

class DRcFramedObject : public DRcMinSizeObject {
public:
    // Over the inner rectangle; with insets the border is shown and the bounds grow outward by
    // them, else the bounds are the rectangle. Border style 1, no colour style yet. The style and
    // the minimum size go to the levels below.
    DRcFramedObject(TKClassId kind, const DRRect& inner, const DRFrameInsets* insets, uint16_t textStyle,
                    uint16_t mode, uint16_t style = kDRStyleDefault, uint16_t minWidth = 0,
                    uint16_t minHeight = 0);
    ~DRcFramedObject() override;  // the label goes with it

    void UndoableDelete() override;  // the label through the undo log, then the object's
    DRcDrawObject* Clone() const override;  // the framed fields copied
    // A square rectangle on its geometry and insets, marked as a tracking copy.
    DRcDrawObject* MakeGhost() override;

    DRRect GetInnerRect() const;  // the bounds, shrunk by the insets while the border is shown
    virtual const char* GetLabel() const { return label; }  // null when none
    // Only when editable: a copy of the text (none for null or empty), the old one through the
    // undo log.
    virtual void SetLabel(const char* text);
    DRFrameInsets GetInsets() const { return insets; }
    // Only when editable: the bounds become the inner rectangle grown by the insets (while the
    // border is hidden, only the insets are kept, so that the bounds stay the inner rectangle).
    void SetInsets(const DRFrameInsets& widths, uint16_t zone);
    // One band between bounds and inner rectangle: side 0 top, 1 left, 2 bottom, 3 right;
    // false when it has no width or no height.
    bool GetBand(uint32_t side, DRRect* out) const;
    uint16_t GetTextStyle();  // 0xFFFF is replaced by the model's text style and stored
    void SetTextStyle(uint16_t id);  // only when editable; subscribed in the model's manager

    // 80 border style, 81 border colour, 82 border shown; others are the object's.
    int32_t Value(uint32_t id) const override;
    // 80 sets the style and its widths (a style outside 0 to 16 is refused); 81 the colour
    // (needs a model); 82 shows the border with style 1 in the default colour, or hides it with
    // the bounds back on the inner rectangle.
    void SetValue(uint32_t id, int32_t value, uint16_t zone) override;
    // The inner rectangle (transformed with the object): frames follow cells with their content.
    DRRect AnchoredRect() const override;
    void SaveFields(DRStream* stream) override;  // the frame level after the bounds
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    int32_t borderStyle = 1;
    int32_t borderShown = 0;
    int32_t borderColour = kDRDefaultColour;  // a palette index; stored where the colour style goes
    DRFrameInsets insets{0, 0, 0, 0};
    char* label = nullptr;  // general pool
    uint16_t textStyle;

protected:
    void Paint(WGLHCTX ctx) override { PaintFrame(ctx); }
    // The band in its style, or one rectangle of the bounds for a tracking copy; nothing while
    // hidden or without width.
    void PaintFrame(WGLHCTX ctx);
    void CopyFramedTo(DRcFramedObject* copy) const;

private:
    uint16_t BorderColourStyle();
    uint16_t colourStyle_ = kDRStyleNone;  // the named style the band is painted in, made on use
};
