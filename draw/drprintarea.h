// How far a worksheet's drawing reaches over its cells, so that what is printed of a sheet
// takes in its drawn objects as well as its used cells.
#pragma once

#include <cstdint>

class SHcMVDS;

// Widens *column and *row to the last cell under the far corner of a shown object of the
// worksheet's drawing; nothing without a drawing or shown objects.
void DRSheetDrawnCorner(SHcMVDS* ws, uint16_t* column, uint16_t* row);
