// The dialog window: its native window of class "TeskPanel", the dialog font and character
// cell, dialog-unit sizes, showing with the parent disabled, activation and the tab order.
#include "framework/windows/tkwdialog.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxtext.h"
#include "platform/gfx/wsm.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32module.h"

#include <cstdlib>
#include <cstring>

namespace {

// Creates and runs dialog windows. The constructor settles title, font and native style, then
// TKDlgFinishCreate makes the window, measures the font and applies the size; with
// kTKDlgLateHandle that second step is left to a later call. A modal dialog disables its parent
// when shown and records itself with the application when activated, and the destructor undoes
// both. The dialogs share one style manager, made on first use, in which each subscribes its two
// styles and later drops them.
WSMHANDLE gStyleMgr = 0;

// The result is always terminated, and room must be at least 1. With room 4, "Title" becomes
// "Tit"; a null text gives an empty string.
void CopyCut(char* out, size_t room, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n >= room) n = room - 1;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

DWORD NativeStyleOf(uint16_t flags)
{
    DWORD s;
    // The order of the tests matters: a captioned popup wins over a child when both flags are set.
    if (flags & kTKDlgCaptionedPopup) {
        s = 0x80C80080;
    } else if (flags & kTKDlgChild) {
        s = 0x40000000;
    } else {
        s = 0x86C00000;
        if (!(flags & kTKDlgNoMinimizeBox)) s |= (flags & kTKDlgMinimizeBox) ? 0x00020000 : 0x00080000;
    }
    // Clearing the bit last makes the flag hold for each of the three branches, turning 0x80C80080
    // into 0x80C00080, for example.
    if (flags & kTKDlgNoSystemMenu) s &= ~DWORD(0x00080000);
    return s;
}

}  // namespace

WSMHANDLE TKFrameworkStyleMgr()
{
    // If WSMInit gives 0, nothing is remembered and the next call tries again.
    if (!gStyleMgr) gStyleMgr = WSMInit(0);
    return gStyleMgr;
}

void TKFrameworkStyleMgrEnd()
{
    if (gStyleMgr) WSMTerm(gStyleMgr);
    // Resetting the handle lets a later TKFrameworkStyleMgr call start a new manager instead of
    // returning the ended one.
    gStyleMgr = 0;
}

TKcNewDialog::TKcNewDialog(TKcWindow* parentWindow, TKcWindow* ownerWindow, const char* titleText, int32_t px,
                           int32_t py, int32_t w, int32_t h, uint8_t points, const char* face, uint16_t flags,
                           uint16_t mode)
    : TKcSysWindow(0, parentWindow, ownerWindow, nullptr, 0, px, py, w, h, mode | kTKModeBase),
      dialogStyle(flags)
{
    classTag = "NDlg";
    classIndex = kTKDialogClassIndex;
    // The modal count is raised here with 0 and lowered in the destructor with 1; both test
    // kTKDlgUncounted so that the two stay paired.
    if (Modal() && !(flags & kTKDlgUncounted)) TKModalCount(0);
    CopyCut(title, sizeof title, titleText);
    pointSize = points;
    // A size of zero asks for the default: the resource text "10" gives 10, and a missing or
    // non-numeric text falls back to 8.
    if (!pointSize) {
        const char* size = TKLoadString(0x3F0122, nullptr);
        pointSize = uint8_t(size ? std::atoi(size) : 0);
        if (!pointSize) pointSize = 8;
    }
    CopyCut(faceName, sizeof faceName, face ? face : TKLoadString(0x3F0121, nullptr));
    state |= kTKStateOwnContext | kTKStateNativeDc;
    nativeStyle = NativeStyleOf(flags);
    // Font, title and native style must be set by now because creating the window reads them.
    // While this constructor runs, virtual calls do not reach overrides of a derived class.
    if (!(flags & kTKDlgLateHandle)) TKDlgFinishCreate(this);
    TKConstructed(this, mode);
}

TKcNewDialog::~TKcNewDialog()
{
    // The styles are subscribed only after the context has been created, so a dialog that never
    // got one has nothing to drop.
    if (context && TKFrameworkStyleMgr()) {
        WSMUnsubscribe(TKFrameworkStyleMgr(), textStyle, 1);
        WSMUnsubscribe(TKFrameworkStyleMgr(), defaultsStyle, 1);
    }
    // Marking the dialog as closing before the parent is enabled makes both focus delegate methods
    // refuse it from here on.
    state |= kTKStateClosing;
    if (Modal() && parent) {
        if (parentDisabled) EnableParent(1);
        dialogStyle &= ~kTKDlgModal;
        // The application's record is cleared only if it still names this dialog, so another modal
        // dialog activated since then keeps its place.
        if (TKWindowApp* app = TKGetWindowApp(); app && app->modalWindow == this) app->modalWindow = nullptr;
        if (!(dialogStyle & kTKDlgUncounted)) TKModalCount(1);
    } else if (Modal() && !(dialogStyle & kTKDlgUncounted)) {
        TKModalCount(1);
    }
    if (modalTask) TKTaskDestroy(modalTask);
    modalTask = nullptr;
}

