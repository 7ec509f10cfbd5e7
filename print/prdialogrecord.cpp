// The print dialog's record: filled from the settings and the printer, the differences set back.
#include "print/prdialogrecord.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwview.h"
#include "print/prdevice.h"
#include "print/prmgmt.h"
#include "print/prpreviewlink.h"
#include "print/prsetobj.h"
#include "print/prsource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A text cut to the field at a character boundary, zero-terminated.
void Copy(char* field, size_t size, const std::string& text)
{
    // One byte is kept for the terminator. A cut inside a UTF-8 character backs up to its start:
    // "abé" is 4 bytes, and in a field of 4 it becomes "ab", not "ab" and half a letter.
    size_t n = std::min(text.size(), size - 1);
    while (n > 0 && n < text.size() && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

// The number a quality text starts with; a word gives 0.
uint32_t QualityNumber(const std::string& text) { return uint32_t(std::strtol(text.c_str(), nullptr, 10)); }

std::string NameOf(TKcObject* object)
{
    // Zeroed first, so an object that is not a TKcNRoot gives an empty name.
    char name[kPRDialogSelectionBytes] = {};
    if (auto* named = TKCastTo<TKcNRoot>(object, kTKcNRootId)) named->GetName(name, sizeof name);
    return name;
}

// Ends the life of the value: the setters below fill one, pass it here and must not use or clear
// it afterwards.
void SetValue(TKcObject* object, uint32_t id, TKValue* value)
{
    TKSetById(object, 0, id, value, 0);
    TKValueClear(value);
}

void SetNumber(TKcObject* object, uint32_t id, uint32_t number)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, number, kTKValLong);
    SetValue(object, id, &value);
}

void SetText(TKcObject* object, uint32_t id, const char* text)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, text, 0);
    SetValue(object, id, &value);
}

void SetBit(TKcObject* object, uint32_t id, uint32_t options, uint32_t bit)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The masked bit is turned into a plain 1 or 0, since kPRDialogEachCollection, for one, would
    // come through as 8.
    TKValueSet(&value, (options & bit) ? 1 : 0, kTKValBool);
    SetValue(object, id, &value);
}

}  // namespace

TKcSafeObj* PRDialogFill(PRcSetObj* settings, uint8_t kind, PRDialogRecord* record, PRcDevice* device)
{
    record->copies = settings->pages[kPRCopies];
    record->paper = settings->pages[kPRPaper];
    record->orientation = settings->orientation;
    if (device) Copy(record->printerName, sizeof record->printerName, device->printerName);
    // A quality given as a word is stored as 0. PRDialogApply sees no difference if the dialog
    // leaves it so, and the worded quality stays in force.
    if (device) record->quality = QualityNumber(PRDeviceGetQuality(device));
    record->duplex = settings->duplex;
    // Option bits are only ever added, so a record that is not zeroed would keep old bits.
    if (settings->Option(kPRPropCollate)) record->options |= kPRDialogCollated;
    // The other kinds stop here, with the page range, the selection and their options left as the
    // caller zeroed them.
    if (kind != kPRDialogPrint && kind != kPRDialogScriptPrint) return nullptr;

    if (settings->Option(kPRPropAllPagesPrint)) record->options |= kPRDialogAllPages;
    record->firstPage = settings->pages[kPRPagesFrom];
    record->lastPage = settings->pages[kPRPagesTo];
    record->firstNumber = settings->pages[kPRPagesStart];
    TKcSafeObj* selection = nullptr;
    if (kind == kPRDialogScriptPrint) {
        record->printWhat = settings->printWhatScript;
        // Filling the record also marks the settings themselves as run by a script.
        settings->flags |= kPRSetScriptRun;
    } else {
        record->printWhat = settings->printWhat;
        // Resolved even when a preview is open, because it is the fallback there. With a preview,
        // the object chosen in the settings wins and keeps the settings' kind; otherwise kind and
        // object are both taken from the resolved answer, so that they belong together.
        const PRPrintWhatAnswer resolved = PRResolvePrintWhat(settings);
        PRcMgmtDSet* manager = PRGetManager();
        if (manager && manager->preview) {
            selection = settings->printSelection.object;
            if (!selection) {
                selection = resolved.object;
                record->printWhat = resolved.kind;
            }
        } else {
            record->printWhat = resolved.kind;
            selection = resolved.object;
        }
    }
    if (!selection) selection = settings->printSelection.object;
    // The last resort, for the script kind too, is the active view, provided it is a TKcSafeObj.
    if (!selection) selection = TKCastTo<TKcSafeObj>(TKGetActiveView(), kTKcSafeObjId);
    // Only an object with the range trait has its name shown; any other is still returned, with
    // the name field left empty.
    if (selection && selection->QueryIface(kSHTraitRange))
        Copy(record->selectionName, sizeof record->selectionName, NameOf(selection));
    if (settings->Option(kPRPropCollectionsOnSeparatePages)) record->options |= kPRDialogEachCollection;
    return selection;
}

