// The worksheet view's commit of an entry: the typed text is checked without storing it
// (an entry missing only its closing character is completed once), and a text that passes
// is stored on the next scheduler pass by the one-shot task "DeferSetProp", which sets the
// range's Contents property, then with the label-synonym preference puts a typed label's
// formula beside the numbers it heads; the modal nesting count stays raised while the task waits.
#pragma once

#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkvalue.h"
#include "sheet/views/shcellpointer.h"

#include <cstdint>

class SHViewDataBase;
class TDcRange;
class TKcEdit;

inline constexpr uint32_t kSHEntryTextBytes = 513;

// "DeferSetProp": sets a property of a range from a value on its run, then is deleted.
class SHcDeferSetPropTask final : public TKcTask {
public:
    // Holds the range and the source, copies the value; the modal count rises.
    SHcDeferSetPropTask(TDcRange* target, TKcObject* source, uint32_t id, const TKValue* value,
                        bool zintLabel);
    ~SHcDeferSetPropTask() override;  // the modal count falls; the value and cells go
    // TKSetById(target, source, id, value), whose errors go to the scheduler; then, with the
    // label-synonym preference, a label's synonym formula is applied and ExecuteZintLabel
    // executed (check only) on the range, their errors swallowed.
    void Run() override;

    TKPtrCell target{};
    TKPtrCell source{};
    uint32_t id;
    TKValue argument{};
    bool zintLabel;
};

// The label-synonym preference (UsingTotalToAutoSum, on unless the registry says otherwise).
bool SHZintLabelsOn();

// SHViewCommitEntry: the field's text (at most 512 bytes) checked for the cell where the edit
// began; 0 when it passed (the task is made, the field emptied), else the check's answer with
// the field and its text left as they are. The view data is the task's source.
uint32_t SHViewCommitEntry(SHViewDataBase* view, const SHCellTriple& cell, TKcEdit* field);
