// The application's extensions of the common dialogs: owner pop-up, bitmap buttons, results,
// dialog-item values and texts, combo and list choices, and the directory test.
#include "shell/vrdcommdlg.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "platform/os2/os2.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32window.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Supports the common dialogs with small helpers around plain Win32 calls. VRDcDlgExtender carries
// the state that several of them share: creating the pop-up disables the active document window
// and destroying it enables that window again, so the two calls belong in pairs. The button path
// builds its bitmap from the glyph on the first whole draw, keeps it in the extender and from then
// on only copies it to the screen. The remaining helpers exchange values, texts and selections
// with dialog items by number and keep no state.
constexpr uint16_t kPopupClass = 18;
constexpr DWORD kPopupStyle = 0x90000000;  // pop-up, visible
constexpr UINT kItemSetValue = 0xA208;
constexpr UINT kItemGetValue = 0xA205;
constexpr int32_t kFileTypeCombo = 300;
constexpr int32_t kFormatCombo = 262;
constexpr int32_t kFolderText = 270;
constexpr int32_t kFileList = 266;
constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kConvertFlags = 0x42;
constexpr uint32_t kItemTextBytes = 259;

void EnableActiveChild(uint32_t on)
{
    // The active child is looked up on each call, and nothing happens when there is none.
    if (TKcWindow* child = TKGetActiveChild()) child->Enable(on);
}

