// The print dialog of the Print command.
#include "print/prprintdialog.h"

#include "framework/kernel/tkreport.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32global.h"
#include "print/prdevice.h"
#include "print/prerror.h"
#include "print/prmgmt.h"
#include "print/prsetobj.h"

#include <cstring>
#include <string>

namespace {

constexpr WORD kLastPage = 9999;

// A movable copy of the printer's own device mode for the dialog, or 0 without one.
HGLOBAL CopyMode(PRcDevice* device)
{
    if (device->ownMode.empty()) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, device->ownMode.size());
    if (void* bytes = block ? GlobalLock(block) : nullptr) {
        std::memcpy(bytes, device->ownMode.data(), device->ownMode.size());
        GlobalUnlock(block);
    }
    return block;
}

std::string DeviceName(HGLOBAL names)
{
    const auto* block = names ? static_cast<const DEVNAMES*>(GlobalLock(names)) : nullptr;
    if (!block) return {};
    std::string name = reinterpret_cast<const char*>(block) + block->wDeviceOffset;
    GlobalUnlock(names);
    return name;
}

void SetOption(PRcSetObj* settings, uint32_t id, bool on)
{
    const uint32_t bit = 1u << PROptionBit(id);
    settings->options = on ? settings->options | bit : settings->options & ~bit;
}

}  // namespace

bool PRAskPrintDialog(PRcMgmtDSet* manager, PRcSetObj* settings)
{
    PRcDevice* device = PRGetPrinterDevice(manager, true);
    if (!device || !PRPrintersExist(manager)) {
        TKReportError(kPRErrNoPrinter, nullptr, nullptr, nullptr, 0, 0);
        return false;
    }
    if (PRGetPrinterDeviceData(manager, true, true)) PRDeviceApplySettings(device, settings, 1);

    PRINTDLGA request{};
    request.lStructSize = sizeof request;
    request.hDevMode = CopyMode(device);
    request.Flags = PD_NOSELECTION;
    if (!settings->Option(kPRPropAllPagesPrint)) request.Flags |= PD_PAGENUMS;
    if (settings->Option(kPRPropCollate)) request.Flags |= PD_COLLATE;
    request.nMinPage = 1;
    request.nMaxPage = kLastPage;
    request.nFromPage = settings->pages[kPRPagesFrom];
    request.nToPage = settings->pages[kPRPagesTo];
    request.nCopies =
        WORD(settings->collatedPasses > 1 ? settings->collatedPasses : settings->pages[kPRCopies]);
    const bool accepted = PrintDlgA(&request);
    if (accepted) {
        PRDeviceAdoptMode(device, request.hDevMode, DeviceName(request.hDevNames).c_str());
        const bool collate = request.Flags & PD_COLLATE;
        const WORD copies = request.nCopies ? request.nCopies : 1;
        SetOption(settings, kPRPropCollate, collate);
        settings->collatedPasses = collate && copies > 1 ? copies : 1;
        settings->pages[kPRCopies] = collate ? 1 : copies;
        manager->toFile = request.Flags & PD_PRINTTOFILE ? 1 : 0;
        const bool range = request.Flags & PD_PAGENUMS;
        SetOption(settings, kPRPropAllPagesPrint, !range);
        if (range) {
            settings->pages[kPRPagesFrom] = request.nFromPage;
            settings->pages[kPRPagesTo] = request.nToPage;
        }
    }
    if (request.hDevMode) GlobalFree(request.hDevMode);
    if (request.hDevNames) GlobalFree(request.hDevNames);
    return accepted;
}
