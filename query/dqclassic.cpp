// The classic data query: the reserved ranges taken, the engine's operation run on them, the
// names it leaves, find mode over the input table, and the last operation saved and loaded.
#include "query/dqclassic.h"

#include "query/dqtool.h"

#include "cellengine/cearchive.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "cellengine/cesheet.h"
#include "core/dbase/extdb/dxmanager.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwview.h"
#include "resources/querystringids.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

enum : uint16_t { kTagLastOperation = 33 };
// The saved byte is a place in this list; what is not in it saves as none.
constexpr std::array<uint8_t, 6> kSavedOrder = {kDQClassicNone,   kDQClassicFind,   kDQClassicExtract,
                                                kDQClassicDelete, kDQClassicUnique, kDQClassicModifyInsert};

// The driver layer has shown its message already.
bool Silent(uint32_t code) { return code == kDXErrMessageShown; }

// Callers such as Finish put no return after this call: they count on control leaving through the
// error.
void Report(uint32_t code)
{
    if (Silent(code)) TKThrow(code);
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
}

// The payload is read as a pointer for the two object types alone. The range is borrowed from the
// value, so the value must be kept while the range is in use.
RGcRange* RangeIn(const TKValue& v)
{
    bool object = v.type == kTKValObject || v.type == kTKValIdentity;
    return object ? RGRangeOf(reinterpret_cast<TKcObject*>(v.payload)) : nullptr;
}

// A reserved range of the document into the value, which holds it; its range object or null.
RGcRange* ReservedRange(CLcFolder* doc, uint32_t id, TKValue* held)
{
    TKValueInitRecord(held);
    TKGetById(doc, 0, id, held);
    return RangeIn(*held);
}

void ClearReserved(CLcFolder* doc, uint32_t id)
{
    TKValue empty;
    TKValueInitRecord(&empty);
    TKSetById(doc, 0, id, &empty, kTKCallQuiet);
}

void NameRange(DatabaseTool* tool, CLcFolder* doc, uint32_t textId, const CMRefRecord& range)
{
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(tool->resourceModule, textId, &length);
    if (!text) return;
    char name[kCENameRoom] = {};
    // The buffer starts zeroed and at most its size less one is copied, so a text that is too long
    // is cut and still ends in a null.
    std::memcpy(name, text, length < sizeof name ? length : sizeof name - 1);
    TKResourceRelease(text);
    CENameDefine(doc, name, &range);
}

// Undoing a modify extract drops the records it kept for the replace.
void DropKept(void* payload)
{
    DQcDataClassic* classic = *static_cast<DQcDataClassic**>(payload);
    // The record may be undone after the replace or a cancel has already dealt with the kept
    // records; the test then makes this do nothing.
    if (classic->query.kept) DBQueryModifyCancel(&classic->query);
}

}  // namespace

