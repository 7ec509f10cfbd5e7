// Whether a formula cell calls an extended function: its code stepped element by element to the
// end, looking for the extended-call opcode right after the packed number of the function.
#include "core/atfunc/ataggregate.h"

#include "core/cellmgr/cmformula.h"
#include "core/formula/fmcode.h"

bool ATCellCallsExtended(CMCellAddr a, uint32_t number)
{
    const uint8_t* code = CMCellFormulaCode(a);
    if (!code) return false;
    const uint8_t* previous = nullptr;
    for (uint32_t at = 0; at < kFMWalkLimit && code[at] != kFMOpEnd;) {
        const uint8_t* element = code + at;
        if (*element == kFMOpExtended && previous && *previous == kFMOpPacked &&
            FMGet32(previous + 1) >> 6 == number)
            return true;
        uint32_t length = CMCodeElemLength(element);
        if (!length) return false;
        previous = element;
        at += length;
    }
    return false;
}
