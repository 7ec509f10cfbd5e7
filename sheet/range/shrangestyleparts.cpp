// The text-style and fill parts of a worksheet range over the display database's requests.
#include "sheet/range/shrangestyleparts.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shrangestyle.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

void SHcRangeStylePart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) TKThrow(kTKErrBadCommand);
    uint16_t e[6];
    SHcMVDS* ws = SHRangeOwnerSheet(range_);
    if (!ws || SHGetRangeExtent(range_, e) != 0) return;
    const SHCadbBlock block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);
    const uint32_t kind = call.reason == kTKCallSet ? kSHModeSet : kSHModeGet;
    (fill_ ? SHRangeFillRequest : SHRangeTextStyleRequest)(ws, block, call.value, call.id, kind);
}
