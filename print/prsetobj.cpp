// The print settings object: its fields, their defaults from the preference store, the header
// and footer texts and the heights they need.
#include "print/prsetobj.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"
#include "print/prdevice.h"
#include "print/prmgmt.h"
#include "print/prsetrecord.h"
#include "print/prsource.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TKCodePage kUiCodePage = 1;
// Also the floor that PRSettingsHeaderHeights puts under each text's size.
constexpr int32_t kLeastTextSize = 8;  // points

// The preference store's values (registry records of "Print Preferences").
constexpr uint16_t kRegOrientation = 115, kRegPrintWhat = 116, kRegPrintWhatScript = 117, kRegFitToPage = 118,
                   kRegFitDrawnObject = 119;
// The loops add an index to the first record of a run, so a run must stay unbroken and in the
// order of its fields: kRegCopies + 2 is record 122, kept in pages[2].
constexpr uint16_t kRegCopies = 120;  // .. 125 the page numbers
constexpr uint16_t kRegTopMargin = 126;  // .. 131 measures [0] to [5]
constexpr uint16_t kRegHeaderHeight = 132, kRegFooterHeight = 133;
constexpr uint16_t kRegHeaderLeft = 134;  // .. 139 the texts
constexpr uint16_t kRegColumnTitles = 149, kRegRowTitles = 150;  // extents
constexpr uint16_t kRegAllPagesPrint = 151;  // .. 163 option bits 0 to 12
constexpr uint16_t kRegDescription = 164;
// Bits 16 to 18 have a run of their own: bit 17 is record 165 + 17 - 16 = 166.
constexpr uint16_t kRegFitLargestHeader = 165;  // .. 167 option bits 16 to 18

// The bytes of text that fit in most bytes, cut at a character.
uint32_t CutAtCharacter(const char* text, uint32_t length, uint32_t most)
{
    if (length <= most) return length;
    // A cut inside a character moves back to its start: with most 10 and a two-byte character at
    // bytes 9 and 10, 9 bytes are kept.
    return TKStrCharStart(text + most, text, kUiCodePage);
}

// The first chars characters of text within bytes - 1 bytes, into buffer (terminated).
void CopyChars(char* buffer, size_t bytes, const char* text, uint32_t chars)
{
    const char* at = text;
    for (uint32_t n = 0; n < chars && *at; ++n) {
        const char* next = at;
        TKStrAdvanceChar(&next, kUiCodePage);
        // Stops while there is still room for the terminator: a buffer of 5 bytes takes at most 4
        // bytes of text. The memchr stops at a character whose bytes run into the text's end, so a
        // lone lead byte is dropped and nothing past the terminator is read.
        if (size_t(next - text) >= bytes || std::memchr(at, 0, size_t(next - at))) break;
        at = next;
    }
    const auto length = size_t(at - text);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

// False leaves the number untouched; callers then use their own default, not what an earlier read
// left in it.
bool ReadNumber(uint16_t record, uint32_t* number)
{
    TKRegData data{};
    data.kind = 0;
    uint32_t size = sizeof(uint32_t);
    if (!TKRegReadIfPresent(record, &data, &size)) return false;
    *number = data.number;
    return true;
}

// A stored text; false when absent or empty.
bool ReadText(uint16_t record, char* buffer, uint32_t bytes)
{
    TKRegData data{};
    data.data = buffer;
    data.kind = 2;
    uint32_t size = bytes;
    std::memset(buffer, 0, bytes);
    if (!TKRegReadIfPresent(record, &data, &size)) return false;
    // A stored value need not bring its own terminator, so the last byte is given up for one.
    buffer[bytes - 1] = 0;
    return buffer[0] != 0;
}

// The text size of a header or footer text, in points.
int32_t TextSize(const PRcSetObj*, int) { return kLeastTextSize; }

void WriteNumber(uint16_t record, uint32_t number)
{
    TKRegData data{};
    data.number = number;
    data.kind = kTKRegNumber;
    TKRegWrite(record, &data, sizeof(uint32_t), false);
}

// A text with its terminator; an empty text as an empty value.
void WriteText(uint16_t record, const char* text)
{
    TKRegData data{};
    data.data = const_cast<char*>(text ? text : "");
    data.kind = kTKRegString;
    TKRegWrite(record, &data, uint32_t(std::strlen(static_cast<const char*>(data.data)) + 1), false);
}

// A title range as its extent; without one the value is removed.
void WriteTitles(uint16_t record, TKcSafeObj* titles)
{
    uint16_t extent[6] = {};
    TDcRange* range = SHRangeOf(titles);
    // A range whose extent cannot be had is treated like no range, so an older stored title does
    // not come back at the next load.
    if (!range || SHGetRangeExtent(range, extent) != 0) {
        TKRegDelete(record);
        return;
    }
    TKRegData data{};
    data.data = extent;
    data.kind = kTKRegBinary;
    TKRegWrite(record, &data, sizeof extent, false);
}

}  // namespace

