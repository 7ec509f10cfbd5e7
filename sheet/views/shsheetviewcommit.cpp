// The commit of an entry and the "DeferSetProp" task that stores it.
#include "sheet/views/shsheetviewcommit.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/windows/tkwedit.h"
#include "resources/stringids.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shzintlabel.h"
#include "sheet/views/shviewdata.h"

#include <cstring>

namespace {

constexpr uint16_t kRecordZintLabels = 14;  // the preference's flag (bit 2 of the flag word)

// The check answers -1 with the error at the very end of the text: only the closing
// character is missing.
bool OpenAtEnd(uint32_t answer, const SHcMVDS* ws, const char* text)
{
    return answer == uint32_t(-1) && ws && ws->entryErrorOffset != kSHEntryTextBytes &&
           ws->entryErrorOffset == std::strlen(text);
}

}  // namespace

SHcDeferSetPropTask::SHcDeferSetPropTask(TDcRange* range, TKcObject* from, uint32_t property,
                                         const TKValue* value, bool zint)
    : TKcTask("DeferSetProp", nullptr, 0, 0, kTKTaskOneShot | kTKTaskReady, kTKModeBase),
      id(property),
      zintLabel(zint)
{
    TKPtrSet(&target, TKCastTo<TKcSafeObj>(range, kTKcSafeObjId));
    TKPtrSet(&source, TKCastTo<TKcSafeObj>(from, kTKcSafeObjId));
    TKValueInitRecord(&argument);
    TKValueToArg(value, &argument, nullptr, nullptr);
    TKModalCount(0);
    TKConstructed(this, kTKAllocUnmanaged);
}

SHcDeferSetPropTask::~SHcDeferSetPropTask()
{
    TKModalCount(1);
    TKValueClear(&argument);
    TKPtrClear(&source);
    TKPtrClear(&target);
}

void SHcDeferSetPropTask::Run()
{
    TKcObject* range = target.object;
    if (!range) return;
    const auto from = reinterpret_cast<uintptr_t>(source.object);
    TKSetById(range, from, id, &argument, 0);
    if (!zintLabel) return;
    TKCatch([&] {
        TDcRange* entered = SHRangeOf(range);
        if (entered && SHRangeApplyZintLabel(entered))
            TKExecuteCommand(range, nullptr, kSHCmdExecuteZintLabel, nullptr, 0, kTKCallCheckOnly, from);
    });
}

bool SHZintLabelsOn()
{
    TKRegData data{};
    uint32_t size = sizeof(uint32_t);
    bool present = false;
    TKCatch([&] { present = TKRegReadIfPresent(kRecordZintLabels, &data, &size) != 0; });
    return !present || data.number != 0;
}

uint32_t SHViewCommitEntry(SHViewDataBase* view, const SHCellTriple& cell, TKcEdit* field)
{
    SHcMVDS* ws = view->Worksheet();
    if (!ws) return uint32_t(-1);
    const uint16_t extent[6] = {cell.column, cell.row, cell.sheet, cell.column, cell.row, cell.sheet};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    range->AddRef(0);
    char text[kSHEntryTextBytes + 1] = {};
    TKEditGetText(field, text, kSHEntryTextBytes);
    uint32_t answer = SHRangeEnterData(range, text, 1);
    if (OpenAtEnd(answer, ws, text)) {
        uint16_t length = 0;
        const char* closing = TKLoadString(kStrFormulaClose, &length);
        if (closing && length) {
            const char one[2] = {closing[0], 0};
            char* cursor = text;
            TKStrAppendChar(&cursor, -1, sizeof text, one, 1);
            answer = SHRangeEnterData(range, text, 1);
        }
    }
    if (answer == 0) {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSetString(&value, text, 0);
        new (kTKAllocUnmanaged, kTKGeneralPool)
            SHcDeferSetPropTask(range, view, kSHPropContents, &value, SHZintLabelsOn());
        TKValueFree(&value, 0);
        TKEditSetText(field, "", 0);
    }
    range->Release(0);
    return answer;
}
