// The stacking order of a collection of drawn objects: an object moved within it.
#pragma once

#include <cstdint>

class TKcPtrArray;
class DRcDrawObject;

// Moves the object to just after the entry at the index, counted before the move
// (kTKIndexFront: first); nothing when the collection does not hold it.
void DRRestackIn(TKcPtrArray* collection, DRcDrawObject* object, int32_t after, uint16_t zone);
