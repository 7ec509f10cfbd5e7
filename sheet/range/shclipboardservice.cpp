// The clipboard service of the worksheet ranges: the transfer stream and the plain text of a
// copy on the system clipboard, and the paste of either into a target range.
#include "sheet/range/shclipboardservice.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cedoc.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkdatatransfer.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemstream.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shclipboard.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shtransfer.h"
#include "sheet/range/shusedarea.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Report(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

struct RangeDelete {
    void operator()(SHcRange* range) const { delete range; }
};
using HeldRange = std::unique_ptr<SHcRange, RangeDelete>;

UINT NativeFormat() { return RegisterClipboardFormatA(kSHClipboardFormatName); }

TKcDataTransferPart* TransferOf(TDcRange* range)
{
    return static_cast<TKcDataTransferPart*>(range->CastTo(kTKTraitDataTransferPart));
}

// The range's transfer record and the range, as the bytes of a stream.
std::string TransferStream(TDcRange* range)
{
    TKcMemoryStream stream(kTKModeNotNew);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveWriting);
    TKObjectNumbers numbers;
    // A pass of its own: objects marked by an earlier save keep no stale numbers here.
    TKArchiveRecord record{kSHTransferRecord, TKPersistNewPass(), nullptr, &archive, &numbers, nullptr};
    TransferOf(range)->WriteTransfer(&record);
    archive.Close();
    return TKMemoryStreamBytes(&stream);
}

// The shown texts of the block, columns apart by tabs and rows ended by CR LF, sheet after
// sheet; each sheet's rows and columns after its last used cell are left out.
std::string PlainText(TDcRange* range, const uint16_t e[6])
{
    std::string text;
    char cell[kSHDisplayTextRoom];
    for (uint16_t s = e[2]; s <= e[5]; ++s) {
        uint16_t used[2];
        if (!SHSheetLastUsed(range, s, used)) continue;
        const uint16_t lastColumn = std::min(e[3], used[0]), lastRow = std::min(e[4], used[1]);
        for (uint32_t r = e[1]; r <= lastRow; ++r) {
            for (uint32_t c = e[0]; c <= lastColumn; ++c) {
                if (c != e[0]) text += '\t';
                SHCellDisplayTextAt(range, s, uint16_t(c), uint16_t(r), cell, sizeof cell);
                text += cell;
            }
            text += "\r\n";
        }
    }
    return text;
}

HGLOBAL GlobalCopy(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) Report(kTKErrOutOfMemory);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

std::string ClipboardBytes(UINT format)
{
    HANDLE data = GetClipboardData(format);
    if (!data) return {};
    const size_t size = GlobalSize(data);
    std::string bytes(static_cast<const char*>(GlobalLock(data)), size);
    GlobalUnlock(data);
    return bytes;
}

// Refuses a paste that would write the block {first corner, last corner} outside the sheet
// or the file, or a protected cell of it.
void CheckWrite(TDcRange* target, SHcMVDS* ws, const uint32_t block[6])
{
    const SHCellRange& w = ws->ownRange;
    if (block[3] > w.lastColumn || block[4] > w.lastRow ||
        block[5] >= uint32_t(CEDocSheetCount(target->Record())))
        Report(kSHErrBlockDoesNotFit);
    if (SHRangeTestBit80(ws->cadb, block[2], block[0], block[1], block[5], block[3], block[4]))
        Report(kSHErrCellProtected);
}

// The stream read into the target through its own paste, which checks the block against the
// target's protection and bounds, reads the copied cells and their display data at the
// target's first corner, repeats the block over the target and fits the rows.
void PasteNative(TDcRange* target, const uint16_t e[6], const std::string& bytes, uint32_t options)
{
    HeldRange over(SHRangeOver(target->Record(), e, 0));
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    TKLoadMap map;
    TKArchiveRecord record{kSHTransferRecord | options, TKPersistNewPass(), &archive, nullptr, nullptr, &map};
    TKCaught caught = TKCatch([&] {
        TransferOf(over.get())->ReadTransfer(&record);
        TKResolveLoadFixups(&map);
    });
    TKLoadMapFree(&map);
    archive.Close();
    if (caught) TKThrow(caught.code);
}

