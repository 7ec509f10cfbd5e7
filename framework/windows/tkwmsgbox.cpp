// Message boxes: the records of open boxes, the kinds of buttons and icons, the box of dialog
// 1001 with its dialog procedure, the platform box as fallback, and the boxes with frame
// modes and the error presenter.
#include "framework/windows/tkwmsgbox.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwplatformtext.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "platform/win32/w32shim.h"

#include <strings.h>
#include <cstring>

namespace {

constexpr size_t kTextBytes = 601;
constexpr size_t kCaptionBytes = 101;
constexpr size_t kLabelBytes = 104;
// Room for the formatted message with its inserts. It is larger than kTextBytes, so a long message
// is cut when TKMessageBoxText converts it.
constexpr uint16_t kFormatBytes = 1801;

// A kind of box: the labels and results by position, the default and escape positions, the
// platform's buttons, and the positions the platform's OK or Yes, No and Cancel stand for.
struct Kind {
    // A label of 0 means that there is no button at this position.
    uint32_t labels[4];
    uint8_t results[4];
    uint8_t defaultPosition;
    uint8_t escapePosition;
    UINT style;
    // Positions count from 0, and -1 marks an answer the platform's box cannot give for this kind.
    int8_t okYes, no, cancel;
};
// Indexed by the kind argument, so the order of the rows is fixed. Row 7 shows the limits of the
// fallback: it has three buttons, but the platform's box offers OK for position 0, result 11, and
// Cancel for position 2, result 4. Position 1, result 7, cannot be chosen there.
constexpr Kind kKinds[11] = {
    {{0x3F0113}, {1}, 0, 0, MB_OK, 0, -1, -1},
    {{0x3F0113, 0x3F0114}, {1, 4}, 0, 1, MB_OKCANCEL, 0, -1, 1},
    {{0x3F0115}, {2}, 0, 0, MB_OK, 0, -1, -1},
    {{0x3F0115, 0x3F0116}, {2, 3}, 0, 1, MB_YESNO, 0, 1, -1},
    {{0x3F0115, 0x3F0116, 0x3F0114}, {2, 3, 4}, 0, 2, MB_YESNOCANCEL, 0, 1, 2},
    {{0x3F0115, 0x3F0116, 0x3F0114, 0x3F0117}, {2, 3, 4, 6}, 0, 2, MB_YESNOCANCEL, 0, 1, 2},
    {{0x3F0113, 0x3F0118}, {1, 8}, 0, 0, MB_OK, 0, -1, -1},
    {{0x3F0119, 0x3F011A, 0x3F0114}, {11, 7, 4}, 2, 2, MB_OKCANCEL | MB_DEFBUTTON2, 0, -1, 2},
    {{0x3F011B, 0x3F011C, 0x3F0114}, {9, 10, 4}, 0, 2, MB_YESNOCANCEL, 0, 1, 2},
    {{0x3F0115, 0x3F011D, 0x3F0116, 0x3F011E}, {2, 6, 3, 5}, 0, 3, MB_YESNOCANCEL, 0, 2, 3},
    {{0x3F0115, 0x3F0116, 0x3F0114}, {2, 3, 4}, 1, 2, MB_YESNOCANCEL | MB_DEFBUTTON2, 0, 1, 2},
};
constexpr UINT kIconStyles[4] = {MB_ICONEXCLAMATION, MB_ICONQUESTION, MB_ICONINFORMATION, MB_ICONSTOP};

bool gOnce = false;  // a box of TKMessageBoxOnce is up

// An unknown kind becomes kind 0, which has a single button.
const Kind& KindOf(uint8_t kind) { return kKinds[kind < 11 ? kind : 0]; }
uint8_t IconOf(uint8_t icon) { return icon < 4 ? icon : 0; }

TKMessageBoxRecord* FirstRecord()
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return nullptr;
    // The first record is made on demand and then kept for later boxes until
    // TKMessageBoxRecordsFree. Null is answered only when there is no application object.
    if (!app->messageBoxes)
        app->messageBoxes = new (kTKAllocUnmanaged, kTKGeneralPool) TKMessageBoxRecord(kTKAllocUnmanaged);
    return app->messageBoxes;
}

// The record of the box being shown: the last busy one of the chain.
TKMessageBoxRecord* ShownRecord()
{
    TKWindowApp* app = TKGetWindowApp();
    TKMessageBoxRecord* shown = nullptr;
    for (TKMessageBoxRecord* r = app ? app->messageBoxes : nullptr; r; r = r->next)
        if (r->busy) shown = r;
    return shown;
}