std::string WindowText(HWND window, int32_t id)
{
    HWND item = GetDlgItem(window, id);
    int32_t n = item ? int32_t(SendMessageA(item, WM_GETTEXTLENGTH, 0, 0)) : 0;
    std::string text(size_t(n > 0 ? n : 0) + 1, '\0');
    if (n > 0) GetWindowTextA(item, text.data(), n + 1);
    // WM_GETTEXTLENGTH may report more than the text really has, so the string is cut at its first
    // zero.
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

HWND VRDDlgPopupCreate(VRDcDlgExtender* extender, HWND parent)
{
    EnableActiveChild(0);
    // The style includes visible, but a width and height of 0 leave nothing to see; the window
    // serves only as an owner.
    extender->popup = CreateWindowExA(0, TKWindowClassName(kPopupClass), "Common Dialog Pop up", kPopupStyle,
                                      0, 0, 0, 0, parent, 0, GetModuleHandleA(nullptr), nullptr);
    return extender->popup;
}

void VRDDlgPopupDestroy(VRDcDlgExtender* extender)
{
    EnableActiveChild(1);
    if (extender->popup) DestroyWindow(extender->popup);
    // Clearing the handle keeps a second call from destroying the same window again.
    extender->popup = 0;
}

void VRDDlgShowControl(VRDcDlgExtender* extender, uint32_t flag)
{
    ShowWindow(extender->companion, flag ? SW_SHOW : SW_HIDE);
}

void VRDDlgRedraw(VRDcDlgExtender* extender)
{
    // Turning redraw on does not paint by itself, hence the invalidation and the immediate update
    // that follow.
    SendMessageA(extender->companion, WM_SETREDRAW, 1, 0);
    InvalidateRect(extender->companion, nullptr, TRUE);
    UpdateWindow(extender->companion);
}

void VRDMakeButtonBitmap(HDC dc, int32_t width, int32_t height, HBITMAP* bitmap)
{
    int saved = SaveDC(dc);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP made = memory ? CreateCompatibleBitmap(dc, width, height) : 0;
    // Leaves before *bitmap is touched, so the caller still owns its glyph and can tell the
    // failure by the unchanged handle.
    if (!made) {
        if (memory) DeleteDC(memory);
        RestoreDC(dc, saved);
        return;
    }
    HGDIOBJ before = SelectObject(memory, made);
    // The copy needs a second memory DC, because source and target bitmaps must each be selected
    // into a DC of their own.
    HDC glyphDc = CreateCompatibleDC(dc);
    BITMAP glyph{};
    GetObjectA(*bitmap, sizeof glyph, &glyph);
    if (glyphDc) {
        HGDIOBJ old = SelectObject(glyphDc, *bitmap);
        BitBlt(memory, 3, 3, glyph.bmWidth, glyph.bmHeight, glyphDc, 0, 0, SRCCOPY);
        SelectObject(glyphDc, old);
        DeleteDC(glyphDc);
    }
    RECT r{0, 0, width, height};
    FrameRect(memory, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // After these steps the rectangle lies just inside the frame: for a 21 by 21 button the frame
    // covers 0 and 20, and r becomes (1, 1, 19, 19). The shadow line then runs from the top right
    // to the top left and down the left side.
    r.right -= 1;
    r.bottom -= 1;
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(memory, pen);
    MoveToEx(memory, r.right, r.top, nullptr);
    LineTo(memory, r.left, r.top);
    LineTo(memory, r.left, r.bottom);
    // The pen has to leave the DC before it can be deleted.
    SelectObject(memory, oldPen);
    DeleteObject(pen);
    // Takes the finished bitmap out of this DC, since VRDBlitBitmap selects it into another and a
    // bitmap can be in only one at a time.
    SelectObject(memory, before);
    DeleteDC(memory);
    // The caller's old handle is dead from here on; *bitmap receives the new one, which the caller
    // then owns.
    DeleteObject(*bitmap);
    *bitmap = made;
    RestoreDC(dc, saved);
}

uint32_t VRDBlitBitmap(HDC dc, int32_t width, int32_t height, HBITMAP bitmap)
{
    int saved = SaveDC(dc);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) {
        RestoreDC(dc, saved);
        return 0;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    RestoreDC(dc, saved);
    return 1;
}

uint32_t VRDDlgDrawBitmapButton(VRDcDlgExtender* extender, const DRAWITEMSTRUCT* item, HWND buttonWindow)
{
    // Only a whole draw builds the button. A focus or selection draw that comes earlier finds no
    // button and answers 0.
    if (item->itemAction == ODA_DRAWENTIRE && !extender->button && extender->glyph) {
        BITMAP glyph{};
        GetObjectA(extender->glyph, sizeof glyph, &glyph);
        // Three pixels before the glyph and two after it: a 16-pixel glyph gives 21, with the
        // glyph at 3 to 18 and the frame at 0 and 20.
        extender->buttonWidth = glyph.bmWidth + 5;
        extender->buttonHeight = glyph.bmHeight + 5;
        HDC dc = GetDC(buttonWindow);
        // A local copy of the handle, so that comparing it with the glyph afterwards shows whether
        // a new bitmap was made. If not, the glyph stays and the next whole draw tries again.
        HBITMAP bitmap = extender->glyph;
        VRDMakeButtonBitmap(dc, extender->buttonWidth, extender->buttonHeight, &bitmap);
        ReleaseDC(buttonWindow, dc);
        // The glyph went into the button bitmap and is not used again.
        if (bitmap != extender->glyph) {
            extender->button = bitmap;
            extender->glyph = 0;
        }
    }
    if (!extender->button) return 0;
    return VRDBlitBitmap(item->hDC, extender->buttonWidth, extender->buttonHeight, extender->button);
}

DWORD VRDCommDlgError() { return CommDlgExtendedError(); }

uint32_t VRDCommDlgResult()
{
    DWORD error = CommDlgExtendedError();
    // A cancel leaves the error at 0, which answers 100, as does any code outside these ranges.
    // The error belongs to the latest common dialog, so ask before another one opens.
    bool failed = (error >= 1 && error <= 12) || (error >= 0x3000 && error <= 0x3003) || error == 0xFFFF;
    return failed ? kVRDDialogFailed : kVRDDialogCancelled;
}

BOOL VRDPrintDlg(PRINTDLGA* request) { return PrintDlgA(request); }
BOOL VRDSaveFileDlg(OPENFILENAMEA* request) { return GetSaveFileNameA(request); }
BOOL VRDShowWindow(HWND window, int32_t show) { return ShowWindow(window, show); }

LRESULT VRDDlgItemSet(HWND dialog, int32_t id, uint32_t value)
{
    return SendDlgItemMessageA(dialog, id, kItemSetValue, value, 0);
}

uint32_t VRDDlgItemGet(HWND dialog, int32_t id)
{
    // The item writes its value through the address sent with the message; 0 remains when no such
    // item exists.
    uint32_t result = 0;
    SendDlgItemMessageA(dialog, id, kItemGetValue, reinterpret_cast<WPARAM>(&result), 0);
    return result;
}

BOOL VRDDlgSetItemText(HWND dialog, int32_t id, const char* text, uint32_t)
{
    if (!text) return 0;
    char converted[kItemTextBytes + 1] = {};
    // Goes in as the room available and comes out as the converted length. The buffer has one byte
    // more, which keeps a place for the closing zero.
    uint32_t size = kItemTextBytes;
    // A failed conversion returns before the item is touched, so its old text stays.
    if (TKCharConvert(text, -1, kInterfaceCodePage, converted, &size, kConvertFlags, kPlatformCodePage,
                      nullptr) != 0)
        return 0;
    converted[size < kItemTextBytes ? size : kItemTextBytes] = '\0';
    return SetDlgItemTextA(dialog, id, converted);
}

void VRDDlgCopyComboChoice(HWND dialog)
{
    LRESULT choice = SendDlgItemMessageA(dialog, kFileTypeCombo, CB_GETCURSEL, 0, 0);
    // The item data of the chosen row is itself a row number in the other box: data 5 selects row
    // 5 there. With nothing chosen, the -1 passes through both calls and clears the other
    // selection.
    LRESULT index = SendDlgItemMessageA(dialog, kFileTypeCombo, CB_GETITEMDATA, WPARAM(choice), 0);
    SendDlgItemMessageA(dialog, kFormatCombo, CB_SETCURSEL, WPARAM(index), 0);
}

char* VRDDlgMultiSelection(HWND dialog)
{
    std::string block = WindowText(dialog, kFolderText);
    block.push_back('\0');
    LRESULT count = SendDlgItemMessageA(dialog, kFileList, LB_GETSELCOUNT, 0, 0);
    // The count is negative when the list is missing or takes single selections; the result then
    // holds just the folder and the closing zeros.
    std::vector<INT> selected(count > 0 ? size_t(count) : 0);
    if (count > 0)
        SendDlgItemMessageA(dialog, kFileList, LB_GETSELITEMS, WPARAM(count),
                            reinterpret_cast<LPARAM>(selected.data()));
    for (INT index : selected) {
        LRESULT n = SendDlgItemMessageA(dialog, kFileList, LB_GETTEXTLEN, WPARAM(index), 0);
        // A negative length means the row could not be read, so it is left out.
        if (n < 0) continue;
        std::string name(size_t(n) + 1, '\0');
        SendDlgItemMessageA(dialog, kFileList, LB_GETTEXT, WPARAM(index),
                            reinterpret_cast<LPARAM>(name.data()));
        // c_str ends the name at its first zero, so the spare byte is not added along with the
        // separator.
        block.append(name.c_str()).push_back('\0');
    }
    // With folder C:\DOC and the names A.TXT and B.TXT, the block is C:\DOC, A.TXT and B.TXT, each
    // closed by a zero, and then this one.
    block.push_back('\0');
    auto* out = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(block.size()), 0, 0));
    // Copied by size, because a string copy would stop at the zero after the folder.
    std::memcpy(out, block.data(), block.size());
    return out;
}

bool VRDDirectoryExists(const char* directory)
{
    // "DIR\." is the directory itself; a name without its backslash is asked as it is, since
    // here "DIR." would name another file.
    std::string probe = directory ? directory : "";
    if (!probe.empty() && probe.back() == '\\') probe += ".";
    DosError(2);
    DWORD attributes = TKGetFileAttributes(probe.data());
    // Set back right after the query, before the result is looked at, so that the changed mode
    // covers this one call only.
    DosError(1);
    return attributes != INVALID_FILE_ATTRIBUTES;
}