DQcDataClassic::DQcDataClassic(DatabaseTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(0, owner, kTKModeBase), tool(owningTool)
{
    classTag = "DQDC";
    TKConstructed(this, mode);
}

DQcDataClassic::~DQcDataClassic()
{
    // DBFindEnd takes no query, so the flag is what ties the engine's find mode to this object.
    if (finding) DBFindEnd();
    if (query.kept) DBQueryModifyCancel(&query);
    LetGo();
}

void* DQcDataClassic::CastTo(TKClassId id)
{
    // The part is a member object, not a base, so its own address is returned. It is cast to
    // TKcMemberIface first because DQClassicOf turns the void pointer back into that very type.
    if (id == kDQTraitDataClassic) return static_cast<TKcMemberIface*>(&part);
    if (id == kDQcDataClassicId) return this;
    return TKcDSet::CastTo(id);
}

CLcFolder* DQcDataClassic::Presets()
{
    if (CLcFolder* folder = DQActiveFolder(this)) return folder;
    TKReportError(kTKErrNoTarget, nullptr, nullptr, nullptr, 0, 0);
    return nullptr;
}

void DQcDataClassic::Prepare(CLcFolder* doc, bool replacing)
{
    LetGo();
    TKValue& inputs = held_[0];
    TKValueInitRecord(&inputs);
    TKGetById(doc, 0, kDQPresetQueryInputs, &inputs);
    // The input preset holds either one range or a collection of them; members of a collection
    // that are not ranges are passed over.
    if (RGcRange* one = RangeIn(inputs)) {
        inputRanges_.push_back(one);
    } else if (inputs.type == kTKValCollection) {
        auto* set = reinterpret_cast<TKcPtrArrayBase*>(inputs.payload);
        for (uint32_t i = 0; set && i < set->Count(); ++i)
            if (RGcRange* member = RGRangeOf(set->At(int32_t(i)))) inputRanges_.push_back(member);
    }
    criteriaRange_ = ReservedRange(doc, kDQPresetQueryCriteria, &held_[1]);
    outputRange_ = ReservedRange(doc, kDQPresetQueryOutput, &held_[2]);

    // Sized before the loop because inputList_ keeps pointers into this vector, and growing it
    // later would leave them dangling.
    inputRefs_.assign(inputRanges_.size(), CMRefRecord{});
    inputList_.clear();
    // With three inputs of which the second is an external table, the list becomes &inputRefs_[0],
    // the table's own record, &inputRefs_[2] and the ending null. An input that does not resolve
    // to cells is left out.
    for (size_t i = 0; i < inputRanges_.size(); ++i) {
        if (CMRefRecord* table = DQExternalTableOf(inputRanges_[i]))
            inputList_.push_back(table);
        else if (DQRangeCells(inputRanges_[i], &inputRefs_[i]))
            inputList_.push_back(&inputRefs_[i]);
    }
    inputList_.push_back(nullptr);
    query.inputs = inputList_.data();
    query.criteriaKind = kDBCriteriaRange;
    query.criteriaRange = DQRangeCells(criteriaRange_, &criteria_) ? &criteria_ : nullptr;
    // Modify replace writes back the records of the output as the modify extract left it.
    if (!(replacing && query.kept)) query.output = DQRangeCells(outputRange_, &output_) ? &output_ : nullptr;
}

void DQcDataClassic::LetGo()
{
    // The range pointers go before the values that hold the ranges. The resolved references stay,
    // since query.output may still point to output_ for a later modify replace.
    inputRanges_.clear();
    criteriaRange_ = outputRange_ = nullptr;
    for (TKValue& v : held_) TKValueClear(&v);
}

uint32_t DQcDataClassic::Perform(uint8_t operation)
{
    switch (operation) {
    case kDQClassicExtract:
    case kDQClassicFind:
    case kDQClassicUnique:
    case kDQClassicDelete:
    case kDQClassicModifyExtract:
        // A new operation gives up the records an earlier modify extract kept. Modify replace has
        // no such step, as those records are what it writes back.
        if (query.kept) DBQueryModifyCancel(&query);
        finding = false;
        return DBRunQueryOp(operation, &query);
    case kDQClassicModifyReplace:
        // Cleared before the engine is called, so a replace is not repeated by RunLast even when
        // it fails.
        last = kDQClassicNone;
        return DBQueryModifyReplace(&query);
    case kDQClassicModifyInsert:
        if (query.kept) DBQueryModifyCancel(&query);
        return DBQueryAppend(&query);
    default:
        return 0;
    }
}

void DQcDataClassic::Finish(CLcFolder* doc, uint8_t operation)
{
    // The list has at least its ending null, so front can be read without inputs and is then null.
    if ((operation == kDQClassicDelete || operation == kDQClassicModifyInsert) && inputList_.front())
        NameRange(tool, doc, kDQTextClassicInputName, *inputList_.front());
    if (operation == kDQClassicModifyExtract && query.output) {
        NameRange(tool, doc, kDQTextClassicOutputName, output_);
        last = kDQClassicNone;
        // The undo record carries just the address of this object, which DropKept reads back from
        // the payload.
        if (!TKUndoIsSuspended())
            if (auto* held =
                    static_cast<DQcDataClassic**>(TKUndoAlloc(DropKept, nullptr, sizeof this, true))) {
                *held = this;
                TKUndoCommit();
            }
    }
    if (operation != kDQClassicFind) return;
    // Find mode runs in the table the document names for it.
    TKValue held;
    RGcRange* table = ReservedRange(doc, kDQPresetQueryFindRange, &held);
    if (!table && !inputRanges_.empty()) {
        // Without a find range the input value is stored as one and read back, so both cases go on
        // with a range taken from the document.
        TKSetById(doc, 0, kDQPresetQueryFindRange, &held_[0], kTKCallQuiet);
        TKValueClear(&held);
        table = ReservedRange(doc, kDQPresetQueryFindRange, &held);
    }
    uint32_t code = 0;
    if (!table)
        code = kDBErrNotTable;
    else if (table->CastTo(kTKIfaceViewSetScript))  // a set of ranges, which find mode cannot walk
        code = kDBErrInputs;
    else if (!DQRangeCells(table, &found))
        code = kDBErrFindInput;
    // Let go before the error is reported, because Report leaves the method. The search needs no
    // more than the cells already copied into found.
    TKValueClear(&held);
    if (code) {
        // The engine's find operation has succeeded by now, so its find mode must be ended before
        // the error goes out.
        DBFindEnd();
        Report(code);
    }
    finding = true;
    if (uint32_t rc = DBFindMove(&found, 4)) {
        finding = false;
        DBFindEnd();
        Report(rc);
    }
    SelectFound();
}

void DQcDataClassic::ShowOutput()
{
    if (!outputRange_) return;
    uint16_t e[6];
    // A nonzero result means the range has no extent. Elements 2 and 5 of the extent are its first
    // and last sheet: {1, 4, 0, 3, 9, 2} shows sheets 0 to 2 again.
    if (outputRange_->holder.GetExtent(e, kRGFlagNormalised)) Report(kDQErrOutputNoSheet);
    const CESheetServices* services = CEGetSheetServices();
    if (services && services->resetSheets) services->resetSheets(outputRange_->Record(), e[2], e[5]);
}

void DQcDataClassic::SelectFound()
{
    RGcRange* active = RGRangeOf(TKGetActiveView());
    CMRefRecord block{};
    if (!active || !active->document || CMRefResolve(&found, &block, 0)) return;
    RGcRange* record = CENewRangeObject(active->document, &active->holder);
    if (!record) return;
    // The record's rows on the sheet of the view.
    uint16_t own[6];
    active->holder.GetExtent(own, kRGFlagNormalised);
    // Columns and rows come from the record, the sheet from the active range: a record in columns
    // 0 to 4 of row 12, with the view on sheet 3, gives {0, 12, 3, 4, 12, 3}.
    const uint16_t placed[6] = {
        uint16_t(CMAddrColumn(block.first)), uint16_t(CMAddrRow(block.first)), own[2],
        uint16_t(CMAddrColumn(block.last)),  uint16_t(CMAddrRow(block.last)),  own[2]};
    record->SetExtent(placed);
    // The value holds the new range object's use until the selection has taken its own.
    TKValue held;
    TKValueInitRecord(&held);
    TKValueSet(&held, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(record)), kTKValObject);
    // Caught so that the value lets the range go on failure too; the error is then thrown on.
    TKCaught caught = TKCatch([&] { TKExecuteCommand(record, nullptr, kTKCmdSelect, nullptr, 0, 0, 0); });
    TKValueClear(&held);
    if (caught) TKThrow(caught.code);
}

