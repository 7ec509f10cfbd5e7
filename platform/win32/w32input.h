// Keyboard and mouse input as a device gives it, routed to windows as messages with their
// real values: the display backends and the tests feed it here. Call from the thread whose
// windows get the input (the hit test and activation messages are sent).
#pragma once

#include "platform/win32/w32message.h"
#include "platform/win32/w32types.h"

// A key went down or up. It goes to the focus window, or as WM_SYSKEY* to the active window
// when nothing has the focus; WM_SYSKEY* too while Alt is down (and for F10). lParam has
// repeat count 1, the scan code of the US keyboard (bits 16-23), the extended-key bit 24 for
// the keys of the separate cursor block, Alt in bit 29, the previous state in bit 30 and the
// transition in bit 31. FALSE when no window took it.
BOOL W32InputKey(int virtualKey, bool down);
// Presses and releases the keys that type each character of a text on the US keyboard
// (Shift around the shifted ones); characters without a key are skipped. While the display
// gives committed text, each printable character is committed with its key's press, as the
// US layout would commit it.
BOOL W32InputText(LPCSTR text);
// Text that the keyboard layout (AltGr, dead keys) or the input method committed, in UTF-8.
// Each character goes to the focus window, when it is taken, as WM_CHAR in the system code
// page (a double-byte character as its lead byte, then its trail byte); a character that the
// code page has no place for comes as WM_UNICHAR with its code point, for the receiver to
// refuse. Text that comes while Ctrl or Alt is down is the key's, not typed: it is dropped.
// FALSE when no window took it.
BOOL W32InputCommittedText(const char* utf8);
// The display gives the typed characters itself, as committed text: from now on a key press
// gives WM_CHAR or WM_SYSCHAR only for a control character, Ctrl or Alt held (the US
// layout's characters would come twice). Off by default.
void W32SetCommittedTextInput(bool on);
bool W32CommittedTextInput();

// Mouse buttons of W32InputMouseButton.
inline constexpr UINT W32_BUTTON_LEFT = 0;
inline constexpr UINT W32_BUTTON_RIGHT = 1;
inline constexpr UINT W32_BUTTON_MIDDLE = 2;

// The mouse moved to a screen point. The target is the capture window, else the deepest
// enabled visible window under the point that does not answer WM_NCHITTEST with
// HTTRANSPARENT; it gets WM_SETCURSOR, then WM_MOUSEMOVE in client coordinates (HTCLIENT)
// or WM_NCMOUSEMOVE in screen coordinates with the hit code.
BOOL W32InputMouseMove(INT x, INT y);
// A button went down or up at a screen point (moving there first). A press in a window
// whose top-level window is not active sends WM_MOUSEACTIVATE (the button message in the
// high word of lParam); MA_ACTIVATE* activates, MA_*ANDEAT drops the press. A second press
// within the double-click time and distance on a window of a CS_DBLCLKS class gives
// WM_*BUTTONDBLCLK.
BOOL W32InputMouseButton(UINT button, bool down, INT x, INT y);
// The wheel turned by delta (120 a notch, positive away from the user): WM_MOUSEWHEEL to the
// focus window.
BOOL W32InputMouseWheel(INT delta, INT x, INT y);

// Between virtual keys and scan codes of the US keyboard: MAPVK_VK_TO_VSC gives the scan code
// of a key, MAPVK_VSC_TO_VK the key of a scan code (the key of the main block for codes the
// separate cursor block shares); 0 when there is none.
inline constexpr UINT MAPVK_VK_TO_VSC = 0;
inline constexpr UINT MAPVK_VSC_TO_VK = 1;
UINT MapVirtualKeyA(UINT code, UINT mapType);

// The name of the key whose scan code (bits 16-23) and extended bit (24) a key message's
// lParam holds, as the US keyboard's key caps say ("F2", "Page Down", "Num 7", "A"), copied with
// its NUL and cut to size; its length, 0 for an unknown key.
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size);

// The screen position of the cursor when the calling thread's last message was posted.
DWORD GetMessagePos();