uint8_t ResultOfId(const Kind& kind, INT_PTR id)
{
    for (int position = 0; position < 4; ++position)
        if (id == INT_PTR(kTKBoxFirstButton + position)) return kind.results[position];
    // An id that is no button, such as IDCANCEL from a box without a record, gives no result.
    return kTKResultNone;
}

// Calls body with the active child of every top-level frame.
template <typename Body>
void ForEachActiveChild(Body&& body)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    // The loop runs over a copy, because enabling or disabling a window can run code that changes
    // the list of top-level windows.
    std::vector<TKcWindow*> tops = app->topLevels;
    for (TKcWindow* top : tops)
        if (TKFrameLinkOf(top))
            if (TKcWindow* child = TKFrameGetActiveChild(top)) body(child);
}

HWND ActiveChildWindow()
{
    TKcWindow* child = TKGetActiveChild();
    return child ? child->nativeWindow : 0;
}

// The focus window, unless it lies in the status popup or in a dialog that is not one of
// ours: then the active child's window.
HWND FindOwner()
{
    HWND focus = GetFocus();
    // The whole chain of parents is searched, since the focus is usually in a control inside the
    // dialog or popup. Class names are compared without regard to case.
    for (HWND w = focus; w; w = GetParent(w)) {
        char name[33] = {};
        GetClassNameA(w, name, sizeof name);
        if (strcasecmp(name, "StatusPopupWnd61") == 0) return ActiveChildWindow();
        if (strncasecmp(name, "UIMS:Dialog:", 12) == 0) {
            TKcWindow* parent = TKWindowFromHandle(GetParent(w));
            // The window is recognised by its parent, which must be one of our dialog objects. If
            // it is, the search stops and the focus window stays the owner.
            if (!parent || !parent->CastTo(kUIMScDialogId)) return ActiveChildWindow();
            break;
        }
    }
    return focus;
}

// Ends the box with a button id: the frames' active children come back, the owner is activated.
void EndBox(HWND box, TKMessageBoxRecord* r, INT_PTR id)
{
    // This has to come before the box goes away: a window that is still disabled cannot take the
    // activation, which could then pass to another program.
    ForEachActiveChild([](TKcWindow* child) { child->Enable(1); });
    if (r && r->owner) SetActiveWindow(r->owner);
    EndDialog(box, id);
}

void InitFont(HWND box, TKMessageBoxRecord* r)
{
    // The font is made once per record and serves its later boxes too; the destructor deletes it.
    if (r->font) return;
    HFONT base = HFONT(SendMessageA(r->textControl, WM_GETFONT, 0, 0));
    LOGFONTA font{};
    // A control without a font of its own answers 0. The height is then set here and the remaining
    // fields stay zero, which leaves the choice of face to the system.
    if (!base || !GetObjectA(base, sizeof font, &font)) font.lfHeight = -12;
    font.lfWeight = 400;
    if (VRDIsAsianCountry(kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan)) {
        TKLoadStringTrunc(0x3F0121, font.lfFaceName, sizeof font.lfFaceName);
        HDC dc = GetDC(box);
        // Nine points in pixels, negative because that asks for the height of the characters and
        // not of the line. At 96 dots per inch this is 9 * 96 / 72 = 12, so -12.
        font.lfHeight = -(9 * GetDeviceCaps(dc, LOGPIXELSY) / 72);
        ReleaseDC(box, dc);
        // The character set follows the code page; with other code pages it stays that of the
        // control's font.
        switch (GetOEMCP()) {
        case 936:
            font.lfCharSet = 134;
            font.lfPitchAndFamily = 0x31;
            break;
        case 949:
            font.lfCharSet = 129;
            font.lfPitchAndFamily = 0x32;
            break;
        case 950:
            font.lfCharSet = 136;
            font.lfPitchAndFamily = 2;
            break;
        default:
            break;
        }
    }
    r->font = CreateFontIndirectA(&font);
}

// Headless, the queued message-box answers press the button of the kind's fallback mapping.
void AnswerAsMessageBox(HWND box, const TKMessageBoxRecord* r)
{
    const Kind& k = KindOf(r->kind);
    // Indexed by the platform's answer ids, of which IDNO, 7, is the highest used here. 0 stands
    // for an answer without a button.
    INT controls[8] = {};
    auto button = [](int8_t position) { return position < 0 ? 0 : INT(kTKBoxFirstButton + position); };
    controls[IDOK] = controls[IDYES] = button(k.okYes);
    controls[IDNO] = button(k.no);
    controls[IDCANCEL] = button(k.cancel);
    W32SetDialogMessageBox(box, r->text, r->caption, controls);
}

