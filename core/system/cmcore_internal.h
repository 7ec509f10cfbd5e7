// Between the pool wrappers and the core's start-up.
#pragma once

void CMSortHeapDestroy();
void CMStringSlotsReset();
