// Three small classes on the control window base: the item window (a lightweight window that
// paints its face, text and edge inside a control), the scroll bar wrapper (native scroll
// messages become notices to its owner) and the aligned control (content at the left,
// centre or right).
#pragma once

#include "framework/windows/tkwcontrol.h"

#include <cstdint>

// Item option bits.
enum : uint32_t {
    kTKItemTakesFocus = 0x01,  // also the control's option bit 0x04
    kTKItemPixmapFace = 0x02,  // the face is the item's pixmap (also: compact text margins)
    kTKItemPixmapCentred = 0x04,  // the face is filled and the pixmap centred in it
    kTKItemFocusFrame = 0x10,  // a focus frame around the text while it has the focus
};

class TKcItemWindow : public TKcControlWindow {
public:
    TKcItemWindow(uint32_t style, uint32_t itemOptions, TKcWindow* parent, TKcWindow* owner, int32_t x,
                  int32_t y, int32_t width, int32_t height, const char* text, uint16_t mode);
    ~TKcItemWindow() override;

    void Resize(int32_t width, int32_t height, uint32_t flags) override;  // TKItemResize
    void PaintBackground(WGLHCTX context) override;  // TKItemPaintFace
    uint32_t OnPaint(TKEventRecord* event) override;  // a lightweight item: its face and text
    uint32_t TableHook(uintptr_t argument) override;
    void PaintText(WGLHCTX context, uint32_t focus) override;  // TKItemPaintText
    void TextMargins(int32_t* x, int32_t* y) override;  // TKItemTextMargins

    WGLRECT content{0, 0, 0, 0};
    uint32_t itemOptions;
    WSMHANDLE styleManager = 0;  // where the light and dark edge elements were made
    uint16_t lightEdge = 4097;
    uint16_t darkEdge = 4096;
    WGLHPIXMAP pixmap = 0;
};

// The label inside the control's margins, cut 2 units inside the window, with a focus frame
// for items that ask for one and an outline for bordered windows.
void TKItemPaintText(TKcControlWindow* control, WGLHCTX context, uint32_t focus);
void TKItemTextMargins(TKcItemWindow* item, int32_t* x, int32_t* y);
void TKItemPaintFace(TKcItemWindow* item, WGLHCTX context);
// The framework's pixmap routine of the controls: mode 0x01 one pixel right and down, 0x02
// the rectangle filled with the style and the pixmap centred, 0x80 greyed.
void TKDrawControlPixmap(WGLHPIXMAP pixmap, WGLHCTX context, const WGLRECT* rect, uint16_t style,
                         COLORREF colour, uint32_t mode);

// Scroll bar style bits.
enum : uint32_t {
    kTKScrollOwnBar = 0x01,  // the parent window's own bar, not a control of its own
    kTKScrollHorizontal = 0x02,
    kTKScrollVertical = 0x04,
    kTKScrollKeepsNoFocus = 0x08,
};
// The notice value of scroll notices (the class bit is the scroll code's bit; the data the
// position).
inline constexpr uint16_t kTKNoticeScroll = 32;

class TKcScrollBar : public TKcControlWindow {
public:
    TKcScrollBar(uint32_t style, uint32_t scrollStyle, TKcWindow* parent, TKcWindow* owner, int32_t x,
                 int32_t y, int32_t width, int32_t height, uint16_t mode);

    void Show(uint32_t on) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;  // 0: a bar takes no focus by a click
    uint32_t GetEventRect(TKEventRecord* event) override;  // the rectangle of a part of the bar
    uint32_t StateAcceptance() override;  // the owner's
    LRESULT WindowProc(TKMessageRecord* record) override;
    uint32_t NativeMessage(TKMessageRecord* record) override;  // scroll messages become notices

    uint32_t scrollStyle;
    uint32_t shifts = 0;  // non-zero: thumb positions are shifted left by shiftCount
    uint16_t shiftCount = 0;
    uint32_t rangeLow = 0, rangeHigh = 0;  // the stored range and position (tkwscrollrange.cpp)
    uint32_t position = 0;
    // With a scale the native bar spans it, its thumb a page long, and the range only bounds
    // the position.
    bool scaled = false;
    uint32_t scaleLow = 0, scaleHigh = 0, page = 0;
};
// The event bit of a scroll code, or 0 for codes above 8.
uint32_t TKScrollCodeBit(uint32_t code);
// The stored range and position of a scroll bar; setting them clamps the position into the
// range and moves the native bar only where its range or thumb changes.
void TKScrollBarGetRange(TKcScrollBar* bar, uint32_t* low, uint32_t* high);
void TKScrollBarSetRange(TKcScrollBar* bar, uint32_t low, uint32_t high);
uint32_t TKScrollBarGetPos(TKcScrollBar* bar);
void TKScrollBarSetPos(TKcScrollBar* bar, uint32_t position);
// The lines the native bar spans and how many of them one view shows (the thumb's length).
void TKScrollBarSetScale(TKcScrollBar* bar, uint32_t low, uint32_t high, uint32_t page);
// ShowScrollBar on a native window (bar kind SB_HORZ, SB_VERT or SB_CTL).
BOOL TKShowScrollBar(HWND hwnd, INT bar, BOOL show);

// Alignment of the aligned control's content (bits 0 and 1 of its style word).
enum : uint32_t { kTKAlignLeft = 0, kTKAlignCentre = 1, kTKAlignRight = 2 };

class TKcAlignedControl : public TKcControlWindow {
public:
    TKcAlignedControl(uint32_t style, uint32_t alignStyle, TKcWindow* parent, TKcWindow* owner, int32_t x,
                      int32_t y, int32_t width, int32_t height, uint16_t mode);
    void PaintBackground(WGLHCTX context) override;
    void TextMargins(int32_t* x, int32_t* y) override;  // the content offset

    uint32_t alignStyle;
    int32_t contentWidth = 0;
    int32_t contentX = 0;  // where the content goes, as the last offset gave it
};