// Both conditions matter: the caller must ask for undo, and logging must not be suspended at that
// moment.
bool PRUndoLogs(uint16_t undoMode) { return undoMode == kTKUndoMode && !TKUndoIsSuspended(); }

// Call it before the field is changed, since it is the bytes held at the call that are logged.
void PRUndoSave(void* field, size_t bytes, uint16_t undoMode)
{
    if (PRUndoLogs(undoMode)) TKUndoSaveBlock(field, bytes, true);
}

// Two separate runs of ids map to bits: the first starts at bit 0, the second at bit 16, so
// kPRPropFitLargestHeader + 2 gives 18. Other ids give -1, which callers must test before
// shifting.
int32_t PROptionBit(uint32_t id)
{
    if (id >= kPRPropAllPagesPrint && id <= kPRPropStapled) return int32_t(id - kPRPropAllPagesPrint);
    if (id >= kPRPropFitLargestHeader && id <= kPRPropCollectionsOnSeparatePages)
        return int32_t(16 + id - kPRPropFitLargestHeader);
    return -1;
}

PRcSetObj::PRcSetObj(TKcTool* owningTool, TKcNRoot* owner, uint16_t mode) : TKcNRoot(owner), tool(owningTool)
{
    classTag = "PRSt";
    // The cells are made ready before TKConstructed; the destructor goes through the same list, so
    // a new cell belongs in both.
    for (TKPtrCell* cell : {&source, &printSelection, &printRange, &columnTitles, &rowTitles, &wholeArea})
        TKPtrCellInit(cell);
    for (TKPtrCell& cell : headerRefs) TKPtrCellInit(&cell);
    TKConstructed(this, mode);
}

PRcSetObj::~PRcSetObj()
{
    // The settings own these blocks: SetText and PRSettingsRefreshPaper allocate them, and a slot
    // may be null.
    for (char*& text : texts) TKMemFree(text);
    TKMemFree(paperName);
    for (TKPtrCell* cell : {&source, &printSelection, &printRange, &columnTitles, &rowTitles, &wholeArea})
        TKPtrHolderDtor(cell, 0);
    for (TKPtrCell& cell : headerRefs) TKPtrHolderDtor(&cell, 0);
}

void* PRcSetObj::CastTo(TKClassId id)
{
    // These two answers point at members of the settings, so they are valid no longer than the
    // settings themselves.
    if (id == kVRDIfacePrint) return static_cast<TKcMemberIface*>(&setPart);
    if (id == kTKTraitSpellTarget) return static_cast<TKcSpellFindTarget*>(&findPart);
    if (id == kPRcSetObjId) return static_cast<TKcObject*>(this);
    return TKcNRoot::CastTo(id);
}

void PRcSetObj::Save(TKArchiveRecord* record) { PRSettingsSave(this, record); }

void PRcSetObj::Load(TKArchiveRecord* record) { PRSettingsLoad(this, record); }

