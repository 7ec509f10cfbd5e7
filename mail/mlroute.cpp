// The routing object: its state and its records in the workbook's stream.
#include "mail/mlroute.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkreport.h"
#include "mail/mlerror.h"
#include "mail/mltool.h"

#include <ctime>

namespace {

bool IsRoutingTag(uint16_t tag)
{
    // The tag range takes in the routing state, the list and the recipients as well. Block pieces
    // belong to it because the note and the attachment name are written as blocks between the
    // records.
    return (tag >= kMLTagSlip && tag <= kMLTagAttachment) || tag == kTKTagBlockPiece;
}

// Steps over what is left of the routing records after a refused one, so that what follows
// them in the stream reads as it should.
void SkipRoutingRecords(TKcArchive* a)
{
    uint16_t tag = 0;
    // A refusal can come in the middle of a record, which must be closed before Peek looks at the
    // next tag.
    if (a->cursor) a->EndRecord();
    while (a->Peek(&tag, nullptr) && IsRoutingTag(tag)) {
        a->BeginRecord(tag);
        a->EndRecord();
    }
}

std::string TimeText(time_t now)
{
    tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

MailcDSet::MailcDSet(MailTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(owningTool), owner, kTKModeBase), tool(owningTool)
{
    TKConstructed(this, mode);
}

void* MailcDSet::CastTo(TKClassId id)
{
    if (id == kMailcDSetId) return this;
    // The result is an untyped pointer, so the part is first converted to the base class as which
    // the caller will use it.
    if (id == kMLTraitMailable) return static_cast<TKcMemberIface*>(&mailable);
    return TKcDSet::CastTo(id);
}

TKClassId MailcDSet::GetClassId() { return kMailcDSetId; }

uint8_t MailcDSet::StateMode() const
{
    // Several flags can hold at once and the order of the tests decides: a route under way with
    // rangeCopy set gives 1, the only mode with slip records behind it.
    if (routeUnderWay) return 1;
    if (plainMailSent) return 2;
    if (rangeCopy) return 3;
    return 0;
}

void MailcDSet::Reset()
{
    rangeCoord.clear();
    slip.reset();
    plainMailSent = routeUnderWay = rangeCopy = 0;
    passOnPending = passingOn = loginCancelled = 0;
    mergeEntireRange = 1;
}

void MailcDSet::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    TKcArchive* a = record->saving;
    uint8_t mode = StateMode();
    // LoadRecords expects a slip after mode 1, so without one the next state that holds is
    // written.
    if (mode == 1 && !slip) mode = plainMailSent ? 2 : rangeCopy ? 3 : 0;  // no slip to write
    MLSaveRoutingState(a, {mode, fileName, rangeCoord});
    if (mode == 1) SaveSlip(a);
}

void MailcDSet::SaveSlip(TKcArchive* a)
{
    MailRecipientList* list = slip->list.get();
    // After StepRouteBack the slip already stands one step back; passOnPending keeps it from being
    // stepped a second time.
    if (passOnPending || passingOn || !list) {
        MLSaveSlip(a, *slip);
        return;
    }
    // The comment typed for the pass-on goes with the recipient that holds the workbook now.
    int32_t& current = list->current;
    if (!newComment.empty() && slip->position <= slip->count && current >= 0 &&
        size_t(current) < list->recipients.size()) {
        list->recipients[current].comment = newComment;
        list->recipients[current].passedAt = TimeText(time(nullptr));
    }
    bool wasActive = list->active;
    int32_t wasCurrent = current;
    // Position 2 with current 1 is written as 1 and the first entry's sequence, and loads as 2 and
    // 1 again. Before current 0 there is no entry, so the list goes out as inactive, which
    // SaveList stores as 0.
    if (current > 0)
        --current;
    else
        list->active = false;
    uint32_t position = slip->position;
    if (slip->position) --slip->position;
    // The live slip has been changed for the save, so an error is held until its values are
    // restored.
    TKCaught caught = TKCatch([&] { MLSaveSlip(a, *slip); });
    slip->position = position;
    list->active = wasActive;
    current = wasCurrent;
    if (caught) TKThrow(caught.code);
}

void MailcDSet::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    TKcArchive* a = record->loading;
    TKCaught caught = TKCatch([&] { LoadRecords(record); });
    if (!caught) return;
    SkipRoutingRecords(a);
    slip.reset();
    routeUnderWay = 0;
    TKReportError(caught.code == kMLErrSlipInFlaggedLoad ? caught.code : kTKErrReadFailed, nullptr, nullptr,
                  nullptr, 0, kTKReportReturn);
}

void MailcDSet::LoadRecords(TKArchiveRecord* record)
{
    TKcArchive* a = record->loading;
    routeUnderWay = 0;
    rangeCopy = 0;
    MailRoutingState state = MLLoadRoutingState(a);
    if (state.mode == 1 || state.mode == 3) {
        fileName = state.fileName;
        rangeCoord = state.rangeAddress;
    }
    if (state.mode == 3) rangeCopy = 1;
    if (state.mode != 1) return;
    routeUnderWay = 1;
    // Read into a local, so that slip is replaced only by a complete and permitted one. A slip of
    // kind 0 passes even with the flag set. If this throws, Load takes routeUnderWay back to 0.
    std::unique_ptr<MailSlip> read = MLLoadSlip(a);
    if (read->kind != 0 && (record->flags & kMLLoadNoSlip)) TKThrow(kMLErrSlipInFlaggedLoad);
    slip = std::move(read);
}
