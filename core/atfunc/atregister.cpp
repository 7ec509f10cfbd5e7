// Registration of every @function family's bodies in the dispatch tables.
#include "core/atfunc/atfunc.h"

#include "core/atfunc/atbodyrows.h"

void ATRegisterRows(std::span<const ATBodyRow> rows)
{
    for (const ATBodyRow& r : rows)
        r.extended ? FMSetExtendedBody(r.number, r.body) : FMSetOpBody(r.number, r.body);
}

void ATRegisterBodies()
{
    ATRegisterRoundingBodies();
    ATRegisterMathBodies();
    ATRegisterLogicBodies();
    ATRegisterStatBodies();
}
