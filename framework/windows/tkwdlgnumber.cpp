// Numbers of the dialog component's number fields, parsed from and formatted into their texts
// through the cell engine's number formats.
#include "framework/windows/tkwdlgiface.h"

#include <cstring>

namespace {

// Converts a dialog record between its text and a double, through a service table that
// TKSetNumberTextServices installs and both directions share. Each conversion first marks the
// record as kind 2 and changes that to 1 only on success, so kind tells the caller whether the
// other half was filled in. Without a table, or without the needed entry in it, both answer 0.
const TKNumberTextServices* gNumbers = nullptr;

}  // namespace

void TKSetNumberTextServices(const TKNumberTextServices* services) { gNumbers = services; }
const TKNumberTextServices* TKGetNumberTextServices() { return gNumbers; }

uint32_t TKDlgParseNumber(TKcDialogIface*, TKDlgNumberRecord* record)
{
    record->kind = 2;
    if (!record->text || !gNumbers || !gNumbers->parse) return 0;
    const size_t length = std::strlen(record->text);
    if (length > 0xFFFF) return 0;
    double number = 0;
    const uint32_t used = gNumbers->parse(record->text, uint32_t(length), &number);
    // The whole text must be used up: when the parser takes 2 characters of "12ab", kind stays 2
    // and words stay untouched, yet 2 is still answered.
    if (used && used == length) {
        std::memcpy(record->words, &number, sizeof number);
        record->kind = 1;
    }
    return used;
}

uint32_t TKDlgFormatNumber(TKcDialogIface*, TKDlgNumberRecord* record)
{
    record->kind = 2;
    if (!record->text || !gNumbers || !gNumbers->format) return 0;
    double number = 0;
    std::memcpy(&number, record->words, sizeof number);
    record->text[0] = '\0';
    if (gNumbers->format(number, kTKDlgNumberFormat, record->text, kTKDlgNumberTextBytes)) record->kind = 1;
    return record->kind;
}

uint32_t TKcDialogIface::FormatNumber(TKDlgNumberRecord* record) { return TKDlgFormatNumber(this, record); }
uint32_t TKcDialogIface::ParseNumber(TKDlgNumberRecord* record) { return TKDlgParseNumber(this, record); }
