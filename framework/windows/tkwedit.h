// TKcEdit: the edit control under framework control. Its native window is an edit field of
// the edit library's class "KVEDITD40"; its text is set, read and selected through the
// field's messages; Enter and Escape become notices of class bit 16 (data 1 and 0), Tab and
// the navigation keys notices of class bit 32, sent to its owner and its listeners; the
// field's own notifications become notices of value 8.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwcontrol.h"

#include <cstdint>

// Edit style bits.
enum : uint32_t {
    kTKEditKeepCaret = 0x01,  // the caret scrolled into view after selections and on focus
    kTKEditMultiLine = 0x02,
    kTKEditReadOnly = 0x04,
    kTKEditPassword = 0x08,
    kTKEditFollowLines =
        0x10,  // the window follows the size of its text; with multi-line the line window too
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
    HFONT styleFont = 0;  // the text style's font that SetStyles made for the field (owned)
    TKEditClipboard clipboard{this};
    char* textBuffer = nullptr;  // the text in the user-interface code page, read on demand
    uint32_t textCapacity = 0;  // 0 until the first read
    int32_t textLimit = 0;  // characters the field takes (TKEditLimitText); 0: the field's own
};

// Replaces the field's text (user-interface code page); update: paint it at once.
void TKEditSetText(TKcEdit* edit, const char* text, uint32_t update);
// The field's text, cut to size; answers its length in bytes.
int32_t TKEditGetText(TKcEdit* edit, char* buffer, int32_t size);
// Selects first..last (the field's byte positions); redraw: paint at once.
void TKEditSelect(TKcEdit* edit, int32_t first, int32_t last, uint32_t redraw);
// Stores the limit and hands it to the field (EM_LIMITTEXT): no more characters can be typed.
void TKEditLimitText(TKcEdit* edit, int32_t count);

// --- The wrapper's operations: positions count characters of the text, except the raw ones,
// which are the field's byte positions in the system code page ---

// Kinds of the data that the wrapper sets and hands out.
enum : uint16_t { kTKEditDataText = 1, kTKEditDataNumber = 2, kTKEditDataWord = 3 };

void TKEditGetSelectionRaw(TKcEdit* edit, int32_t* start, int32_t* end);
void TKEditGetSelection(TKcEdit* edit, int32_t* start, int32_t* end);
int32_t TKEditSelectionLength(TKcEdit* edit);
// Selects start..end; a field with kTKEditKeepCaret scrolls the caret into view.
void TKEditSetSelection(TKcEdit* edit, int32_t start, int32_t end);
int32_t TKEditLineCount(TKcEdit* edit);
// The field's answer to its position query (KVEM_POSFROMCHAR) at the selection's end or start.
int32_t TKEditQueryPosition(TKcEdit* edit, bool atEnd);
// Reads the whole text into the wrapper's buffer (at least 512 bytes, room for three bytes a
// byte of the field); answers its length in characters.
int32_t TKEditReadText(TKcEdit* edit);
// The selected text into buffer, cut to capacity; answers its length in characters.
int32_t TKEditGetSelectedText(TKcEdit* edit, char* buffer, int32_t capacity);
// The text in a new block of the general pool that the caller frees (kind kTKEditDataText;
// other kinds give null).
char* TKEditGetTextBlock(TKcEdit* edit, uint16_t kind);
// kTKEditDataText: the text in data (null leaves it); the number kinds: the number in data
// written in decimal.
void TKEditSetData(TKcEdit* edit, uintptr_t data, uint16_t kind);
// Puts the text in place of the selection, the window sized to the text before and after when
// it follows its text; answers the selection's start before.
int32_t TKEditInsertText(TKcEdit* edit, const char* text);
// The text's width in the wrapper's text style and the font's height with its external
// leading; an empty field: width 0 and the height of "0". No style: 0 and 0.
void TKEditTextExtent(TKcEdit* edit, int32_t* width, int32_t* height);
// Grows or shrinks the window to its text and room for the caret; forInsertion: less the
// selected text and more the text about to go in (inserting, or the field's pending text).
void TKEditSizeToText(TKcEdit* edit, bool forInsertion, const char* inserting);
