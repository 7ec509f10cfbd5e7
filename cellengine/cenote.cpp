// The note properties of a range object: the note of its anchor cell read, replaced and stamped.
#include "cellengine/cenote.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocaddr.h"
#include "cellengine/cefolder.h"
#include "cellengine/ceformat.h"
#include "cellengine/cerange.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cereport.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmattach.h"
#include "core/formula/fmsheetset.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktrait.h"
#include "platform/codepage/cplibrary.h"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kScopeApplication = 255;
constexpr uint32_t kDateCode = 0x806F0000;  // catalogue 111: the international date with year
constexpr uint32_t kTimeCode = 0x80870000;  // catalogue 135: the international time with seconds
constexpr uint32_t kNoContextChanges = 0x100;

// Both members name the same cell: triple is its place within doc and serves the protection check,
// while cell carries the file number that the attachment calls need.
struct Anchor {
    CEDocument* doc;
    uint16_t triple[3];
    CEFileCellAddr cell;
};

// The first corner of the range as it was given, with its file-qualified address.
Anchor AnchorOf(RGcRange* range)
{
    Anchor a{range->Record(), {}, {}};
    uint16_t e[6];
    if (uint32_t rc = range->holder.GetExtent(e, kRGFlagAsGiven)) CEReportError(rc);
    // The freshly resolved extent is stored back into the range and its unresolved bit cleared, so
    // even a read of the note updates the range object. This happens only after GetExtent has
    // succeeded.
    std::memcpy(range->extent, e, sizeof e);
    range->state &= uint16_t(~kRGUnresolved);
    std::memcpy(a.triple, e, sizeof a.triple);
    CEAddrFromTriple(a.doc, a.triple, &a.cell);
    return a;
}

bool ContextRefuses(RGcRange* range)
{
    // A range without a document, or a document without a context, refuses nothing.
    TKcContext* context = range->document ? range->document->GetContext27() : nullptr;
    return context && (context->OptionWord() & kNoContextChanges);
}

bool Protected(const Anchor& a)
{
    // Any non-zero answer counts as a refusal; the code itself is not passed on.
    return CECellOutOfBounds(a.doc, a.triple[0], a.triple[1], a.triple[2]) != 0;
}

const char* NoteOf(const Anchor& a)
{
    // Null means the cell has no note. The text belongs to the cell store, so Stamp copies it into
    // its own buffer before replacing the note.
    return static_cast<const char*>(CMGetCellExtra(a.cell.address, a.cell.fileId, kCMAttachNote));
}

// The length a note keeps: at most 1024 bytes, never half of a double-byte character.
size_t CutLength(const char* text)
{
    size_t n = std::strlen(text);
    if (n <= kCENoteRoom) return n;
    size_t at = 0;
    while (true) {
        // A lead byte directly before the NUL counts as one byte, so the walk never steps over the
        // terminator. With a double-byte character at offsets 1023 and 1024, next becomes 1025 and
        // the cut falls at 1023.
        size_t next = at + (CPLIsLeadByte(uint8_t(text[at])) && text[at + 1] ? 2 : 1);
        if (next > kCENoteRoom) return at;
        at = next;
    }
}

void SetNote(RGcRange* range, const TKValue* value)
{
    Anchor a = AnchorOf(range);
    // The context is asked before the cell, so its error is the one reported when both refuse. All
    // checks come before the store is touched.
    if (ContextRefuses(range)) CEReportError(kCEErrSheetProtected);
    if (Protected(a)) CEReportError(kCEErrCellProtected);
    if (value->type != kTKValText && value->type != kTKValNone) CEReportError(kTKErrCannotConvert);
    const char* text =
        value->type == kTKValText && value->payload ? reinterpret_cast<const char*>(value->payload) : "";
    uint32_t rc = 0;
    if (!*text) {
        // Clearing a cell that has no note is a success: the removal is skipped and rc stays 0.
        if (NoteOf(a)) rc = CMCellRemoveAttachment(a.cell.address, a.cell.fileId, kCMAttachNote);
    } else {
        char kept[kCENoteRoom + 1];
        size_t n = CutLength(text);
        std::memcpy(kept, text, n);
        kept[n] = 0;
        // The length handed over includes the terminator, hence n + 1.
        rc = CMCellAddAttachment(a.cell.address, a.cell.fileId, kCMAttachNote, kept, uint32_t(n + 1));
    }
    // The sheet number within the file is added to the file's first sheet to get the number
    // marked. The mark is set before rc is reported, because the report raises.
    CMSheetMarkChanged(uint32_t(CMFileFirstSheet(uint32_t(a.cell.fileId))) + CMAddrSheet(a.cell.address));
    if (rc) CEReportError(rc);
}