void PRcSetObj::GetName(char* buffer, size_t size)
{
    if (!size) return;
    // Terminated before the kind is looked at, so the caller gets an empty string for working
    // settings, which give no name.
    buffer[0] = 0;
    if (kind == kPRKindWorking) return;
    const uint32_t length = uint32_t(std::strlen(name));
    const uint32_t kept = CutAtCharacter(name, length, uint32_t(size - 1));
    std::memcpy(buffer, name, kept);
    buffer[kept] = 0;
}

// Null clears the name. Both limits hold: kPRNameChars characters and the bytes of the field,
// whichever is reached first.
void PRcSetObj::SetName(const char* text) { CopyChars(name, sizeof name, text ? text : "", kPRNameChars); }

bool PRcSetObj::Option(uint32_t id) const
{
    int32_t bit = PROptionBit(id);
    // An id that is no option reads as off.
    return bit >= 0 && (options >> bit & 1);
}

// Replaces one text with a copy the settings own. The text passed in must not lie in the slot's
// present block, because without undo logging that block is freed before the copy is made.
void PRcSetObj::SetText(int index, const char* text, uint16_t undoMode)
{
    char*& slot = texts[index];
    char* old = slot;
    if (PRUndoLogs(undoMode)) {
        // The slot is logged while it still holds the old pointer, and the old block goes to
        // TKUndoFree instead of being freed here, because undo puts that pointer back.
        TKUndoSaveBlock(&slot, sizeof slot, true);
        TKUndoFree(old, undoMode);
    } else {
        TKMemFree(old);
    }
    // An empty text is kept as null, so readers of texts must accept null, as PRTextLines and
    // WriteText do.
    slot = nullptr;
    if (!text || !*text) return;
    const uint32_t length = CutAtCharacter(text, uint32_t(std::strlen(text)), kPRTextMost);
    auto* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, length + 1, 0, 0));
    std::memcpy(copy, text, length);
    copy[length] = 0;
    // The new block is logged too, since undoing the change takes the slot's pointer to it away.
    if (PRUndoLogs(undoMode)) TKUndoLogAlloc(copy);
    slot = copy;
}

void PRcSetObj::SetDescription(const char* text)
{
    CopyChars(description, sizeof description, text ? text : "", kPRDescriptionChars);
}

