// The clipboard service of the worksheet ranges: the transfer stream and the plain text of a
// copy on the system clipboard, and the paste of either into a target range.
#include "sheet/range/shclipboardservice.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocops.h"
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
#include "sheet/model/shmoveblock.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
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

// The block that the application's format on the clipboard stands for (user-interface thread
// only): the cells are read from it when it is pasted.
struct Pending {
    bool held = false;
    int16_t fileId = 0;
    uint16_t extent[6] = {};
};
Pending pending;

// The display data a paste carries: named styles, formats and borders.
constexpr uint32_t kDisplayLayers = 0x02 | 0x04 | 0x08;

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
    TKArchiveRecord record{kSHTransferRecord, 1, nullptr, &archive, &numbers, nullptr};
    TransferOf(range)->WriteTransfer(&record);
    archive.Close();
    std::string bytes(stream.Size(), '\0');
    stream.Seek(0, kTKSeekStart);
    uint32_t got = 0;
    stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
    bytes.resize(got);
    return bytes;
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

// The clipboard opened for the length of a scope.
class OpenClipboardScope {
public:
    OpenClipboardScope()
    {
        if (!OpenClipboard(0)) Report(kTKErrUnavailableNow);
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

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

// The stream read into the target through its own paste: the block stands at the target's
// first corner already, and the paste maps its styles, repeats it over the target and fits
// the rows.
void ReadStream(TDcRange* target, const std::string& bytes)
{
    TKcMemoryStream stream(kTKModeNotNew);
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, kTKSeekStart);
    TKcStreamArchive archive(kTKModeNotNew);
    archive.Open(&stream, kTKArchiveReading);
    TKLoadMap map;
    TKArchiveRecord record{
        kSHTransferRecord | kSHPasteContentsAndLayers, 2, &archive, nullptr, nullptr, &map};
    TKCaught caught = TKCatch([&] {
        TransferOf(target)->ReadTransfer(&record);
        TKResolveLoadFixups(&map);
    });
    TKLoadMapFree(&map);
    archive.Close();
    if (caught) TKThrow(caught.code);
}

// The application's format: the copied block's cells, formats, styles and borders onto the
// target's first corner, then the target's paste of the stream.
void PasteNative(TDcRange* target, SHcMVDS* ws, CEDocument* from, const uint16_t e[6],
                 const std::string& bytes)
{
    const uint16_t* s = pending.extent;
    const uint32_t t[6] = {e[0],
                           e[1],
                           e[2],
                           uint32_t(e[0]) + (s[3] - s[0]),
                           uint32_t(e[1]) + (s[4] - s[1]),
                           uint32_t(e[2]) + (s[5] - s[2])};
    // Everything the paste writes: the block and the target it fills.
    CheckWrite(target, ws, t);
    const uint32_t all[6] = {t[0],
                             t[1],
                             t[2],
                             std::max<uint32_t>(t[3], e[3]),
                             std::max<uint32_t>(t[4], e[4]),
                             std::max<uint32_t>(t[5], e[5])};
    CheckWrite(target, ws, all);
    const uint16_t block[6] = {uint16_t(t[0]), uint16_t(t[1]), uint16_t(t[2]),
                               uint16_t(t[3]), uint16_t(t[4]), uint16_t(t[5])};
    HeldRange source(SHRangeOver(from, s, 0));
    HeldRange landing(SHRangeOver(target->Record(), block, 0));
    const uint8_t options[2] = {uint8_t(kSHPasteContentsAndLayers), 0};
    CERangeCopyMove(source.get(), landing.get(), options);
    SHcMVDS* sourceSheet = SHRangeOwnerSheet(source.get());
    if (!sourceSheet) Report(kSHErrUnresolvable);
    const uint32_t display =
        SHOffsetRange(sourceSheet->cadb, 0, SHBlock(s[2], s[0], s[1], s[5], s[3], s[4]), ws->cadb,
                      SHBlock(t[2], t[0], t[1], t[5], t[3], t[4]), kDisplayLayers, true, false, true);
    if (display) Report(display);
    HeldRange over(SHRangeOver(target->Record(), e, 0));
    ReadStream(over.get(), bytes);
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

void SHClipboardCopy(TDcRange* range, TKValue*, const TKValue*, uint32_t cut, uint32_t)
{
    uint16_t e[6];
    if (SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    // A cut's cells are cleared after the copy, and the application's format reads the cells
    // at the paste: a cut leaves the shown texts alone, so that its paste enters them.
    const std::string stream = cut ? std::string() : TransferStream(range);
    const std::string text = PlainText(range, e);
    OpenClipboardScope open;
    EmptyClipboard();
    pending.held = !cut;
    if (!cut) SetClipboardData(NativeFormat(), GlobalCopy(stream.data(), stream.size()));
    SetClipboardData(CF_TEXT, GlobalCopy(text.c_str(), text.size() + 1));
    pending.fileId = range->Record()->fileId;
    std::copy(e, e + 6, pending.extent);
}

void SHClipboardPaste(TDcRange* range, TKValue*, const TKValue*, uint32_t)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) Report(kSHErrUnresolvable);
    std::string bytes;
    // The application's format stands for cells of the copied block's file: once that file is
    // closed, the shown texts are pasted instead.
    CEDocument* from = pending.held ? CEFindFileByNumber(pending.fileId) : nullptr;
    bool native = false;
    {
        OpenClipboardScope open;
        native = from && IsClipboardFormatAvailable(NativeFormat());
        bytes = ClipboardBytes(native ? NativeFormat() : CF_TEXT);
    }
    if (bytes.empty()) return;
    if (native)
        PasteNative(range, ws, from, e, bytes);
    else
        PasteText(range, ws, e, bytes);
}