// Plain text from another program: fields apart by tabs, lines by CR LF or LF, each field
// entered into its cell as if typed.
void PasteText(TDcRange* target, SHcMVDS* ws, const uint16_t e[6], const std::string& bytes)
{
    std::vector<std::vector<std::string>> lines;
    const std::string text(bytes.c_str());  // up to its terminator
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        size_t f = 0;
        for (size_t tab; (tab = line.find('\t', f)) != std::string::npos; f = tab + 1)
            fields.push_back(line.substr(f, tab - f));
        fields.push_back(line.substr(f));
        lines.push_back(std::move(fields));
        at = end + 1;
    }
    if (lines.empty()) return;
    size_t width = 0;
    for (const auto& fields : lines) width = std::max(width, fields.size());
    const uint32_t block[6] = {
        e[0], e[1], e[2], uint32_t(e[0] + width - 1), uint32_t(e[1] + lines.size() - 1), e[2]};
    CheckWrite(target, ws, block);
    for (size_t r = 0; r < lines.size(); ++r)
        for (size_t c = 0; c < lines[r].size(); ++c) {
            if (lines[r][c].empty()) continue;
            const uint16_t cell[3] = {uint16_t(e[0] + c), uint16_t(e[1] + r), e[2]};
            SHEnterCellData(target, lines[r][c].c_str(), cell, 0);
        }
    uint16_t fit[6] = {e[0], e[1], e[2], uint16_t(block[3]), uint16_t(block[4]), e[2]};
    SHFitRowHeights(target, fit, 0);
    VRDNotifyPropertyChanged(0);
}

}  // namespace

SHClipboardScope::SHClipboardScope()
{
    if (!OpenClipboard(0)) Report(kTKErrUnavailableNow);
}

SHClipboardScope::~SHClipboardScope() { CloseClipboard(); }

bool SHSheetLastUsed(TDcRange* range, uint16_t sheet, uint16_t out[2])
{
    uint16_t corner[3] = {};
    if (range->UsedArea(0, 0, sheet, kSHUsedSheetDrawn, corner) != 0) return false;
    out[0] = corner[0];
    out[1] = corner[1];
    // The engine answers A1 for a sheet with nothing in it.
    if (out[0] || out[1]) return true;
    CECellValue value{};
    CEGetCellValue(range->Record(), 0, 0, sheet, &value);
    return value.kind != kCEValueBlank;
}

void SHClipboardCopy(TDcRange* range, TKValue*, const TKValue*, uint32_t, uint32_t)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    // The stream carries the cells themselves, so a cut's paste finds them after the clear.
    const std::string stream = TransferStream(range);
    const std::string text = PlainText(range, e);
    SHClipboardScope open;
    EmptyClipboard();
    SetClipboardData(NativeFormat(), GlobalCopy(stream.data(), stream.size()));
    SetClipboardData(CF_TEXT, GlobalCopy(text.c_str(), text.size() + 1));
}

void SHClipboardPaste(TDcRange* range, TKValue*, const TKValue* arguments, uint32_t count)
{
    const bool plain = count >= 3 && !(arguments[2].flags & (kTKValMissing | kTKValEmpty)) &&
                       arguments[2].payload == kSHPasteModePlain;
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    std::string bytes;
    bool native = false;
    {
        SHClipboardScope open;
        native = IsClipboardFormatAvailable(NativeFormat());
        bytes = ClipboardBytes(native ? NativeFormat() : CF_TEXT);
    }
    if (bytes.empty()) return;
    if (native)
        PasteNative(range, e, bytes, plain ? kSHPasteContents : kSHPasteContentsAndLayers);
    else
        PasteText(range, ws, e, bytes);
}
