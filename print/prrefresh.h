// Passing a change of print settings on to the printer, and the check that the margins leave
// room on the printer's page.
#pragma once

#include <cstdint>

class PRcDevice;
class PRcSetObj;

// What a change asks for: the pages laid out again (1 pages, 2 headers and footers, 4 page
// layout, 8 paper), the source resolved again (16), or only the printer set again (32).
enum : uint32_t {
    kPRRefreshNone = 0,
    kPRRefreshPages = 1,
    kPRRefreshHeaders = 2,
    kPRRefreshLayout = 4,
    kPRRefreshPaper = 8,
    kPRRefreshSource = 16,
    kPRRefreshPrinter = 32,
};

// The printer of the settings: the print manager's, none while the settings' document is being
// read or written.
PRcDevice* PRSettingsDevice(PRcSetObj* settings);
// The printer when it is ready (printers exist and it has device data), else null.
PRcDevice* PRSettingsReadyDevice(PRcSetObj* settings);
// Passes a change on: only a document's working settings do; a change of the source resolves
// it again; a ready printer takes the settings when a worksheet range is printed.
void PRSetCheckRequest(PRcSetObj* settings, uint32_t kind);
// The margins {top, bottom, left, right} against the printer's printable area: 1 when they
// stand, -1 when one was widened to the unprintable border (the margins given back so), 0
// when top and bottom or left and right leave no room on the page.
int32_t PRCheckMargins(PRcDevice* device, PRcSetObj* settings, int32_t margins[4]);
// Whether the settings' margins can be used (callers refuse with kPRErrMargins). Widened
// margins are taken over; the first failing check sets a margin larger than the page to 0.
bool PRSettingsCheckMargins(PRcSetObj* settings, uint16_t undoMode);
