// The designer frames and drawings of ranges, over what the drawing lends.
#include "sheet/range/shrangedrawing.h"

#include "sheet/range/shrange.h"

namespace {

// Borrowed, not owned: the table has to stay alive for as long as it is set here. The functions
// below test this pointer on each call, so the table may be set or taken back between calls.
const SHRangeDrawingHooks* gDraw = nullptr;

}  // namespace

void SHSetRangeDrawingHooks(const SHRangeDrawingHooks* hooks) { gDraw = hooks; }

void SHRangeDesignerFrameProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode)
{
    if (gDraw) gDraw->frameProperty(range, value, id, mode);
}

void SHSetRangeDesignerFrame(TDcRange* range, uint32_t id, uint32_t v, uint8_t type)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, v, type);
    SHRangeDesignerFrameProperty(range, &value, id, kSHModeSet);
    TKValueClear(&value);
}

void SHRangeDeleteDesignerFrames(TDcRange* range)
{
    if (gDraw) gDraw->deleteFrames(range);
}

void SHRangeCarryDrawings(TDcRange* range, const uint16_t from[6], TDcRange* target, const uint16_t to[6],
                          bool move)
{
    if (gDraw) gDraw->carry(range, from, target, to, move);
}

bool SHRangeDrawingClipboard(TDcRange* range, uint32_t command)
{
    // Only this entry is tested by itself, so a table may leave it null; the other three are
    // called as soon as a table is set and must be filled in.
    return gDraw && gDraw->clipboard && gDraw->clipboard(range, command);
}
