// Registration of the body column of the @function descriptor rows in the dispatch tables.
#include "core/atfunc/atfunc.h"

#include "core/atfunc/atbodies.h"
#include "core/atfunc/atbodyrows.h"

namespace {

constexpr ATBodyRow kBodies[] = {
#define FM_FUNCTION(number, name, args, traits, widened, body, ...) {number, body, #body},
#include "core/formula/fmfunctions.def"
#undef FM_FUNCTION
};

}  // namespace

std::span<const ATBodyRow> ATBodyRows() { return kBodies; }

void ATRegisterBodies()
{
    // The run table holds the direct opcodes (and 214, which is also an extended number); the
    // extended table every number from 167.
    for (const ATBodyRow& r : kBodies) {
        if (r.number < kFMExtendedFirst || r.number == 214) FMSetOpBody(r.number, r.body);
        if (r.number >= kFMExtendedFirst) FMSetExtendedBody(r.number, r.body);
    }
}
