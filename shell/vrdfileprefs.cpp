// A document's file preferences: its view flags and zoom by property id with undo, told with
// a notice and shown in the document's menu; what the worksheet reads of its display
// settings; its load from the document's stream. And the label synonyms' object.
#include "shell/vrdfileprefs.h"

#include "framework/ids/ids.h"
#include "shell/vrdappl.h"
#include "shell/vrdarchive.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrddocfile.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmenubar.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwmenu.h"

#include <string>

namespace {

// Keeps a document's view flags, sheet bits, grid colour and zoom in step with its stream, its
// menu and its listeners. Hook fills them from the desktop's preferences, while Load and Save move
// them through one record in a fixed field order. Later changes arrive by property id at ViewPart,
// which stores the undo state, changes the value, refreshes the menu and then sends the notice.
// DisplayPart reads the same fields through its owner pointer, so a change shows there at once.
constexpr TKClassId kIfaceFileView = kPREFIfaceView;  // 0x01740600
constexpr unsigned kTableBordersBit = 7;

uint16_t Get16(TKcArchive* archive)
{
    uint8_t bytes[2];
    TKMemStreamRead(archive, bytes, sizeof bytes);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// Writes the low byte first, as Get16 reads it, and drops everything above 16 bits: 70000 would be
// stored as 4464.
void Put16(TKcArchive* archive, uint32_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    TKArchivePutBytes(archive, bytes, sizeof bytes);
}

void Announce(PREFcFilePrefs* prefs, uint32_t property, uint32_t value)
{
    VRDSettingChange change{property, value};
    prefs->PostNotice(kVRDNoticeDisplaySetting, reinterpret_cast<uintptr_t>(&change));
}

}  // namespace

PREFcFilePrefs::PREFcFilePrefs(TKcNRoot* owningScope, uint16_t mode) : TKcNRoot(owningScope)
{
    classTag = "FPrf";
    TKConstructed(this, mode);
}

PREFcFilePrefs::~PREFcFilePrefs()
{
    TKPtrFree(&cells[0], 0);
    TKPtrFree(&cells[1], 0);
}

// The parts sit at different addresses within the object, so each id yields its own pointer. The
// caller must use the result as the type that belongs to the id it asked for, since the void
// pointer carries no type.
void* PREFcFilePrefs::CastTo(TKClassId id)
{
    if (id == kPREFcFilePrefsId || id == kTKcNRootId) return static_cast<TKcObject*>(this);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kVRDIfaceDisplaySettings) return static_cast<VRDDisplaySettings*>(&display);
    if (id == kIfaceFileView) return static_cast<TKcMemberIface*>(&view);
    return TKcNRoot::CastTo(id);
}

void PREFcFilePrefs::Save(TKArchiveRecord* record)
{
    TKPersistSaveHeader(this, record);
    TKcArchive* archive = record->saving;
    archive->BeginRecord(kPREFTagFilePrefs);
    // The order and widths here must match Load exactly: nothing in the record marks the fields,
    // so swapping two of them would load one value as the other.
    TKArchivePutWord(archive, flags);
    TKArchivePutWord(archive, sheetBits);
    Put16(archive, gridColor);
    Put16(archive, zoom);
    archive->EndRecord();
}

void PREFcFilePrefs::Load(TKArchiveRecord* record)
{
    TKPersistLoadHeader(this, record);
    TKcArchive* archive = record->loading;
    archive->BeginRecord(kPREFTagFilePrefs);
    // The old word is handed to undo before the read overwrites it; afterwards it would be lost.
    TKUndoSaveBlock(&flags, sizeof flags, true);
    flags = TKArchiveGetWord(archive);
    TKUndoSaveBlock(&sheetBits, sizeof sheetBits, true);
    sheetBits = TKArchiveGetWord(archive);
    auto* stream = dynamic_cast<VRDcStreamArchive*>(archive);
    VRDcAppl* app = VRDGetApp();
    // Format 4100 takes the bit from the desktop, and 4101 keeps what the stream says. A format of
    // 0, another kind of archive or missing desktop preferences also keep the stream's bit.
    if (stream && stream->format && stream->format < kPREFFilePrefsFormat && app && app->prefs) {
        const uint32_t mask = 1u << kTableBordersBit;
        TKUndoSaveBit(&flags, kTableBordersBit, kTKUndoMode);
        // Replaces the one bit and leaves its neighbours: with mask 0x80, flags 0x101 and a
        // desktop bit that is set give 0x181.
        flags = (flags & ~mask) | (app->prefs->viewFlagsB & mask);
    }
    gridColor = Get16(archive);
    zoom = Get16(archive);
    archive->EndRecord();
    PREFShowFilePrefNumber(this, 0);
}