void* TKcNewDialog::CastTo(TKClassId id)
{
    if (id == kTKcNewDialogId) return this;
    return TKcSysWindow::CastTo(id);
}

TKcWindow* TKcNewDialog::GetFocusDelegate() { return (Closing() || !Visible()) ? nullptr : this; }
uint32_t TKcNewDialog::SetFocusDelegate(TKcWindow*) { return (Closing() || !Visible()) ? 0 : 1; }

void TKcNewDialog::EnableParent(uint32_t on)
{
    if (parent) parent->Enable(on);
    TKcWindow* focus = TKGetFocus();
    TKcWindow* child = focus ? TKObjectActiveChild(focus) : nullptr;
    // The active child of the focused window is switched along with the parent. The parent is
    // skipped because it has just been done, and the dialog itself because it must stay usable.
    if (child && child != parent && child != this) child->Enable(on);
}

void TKcNewDialog::Show(uint32_t on)
{
    if (Modal()) {
        // parentDisabled makes repeated calls harmless: a second Show(1) does not disable again,
        // and Show(0) enables only what this dialog disabled.
        if (on && !parentDisabled) {
            EnableParent(0);
            parentDisabled = 1;
        } else if (!on && parentDisabled) {
            // The parent is enabled before the dialog is hidden, because Windows passes activation
            // to some other window if the owner is still disabled at that moment.
            EnableParent(1);
            parentDisabled = 0;
        }
    }
    TKcSysWindow::Show(on);
}

uint32_t TKcNewDialog::OnKeyDown(TKEventRecord*) { return 1; }

uint32_t TKcNewDialog::OnActivate(TKEventRecord* event)
{
    if (!event->activate.active) return 0;
    if (HMENU menu = GetSystemMenu(nativeWindow, FALSE)) {
        systemMenu = menu;
        // Entries are removed by command and not by position, so taking one out does not shift the
        // next. On a later activation they are already gone and the calls change nothing.
        for (UINT command : {0xF000u, 0xF120u, 0xF030u}) RemoveMenu(menu, command, MF_BYCOMMAND);
        if (!(dialogStyle & kTKDlgMinimizeBox)) RemoveMenu(menu, 0xF020, MF_BYCOMMAND);
    }
    if (Modal())
        if (TKWindowApp* app = TKGetWindowApp()) app->modalWindow = this;
    return 0;
}

void TKcNewDialog::MoveFocusFrom(TKcWindow* sender, bool backwards)
{
    TKcWindow* to = nullptr;
    if (!backwards) {
        // Focus wraps round the siblings: among A, B and C, forward from C goes to A and backward
        // from A goes to C. A sender with neither sibling nor parent leaves the focus alone.
        to = sender->nextSibling ? sender->nextSibling
                                 : (sender->parent ? sender->parent->firstChild : nullptr);
    } else {
        to = sender->prevSibling ? sender->prevSibling
                                 : (sender->parent ? TKWindowLastChild(sender->parent) : nullptr);
        // The flag is meant for the duration of TKSetFocus only, and is cleared below whether or
        // not the focus moved.
        state |= kTKStateFocusBackwards;
    }
    if (to) TKSetFocus(to, 0);
    state &= ~uint32_t(kTKStateFocusBackwards);
}

uint32_t TKcNewDialog::OnNotice(TKEventRecord* event)
{
    const TKNoticePayload& notice = event->notice;
    if (notice.value == 2 && (notice.classBit & 16) && notice.data == 0) return 1;  // Escape
    if (notice.value == 2 && (notice.classBit & 32) && (notice.data == 9 || notice.data == 128)) {
        // Data 9 moves forward and 128 backward. The notice counts as handled even without a
        // sender, so it does not reach the base class.
        if (notice.sender) MoveFocusFrom(notice.sender, notice.data == 128);
        return 1;
    }
    return TKcSysWindow::OnNotice(event);
}

