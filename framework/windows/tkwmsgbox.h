// Message boxes: every message the application shows in a box. The box is dialog 1001 of
// the language module (the message 2001, four labelled buttons 2002 to 2005, the help button
// 3, one of the icons 3001 to 3004), run modally and laid out to its text; the platform's
// box is only the fallback when that dialog cannot be used. While a box is up the frames
// show mode 3 (7 for error boxes). Also the error presenter of the kernel's reporter. Texts
// are formatted by the kernel's TKFormatResMessage.
#pragma once

#include "framework/kernel/tkobject.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <cstdint>

// Icon kinds.
enum : uint8_t { kTKIconExclamation = 0, kTKIconQuestion = 1, kTKIconInformation = 2, kTKIconStop = 3 };
// Button kinds 0 to 10 (see kTKBoxKinds in the source); results by position.
enum : uint8_t {
    kTKBoxOk = 0,
    kTKBoxOkCancel = 1,
    kTKBoxYesNo = 3,
    kTKBoxYesNoCancel = 4,
};
// Result codes.
enum : uint8_t {
    kTKResultNone = 0,
    kTKResultOk = 1,
    kTKResultYes = 2,
    kTKResultNo = 3,
    kTKResultCancel = 4,
};

// Ids of dialog 1001.
inline constexpr uint16_t kTKBoxDialog = 1001;
inline constexpr uint16_t kTKBoxText = 2001;
inline constexpr uint16_t kTKBoxFirstButton = 2002;
inline constexpr uint16_t kTKBoxHelp = 3;
inline constexpr uint16_t kTKBoxFirstIcon = 3001;
inline constexpr uint32_t kTKBoxCaptionId = 770;

// One nesting level of open boxes; the application holds the first, each links to the next.
struct TKMessageBoxRecord : public TKcBasicObject {
    explicit TKMessageBoxRecord(uint16_t mode);  // TKMessageBoxRecordCtor: the brush, the caption
    ~TKMessageBoxRecord() override;  // the font and the brush

    TKMessageBoxRecord* next = nullptr;
    uint32_t busy = 0;
    uint32_t helpId = 0;
    const char* caption = nullptr;
    const char* labels[4] = {};
    uint32_t listed = 0;  // buttons in the layout list
    uint32_t iconId = 0;  // 3001..3004
    HBRUSH brush = 0;
    HFONT font = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    HWND icon = 0;
    HWND textControl = 0;
    uint32_t escapeId = 0;
    uint32_t defaultId = 0;
    uint8_t kind = 0;  // the button kind of the box shown
    int32_t x = -1;
    int32_t y = -1;
    HWND owner = 0;
    HWND buttons[5] = {};  // the listed buttons, in layout order
    char defaultCaption[101] = {};
    char text[601] = {};
};

// Shows a box of the application's making, else the platform's; answers the result code of
// the button pressed (kTKResultNone for none). x, y of -1 centre the box.
uint8_t TKMessageBoxText(uint32_t helpId, const char* text, const char* caption, uint8_t icon, uint8_t kind,
                         uint32_t reserved, int32_t x, int32_t y);
// The text of a message id with inserts, a caption string id (0: none), with the frames in
// mode 3 while the box is up; the message id is the help context when help is set.
uint8_t TKMessageBox(uint32_t id, uint32_t captionId, uint8_t kind, const char* insert1, const char* insert2,
                     const char* insert3, uint32_t reserved, uint32_t help, uint8_t icon);
// One box at a time, in mode 7: a second call while the box is up shows nothing.
void TKMessageBoxOnce(const char* text);
// The default error presenter: TKMessageBoxOnce; after out of memory the application's
// update-pending mark is cleared.
void TKShowErrorBox(const char* text, uint32_t code);
// Runs dialog 1001 for the record: the dialog's answer, the id of the button pressed, or -1
// when the dialog cannot be made.
INT_PTR TKMessageBoxRun(TKMessageBoxRecord* record, uint32_t helpId, uint32_t defaultId, uint32_t escapeId,
                        uint32_t iconId, int32_t x, int32_t y, const char* text, const char* caption,
                        const char* const labels[4]);
// Frees the records of the chain (the window layer's shutdown).
void TKMessageBoxRecordsFree();
// Sizes and places the controls and the box to the record's text (pixels).
void TKMessageBoxLayout(HWND box, TKMessageBoxRecord* record);
// Puts line ends into text where a word alone does not fit the limit (the text control
// wraps the rest itself), and measures it: the widest line and the height of all lines.
void TKMessageBoxWrapText(HDC dc, char* text, size_t capacity, int32_t limit, int32_t* width,
                          int32_t* height);
