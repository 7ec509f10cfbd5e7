// Registration of every @function family's bodies in the dispatch tables.
#include "core/atfunc/atfunc.h"

void ATRegisterBodies()
{
    ATRegisterRoundingBodies();
    ATRegisterMathBodies();
    ATRegisterLogicBodies();
    ATRegisterStatBodies();
}
