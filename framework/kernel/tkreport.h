// The error reporter: decides from a code's severity whether to show its message, raise it
// through the error frames or end the process; the presenter hook and the quiet hook.
#pragma once

#include <cstdint>

// Reporting flags.
enum : uint8_t {
    kTKReportReturn = 0x01,  // return instead of raising (severities 0 and 2)
    kTKReportSeverityBits = 0x06,  // a severity (flags >> 1 & 3) that replaces the code's own...
    kTKReportSetSeverity = 0x08,  // ...when this bit is set
    kTKReportText = 0x10,  // insert1 is the finished text; severity 2; raises kTKErrNotSupported
};

// The presenter: (severity, code, formatted text, its byte length, flags).
using TKErrorReportHook = void (*)(uint8_t severity, uint32_t code, const char* text, uint16_t length,
                                   uint8_t flags);

// Reports code with up to three inserts for %1..%3 (null removes the placeholder). Returns
// (the flags) only for a warning, or with flag 0x01 for severities 0 and 2; otherwise raises,
// or for severity 3 ends the process with the code as exit status.
uint32_t TKReportError(uint32_t code, const char* insert1, const char* insert2, const char* insert3,
                       uint32_t reserved, uint8_t flags);
TKErrorReportHook TKSetErrorReportHook(TKErrorReportHook hook);  // returns the previous; null: default
TKErrorReportHook TKGetErrorReportHook();
// Shows nothing: warnings become silent, errors raise without a message.
void TKQuietReportHook(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags);

// A quiet section as a scope: the quiet hook is in force while it lives, and the previous
// hook comes back on every way out, an error included.
class TKQuietSection {
public:
    TKQuietSection() : previous_(TKSetErrorReportHook(TKQuietReportHook)) {}
    ~TKQuietSection() { TKSetErrorReportHook(previous_); }
    TKQuietSection(const TKQuietSection&) = delete;
    TKQuietSection& operator=(const TKQuietSection&) = delete;

private:
    TKErrorReportHook previous_;
};

// The default presenter: the registered presenter (the window layer's box), else one platform
// message box at a time; after the out-of-memory code it clears the application's
// update-pending mark.
void TKShowErrorMessage(const char* text, uint32_t code);
// The window layer registers its message box as the default presenter (null: none).
void TKSetErrorPresenter(void (*present)(const char* text, uint32_t code));

// Formats the message of a string id into buffer; length holds the capacity on entry and
// the bytes written with the terminator on return. An id without text gives "0x%lx".
void TKFormatResMessage(uint32_t id, char* buffer, uint16_t* length, const char* insert1, const char* insert2,
                        const char* insert3, uint32_t reserved);

// What the reporter asks of the application and the scheduler; registered by them at
// start-up. Every entry may be null, and so may the table (nothing is there yet).
struct TKReportServices {
    bool (*appExists)() = nullptr;  // an application object exists
    bool (*periodicPaint)() = nullptr;  // the application's periodic painting is on
    void (*setPeriodicPaint)(bool on) = nullptr;
    void (*noteErrorReported)() = nullptr;  // sets the scheduler's error-seen flag (0x40), if any
    void (*clearUpdatePending)() = nullptr;  // clears the application's update-pending mark (0x40)
};
void TKSetReportServices(const TKReportServices* services);  // the table stays the caller's
