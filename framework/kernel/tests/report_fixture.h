// A reporter that can show: a main module and an application are there, and every message
// is captured instead of shown.
#pragma once

#include "framework/kernel/tests/string_blocks.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"

#include <string>
#include <vector>

// Turns the kernel's messages into data a test can compare. While a ReportCapture lives, its hook
// appends each report to one static list, which the constructor empties and tests read through
// shown(). The destructor puts the former hook back and clears the services and the main module.
struct ShownMessage {
    uint8_t severity;
    uint32_t code;
    std::string text;
    uint8_t flags;
};

class ReportCapture {
public:
    ReportCapture()
    {
        shown().clear();
        TKSetMainModule(Module());
        TKSetReportServices(&services_);
        previous_ = TKSetErrorReportHook(Capture);
    }
    ~ReportCapture()
    {
        TKSetErrorReportHook(previous_);
        TKSetReportServices(nullptr);
        TKSetMainModule(0);
    }
    static std::vector<ShownMessage>& shown()
    {
        static std::vector<ShownMessage> messages;
        return messages;
    }
    static uint32_t Module() { return TestModule("TKREPORT.DLL"); }

private:
    static void Capture(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags)
    {
        // The text is copied by its stated length, so it needs no terminator and stays readable
        // after the call.
        shown().push_back({severity, code, std::string(text, length), flags});
    }
    TKReportServices services_{.appExists = [] { return true; }};
    TKErrorReportHook previous_;
};
