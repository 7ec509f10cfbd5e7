// Another file's print settings taken over as new named settings of the file's name.
#include "cellengine/cesheet.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"
#include "framework/kernel/tkvalue.h"
#include "print/prsetfile.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "sheet/range/shrange.h"
#include "shell/base/vrdfilename.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// PROptionBit takes kPRPropAllPagesPrint from an option's id to get its bit, so these two ids
// stand for option bits 1 and 2.
constexpr uint32_t kCenterTopToBottom = kPRPropAllPagesPrint + 1;
constexpr uint32_t kCenterLeftToRight = kPRPropAllPagesPrint + 2;

struct StorageDeleter {
    void operator()(TKcRootStorage* storage) const { delete storage; }
};
struct NameDeleter {
    void operator()(VRDFileName* name) const { VRDFileNameDelete(name); }
};

// The first 542 bytes of the file, or none when it is missing or shorter.
std::vector<uint8_t> ReadRecord(VRDFileName* name)
{
    // The buffer has its full size from the start, and got stays 0 when no stream opens, so the
    // size alone says nothing about what was read.
    std::vector<uint8_t> bytes(kPRSettingsFileBytes);
    uint32_t got = 0;
    TKQuietSection quiet;
    // The storage is owned inside the lambda, so it is deleted before the outcome is looked at,
    // also when attaching, opening or reading throws.
    const TKCaught failed = TKCatch([&] {
        std::unique_ptr<TKcRootStorage, StorageDeleter> storage(new (kTKAllocUnmanaged, kTKGeneralPool)
                                                                    TKcStreamRootStorage(0));
        TKcStorageRoot* root = storage->Attach(name, kTKAccessRead);
        storage->Open(false, true);
        if (TKcStream* stream = root->OpenStream("", ""))
            stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
    });
    // A short read counts as a failure even if nothing was thrown: 300 bytes got are not the 542
    // asked for, and the caller receives an empty vector.
    if (failed || got != bytes.size()) bytes.clear();
    return bytes;
}

// One property of the settings set as the user would, quietly; a value they refuse is left.
void Set(PRcSetObj* settings, uint32_t id, TKValue* value, uint16_t undoMode)
{
    TKMemberCall call{kTKCallSet, 0, id, nullptr, 0, value, kTKCallQuiet, undoMode, 0};
    TKQuietSection quiet;
    // A throw ends here, so one refused value does not keep Apply from setting the properties
    // after it.
    TKCatch([&] { settings->setPart.Invoke(call); });
    // This stands outside the catch and therefore also runs after a refusal. The value is used up
    // by the call; callers must not read it afterwards.
    TKValueClear(value);
}

void SetNumber(PRcSetObj* settings, uint32_t id, int32_t number, uint16_t undoMode)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The number's 32 bits become the payload under the short type, for measures, choices and
    // option ids alike.
    TKValueSet(&value, uint32_t(number), kTKValShort);
    Set(settings, id, &value, undoMode);
}

void SetText(PRcSetObj* settings, uint32_t id, const std::string& text, uint16_t undoMode)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, text.c_str(), 0);
    Set(settings, id, &value, undoMode);
}

// A range of the document's current sheet; absent ones are set empty.
void SetRange(PRcSetObj* settings, uint32_t id, const PRFileRange& range, uint16_t undoMode)
{
    TKValue value;
    TKValueInitRecord(&value);
    CEDocument* doc = PRSettingsDocument(settings);
    TKcSafeObj* made = nullptr;
    if (range.present && doc) {
        // PRFileRange supplies columns and rows but no sheet here, so the sheet currently viewed
        // is put in both corners and the range stays on that one sheet.
        const uint16_t sheet = CEViewCurrentSheet();
        const uint16_t extent[6] = {range.firstColumn, range.firstRow, sheet,
                                    range.lastColumn,  range.lastRow,  sheet};
        made = SHRangeOver(doc, extent, 0);
    }
    // Nothing is made when the range is absent, the settings have no document or SHRangeOver gives
    // null. The set is still sent, with an empty value, instead of being skipped. An object goes
    // in as a TKcObject pointer because the reading side casts the payload back to exactly that
    // type.
    if (made)
        TKValueSet(&value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(made)), kTKValObject);
    else
        value.flags |= kTKValEmpty;
    Set(settings, id, &value, undoMode);
}