void InitBox(HWND box, TKMessageBoxRecord* r)
{
    AnswerAsMessageBox(box, r);
    SetWindowTextA(box, r->caption);
    r->textControl = GetDlgItem(box, kTKBoxText);
    for (uint32_t id = kTKBoxFirstIcon; id < kTKBoxFirstIcon + 4; ++id) {
        if (id == r->iconId)
            r->icon = GetDlgItem(box, INT(id));
        else
            ShowWindow(GetDlgItem(box, INT(id)), SW_HIDE);
    }
    // Shown buttons are packed without gaps in the order of their positions, with the help button
    // last. Fonts and layout then work on this list alone.
    r->listed = 0;
    for (int position = 0; position < 4; ++position) {
        HWND button = GetDlgItem(box, kTKBoxFirstButton + position);
        if (r->labels[position]) {
            SetWindowTextA(button, r->labels[position]);
            r->buttons[r->listed++] = button;
        } else {
            ShowWindow(button, SW_HIDE);
        }
    }
    HWND help = GetDlgItem(box, kTKBoxHelp);
    if (r->helpId)
        r->buttons[r->listed++] = help;
    else
        ShowWindow(help, SW_HIDE);
    InitFont(box, r);
    SendMessageA(r->textControl, WM_SETFONT, WPARAM(r->font), 0);
    for (uint32_t i = 0; i < r->listed; ++i) SendMessageA(r->buttons[i], WM_SETFONT, WPARAM(r->font), 0);
    // Comes after the texts, the list of buttons and the fonts are set, since the layout works
    // from the record and its controls.
    TKMessageBoxLayout(box, r);
    HWND child = ActiveChildWindow();
    // The box is brought to the front only if the program has an active child window.
    if (child && IsWindow(child)) SetForegroundWindow(box);
}

void ShowHelp(HWND box, const TKMessageBoxRecord* r)
{
    TKWindowApp* app = TKGetWindowApp();
    if (app && app->showHelp && r) app->showHelp(r->helpId, box);
}

