#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport_internal.h"

#include <cstdio>

namespace {

// Set while a box of the presenter is up: a second report meanwhile shows nothing.
bool boxUp = false;

void Present(const char* text) { std::fprintf(stderr, "%s\n", text); }

}  // namespace

void TKShowErrorMessage(const char* text, uint32_t code)
{
    if (boxUp) return;
    boxUp = true;
    TKCaught caught = TKCatch([&] { Present(text); });
    boxUp = false;
    if (caught) TKThrow(caught.code);
    const TKReportServices* services = TKReportServicesTable();
    if (code == kTKErrOutOfMemory && services && services->clearUpdatePending) services->clearUpdatePending();
}