uint32_t DQcDataClassic::FindNext()
{
    uint32_t rc = DBFindMove(&found, 2);
    // The engine has no find under way, so there is none to end. Run takes this code as the sign
    // to start the find afresh.
    if (rc == kDBErrNotStarted) {
        finding = false;
        return rc;
    }
    if (rc) {
        finding = false;
        DBFindEnd();
        return rc;
    }
    SelectFound();
    return 0;
}

void DQcDataClassic::Run(uint8_t operation)
{
    // Find again while this query finds: its next record; past the last one find mode ends.
    if (operation == kDQClassicFind && last == kDQClassicFind && finding) {
        // Running out of records gives a beep and clears finding, so the next Find goes past this
        // block and runs the operation from the start.
        uint32_t rc = FindNext();
        if (rc != kDBErrNotStarted) {
            if (rc == kDBErrNoMoreRecords) TKBeep();
            if (rc && rc != kDBErrNoMoreRecords) Report(rc);
            return;
        }
    }
    if (finding) {
        finding = false;
        DBFindEnd();
    }
    // Set before the operation runs, so one that fails can still be repeated, apart from the
    // modify replace and modify extract that reset it themselves.
    last = operation;
    RunLast();
}

void DQcDataClassic::RunLast()
{
    if (last == kDQClassicNone) {
        TKBeep();
        return;
    }
    // A copy, because Perform and Finish may set last to none while the tests below still need the
    // operation that ran.
    const uint8_t operation = last;
    CLcFolder* doc = Presets();
    uint32_t rc = 0;
    // Whatever the steps throw is held until LetGo has released the reserved ranges. ShowOutput
    // comes before the result is looked at, so the output's sheets are also shown again after a
    // failed operation.
    TKCaught caught = TKCatch([&] {
        Prepare(doc, operation == kDQClassicModifyReplace);
        rc = Perform(operation);
        if (operation != kDQClassicModifyReplace && operation != kDQClassicModifyInsert) ShowOutput();
        if (!rc) Finish(doc, operation);
    });
    LetGo();
    if (caught) TKThrow(caught.code);
    // A find that matches nothing ends quietly here.
    if (rc == kDBErrNoMoreRecords && operation == kDQClassicFind) return;
    if (rc) Report(rc);
}

