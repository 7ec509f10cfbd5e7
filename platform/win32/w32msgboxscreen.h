// The message box a user answers on screen, lent by the layer that gives the user a screen:
// the display sets it when it starts, so that a program whose boxes only take queued answers
// (W32QueueMessageBoxAnswer) does not reach the dialogs and the drawing.
#pragma once

#include "platform/win32/w32types.h"

#include <string>

using W32MessageBoxScreen = int (*)(HWND owner, const std::string& text, const std::string& caption,
                                    UINT type);
void W32SetMessageBoxScreen(W32MessageBoxScreen show);  // null: no box is shown on screen
// The box shown to a user, a modal dialog: the pressed button's id, 0 when it could not be shown.
int W32ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
