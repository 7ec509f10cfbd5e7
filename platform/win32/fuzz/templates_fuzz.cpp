// Any bytes as a dialog or menu template: refused or read, never read out of bounds.
#include "platform/win32/w32dialog_internal.h"
#include "platform/win32/w32menu_internal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    W32DialogTemplate dialog;
    W32ParseDialogTemplate(data, size, &dialog);
    if (HMENU menu = W32LoadMenuTemplate(data, size)) DestroyMenu(menu);
    return 0;
}
