// The error reporter and its presenter and quiet hooks.
#include "framework/kernel/tkreport.h"

#include "framework/kernel/tkreport_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32process.h"

#include <cstring>

namespace {

// Takes an error code through severity, message text and display to its outcome: a return, a raise
// or the end of the process. TKReportError settles the severity first, because it decides both
// whether Show runs and how the call ends. Show hands the text to the installed hook or, without
// one, to the default presenter. The hook and the services table are plain shared pointers that
// may be null.
constexpr uint16_t kBufferBytes = 1802;  // 1801 usable
constexpr uint16_t kTextLimit = 1800;

TKErrorReportHook hook = nullptr;
const TKReportServices* services = nullptr;

template <typename F, typename... A>
auto Ask(F TKReportServices::*entry, A... args)
{
    using R = decltype((services->*entry)(args...));
    // A missing table or entry answers with the default value, so appExists reads as false and no
    // message is shown.
    if (!services || !(services->*entry)) return R();
    return (services->*entry)(args...);
}

// Periodic painting stays off while a message is up, and comes back on whichever way the
// presenter leaves.
struct PaintingPaused {
    // Read before the constructor body runs, so painting that was already off is not switched on
    // afterwards.
    bool wasOn = Ask(&TKReportServices::periodicPaint);
    PaintingPaused()
    {
        if (wasOn) Ask(&TKReportServices::setPeriodicPaint, false);
    }
    ~PaintingPaused()
    {
        if (wasOn) Ask(&TKReportServices::setPeriodicPaint, true);
    }
};

void Show(uint8_t severity, uint32_t code, const char* insert1, const char* insert2, const char* insert3,
          uint32_t reserved, uint8_t flags)
{
    char buffer[kBufferBytes];
    uint16_t length;
    if (flags & kTKReportText) {
        size_t n = insert1 ? std::strlen(insert1) : 0;
        if (n > kTextLimit) n = kTextLimit;
        if (n) std::memcpy(buffer, insert1, n);
        buffer[n] = '\0';
    } else {
        length = kBufferBytes;
        TKFormatResMessage(code, buffer, &length, insert1, insert2, insert3, reserved);
    }
    // Counted again without the terminator, which the formatter includes: "abc" comes back as 4
    // and is passed on as 3.
    length = uint16_t(std::strlen(buffer));
    PaintingPaused paused;
    if (hook)
        hook(severity, code, buffer, length, flags);
    else
        TKShowErrorMessage(buffer, code);
}

}  // namespace

uint32_t TKReportError(uint32_t code, const char* insert1, const char* insert2, const char* insert3,
                       uint32_t reserved, uint8_t flags)
{
    // Mapped first, since the severity is taken from the resulting code.
    if (code >= 1 && code <= 16384) code = TKMapSmallCode(code);
    uint8_t severity;
    if (flags & kTKReportText) {
        severity = 2;
    } else {
        severity = uint8_t(TKErrorSeverity(code));
        if (flags & kTKReportSetSeverity) {
            // Flags 0x0A give severity 1, turning code 0x80010005 into 0x40010005.
            severity = (flags >> 1) & 3;
            code = (uint32_t(severity) << 30) | (code & 0x3FFFFFFF);
        }
    }
    Ask(&TKReportServices::noteErrorReported);
    // Severity 0 raises or returns without showing a message.
    if (severity == 0) {
        if (flags & kTKReportReturn) return flags;
        TKThrow(code);
    }
    // Nothing can be shown before the language is chosen and the application exists; the
    // raise or the end of the process still happens.
    if (TKGetMainModule() && Ask(&TKReportServices::appExists))
        Show(severity, code, insert1, insert2, insert3, reserved, flags);
    if ((flags & kTKReportReturn) || severity != 2) {
        // Severity 3 ends the process even when the caller asked for a return.
        if (severity == 3) ExitProcess(code);
        return flags;
    }
    TKThrow((flags & kTKReportText) ? kTKErrNotSupported : code);
}

TKErrorReportHook TKSetErrorReportHook(TKErrorReportHook newHook)
{
    TKErrorReportHook previous = hook;
    hook = newHook;
    return previous;
}

TKErrorReportHook TKGetErrorReportHook() { return hook; }

void TKQuietReportHook(uint8_t, uint32_t, const char*, uint16_t, uint8_t) {}

// Only the pointer is kept, so the table must outlive its registration.
void TKSetReportServices(const TKReportServices* table) { services = table; }

const TKReportServices* TKReportServicesTable() { return services; }
