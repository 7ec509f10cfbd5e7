// The loops that run while a modal dialog, a menu or a press on a scroll bar lasts: how
// they take messages, and what they do when none is left.
#pragma once

#include "platform/win32/w32dialog.h"
#include "platform/win32/w32message.h"

enum class W32ModalTake {
    Message,  // msg holds the next message
    Again,  // a queued test action ran; look again
    Quit,  // WM_QUIT came (it is posted again for the outer loop)
    NoInput,  // the queue is empty and no input can come
};
// Takes the next message for a modal loop of `window`. With an empty queue, the next
// queued modal action runs with the window (when `actions` allows), or the thread waits
// in an interactive session.
W32ModalTake W32ModalTakeMessage(MSG* msg, HWND window, bool actions);