uint32_t PRDialogApply(PRcMgmtDSet* manager, PRcSetObj* settings, uint8_t kind, const PRDialogRecord& old,
                       const PRDialogRecord& edited)
{
    // The record holds no dimensions, so a new size for the custom paper cannot show up as a
    // difference. It is therefore set every time, and the result is 1 even if the records are
    // equal.
    const bool custom = edited.paper == 256;
    if (!custom && std::memcmp(&old, &edited, sizeof old) == 0) return 0;
    PRPreviewLink* preview = manager ? manager->preview : nullptr;
    // Does nothing without an open preview; each change that calls it asks separately, so one
    // dialog may ask several times.
    const auto refresh = [preview] {
        if (preview) preview->AskRefresh();
    };
    TKcObject* app = TKGetApp();
    if (std::strcmp(old.printerName, edited.printerName) != 0) {
        SetText(app, kVRDPropPrinterName, edited.printerName);
        refresh();
    }
    if (old.orientation != edited.orientation) {
        SetNumber(settings, kPRPropOrientation, edited.orientation);
        refresh();
    }
    // Duplex, quality, collation and copies are set without asking the preview for a refresh.
    if (old.duplex != edited.duplex) SetNumber(settings, kPRPropDuplex, edited.duplex);
    if (old.quality != edited.quality)
        SetText(app, kPRPropPrinterQuality, std::to_string(edited.quality).c_str());
    // The exclusive or leaves just the changed bits: 0x1 before and 0x3 after give 0x2, so
    // collation is set and the all-pages bit is not.
    if ((old.options ^ edited.options) & kPRDialogCollated)
        SetBit(settings, kPRPropCollate, edited.options, kPRDialogCollated);
    if (custom || old.paper != edited.paper) {
        SetNumber(settings, kPRPropPaperSize, edited.paper);
        refresh();
    }
    if (old.copies != edited.copies) SetNumber(settings, kPRPropCopies, edited.copies);
    // Matches the early return in PRDialogFill: for the other kinds the page fields were never
    // filled, so they must not be set back.
    if (kind != kPRDialogPrint && kind != kPRDialogScriptPrint) return 1;

    const struct {
        uint32_t id, was, now;
    } pages[] = {
        {kPRPropPrintPagesStart, old.firstNumber, edited.firstNumber},
        {kPRPropPrintPagesFrom, old.firstPage, edited.firstPage},
        {kPRPropPrintPagesTo, old.lastPage, edited.lastPage},
    };
    // Only changed numbers are written, so an edit of the last page alone leaves the first page
    // and the start number untouched.
    for (const auto& page : pages) {
        if (page.was == page.now) continue;
        SetNumber(settings, page.id, page.now);
        refresh();
    }
    const struct {
        uint32_t id, bit;
    } bits[] = {{kPRPropAllPagesPrint, kPRDialogAllPages},
                {kPRPropCollectionsOnSeparatePages, kPRDialogEachCollection}};
    for (const auto& option : bits) {
        if (!((old.options ^ edited.options) & option.bit)) continue;
        SetBit(settings, option.id, edited.options, option.bit);
        refresh();
    }
    return 1;
}
