// Showing an error's message in a box.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport_internal.h"
#include "platform/win32/w32msgbox.h"

namespace {

// Set while a box of the presenter is up: a second report meanwhile shows nothing.
bool boxUp = false;
void (*presenter)(const char* text, uint32_t code) = nullptr;

void Present(const char* text) { MessageBoxA(0, text, nullptr, MB_OK); }

}  // namespace

void TKSetErrorPresenter(void (*present)(const char* text, uint32_t code)) { presenter = present; }

void TKShowErrorMessage(const char* text, uint32_t code)
{
    if (presenter) {
        presenter(text, code);
        return;
    }
    if (boxUp) return;
    boxUp = true;
    TKCaught caught = TKCatch([&] { Present(text); });
    boxUp = false;
    if (caught) TKThrow(caught.code);
    const TKReportServices* services = TKReportServicesTable();
    // The out-of-memory code, also as the warning that the exhaustion path rewrites it to.
    if ((code & 0x3FFFFFFF) == (kTKErrOutOfMemory & 0x3FFFFFFF) && services && services->clearUpdatePending)
        services->clearUpdatePending();
}
