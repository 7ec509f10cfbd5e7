// Repainting requests of the built-in controls.
#include "platform/win32/w32button_internal.h"
#include "platform/win32/w32combobox_internal.h"
#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32listbox_internal.h"
#include "platform/win32/w32menu_internal.h"
#include "platform/win32/w32nonclient_internal.h"
#include "platform/win32/w32scrollbar_internal.h"
#include "platform/win32/w32static_internal.h"

// Gives the repaint requests and paint routines of the controls, menus, scroll bars and non-client
// areas empty bodies, so a call to one returns at once, draws nothing and leaves the state record
// it was given unchanged.
void W32ControlInvalidate(HWND) {}

void W32NonClientInvalidate(HWND) {}

void W32ScrollPaint(HWND, INT) {}

void W32ButtonPaint(W32ButtonState&) {}
void W32StaticPaint(W32StaticState&) {}

void W32ListBoxPaint(W32ListBoxState&) {}
void W32ComboBoxPaint(W32ComboBoxState&) {}

void W32MenuPaintWindow(HWND) {}
void W32MenuPaintBar(HWND) {}