void DQcDataClassic::Reset()
{
    CLcFolder* doc = Presets();
    for (uint32_t id : {kDQPresetQueryInputs, kDQPresetQueryCriteria, kDQPresetQueryOutput})
        ClearReserved(doc, id);
    if (finding) {
        finding = false;
        DBFindEnd();
    }
    if (query.kept) DBQueryModifyCancel(&query);
    DBQueryReset();
    // The old byte is saved for undo before it is overwritten; the other way round, undo would
    // bring back none.
    TKUndoSaveByte(&last, kTKUndoMode);
    last = kDQClassicNone;
}

void DQcDataClassic::ModifyCancel()
{
    if (query.kept) DBQueryModifyCancel(&query);
}

void DQcDataClassic::SetRange(uint32_t preset)
{
    // Invoke passes 0 when the call has no argument, which ends here as a bad argument.
    if (preset != kDQPresetQueryInputs && preset != kDQPresetQueryCriteria && preset != kDQPresetQueryOutput)
        TKReportError(kTKErrBadArgument, nullptr, nullptr, nullptr, 0, 0);
    CLcFolder* doc = Presets();
    TKValue selection;
    TKValueInitRecord(&selection);
    TKGetById(doc, 0, kCEReservedLast, &selection);
    if (!RangeIn(selection)) {
        // The value is cleared on each way out: here before the error is raised, below after the
        // document has been given the range or has failed to take it.
        TKValueClear(&selection);
        TKReportError(kDBErrNotTable, nullptr, nullptr, nullptr, 0, 0);
    }
    TKCaught caught = TKCatch([&] { TKSetById(doc, 0, preset, &selection, kTKCallQuiet); });
    TKValueClear(&selection);
    if (caught) TKThrow(caught.code);
}

void DQcDataClassic::Save(TKArchiveRecord* record)
{
    TKcDSet::Save(record);
    // The place, not the operation's number, is written: delete is 4 but saves as 3, and unique is
    // 3 but saves as 4. Reordering the list would change what existing documents load, so new
    // entries belong at its end.
    const auto* at = std::find(kSavedOrder.begin(), kSavedOrder.end(), last);
    record->saving->BeginRecord(kTagLastOperation);
    CEArchivePutByte(record->saving, uint8_t(at == kSavedOrder.end() ? 0 : at - kSavedOrder.begin()));
    record->saving->EndRecord();
}

void DQcDataClassic::Load(TKArchiveRecord* record)
{
    TKcDSet::Load(record);
    // Set first, so that the early return leaves no last operation. The tag is only peeked at
    // until it matches, which leaves a different record unread.
    last = kDQClassicNone;
    TKcArchive* a = record->loading;
    uint16_t tag = 0;
    if (!a->Peek(&tag, nullptr) || tag != kTagLastOperation) return;
    a->BeginRecord(kTagLastOperation);
    const uint8_t place = CEArchiveGetByte(a);
    a->EndRecord();
    // A place of 6 or more lies outside the list and loads as none.
    last = place < kSavedOrder.size() ? kSavedOrder[place] : uint8_t(kDQClassicNone);
}

void DQcDataClassic::Part::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kDQMethodQueryExtract:
        return classic->Run(kDQClassicExtract);
    case kDQMethodQueryFind:
        return classic->Run(kDQClassicFind);
    case kDQMethodQueryUnique:
        return classic->Run(kDQClassicUnique);
    case kDQMethodQueryModifyExtract:
        return classic->Run(kDQClassicModifyExtract);
    case kDQMethodQueryModifyReplace:
        return classic->Run(kDQClassicModifyReplace);
    case kDQMethodQueryModifyInsert:
        return classic->Run(kDQClassicModifyInsert);
    case kDQMethodQueryDelete:
        return classic->Run(kDQClassicDelete);
    case kDQMethodQueryReset:
        return classic->Reset();
    case kDQMethodQueryModifyCancel:
        return classic->ModifyCancel();
    case kDQMethodQuerySetRange:
        return classic->SetRange(call.count ? uint32_t(TKValueLong(&call.args[0])) : 0);
    default:
        return;
    }
}

DQcDataClassic* DQClassicOf(TKcObject* object)
{
    // The search goes from the object up through its owners, and the first one to answer the trait
    // decides. If its part is of another class the result is null, without a look further up.
    for (TKcNRoot* at = TKCastTo<TKcNRoot>(object, kTKcNRootId); at; at = at->owner) {
        void* answer = at->QueryIface(kDQTraitDataClassic);
        if (!answer) continue;
        auto* served = dynamic_cast<DQcDataClassic::Part*>(static_cast<TKcMemberIface*>(answer));
        if (!served) return nullptr;
        return served->classic;
    }
    return nullptr;
}