void GetNote(RGcRange* range, TKValue* value)
{
    Anchor a = AnchorOf(range);
    TKValueClear(value);
    if (const char* note = NoteOf(a)) TKValueSetString(value, note, 0);
    // The access bits are set for a cell without a note too, so a caller can tell whether one may
    // be added.
    if (ContextRefuses(range) || Protected(a))
        value->extra = (value->extra | kCEAccessReadOnly) & ~kCEAccessWritable;
}

// The application's user name into out (room bytes); empty when nothing answers it.
void UserName(char* out, size_t room)
{
    out[0] = 0;
    // Whatever is raised during the lookup ends here; out was emptied first, so the stamp then
    // simply has no name.
    TKCatch([&] {
        TKcObject* app = nullptr;
        if (!TKFindCommandTarget(kScopeApplication, kCEPrefUserName, &app, nullptr, nullptr) || !app) return;
        TKValue name;
        TKValueInitRecord(&name);
        TKGetById(app, 0, kCEPrefUserName, &name);
        if (name.type == kTKValText && name.payload) {
            std::strncpy(out, reinterpret_cast<const char*>(name.payload), room - 1);
            // strncpy writes no terminator when the name fills the room.
            out[room - 1] = 0;
        }
        TKValueClear(&name);
    });
}

// Appends a number in the catalogue format at *used, bounded by the room left.
void AppendFormatted(char* buffer, size_t* used, double number, uint32_t code)
{
    CECellValue v = CENumberValue(number);
    char text[kCETextRoom];
    uint32_t n = CEFormatValueText(text, 0, &v, code, nullptr);
    // One byte is held back for the NUL. The subtraction is unsigned and relies on *used staying
    // at or below kCENoteRoom - 1, which both append helpers keep.
    size_t room = kCENoteRoom - 1 - *used;
    if (n > room) n = uint32_t(room);
    std::memcpy(buffer + *used, text, n);
    *used += n;
    buffer[*used] = 0;
}

void AppendText(char* buffer, size_t* used, const char* text)
{
    size_t n = std::min(std::strlen(text), kCENoteRoom - 1 - *used);
    std::memcpy(buffer + *used, text, n);
    *used += n;
    buffer[*used] = 0;
}

// Unlike SetNote, a refusal here returns without an error.
void Stamp(RGcRange* range)
{
    Anchor a = AnchorOf(range);
    if (ContextRefuses(range) || Protected(a)) return;
    char stamp[kCENoteRoom] = "";
    size_t used = 0;
    char name[kCENoteRoom];
    UserName(name, sizeof name);
    if (*name) {
        AppendText(stamp, &used, name);
        AppendText(stamp, &used, "   ");
    }
    CECellValue now{};
    CEDateTimeNow(&now);
    // The whole part is the day and the rest the time: 45000.75 gives day 45000 and 0.75, which is
    // 18 hours.
    double day = std::floor(now.payload.number);
    AppendFormatted(stamp, &used, day, kDateCode);
    AppendText(stamp, &used, "  ");
    AppendFormatted(stamp, &used, now.payload.number - day, kTimeCode);
    if (used + 2 >= kCENoteRoom) return;
    AppendText(stamp, &used, "\r\n");
    if (const char* old = NoteOf(a)) {
        // The old note is never shortened to make room. After a 40-byte stamp, an old note of 983
        // bytes still fits (40 + 983 + 1 = 1024), while one of 984 drops the stamp.
        if (used + std::strlen(old) + 1 > kCENoteRoom) return;
        AppendText(stamp, &used, old);
    }
    TKValue text;
    TKValueInitRecord(&text);
    TKValueSetString(&text, stamp, 0);
    // The new text is set through the range's note property. A raised code is held until the value
    // is cleared, then thrown on.
    TKCaught caught = TKCatch([&] { TKSetById(range, 0, kRGPropNote, &text, 0); });
    TKValueClear(&text);
    if (caught) TKThrow(caught.code);
}

}  // namespace

uint32_t RGRangeNoteProperty(RGcRange* range, void*, TKValue* value, uint32_t id, uint32_t mode)
{
    if (id == kRGPropNote) {
        if (mode & kTKModeRead)
            GetNote(range, value);
        else
            SetNote(range, value);
        return 0;
    }
    if (id == kRGPropNoteStamp) {
        // Reading the stamp property leaves the value as it was and still counts as handled.
        if (!(mode & kTKModeRead)) Stamp(range);
        return 0;
    }
    return id;
}

void RGcRange::DataPart::Invoke(TKMemberCall& call)
{
    // The returned id is ignored, so a get or set of any other id does nothing here.
    if (call.reason == kTKCallGet) RGRangeNoteProperty(range_, nullptr, call.value, call.id, kTKModeRead);
    if (call.reason == kTKCallSet) RGRangeNoteProperty(range_, nullptr, call.value, call.id, 0);
    if (call.reason == kTKCallCommand) RGRangeRunCommand(range_, call);
}