// Takes each value from the preference store when it is there; otherwise orientation and paper
// come from the device, if any, and the rest from fixed defaults.
void PRSettingsLoadDefaults(PRcSetObj* settings, PRcDevice* device)
{
    settings->duplex = kPRSimplex;
    uint32_t n = 0;
    settings->orientation = ReadNumber(kRegOrientation, &n) ? uint16_t(n)
                            : device                        ? PRDeviceOrientation(device, kPRGet, 0)
                                                            : kPRPortrait;
    settings->printWhat = ReadNumber(kRegPrintWhat, &n) ? uint16_t(n) : kPRPrintWhatCurrent;
    settings->printWhatScript = ReadNumber(kRegPrintWhatScript, &n) ? uint16_t(n) : kPRPrintWhatSelection;
    settings->fitToPage = ReadNumber(kRegFitToPage, &n) ? uint16_t(n) : kPRFitNone;
    settings->fitDrawnObject = ReadNumber(kRegFitDrawnObject, &n) ? uint16_t(n) : kPRFitNone;
    // In the order of pages and of the records from 120 on: pages[2] comes from record 122, or is
    // 9999 without one. The paper id is left out here because its default depends on the device.
    const uint16_t pageDefaults[kPRPaper] = {1, 1, 9999, 1, 100};
    for (int i = 0; i < kPRPaper; ++i)
        settings->pages[i] = ReadNumber(uint16_t(kRegCopies + i), &n) ? uint16_t(n) : pageDefaults[i];
    for (int i = kPRTopMargin; i <= kPRRightMargin; ++i)
        settings->measures[i] = ReadNumber(uint16_t(kRegTopMargin + i), &n) ? int32_t(n) : 720;
    settings->headerHeight = ReadNumber(kRegHeaderHeight, &n) ? int32_t(n) : 675;
    settings->footerHeight = ReadNumber(kRegFooterHeight, &n) ? int32_t(n) : 675;
    // Without a printer the paper is Letter's id with no measures until one is there.
    settings->flags |= kPRSetPaperStale;
    if (device) {
        // This also clears the stale flag set above; without a device the flag stays.
        PRSettingsRefreshPaper(settings, device);
    } else {
        settings->pages[kPRPaper] = 1;
        for (int i = kPRPaperHeight; i < kPRMeasures; ++i) settings->measures[i] = 0;
    }
    // Stored paper values are read after the device's so that they win; read earlier, the refresh
    // would overwrite them.
    if (ReadNumber(uint16_t(kRegCopies + kPRPaper), &n)) settings->pages[kPRPaper] = uint16_t(n);
    if (ReadNumber(uint16_t(kRegTopMargin + kPRPaperHeight), &n))
        settings->measures[kPRPaperHeight] = int32_t(n);
    if (ReadNumber(uint16_t(kRegTopMargin + kPRPaperWidth), &n))
        settings->measures[kPRPaperWidth] = int32_t(n);
    // One buffer serves all the texts and the description; SetText copies each text out before the
    // next read overwrites it.
    char text[kPRDescriptionBytes];
    for (int i = 0; i < kPRTexts; ++i)
        settings->SetText(i, ReadText(uint16_t(kRegHeaderLeft + i), text, sizeof text) ? text : nullptr, 0);
    uint32_t options = 0;
    for (int bit = 0; bit <= 12; ++bit) {
        const bool stored = ReadNumber(uint16_t(kRegAllPagesPrint + bit), &n);
        // A stored 0 differs from no record: it turns off an option whose default is on. Bit 3,
        // for example, is read from record 154, and its default counts just when that record is
        // absent.
        if (stored ? n != 0 : (kPRDefaultOptions >> bit & 1)) options |= 1u << bit;
    }
    for (int bit = 16; bit <= 18; ++bit) {
        const bool stored = ReadNumber(uint16_t(kRegFitLargestHeader + bit - 16), &n);
        if (stored ? n != 0 : (kPRDefaultOptions >> bit & 1)) options |= 1u << bit;
    }
    settings->options = options;
    settings->SetDescription(ReadText(kRegDescription, text, sizeof text) ? text : "");
    TKPtrAssign(&settings->columnTitles, PRRangeFromStored(kRegColumnTitles));
    TKPtrAssign(&settings->rowTitles, PRRangeFromStored(kRegRowTitles));
}

// Writes the manager's default settings to the records that PRSettingsLoadDefaults reads, so a
// field added to one belongs in the other. Without default settings the store is left as it is.
void PRSettingsSaveDefaults(PRcMgmtDSet* manager)
{
    const PRcSetObj* settings = PRManagerDefaultSettings(manager);
    if (!settings) return;
    // The order is that of records 115 to 119; the loop below pairs them by position.
    const uint16_t choices[] = {settings->orientation, settings->printWhat, settings->printWhatScript,
                                settings->fitToPage, settings->fitDrawnObject};
    for (int i = 0; i < 5; ++i) WriteNumber(uint16_t(kRegOrientation + i), choices[i]);
    for (int i = 0; i < kPRPageNumbers; ++i) WriteNumber(uint16_t(kRegCopies + i), settings->pages[i]);
    // Stops at the paper width: the paper's least and greatest measures are not stored, and
    // loading sets them to 0.
    for (int i = kPRTopMargin; i <= kPRPaperWidth; ++i)
        WriteNumber(uint16_t(kRegTopMargin + i), uint32_t(settings->measures[i]));
    WriteNumber(kRegHeaderHeight, uint32_t(settings->headerHeight));
    WriteNumber(kRegFooterHeight, uint32_t(settings->footerHeight));
    for (int i = 0; i < kPRTexts; ++i) WriteText(uint16_t(kRegHeaderLeft + i), settings->texts[i]);
    WriteText(kRegDescription, settings->description);
    WriteTitles(kRegColumnTitles, settings->columnTitles.object);
    WriteTitles(kRegRowTitles, settings->rowTitles.object);
    // Options that are off are written as 0 as well; left out, they would load with their default,
    // which may be on.
    for (int bit = 0; bit <= 12; ++bit)
        WriteNumber(uint16_t(kRegAllPagesPrint + bit), settings->options >> bit & 1);
    for (int bit = 16; bit <= 18; ++bit)
        WriteNumber(uint16_t(kRegFitLargestHeader + bit - 16), settings->options >> bit & 1);
}

