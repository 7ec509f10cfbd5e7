// The range edit windows that the dialog component asks for its edit controls, and their
// release when the component lets the control go.
#include "framework/windows/tkwdlgiface.h"

#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwrgedit.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32window.h"

namespace {

// The component's messages of the control go through the proxy's pre-filter.
uint32_t Relay(TKcRgEditProxy* proxy, TKMessageRecord* record) { return proxy->NativeMessage(record); }

}  // namespace

uint32_t TKDlgControlMode(uint32_t kind)
{
    if (kind < 2) return kind == 1 ? 2 : 6;
    if (kind == 2) return 10;
    if (kind == 101 || kind == 201) return 2;
    return 6;
}

void TKDlgCreateControl(TKcDialogIface* part, TKDlgControlRecord* record)
{
    record->done = 0;
    TKCatch([&] {
        record->proxy = TKRgEditCreate(part, record->control, record->controlId, record->itemId,
                                       TKDlgControlMode(record->kind));
        record->relay = Relay;
        record->done = 1;
    });
}

void TKDlgReleaseControl(TKcDialogIface* part, TKDlgReleaseRecord* record)
{
    record->done = 0;
    TKCatch([&] {
        TKcRgEditProxy* proxy = record->proxy;
        if (!proxy) return;
        HWND control = proxy->nativeWindow;
        char name[64] = {};
        WNDCLASSA info{};
        WNDPROC classProc = nullptr;
        if (control && GetClassNameA(control, name, sizeof name) &&
            GetClassInfoA(HINSTANCE(GetWindowLongA(control, GWL_HINSTANCE)), name, &info))
            classProc = info.lpfnWndProc;
        TKRgEditRemove(part, proxy);
        delete proxy;
        if (classProc && IsWindow(control)) SetWindowLongA(control, GWL_WNDPROC, W32ProcToLong(classProc));
        record->proxy = nullptr;
        record->done = 1;
    });
}
