// The table of the built-in control classes.
#include "platform/win32/w32control_internal.h"

#include "platform/win32/w32combobox.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32menu.h"

#include <iterator>

namespace {

// Builds the fixed table of window classes the layer brings along and carries the controls'
// notices to their parents. Each row goes through Class, which pairs a class name with its window
// procedure and adds CS_GLOBALCLASS to the style. W32NotifyParent does not use the table: it packs
// a control's id and a notice code into a WM_COMMAND and waits for the parent's answer.
constexpr UINT kParentDc = 0x0080;  // CS_PARENTDC
constexpr INT kButtonFace = 15;  // the system colour of dialog backgrounds

// The background is a system colour index plus one, the Win32 way of naming a colour in place of a
// brush; 0 leaves the class without a brush.
WNDCLASSA Class(LPCSTR name, WNDPROC proc, UINT style, INT windowExtra, INT background = 0)
{
    WNDCLASSA wc{};
    wc.style = CS_GLOBALCLASS | style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = windowExtra;
    wc.hbrBackground = static_cast<HBRUSH>(background);
    wc.lpszClassName = name;
    return wc;
}

}  // namespace

const WNDCLASSA* W32BuiltInClasses(size_t* count)
{
    // Built once, on the first call, and kept for the life of the process, so callers may hold the
    // pointer.
    static const WNDCLASSA classes[] = {
        Class("EDIT", W32EditProc, CS_DBLCLKS | kParentDc, 8),
        Class("KVEDITD40", W32EditProc, CS_DBLCLKS | kParentDc, 8),
        Class("BUTTON", W32ButtonProc, CS_DBLCLKS | kParentDc | CS_HREDRAW | CS_VREDRAW, 8),
        Class("STATIC", W32StaticProc, kParentDc, 8),
        Class("LISTBOX", W32ListBoxProc, CS_DBLCLKS | kParentDc, 8),
        Class("COMBOBOX", W32ComboBoxProc, CS_DBLCLKS | kParentDc | CS_HREDRAW | CS_VREDRAW, 8),
        Class(W32_COMBO_LIST_CLASS, W32ListBoxProc, CS_DBLCLKS, 8),
        Class("SCROLLBAR", W32ScrollBarProc, CS_DBLCLKS | kParentDc | CS_HREDRAW | CS_VREDRAW, 8),
        Class(W32_DIALOG_CLASS, DefDlgProcA, CS_DBLCLKS | CS_BYTEALIGNCLIENT, DLGWINDOWEXTRA,
              kButtonFace + 1),
        Class(W32_MENU_CLASS, W32MenuWindowProc, CS_DBLCLKS | CS_SAVEBITS, 8),
    };
    *count = std::size(classes);
    return classes;
}

LRESULT W32NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (!parent) return 0;
    // The id is cut to 16 bits: id 5 with code 0x0300 gives 0x03000005.
    WPARAM wParam = MAKELONG(static_cast<WORD>(GetDlgCtrlID(control)), code);
    return SendMessageA(parent, WM_COMMAND, wParam, static_cast<LPARAM>(control));
}
