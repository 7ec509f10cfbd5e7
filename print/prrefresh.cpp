// Passing changes of print settings on, and the margin check against the printer's page.
#include "print/prrefresh.h"

#include "print/prdevice.h"
#include "print/prmgmt.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "sheet/range/shrange.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrdframeworktool.h"

namespace {

enum { kTop, kBottom, kLeft, kRight };

// The settings that are checked: a document's working settings while its file is idle.
bool Checked(PRcSetObj* settings)
{
    if (settings->kind != kPRKindWorking) return false;
    VRDcCNVardle* container = PRSettingsContainer(settings);
    return container && (container->state & kVRDStateIdle);
}

void SetMargin(PRcSetObj* settings, int index, int32_t value, uint16_t undoMode)
{
    int32_t& margin = settings->measures[kPRTopMargin + index];
    if (margin == value) return;
    PRUndoSave(&margin, sizeof margin, undoMode);
    margin = value;
}

}  // namespace

PRcDevice* PRSettingsDevice(PRcSetObj* settings)
{
    if (settings->kind != kPRKindDefault) {
        // A file being read or written has no printer yet.
        VRDcCNVardle* container = PRSettingsContainer(settings);
        if (container && !(container->state & kVRDStateIdle)) return nullptr;
    }
    PRcMgmtDSet* manager = PRGetManager();
    return manager ? PRGetPrinterDevice(manager, true) : nullptr;
}

PRcDevice* PRSettingsReadyDevice(PRcSetObj* settings)
{
    PRcMgmtDSet* manager = PRGetManager();
    return manager && PRSettingsDevice(settings) ? PRReadyDevice(manager) : nullptr;
}

void PRSetCheckRequest(PRcSetObj* settings, uint32_t kind)
{
    if (settings->kind != kPRKindWorking) return;
    switch (kind) {
    case kPRRefreshSource:
        PRSettingsResolve(settings, 0);
        [[fallthrough]];
    case kPRRefreshPages:
    case kPRRefreshHeaders:
    case kPRRefreshLayout:
    case kPRRefreshPaper: {
        // The printer follows the settings of a worksheet that is printed; its pages are laid
        // out by each print job.
        PRcDevice* device = PRSettingsReadyDevice(settings);
        if (!device || !SHRangeOf(PRGetSource(settings))) return;
        if (kind == kPRRefreshSource && (settings->flags & kPRSetPaperStale))
            PRSettingsRefreshPaper(settings, device);
        PRDeviceApplySettings(device, settings, kPRSet);
        return;
    }
    default:
        return;
    }
}

int32_t PRCheckMargins(PRcDevice* device, PRcSetObj* settings, int32_t margins[4])
{
    for (int i = 0; i < 4; ++i) margins[i] = settings->measures[kPRTopMargin + i];
    // The printer measures the page of these settings' paper and orientation.
    PRDeviceApplySettings(device, settings, kPRSet);
    WGLRECT page{}, area{};
    PRDevicePageSize(device, &page, kPRUnitTwips, false);
    PRDevicePrintableArea(device, &area, kPRUnitTwips);
    const int32_t least[4] = {area.y1, page.y2 - area.y2, area.x1, page.x2 - area.x2};
    bool widened = false;
    for (int i = 0; i < 4; ++i)
        if (margins[i] < least[i]) {
            margins[i] = least[i];
            widened = true;
        }
    if (margins[kTop] + margins[kBottom] >= page.y2 || margins[kLeft] + margins[kRight] >= page.x2) return 0;
    return widened ? -1 : 1;
}

bool PRSettingsCheckMargins(PRcSetObj* settings, uint16_t undoMode)
{
    PRcDevice* device = Checked(settings) ? PRSettingsReadyDevice(settings) : nullptr;
    int32_t margins[4] = {};
    const int32_t answer = device ? PRCheckMargins(device, settings, margins) : 1;
    if (answer == -1)
        for (int i = 0; i < 4; ++i) SetMargin(settings, i, margins[i], undoMode);
    if (answer == 0 && !(settings->flags & kPRSetMarginsChecked)) {
        // The first failing check gives up the margins that are larger than the page itself.
        WGLRECT page{};
        PRDevicePageSize(device, &page, kPRUnitTwips, false);
        const int32_t sides[4] = {page.y2, page.y2, page.x2, page.x2};
        for (int i = 0; i < 4; ++i)
            if (settings->measures[kPRTopMargin + i] > sides[i]) SetMargin(settings, i, 0, undoMode);
    }
    settings->flags |= kPRSetMarginsChecked;
    return answer != 0;
}