// The record's values are passed on unchecked; accepting or refusing them is left to the settings'
// own members. Where one is refused, the new settings keep what NewNamed gave them.
void Apply(PRcSetObj* s, const PRSettingsFile& r, uint16_t undo)
{
    SetNumber(s, kPRPropOrientation, r.orientation, undo);
    SetNumber(s, kPRPropPaperWidth, r.paperWidth, undo);
    SetNumber(s, kPRPropPaperHeight, r.paperHeight, undo);
    SetNumber(s, kPRPropLeftMargin, r.leftMargin, undo);
    SetNumber(s, kPRPropRightMargin, r.rightMargin, undo);
    SetNumber(s, kPRPropTopMargin, r.topMargin, undo);
    SetNumber(s, kPRPropBottomMargin, r.bottomMargin, undo);
    SetNumber(s, kPRPropGridLinesPrint, r.gridLines, undo);
    SetNumber(s, kPRPropSheetFramePrint, r.sheetFrame, undo);
    SetNumber(s, kPRPropChartsPicturesAndDrawPrint, r.drawnObjects, undo);
    SetRange(s, kPRPropRowTitleRange, r.rowTitles, undo);
    SetRange(s, kPRPropColumnTitleRange, r.columnTitles, undo);
    SetNumber(s, kVRDPropPrintWhat, r.printWhat, undo);
    SetNumber(s, kCenterLeftToRight, r.centerLeftToRight, undo);
    SetNumber(s, kCenterTopToBottom, r.centerTopToBottom, undo);
    // The six text ids are consecutive, headers first: with i = 2 the right header is
    // kPRPropHeaderLeft + 2 and the right footer kPRPropHeaderLeft + 5.
    for (uint32_t i = 0; i < 3; ++i) {
        SetText(s, kPRPropHeaderLeft + i, r.header[i], undo);
        SetText(s, kPRPropHeaderLeft + 3 + i, r.footer[i], undo);
    }
    SetNumber(s, kPRPropFitToPage, r.fitToPage, undo);
    SetNumber(s, kPRPropScalePercent, r.scalePercent, undo);
}

}  // namespace

void PRcSetMgmt::Retrieve(const char* fileName, uint16_t undoMode)
{
    if (!fileName || !*fileName) return;
    std::unique_ptr<VRDFileName, NameDeleter> name(VRDNewFileName(fileName));
    if (!name || !name->Exists()) return;
    PRSettingsFile record;
    const std::vector<uint8_t> bytes = ReadRecord(name.get());
    // A record that cannot be read is taken as a missing file: the settings stay.
    if (!PRReadSettingsFile(bytes.data(), bytes.size(), &record)) return;
    const std::string settingsName = name->GetName();
    // New settings are made only after the record was read whole, so a bad file leaves no
    // half-filled entry behind.
    PRcSetObj* made = NewNamed(settingsName.c_str(), false, nullptr, undoMode);
    Apply(made, record, undoMode);
    // Unlike the rest of the record, the print range goes to the working settings, not to the new
    // named ones. An absent range is sent there as an empty one.
    SetRange(Working(undoMode), kPRPropPrintRange, record.printRange, undoMode);
    MakeCurrent(made, false, undoMode);
    // These three get fixed values, whatever the file holds: sheet data on, cell comments and
    // formulas off.
    SetNumber(made, kPRPropSheetDataPrint, 1, undoMode);
    SetNumber(made, kPRPropCellCommentsPrint, 0, undoMode);
    SetNumber(made, kPRPropFormulasPrint, 0, undoMode);
}