void PREFcFilePrefs::Hook()
{
    VRDcAppl* app = VRDGetApp();
    if (!app || !app->prefs) return;
    const PREFcDeskPrefs* desk = app->prefs;
    // Copies only the lowest count bits, each with its own undo entry, and keeps the rest of the
    // word. With count 3, a word of 0xA and a source of 0x5 give 0xD: bits 0 to 2 come from the
    // source and bit 3 stays.
    const auto copyBits = [](uint32_t* word, uint32_t from, unsigned count) {
        for (unsigned bit = 0; bit < count; ++bit) {
            TKUndoSaveBit(word, bit, kTKUndoMode);
            *word = (*word & ~(1u << bit)) | (from & (1u << bit));
        }
    };
    copyBits(&sheetBits, desk->viewFlagsA, kPREFSheetBitCount);
    copyBits(&flags, desk->viewFlagsB, kPREFFileFlagCount);
    TKUndoSaveLong(&gridColor, kTKUndoMode);
    // Cut to 16 bits because Save writes no more; a wider value would change on the next load.
    gridColor = desk->gridLineColor & 0xFFFF;
    TKUndoSaveLong(&zoom, kTKUndoMode);
    zoom = desk->zoom & 0xFFFF;
    PREFShowFilePrefNumber(this, 0);
}

// The zoom's id 0x01740607 interrupts the run of flag ids, so the two flags after it cannot be
// found by subtraction and are mapped by hand. Id 0x01740604 gives bit 4, 0x01740608 gives 7, and
// the zoom gives 9, meaning no flag.
unsigned PREFFileFlagBitOf(uint32_t id)
{
    if (id >= kVRDFirstViewSetting && id <= kPREFPropDrawFlagA) return id - kVRDFirstViewSetting;
    if (id == kPREFPropDrawFlagB) return 7;
    if (id == kPREFPropToggleShown) return 8;
    return kPREFFileFlagCount;
}

void PREFShowFilePrefNumber(PREFcFilePrefs* prefs, uint16_t undoMode)
{
    TKcWindow* frame = VRDDocFirstWindow(prefs->GetNamedOwner());
    // A document without a window or a menu without the item is no error: the number stays in the
    // preferences and simply is not shown.
    TKcItem* item = frame ? TKFrameFindMenuItem(frame, kPREFZoomMenuItem) : nullptr;
    if (!item) return;
    uint16_t length = 0;
    const char* format = TKLoadString(kPREFZoomText, &length);
    if (!format) return;
    // The text is copied so that the resource can be released before the edit. Only the first %1
    // is replaced: "x %1" with a zoom of 87 becomes "x 87", and a text without the mark is shown
    // unchanged.
    std::string text = format;
    TKResourceRelease(format);
    if (size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(prefs->zoom));
    TKItemSetText(item, text.c_str(), undoMode);
}

void PREFcFilePrefs::ViewPart::Invoke(TKMemberCall& call)
{
    PREFcFilePrefs* prefs = owner;
    const unsigned bit = PREFFileFlagBitOf(call.id);
    // A bit of 9 is legitimate for the zoom alone; any other id that is not a flag is reported as
    // a bad property.
    if (bit >= kPREFFileFlagCount && call.id != kPREFPropZoom)
        TKReportError(kTKErrBadProperty, nullptr, nullptr, nullptr, 0, 0);
    if (call.reason == kTKCallGet) {
        if (bit < kPREFFileFlagCount)
            TKValueSet(call.value, prefs->FlagBit(bit) ? 1 : 0, kTKValBool);
        else
            TKValueSet(call.value, prefs->zoom, kTKValShort);
        return;
    }
    // A set without a value changes nothing, and so does any reason other than get and set.
    if (call.reason != kTKCallSet || !call.value) return;
    const auto wanted = uint32_t(call.value->payload);
    if (bit < kPREFFileFlagCount) {
        const bool on = wanted != 0;
        // Setting a flag to what it already is stops here, so it leaves no undo entry and sends no
        // notice. Any nonzero payload counts as on.
        if (on == prefs->FlagBit(bit)) return;
        // Undo must see the flag before it changes, and the menu and the listeners after; keep
        // this order.
        if (call.undoMode == kTKUndoMode) TKUndoSaveBit(&prefs->flags, bit, call.undoMode);
        if (on)
            prefs->flags |= 1u << bit;
        else
            prefs->flags &= ~(1u << bit);
        if (TKcWindow* frame = VRDDocFirstWindow(prefs->GetNamedOwner()))
            TKUpdateToggleMenuItem(frame, call.undoMode);
        Announce(prefs, call.id, on ? 1 : 0);
        return;
    }
    // Cut before the comparison, so a wanted 65636 becomes 100 and does nothing when the zoom is
    // already 100.
    const uint32_t number = wanted & 0xFFFF;
    if (number == prefs->zoom) return;
    if (call.undoMode == kTKUndoMode) TKUndoSaveLong(&prefs->zoom, call.undoMode);
    prefs->zoom = number;
    PREFShowFilePrefNumber(prefs, call.undoMode);
    Announce(prefs, call.id, number);
}

bool PREFcFilePrefs::DisplayPart::Option(TKClassId iface, uint32_t number)
{
    // The range test must stay in front, because SheetBit shifts by number and a shift of 32 or
    // more is undefined. Here number is a bit index, not a property id as in Invoke: 8 asks for
    // the flag of id 0x01740609.
    if (iface == kVRDIfaceDisplaySettings) return number < 3 && owner->SheetBit(number);
    if (iface == kIfaceFileView) return number < kPREFFileFlagCount && owner->FlagBit(number);
    return false;
}
