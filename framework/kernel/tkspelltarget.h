// The spell and find target: the part through which the spelling and find tool walks the
// active object's items. The defaults here execute the tool's own commands through the
// application; the defaults from IsReady on say that the object offers no text, so a class
// that keeps them is never worked on.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;

class TKcSpellFindTarget {
public:
    TKcSpellFindTarget() = default;
    TKcSpellFindTarget(const TKcSpellFindTarget&) = delete;
    TKcSpellFindTarget& operator=(const TKcSpellFindTarget&) = delete;

    virtual void* CastTo(TKClassId id);  // this part for kTKTraitSpellTarget only
    virtual TKcObject* GetNamedObject() = 0;  // the carrier's

    // args[0] the count (missing: 1), args[1] receives the walk's result as a truth value.
    virtual void TKSpellTargetGoTo(TKValue* args);
    // The carrier's text in result, owned by result; empty (flag 4 added) when it has none.
    virtual void TKSpellTargetGetText(TKValue* result);
    // GoTo, then the tool's command at the item reached.
    virtual void TKSpellTargetGoToAndRun(TKValue* args);
    // One step without the last-step flag, then the tool's first command when it reached one.
    virtual void TKSpellTargetFirstAndRun(TKValue* ignored, TKValue* result);
    virtual uint32_t TKSpellTargetIsReady();  // 0
    virtual uint32_t TKSpellTargetPrepare(uint32_t state);  // 0
    virtual uint32_t TKSpellTargetOptionA();  // 0
    virtual uint32_t TKSpellTargetOptionB();  // 0
    virtual uint32_t TKSpellTargetOptionC();  // 0
    virtual uint32_t TKSpellTargetOptionD();  // 1
    virtual void TKSpellTargetDone();  // nothing

protected:
    ~TKcSpellFindTarget() = default;
};

// The walk: count steps (0: none and answer 0), the first with the carrier's identity, only
// the final one with the last-step flag when lastStep is set; it stops at the first step
// that reaches no item. Answers the last step's result.
uint32_t TKSpellTargetStep(TKcSpellFindTarget* part, TKcObject* identity, uint32_t count, uint32_t lastStep);
