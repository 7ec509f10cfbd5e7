// The tool's binding to the mail provider library: loading and binding its entries, the
// registration in the fallback languages, the provider's statuses as the tool's codes and the
// message line.
#include "mail/mlerror.h"
#include "mail/mltool.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwstatusbar.h"
#include "framework/windows/tkwtop.h"
#include "shell/base/vrdlanguage.h"

#include "platform/win32/w32module.h"

#include <cstring>

namespace {

constexpr uint32_t kMessageBytes = 256;
constexpr uint16_t kReportBytes = 512;

// A missing library or entry is shown with its own code and text but ends only the command: the
// feature is optional, and the user's unsaved work must survive it.
[[noreturn]] void ReportEndingCommand(uint32_t code, const char* insert)
{
    char text[kReportBytes];
    uint16_t length = sizeof text;
    TKFormatResMessage(code, text, &length, insert, nullptr, nullptr, 0);
    TKReportError(code, text, nullptr, nullptr, 0, kTKReportText);
    TKThrow(kTKErrNotSupported);
}

}  // namespace

uint32_t MLProviderErrorCode(uint16_t status)
{
    if (status >= 1 && status <= 19) return kMLErrProvider1 + (status - 1u);
    if (status >= 21 && status <= 29) return kMLErrProvider21 + (status - 21u);
    if (status == 31) return kMLErrProvider31;
    return kMLErrProvider;
}

const char* MailTool::ProviderFileName() { return VKMGetComponentLibraryName(kMLProviderComponent); }

bool MailTool::LoadProvider()
{
    // A module loaded before is let go of first, so that reloading does not pile up references.
    if (providerModule) VKMFreeComponentLibrary(nullptr, providerModule);
    providerModule = 0;
    // The loader's own report stays quiet: the callers decide what a missing library says.
    TKQuietSection quiet;
    TKCatch([&] { providerModule = TKLoadComponentLibrary(nullptr, kMLProviderComponent, 0); });
    return providerModule != 0;
}

bool MailTool::BindProvider()
{
    bool bound = true;
#define ML_BIND_ENTRY(member) \
    if (bound) { \
        entries.member = \
            reinterpret_cast<decltype(entries.member)>(GetProcAddress(providerModule, #member)); \
        bound = entries.member != nullptr; \
    }
    ML_PROVIDER_ENTRIES(ML_BIND_ENTRY)
#undef ML_BIND_ENTRY
    if (bound) return true;
    VKMFreeComponentLibrary(nullptr, providerModule);
    providerModule = 0;
    entries = {};
    return false;
}

void MailTool::OpenProvider()
{
    if (!LoadProvider()) ReportEndingCommand(kTKErrNoIconSize, ProviderFileName());
    if (!BindProvider()) ReportEndingCommand(kTKErrNoPanelEntry, ProviderFileName());
    TKcWindow* child = TKGetActiveChild();
    HWND window = child ? child->nativeWindow : 0;
    if (!window) {
        failed = 1;
        return;
    }
    uint16_t status = RegisterWithFallback(&providerHandle, window);
    if (status != 0) {
        failed = 1;
        ReportProviderError(status);
    }
    Registered();
}

void MailTool::Registered()
{
    if (!userRecord) userRecord = TKMemAlloc(kTKGeneralPool, kMLUserRecordBytes, kTKMemZeroFill, 0);
    failed = 0;
    registered = 1;
}

uint16_t MailTool::RegisterWithFallback(uint32_t* handleCell, HWND window)
{
    if (!window) return 49411;
    uint32_t index = 0;
    uint16_t status = 0;
    do {
        const char* language = AppNextFallbackLanguage(nullptr, &index);
        if (!language) TKReportError(kTKErrNoPanelLanguage, ProviderFileName(), nullptr, nullptr, 0, 0);
        status = uint16_t(entries.mailRegister(handleCell, window, language));
    } while (status == kMLStatusNextLanguage);
    return status;
}

void MailTool::ReportProviderError(uint16_t status)
{
    TKReportError(MLProviderErrorCode(status), nullptr, nullptr, nullptr, 0, 0);
    TKThrow(MLProviderErrorCode(status));
}

uint16_t MailTool::Login() { return uint16_t(entries.mailLogin(providerHandle, userRecord)); }

void MailTool::Logout() { entries.mailLogout(providerHandle); }

void MailTool::Unregister() { entries.mailUnregister(&providerHandle); }

void MailTool::ShowMessage(const char* text, uint32_t length)
{
    TKcWindow* child = TKGetActiveChild();
    if (!child || !text) return;
    char shown[kMessageBytes] = "";
    uint32_t size = kMessageBytes - 1;
    TKCharConvert(text, length ? int32_t(length) : -1, 2, shown, &size, 0x02, 1, nullptr);
    shown[size < kMessageBytes ? size : kMessageBytes - 1] = 0;
    TKStatusBarSay(child, shown);
}