// A null or empty text counts as one line, so it still gets a height.
uint32_t PRTextLines(const char* text)
{
    uint32_t lines = 1;
    for (const char* at = text; at && *at; ++at)
        // A CR followed by exactly one last character (its LF) ends the text, not a line.
        if (*at == '\r' && !(at[1] && !at[2])) ++lines;
    return lines;
}

// Takes the tallest text of each group for the height: texts 0 to 2 are the header's and 3 to 5
// the footer's, by i / 3. With fit the number of lines counts; without it the size alone does.
void PRSettingsHeaderHeights(PRcSetObj* settings, bool fit, uint16_t undoMode)
{
    int32_t highest[2] = {0, 0};
    for (int i = 0; i < kPRTexts; ++i) {
        const int32_t size = std::max(kLeastTextSize, TextSize(settings, i));
        const int32_t lines = int32_t(PRTextLines(settings->texts[i]));
        // At size 8, one line fits in 8 * 1 * 30 + 405 = 645 and two lines in 885; without fit the
        // height is 8 * 75 = 600 whatever the lines.
        const int32_t height = fit ? size * lines * 30 + 405 : size * 75;
        highest[i / 3] = std::max(highest[i / 3], height);
    }
    // Without fit both heights are set; with fit, each is set just when its own option is on, and
    // otherwise keeps its value.
    if (!fit || (settings->options & kPROptionFitLargestHeader)) {
        PRUndoSave(&settings->headerHeight, sizeof(int32_t), undoMode);
        settings->headerHeight = highest[0];
    }
    if (!fit || (settings->options & kPROptionFitLargestFooter)) {
        PRUndoSave(&settings->footerHeight, sizeof(int32_t), undoMode);
        settings->footerHeight = highest[1];
    }
}

void PRSettingsRefreshPaper(PRcSetObj* settings, PRcDevice* device)
{
    // One block covers every measure from the paper height to the end, so these measures must stay
    // last and together in the array. It is logged before any of them changes.
    PRUndoSave(&settings->measures[kPRPaperHeight], sizeof(int32_t) * (kPRMeasures - kPRPaperHeight),
               kTKUndoMode);
    // Without a device the old paper and the stale flag stay, so the settings still count as
    // needing a refresh.
    if (!device) return;
    const PRPaperInfo paper = PRDevicePaperInfo(device);
    settings->pages[kPRPaper] = uint16_t(paper.id);
    settings->measures[kPRPaperHeight] = paper.height;
    settings->measures[kPRPaperWidth] = paper.width;
    for (int i = kPRPaperHeightMin; i <= kPRPaperWidthMax; ++i) settings->measures[i] = 0;
    PRUndoSave(&settings->options, sizeof settings->options, kTKUndoMode);
    // The bit follows the device both ways, so going from a custom paper to a standard one clears
    // it.
    settings->options = paper.custom ? settings->options | kPROptionPaperSizeCustom
                                     : settings->options & ~kPROptionPaperSizeCustom;
    TKMemFree(settings->paperName);
    // The name is duplicated because paper is a local and its string goes away at return.
    settings->paperName = TKStrDupIn(kTKGeneralPool, 0, 0, paper.name.c_str());
    settings->flags &= ~kPRSetPaperStale;
}
