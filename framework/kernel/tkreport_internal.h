// What the reporter's files share.
#pragma once

#include "framework/kernel/tkreport.h"

// The registered services table, or null.
const TKReportServices* TKReportServicesTable();