INT_PTR TKMessageBoxDlgProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    // The dialog gets no parameter, so each message looks up its record. It can be null, and every
    // case has to cope with that.
    TKMessageBoxRecord* r = ShownRecord();
    switch (message) {
    case WM_INITDIALOG:
        if (r) InitBox(box, r);
        // FALSE keeps the system from setting the focus to its default control.
        return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(box, &ps);
        if (r) {
            // The brush is made anew with each painting, so that it follows a change of the system
            // colours. The colour messages below hand out the same brush, which stays the property
            // of the record.
            if (r->brush) DeleteObject(r->brush);
            r->brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
            RECT all{};
            GetClientRect(box, &all);
            FillRect(dc, &all, r->brush);
        }
        // Called without a record as well: otherwise the area would stay invalid and WM_PAINT
        // would keep coming.
        EndPaint(box, &ps);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        if (!r) return FALSE;
        HDC dc = HDC(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(message == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
        RECT at{};
        GetWindowRect(box, &at);
        SetBrushOrgEx(dc, at.left, at.top, nullptr);
        return INT_PTR(r->brush);
    }
    case WM_HELP:
        ShowHelp(box, r);
        return TRUE;
    case WM_COMMAND: {
        WORD id = LOWORD(wParam);
        if (id == kTKBoxHelp) {
            ShowHelp(box, r);
        } else if (id >= kTKBoxFirstButton && id < kTKBoxFirstButton + 4) {
            EndBox(box, r, id);
        } else if (id == IDCANCEL) {
            // The Escape key arrives as IDCANCEL and is turned into the button of the kind's
            // escape position. For kind 4 that is position 2, which gives result 4.
            EndBox(box, r, r ? r->escapeId : IDCANCEL);
        }
        return TRUE;
    }
    case WM_CLOSE:
        EndBox(box, r, r ? r->escapeId : IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

uint8_t Fallback(const char* text, uint8_t icon, const Kind& kind, const TKMessageBoxRecord* r)
{
    char caption[kCaptionBytes] = {};
    if (r) {
        std::memcpy(caption, r->defaultCaption, sizeof caption);
    } else {
        char loaded[kCaptionBytes] = {};
        TKLoadStringTrunc(kTKBoxCaptionId, loaded, sizeof loaded);
        TKStrConvertForPlatform(caption, loaded, sizeof caption);
    }
    int answer = MessageBoxA(ActiveChildWindow(), text, caption, kIconStyles[icon] | kind.style);
    int position = -1;
    if (answer == IDOK || answer == IDYES)
        position = kind.okYes;
    else if (answer == IDNO)
        position = kind.no;
    else if (answer == IDCANCEL)
        position = kind.cancel;
    // A platform box that could not be shown answers 0, which matches no button and gives no
    // result.
    return position < 0 ? uint8_t(kTKResultNone) : kind.results[position];
}

// The shown mode of the active frame, and the mode switched on for every frame around a box.
class FrameModeScope {
public:
    explicit FrameModeScope(uint8_t mode) : mode_(mode)
    {
        state_ = TKActiveFrameStateRecord();
        // The mode is read before the next line switches to the new one; read later, it would be
        // the box's own mode that comes back at the end.
        shown_ = state_ ? uint8_t(TKStateShownMode(state_)) : uint8_t(kTKModeReady);
        TKFrameStatesSetMode(mode_, true);
    }
    ~FrameModeScope()
    {
        if (!state_) return;
        TKFrameStatesSetMode(mode_, false);
        TKFrameStatesSetMode(shown_, true);
    }
    FrameModeScope(const FrameModeScope&) = delete;
    FrameModeScope& operator=(const FrameModeScope&) = delete;

private:
    uint8_t mode_;
    uint8_t shown_;
    TKcFrameState* state_;
};

}  // namespace

TKMessageBoxRecord::TKMessageBoxRecord(uint16_t mode) : TKcBasicObject(mode | kTKModeBase)
{
    // Made here already, since controls can ask for their colours before the box is first painted.
    brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    char loaded[kCaptionBytes] = {};
    TKLoadStringTrunc(kTKBoxCaptionId, loaded, sizeof loaded);
    TKStrConvertForPlatform(defaultCaption, loaded, sizeof defaultCaption);
    TKConstructed(this, mode);
}

TKMessageBoxRecord::~TKMessageBoxRecord()
{
    if (font) DeleteObject(font);
    if (brush) DeleteObject(brush);
}

INT_PTR TKMessageBoxRun(TKMessageBoxRecord* r, uint32_t helpId, uint32_t defaultId, uint32_t escapeId,
                        uint32_t iconId, int32_t x, int32_t y, const char* text, const char* caption,
                        const char* const labels[4])
{
    r->helpId = helpId;
    r->escapeId = escapeId;
    r->defaultId = defaultId;
    r->iconId = iconId;
    r->x = x;
    r->y = y;
    std::strncpy(r->text, text ? text : "", sizeof r->text - 1);
    // The caption and the labels are not copied. They must stay valid until the dialog ends, which
    // the caller's local buffers do.
    r->caption = caption ? caption : r->defaultCaption;
    for (int i = 0; i < 4; ++i) r->labels[i] = labels[i];
    r->icon = 0;
    // Has to come before the active children are disabled, because a window that is disabled can
    // lose the focus the owner is found by.
    r->owner = FindOwner();
    ForEachActiveChild([](TKcWindow* child) { child->Enable(0); });
    TKBeep();
    // A window that still held the mouse capture would receive the clicks meant for the box.
    if (TKGetCaptureWindow())
        TKSetCaptureWindow(nullptr);
    else
        ReleaseCapture();
    INT_PTR result = DialogBoxParamA(HINSTANCE(TKGetMainModule()), MAKEINTRESOURCEA(kTKBoxDialog), r->owner,
                                     TKMessageBoxDlgProc, 0);
    // A box that could not be made, or that ended otherwise than by its procedure, gives the
    // frames' active children back here.
    if (result == -1) ForEachActiveChild([](TKcWindow* child) { child->Enable(1); });
    r->owner = 0;
    return result;
}

uint8_t TKMessageBoxText(uint32_t helpId, const char* text, const char* caption, uint8_t icon, uint8_t kind,
                         uint32_t, int32_t x, int32_t y)
{
    const Kind& k = KindOf(kind);
    icon = IconOf(icon);
    char platformText[kTextBytes] = {};
    char platformCaption[kCaptionBytes] = {};
    TKStrConvertForPlatform(platformText, text ? text : "", sizeof platformText);
    if (caption) TKStrConvertForPlatform(platformCaption, caption, sizeof platformCaption);
    TKMessageBoxRecord* r = FirstRecord();
    while (r && r->busy) r = r->next;
    // Stays -1 when there is no free record or when something below fails, and -1 leads to the
    // platform's box. The error itself is not passed on.
    INT_PTR result = -1;
    if (r) {
        char labels[4][kLabelBytes] = {};
        const char* shown[4] = {};
        TKCatch([&] {
            // Set before the dialog runs, because its procedure finds the record only through this
            // mark.
            r->busy = 1;
            r->kind = kind < 11 ? kind : 0;
            for (int position = 0; position < 4; ++position) {
                if (!k.labels[position]) continue;
                char loaded[kLabelBytes] = {};
                TKLoadStringTrunc(k.labels[position], loaded, sizeof loaded);
                TKStrConvertForPlatform(labels[position], loaded, kLabelBytes);
                // Positions without a label keep a null pointer, by which InitBox hides their
                // buttons.
                shown[position] = labels[position];
            }
            result = TKMessageBoxRun(r, helpId, kTKBoxFirstButton + k.defaultPosition,
                                     kTKBoxFirstButton + k.escapePosition, kTKBoxFirstIcon + icon, x, y,
                                     platformText, caption ? platformCaption : nullptr, shown);
        });
        // Outside the catch, so that the record becomes free after a failure too.
        r->busy = 0;
    }
    // When all records are busy, the first one still supplies the default caption.
    if (result == -1) return Fallback(platformText, icon, k, r ? r : FirstRecord());
    return ResultOfId(k, result);
}

uint8_t TKMessageBox(uint32_t id, uint32_t captionId, uint8_t kind, const char* insert1, const char* insert2,
                     const char* insert3, uint32_t reserved, uint32_t help, uint8_t icon)
{
    // A second record is made ahead, for a box opened while this one is up. If that fails the box
    // is shown all the same, and a nested one falls back to the platform's.
    if (TKMessageBoxRecord* first = FirstRecord(); first && !first->next)
        TKCatch([&] {
            first->next = new (kTKAllocUnmanaged, kTKGeneralPool) TKMessageBoxRecord(kTKAllocUnmanaged);
        });
    char text[kFormatBytes] = {};
    uint16_t length = kFormatBytes;
    TKFormatResMessage(id, text, &length, insert1, insert2, insert3, reserved);
    uint16_t captionLength = 0;
    const char* caption = captionId ? TKLoadString(captionId, &captionLength) : nullptr;
    uint8_t result = kTKResultNone;
    // Errors are held back until the caption has been released; the frames get their former mode
    // back when the lambda ends.
    TKCaught caught = TKCatch([&] {
        FrameModeScope modes(kTKModeMessageBox);
        // The message id doubles as help id, but only if help is wanted; 0 hides the help button.
        result = TKMessageBoxText(help ? id : 0, text, caption, icon, kind, 1, -1, -1);
    });
    if (caption) TKResourceRelease(caption);
    if (caught) TKThrow(caught.code);
    return result;
}

void TKMessageBoxOnce(const char* text)
{
    // An error raised while the box is up is dropped, so that error boxes do not pile up.
    if (gOnce) return;
    gOnce = true;
    TKCaught caught = TKCatch([&] {
        FrameModeScope modes(kTKModeErrorBox);
        TKMessageBoxText(0, text, nullptr, kTKIconExclamation, kTKBoxOk, 1, -1, -1);
    });
    // Cleared before a caught error goes on, or no further error would be shown.
    gOnce = false;
    if (caught) TKThrow(caught.code);
}

void TKShowErrorBox(const char* text, uint32_t code)
{
    TKMessageBoxOnce(text);
    // The two highest bits are left out of the comparison, so 0x80000005 would match 0x00000005.
    if ((code & 0x3FFFFFFF) == (kTKErrOutOfMemory & 0x3FFFFFFF)) TKAppMarkUpdate(0);
}

void TKMessageBoxRecordsFree()
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app) return;
    while (TKMessageBoxRecord* r = app->messageBoxes) {
        // The record is unlinked before it is deleted, and the application ends with a null
        // pointer, from which FirstRecord can start again. No box may be open, as its procedure
        // still uses its record.
        app->messageBoxes = r->next;
        delete r;
    }
}