uint32_t TKcNewDialog::RegisterWindowClass()
{
    // One bit per class index records what is registered, so later dialogs skip the work; the
    // index must stay below 32.
    if (TKRegisteredClasses() & (1u << classIndex)) return 0;
    WNDCLASSA wc{};
    wc.style = 0x402B;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 8;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.hCursor = TKGetWindowApp() ? TKGetWindowApp()->defaultCursor : 0;
    wc.lpszClassName = TKWindowClassName(classIndex);
    // A class that already exists counts as success and is then marked as registered like a new
    // one.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return kTKErrNotSupported;
    TKSetClassRegistered(classIndex, true);
    return 0;
}

uint32_t TKcNewDialog::CreateHandle()
{
    HWND owner = parent ? parent->nativeWindow : 0;
    // For a child window Windows takes the menu argument as the child's identifier; for other
    // windows it stays 0.
    HMENU menu = (nativeStyle & WS_CHILD) ? HMENU(uintptr_t(TKWindowNativeId(this))) : 0;
    nativeWindow =
        CreateWindowExA((dialogStyle & kTKDlgTopmost) ? 8 : 0, TKWindowClassName(classIndex), "", nativeStyle,
                        x, y, width, height, owner, menu, GetModuleHandleA(nullptr), nullptr);
    return nativeWindow ? 0u : uint32_t(kTKErrNotSupported);
}

void TKDlgFinishCreate(TKcNewDialog* dialog)
{
    // The requested geometry is copied before the window is created, so the final move and resize
    // use it even if creation changes the fields.
    int32_t w = dialog->width, h = dialog->height, px = dialog->x, py = dialog->y;
    dialog->CreateContext();
    if (!dialog->nativeWindow) TKThrow(kTKErrNotSupported);
    WSMHANDLE manager = TKFrameworkStyleMgr();
    WGLSetStyleMgr(dialog->context, manager);
    const WSMELEMVALUE font[] = {{kWsmFace, intptr_t(dialog->faceName)},
                                 {kWsmPoints, dialog->pointSize},
                                 {kWsmFontStyle, (dialog->dialogStyle & kTKDlgNotBold) ? 0 : 1},
                                 {WSM_END, 0}};
    WSMElemSetMulti(manager, &dialog->textStyle, font, 1);
    WSMSubscribe(manager, dialog->textStyle, 1);
    WGLTEXTMETRICS metrics{};
    // The metrics depend on the face, size and weight just set, so the style has to be filled
    // before it is measured.
    WGLGetTextMetrics(dialog->context, dialog->textStyle, &metrics);
    dialog->cellHeight = metrics.height;
    dialog->cellWidth = metrics.aveCharWidth;
    // In these countries half the widest character sets a lower bound: average 6 and maximum 16
    // give 8, while a maximum of 10 gives 5 and the average stays.
    if (VRDIsAsianCountry(kTKCountryChina | kTKCountryKorea | kTKCountryTaiwan) &&
        metrics.maxCharWidth / 2 > dialog->cellWidth)
        dialog->cellWidth = metrics.maxCharWidth / 2;
    uint32_t defaults[6];
    TKDefaultStyleValues(defaults);
    WSMElemSet(manager, &dialog->defaultsStyle, kWsmFillColor, intptr_t(defaults[0]), 1);
    WSMSubscribe(manager, dialog->defaultsStyle, 1);
    if (dialog->dialogStyle & kTKDlgDialogUnits) {
        // Dialog units need the cell size measured above. This path sets the size only and leaves
        // the position given at creation.
        TKDlgSizeInDialogUnits(dialog, w, h);
    } else {
        dialog->Move(px, py, 0);
        dialog->Resize(w, h, 0);
    }
    SetWindowTextA(dialog->nativeWindow, dialog->title);
    if (TKWindowApp* app = TKGetWindowApp()) dialog->cursor = app->defaultCursor;
}

void TKDlgSizeInDialogUnits(TKcNewDialog* dialog, int32_t a, int32_t b)
{
    RECT outer{}, client{};
    GetWindowRect(dialog->nativeWindow, &outer);
    GetClientRect(dialog->nativeWindow, &client);
    // The frame's share is the outer size less the client size, and the units are added to it.
    // With a = 120, cell width 7 and a 6-pixel frame, the width is 6 + 840 / 12 = 76. Multiplying
    // before dividing keeps small values: 5 * 7 / 12 is 2, where 5 / 12 would be 0.
    int32_t w = (outer.right - outer.left) - client.right + (a * dialog->cellWidth) / 12;
    int32_t h = (outer.bottom - outer.top) - client.bottom + (b * dialog->cellHeight) / 24;
    dialog->Resize(w, h, 0);
}
