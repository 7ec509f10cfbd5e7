// The range a save covers and the records of its cells: values, labels with the prefix of their
// alignment, errors, packed numbers, and formulas in the file form of the save's format with
// their values, or their values alone.
#include "core/cellmgr/cmsave_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmiter.h"
#include "core/cellmgr/cmshift.h"
#include "core/cellmgr/cmvisit.h"
#include "core/system/cmerror.h"

#include <algorithm>
#include <cstring>

// Turns the cells of a range into typed records and hands each one to one of the two registered
// save events. CMSaveRangeBegin has to succeed first, because it sets the origin that Start
// subtracts from every cell's address. CMSaveCells and CMSaveCellsAlt then pick the event, make
// the range global and visit its cells with SaveCell, which chooses the record from the stored
// kind. The event's answer travels back through these calls to the caller. The state in gCMSave is
// shared with the writers of names and attached entries.
CMSaveState gCMSave;

namespace {

const CMSaveHooks* gHooks = nullptr;

constexpr uint32_t kFormatOwn = 4099, kFormatOwnWide = 4101;

bool Own(uint32_t format) { return format == kFormatOwn || format == kFormatOwnWide; }

// A record's bytes: the cell's address first, then its data.
struct Record {
    // Holds the address, the 8-byte value and a full kCMSaveFormulaRoom of code. Put checks no
    // bounds, so callers must keep their data within this size.
    uint8_t bytes[8 + kCMSaveFormulaRoom + 16];
    uint16_t length = 0;
    void Put(const void* data, size_t n)
    {
        std::memcpy(bytes + length, data, n);
        length = uint16_t(length + n);
    }
    // The room counts the text without its NUL, so up to room + 1 bytes are added.
    void PutText(const char* text, size_t room)
    {
        size_t n = std::min(std::strlen(text), room);
        Put(text, n);
        bytes[length++] = 0;
    }
};

Record Start(CMCellAddr a)
{
    Record r;
    CMCellAddr relative = CMSaveRelative(a);
    r.Put(&relative, sizeof relative);
    return r;
}

uint32_t Send(uint16_t type, const Record& r) { return CMSaveSend(type, r.bytes, r.length); }

uint32_t SendNumber(CMCellAddr a, double x, uint32_t format)
{
    Record r = Start(a);
    r.Put(&x, sizeof x);
    return Send(Own(format) ? kCMSaveNumber : kCMSaveForeignNumber, r);
}

uint32_t SendError(CMCellAddr a, bool na)
{
    Record r = Start(a);
    return Send(na ? kCMSaveNA : kCMSaveErr, r);
}

// A label as stored, its prefix taken from the cell's alignment unless it is a bar.
uint32_t SendLabel(CMCellAddr a, const char* text, char prefix)
{
    // Room for the prefix, kCMLabelMax characters and the NUL, which is set by hand because
    // strncpy writes none when the text fills its count.
    char label[kCMLabelMax + 2];
    auto withPrefix = [&] {
        label[0] = prefix;
        std::strncpy(label + 1, text, kCMLabelMax);
        label[kCMLabelMax + 1] = 0;
    };
    withPrefix();
    if (prefix != '|' && gHooks && gHooks->labelWithPrefix) {
        // The hook gets the text without a prefix and edits it in place. When it answers false the
        // buffer can't be relied on, so the label is built again from the untouched text.
        std::strncpy(label, text, kCMLabelMax);
        label[kCMLabelMax] = 0;
        if (!gHooks->labelWithPrefix(a, label, sizeof label)) withPrefix();
    }
    Record r = Start(a);
    r.PutText(label, kCMLabelMax + 1);
    return Send(kCMSaveLabel, r);
}

// A formula's value as the records of a cell without its formula; none for a value it lacks.
uint32_t SendValue(CMCellAddr a, const CMCellView& v, uint32_t format)
{
    switch (v.kind) {
    case kCMViewNumber:
        return SendNumber(a, v.number, format);
    case kCMViewErr:
    case kCMViewNA:
        return SendError(a, v.kind == kCMViewNA);
    case kCMViewString:
        return SendLabel(a, v.text ? v.text : "", '\'');
    default:
        return 0;
    }
}

uint32_t SendFormula(CMCellAddr a, const CMFormulaRecord* f, const CMCellView& v, uint32_t format)
{
    const CMLoadHooks* h = CMLoadGetHooks();
    Record r = Start(a);
    // A value that is not a number still takes its 8 bytes, as 0.0, so the code starts at the same
    // offset in every formula record; a string result follows in a record of its own.
    double value = v.kind == kCMViewNumber ? v.number : 0.0;
    r.Put(&value, sizeof value);
    // Passed in as the space available and read back as the bytes written, which are then added to
    // the record's length.
    uint32_t room = kCMSaveFormulaRoom;
    // A formula whose file form cannot be written (or does not fit a record) keeps its value.
    if (!h || !h->exportCode ||
        h->exportCode(CMFormulaCode(f), CMFormulaLength(f), format, a, r.bytes + r.length, &room))
        return SendValue(a, v, format);
    r.length = uint16_t(r.length + room);
    if (uint32_t rc = Send(Own(format) ? kCMSaveFormula : kCMSaveForeignFormula, r)) return rc;
    if (v.kind != kCMViewString) return 0;
    Record text = Start(a);
    text.PutText(v.text ? v.text : "", kCMLabelMax);
    return Send(kCMSaveString, text);
}

struct CellsSave {
    uint32_t formulas, format;
};

// Called for each visited cell: the record tells how the cell is stored, the view supplies its
// value. The 0 for other kinds writes nothing and reads as success.
uint32_t SaveCell(CMCellAddr a, void* record, uint8_t kind, void* user)
{
    const auto& s = *static_cast<const CellsSave*>(user);
    CMCellView v;
    CMCellViewAt(a, &v);
    switch (kind) {
    case kCMKindLabel: {
        const char* stored = static_cast<const char*>(record);
        // When the view's text starts past the stored bytes, the first stored byte is the prefix:
        // "^Total" viewed as "Total" gives '^'. When both pointers are equal there is no separate
        // prefix, and an apostrophe is used.
        return SendLabel(a, v.text, v.text != stored ? stored[0] : '\'');
    }
    case kCMKindNumber:
        return SendNumber(a, v.number, s.format);
    case kCMKindError:
        return SendError(a, v.kind == kCMViewNA);
    case kCMKindShortPacked: {
        Record r = Start(a);
        uint16_t word = uint16_t(v.word);
        r.Put(&word, sizeof word);
        return Send(kCMSaveShortPacked, r);
    }
    case kCMKindPacked: {
        Record r = Start(a);
        r.Put(&v.word, sizeof v.word);
        return Send(kCMSavePacked, r);
    }
    case kCMKindFormula:
        if (s.formulas) return SendFormula(a, static_cast<const CMFormulaRecord*>(record), v, s.format);
        return SendValue(a, v, s.format);
    default:
        return 0;
    }
}

uint32_t SaveCells(const CMRefRecord* range, uint32_t formulas, uint32_t format, bool second)
{
    // Stays set after the call, so CMSaveAttachments sends its records to the same event as these
    // cells.
    gCMSave.second = second;
    CMRefRecord g;
    // The origin is a global address, so the visited cells must be global too before
    // CMSaveRelative can subtract it.
    if (uint32_t rc = CMRangeToGlobal(range, &g)) return rc;
    CellsSave s{formulas, format};
    return CMRangeVisit(&g, SaveCell, &s, 0);
}

}  // namespace

