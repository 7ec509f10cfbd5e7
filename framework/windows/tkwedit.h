// TKcEdit: the edit control under framework control. Its native window is an edit field of
// the edit library's class "KVEDITD40"; its text is set, read and selected through the
// field's messages; Enter and Escape become notices of class bit 16 (data 1 and 0), Tab and
// the navigation keys notices of class bit 32, sent to its owner and its listeners; the
// field's own notifications become notices of value 8.
#pragma once

#include "framework/windows/tkwcontrol.h"

#include <cstdint>

// Edit style bits.
enum : uint32_t {
    kTKEditKeepCaret = 0x01,  // the caret scrolled into view after selections and on focus
    kTKEditMultiLine = 0x02,
    kTKEditReadOnly = 0x04,
    kTKEditPassword = 0x08,
    kTKEditFollowLines = 0x10,  // with multi-line: the line window follows the size
    kTKEditKeepSelection = 0x20,
    kTKEditPopup = 0x40,
    kTKEditDigits = 0x80,
    kTKEditHasFocus = 0x100,  // run-time: the control has the keyboard focus
};
// The value of the notices made from the field's notifications, and the style id for none.
inline constexpr uint16_t kTKNoticeEditField = 8;
inline constexpr uint16_t kTKNoStyle = 0xFFFD;
// Texts go to the field in chunks of this many characters.
inline constexpr int32_t kTKEditChunk = 1024;

// The clipboard part of an edit (trait 0x01000400): copy, cut, paste and clear.
inline constexpr TKClassId kTKTraitClipboardPart = 0x01000400;
class TKcEdit;
class TKEditClipboard {
public:
    explicit TKEditClipboard(TKcEdit* edit) : edit_(edit) {}
    virtual ~TKEditClipboard() = default;
    virtual void Copy();
    virtual void Cut();
    virtual void Paste();
    virtual void Clear();

private:
    TKcEdit* edit_;
};

class TKcEdit : public TKcControlWindow {
public:
    TKcEdit(uint32_t style, uint32_t editStyle, TKcWindow* parent, TKcWindow* owner, TKcWindow* after,
            uint16_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t mode);
    ~TKcEdit() override;  // TKEditDtor

    void* CastTo(TKClassId id) override;
    void Resize(int32_t width, int32_t height, uint32_t flags) override;
    uint32_t OnFrameChange(TKEventRecord* event) override;
    uint32_t OnFocus(TKEventRecord* event) override;  // TKEditOnFocus
    uint32_t OnNotice(TKEventRecord* event) override;
    uint32_t RegisterWindowClass() override;
    uint32_t NativeMessage(TKMessageRecord* record) override;  // the field's notifications
    void SetFont(HFONT font) override;
    void PaintText(WGLHCTX context, uint32_t focus) override;
    // 91: the text and background styles from a context's style manager (kTKNoStyle: none).
    virtual void SetStyles(WGLHCTX context, uint16_t textStyle, uint16_t backgroundStyle);

    uint32_t editStyle;
    uint16_t backgroundStyle = kTKNoStyle;
    WGLHCTX styleContext = 0;
    TKEditClipboard clipboard{this};
};

// Replaces the field's text (user-interface code page); update: paint it at once.
void TKEditSetText(TKcEdit* edit, const char* text, uint32_t update);
// The field's text, cut to size; answers its length in bytes.
int32_t TKEditGetText(TKcEdit* edit, char* buffer, int32_t size);
// Selects first..last; redraw: paint at once.
void TKEditSelect(TKcEdit* edit, int32_t first, int32_t last, uint32_t redraw);
