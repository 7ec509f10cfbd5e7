// What the reporter's files share.
#pragma once

#include "framework/kernel/tkreport.h"

// The registered services table, or null.
const TKReportServices* TKReportServicesTable();

// Ends the process with the status code.
[[noreturn]] void TKEndProcess(uint32_t code);