void CMSaveSetHooks(const CMSaveHooks* hooks) { gHooks = hooks; }
const CMSaveHooks* CMSaveGetHooks() { return gHooks; }
CMSaveBounds CMSaveCurrentBounds() { return {gCMSave.kind, gCMSave.origin, gCMSave.last}; }

// Each part is subtracted separately: with the origin at column 2, row 10, sheet 3, a cell at
// column 5, row 12, sheet 3 becomes 3, 2, 0. The cell must not lie before the origin in any part.
CMCellAddr CMSaveRelative(CMCellAddr a)
{
    const CMCellAddr o = gCMSave.origin;
    return CMAddrMake(CMAddrColumn(a) - CMAddrColumn(o), CMAddrRow(a) - CMAddrRow(o),
                      CMAddrSheet(a) - CMAddrSheet(o));
}

uint32_t CMSaveSend(uint16_t type, const uint8_t* record, uint16_t length)
{
    auto event = !gHooks ? nullptr : gCMSave.second ? gHooks->eventAlt : gHooks->event;
    // Without hooks or without this event the record is dropped and 0 returned, so the save
    // carries on.
    return event ? event(type, record, length) : 0;
}

uint32_t CMSaveRangeBegin(uint32_t kind, int16_t file, uint32_t sheetCount, const CMRefRecord* range)
{
    gCMSave.kind = kind;
    gCMSave.second = false;  // a save starts on the first event
    if (!range && kind != kCMSaveWholeFile) return kCMRefErrUnusable;
    CMRefRecord r{};
    if (range) r = *range;
    if (kind == kCMSaveWholeFile || kind == kCMSaveSheets) {
        CMRefRecord g;
        uint32_t first = 0, last = 0;
        if (kind == kCMSaveSheets && range) {
            if (uint32_t rc = CMRangeToGlobal(range, &g)) return rc;
            // The corners may come in either sheet order.
            first = std::min(CMAddrSheet(g.first), CMAddrSheet(g.last));
            last = std::max(CMAddrSheet(g.first), CMAddrSheet(g.last));
        } else {
            int32_t base = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : -1;
            if (base < 0 || sheetCount == 0) return kCMErrOutOfBounds;
            first = uint32_t(base);
            // The last sheet is inclusive: base 4 with a count of 3 covers sheets 4 to 6.
            last = first + sheetCount - 1;
        }
        int32_t column, row;
        CMUsedExtentFile(first, last, &column, &row);
        // A negative extent is raised to 0, so the range keeps at least the first cell of every
        // sheet.
        CMRefMakeRange(&r, CMAddrMake(0, 0, first),
                       CMAddrMake(uint32_t(std::max(column, 0)), uint32_t(std::max(row, 0)), last));
    } else if (kind == kCMSaveRangeInFile) {
        int32_t base = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : -1;
        if (base < 0) return kCMErrOutOfBounds;
        // With a file id the sheet is counted within that file, so its first is 0; otherwise the
        // global number is needed. The conversion below handles both.
        r.first = CMAddrMake(0, 0, r.fileId >= 0 ? 0 : uint32_t(base));
    }
    CMRefRecord g;
    if (uint32_t rc = CMRangeToGlobal(&r, &g)) return rc;
    // Reached only when every step succeeded; after an error the previous bounds remain, although
    // the kind and the event have already changed.
    gCMSave.origin = g.first;
    gCMSave.last = g.last;
    return 0;
}

uint32_t CMSaveCells(const CMRefRecord* range, uint32_t formulas, uint32_t format)
{
    return SaveCells(range, formulas, format, false);
}

uint32_t CMSaveCellsAlt(const CMRefRecord* range, uint32_t formulas, uint32_t format)
{
    return SaveCells(range, formulas, format, true);
}
