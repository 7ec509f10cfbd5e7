// The print dialog over the printer's device mode and the print dialog's record.
#include "print/prprintdialog.h"

#include "framework/kernel/tkframe.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32global.h"
#include "print/prdevice.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The highest page number the dialog offers. Page() brings larger record values down to it.
constexpr WORD kLastPage = 9999;

// A movable copy of the printer's own device mode for the dialog, or 0 without one.
HGLOBAL CopyMode(PRcDevice* device)
{
    if (device->ownMode.empty()) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, device->ownMode.size());
    // A movable block has no fixed address: it is locked for the copy and unlocked again before
    // the dialog gets the handle.
    if (void* bytes = block ? GlobalLock(block) : nullptr) {
        std::memcpy(bytes, device->ownMode.data(), device->ownMode.size());
        GlobalUnlock(block);
    }
    return block;
}

// Reads the device name out of a DEVNAMES block, where wDeviceOffset counts from the start of the
// block. The name is copied before the unlock, because the address holds only while the block is
// locked. Without a handle the name is empty.
std::string DeviceName(HGLOBAL names)
{
    const auto* block = names ? static_cast<const DEVNAMES*>(GlobalLock(names)) : nullptr;
    if (!block) return {};
    std::string name = reinterpret_cast<const char*>(block) + block->wDeviceOffset;
    GlobalUnlock(names);
    return name;
}

// Clamps before narrowing to 16 bits: 70000 gives 9999, where a plain cast would wrap round to
// 4464.
WORD Page(uint32_t page) { return WORD(page > kLastPage ? kLastPage : page); }

}  // namespace

uint16_t PRRunPrintDialog(PRcDevice* device, uint8_t kind, PRDialogRecord* record, PRDialogChoices* choices)
{
    PRINTDLGA request{};
    request.lStructSize = sizeof request;
    request.hDevMode = CopyMode(device);
    request.Flags = PD_NOSELECTION;
    if (kind == kPRDialogPrinter) request.Flags |= PD_PRINTSETUP;
    if (!(record->options & kPRDialogAllPages)) request.Flags |= PD_PAGENUMS;
    if (record->options & kPRDialogCollated) request.Flags |= PD_COLLATE;
    request.nMinPage = 1;
    request.nMaxPage = kLastPage;
    request.nFromPage = Page(record->firstPage);
    request.nToPage = Page(record->lastPage);
    // A record with no copies set (0) opens the dialog at 1.
    request.nCopies = WORD(record->copies ? record->copies : 1);
    // The dialog may replace the device mode's handle and adds one for the names, so from here on
    // only the handles in request count, and those are the ones freed below.
    const bool accepted = PrintDlgA(&request);
    uint16_t result = kPRDialogDone;
    // The dialog's handles go also when the printer refuses its device mode.
    const TKCaught caught = TKCatch([&] {
        if (accepted) {
            const std::string name = DeviceName(request.hDevNames);
            PRDeviceAdoptMode(device, request.hDevMode, name.c_str());
            // The name comes from the device after it has adopted the mode, cut to the size of the
            // record's field if it is longer.
            std::snprintf(record->printerName, sizeof record->printerName, "%s", device->printerName.c_str());
            const bool collate = request.Flags & PD_COLLATE;
            const WORD copies = request.nCopies ? request.nCopies : 1;
            record->copies = copies;
            record->options =
                collate ? record->options | kPRDialogCollated : record->options & ~kPRDialogCollated;
            // Three copies leave 3 in the record either way. Collated they also give 3 here,
            // uncollated 1.
            choices->collatedCopies = collate ? copies : 1;
            choices->toFile = request.Flags & PD_PRINTTOFILE;
            if (request.Flags & PD_PAGENUMS) {
                record->options &= ~kPRDialogAllPages;
                record->firstPage = request.nFromPage;
                record->lastPage = request.nToPage;
            } else {
                record->options |= kPRDialogAllPages;
            }
        } else {
            // PrintDlgA returns false both for a cancel and for an error. The extended error is 0
            // only for the cancel.
            result = CommDlgExtendedError() ? kPRDialogFailed : kPRDialogCancel;
        }
    });
    if (request.hDevMode) GlobalFree(request.hDevMode);
    if (request.hDevNames) GlobalFree(request.hDevNames);
    if (caught) TKThrow(caught.code);
    return result;
}
