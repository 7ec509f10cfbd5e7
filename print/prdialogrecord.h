// The record the print dialog edits: filled from the document's print settings and the printer
// before the dialog runs, compared with what the dialog leaves and the differences set back
// through the settings' and the printer's properties.
#pragma once

#include <cstddef>
#include <cstdint>

class PRcDevice;
class PRcMgmtDSet;
class PRcSetObj;
class TKcSafeObj;

// The dialog kinds: print (30), preview (31), a script's print (32), a script's preview (33),
// the printer only (34), page set-up (35) and the named settings (36).
enum : uint8_t {
    kPRDialogPrint = 30,
    kPRDialogPreview = 31,
    kPRDialogScriptPrint = 32,
    kPRDialogScriptPreview = 33,
    kPRDialogPrinter = 34,
    kPRDialogPageSetup = 35,
    kPRDialogNamedSettings = 36,
};

// What the dialog answers: print, cancel, the common dialog failed, preview, a range text that
// names no range of the document, the page set-up button.
enum : uint16_t {
    kPRDialogDone = 0,
    kPRDialogCancel = 100,
    kPRDialogFailed = 200,
    kPRDialogShowPreview = 300,
    kPRDialogBadRange = 500,
    kPRDialogSetUp = 600,
};

// Bits of the record's options.
enum : uint32_t { kPRDialogAllPages = 0x1, kPRDialogCollated = 0x2, kPRDialogEachCollection = 0x8 };

inline constexpr size_t kPRDialogSelectionBytes = 781, kPRDialogPrinterBytes = 771;

struct PRDialogRecord {
    uint32_t printWhat;
    uint32_t firstNumber;
    uint32_t lastPage;
    uint32_t firstPage;
    uint32_t copies;
    uint32_t paper;
    uint32_t orientation;
    uint32_t options;
    char selectionName[kPRDialogSelectionBytes];
    char printerName[kPRDialogPrinterBytes];
    uint32_t quality;
    uint32_t duplex;
};

// Fills the zeroed record for the dialog kind from the settings and the printer (null: no
// printer name); the selection object the dialog prints, or null.
TKcSafeObj* PRDialogFill(PRcSetObj* settings, uint8_t kind, PRDialogRecord* record, PRcDevice* device);
// Sets what differs between the records (or the paper when the new one is the custom paper):
// 1 when anything was set, else 0. The printer, orientation, paper and, for the print kinds,
// the page choices ask the open preview for a refresh.
uint32_t PRDialogApply(PRcMgmtDSet* manager, PRcSetObj* settings, uint8_t kind, const PRDialogRecord& old,
                       const PRDialogRecord& edited);
