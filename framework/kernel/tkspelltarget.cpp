// The spell and find target's defaults: the walk over the carrier's items and the text, each
// a command of the spelling and find tool executed through the application.
#include "framework/kernel/tkspelltarget.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkobject.h"

namespace {

// The tool's commands go without target and owner, so that dispatch finds its object.
void Execute(uint32_t command, TKValue* args, uint32_t count)
{
    if (TKcAppl* app = TKGetApp()) app->ExecuteCommand(nullptr, nullptr, command, args, count, 1);
}

TKcObject* IdentityOf(TKcSpellFindTarget* part) { return TKCastTo<TKcObject>(part, 0); }

void SetTruth(TKValue* record, uint32_t word)
{
    record->payload = word;
    record->flags = 0;
    record->type = kTKValBool;
}

// A missing count (flag 0x80) walks one step.
uint32_t CountOf(const TKValue* record)
{
    return (record->flags & kTKValMissing) ? 1 : uint32_t(record->payload);
}

}  // namespace

void* TKcSpellFindTarget::CastTo(TKClassId id) { return id == kTKTraitSpellTarget ? this : nullptr; }

uint32_t TKSpellTargetStep(TKcSpellFindTarget*, TKcObject* identity, uint32_t count, uint32_t lastStep)
{
    if (count == 0) return 0;
    TKArgList first(3);
    first.SetObject(0, identity);
    SetTruth(&first[1], lastStep && count == 1 ? 1 : 0);
    Execute(kTKSpellCmdFirst, first.Records(), 3);
    uint32_t answer = uint32_t(first[2].payload);
    TKArgList next(2);
    for (uint32_t remaining = count - 1; remaining > 0 && answer != 0; --remaining) {
        SetTruth(&next[0], lastStep && remaining == 1 ? 1 : 0);
        Execute(kTKSpellCmdNext, next.Records(), 2);
        answer = uint32_t(next[1].payload);
    }
    return answer;
}

void TKcSpellFindTarget::TKSpellTargetGoTo(TKValue* args)
{
    uint32_t reached = TKSpellTargetStep(this, IdentityOf(this), CountOf(&args[0]), 1);
    SetTruth(&args[1], reached);
}

void TKcSpellFindTarget::TKSpellTargetGoToAndRun(TKValue* args)
{
    uint32_t reached = TKSpellTargetStep(this, IdentityOf(this), CountOf(&args[0]), 1);
    if (reached) Execute(kTKSpellCmdRunAt, nullptr, 0);
    SetTruth(&args[1], reached);
}

void TKcSpellFindTarget::TKSpellTargetFirstAndRun(TKValue*, TKValue* result)
{
    uint32_t reached = TKSpellTargetStep(this, IdentityOf(this), 1, 0);
    if (reached) Execute(kTKSpellCmdRunFirst, nullptr, 0);
    SetTruth(result, reached);
}

void TKcSpellFindTarget::TKSpellTargetGetText(TKValue* result)
{
    TKArgList args(2);
    args.SetObject(0, IdentityOf(this));
    Execute(kTKSpellCmdText, args.Records(), 2);
    if (args[1].flags & kTKValEmpty) {
        result->flags |= kTKValEmpty;
        result->payload = 0;
        result->type = kTKValNone;
        return;
    }
    // The command hands a block that its record does not own; the result owns it from here.
    TKValueSet(result, args[1].payload, kTKValText);
    result->flags = kTKValOwned;
}

uint32_t TKcSpellFindTarget::TKSpellTargetIsReady() { return 0; }
uint32_t TKcSpellFindTarget::TKSpellTargetPrepare(uint32_t) { return 0; }
uint32_t TKcSpellFindTarget::TKSpellTargetOptionA() { return 0; }
uint32_t TKcSpellFindTarget::TKSpellTargetOptionB() { return 0; }
uint32_t TKcSpellFindTarget::TKSpellTargetOptionC() { return 0; }
uint32_t TKcSpellFindTarget::TKSpellTargetOptionD() { return 1; }
void TKcSpellFindTarget::TKSpellTargetDone() {}
