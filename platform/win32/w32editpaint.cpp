// Painting of the edit control.
#include "platform/win32/w32edit_internal.h"

void W32EditPaint(W32EditState&) {}
