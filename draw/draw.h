// What the drawing offers the tools it serves: drawn objects and their anchoring to cells, the
// drawing model of a worksheet, designer frames around ranges, objects carried with cells and
// the text page that a listing prints on.
#pragma once

#include "draw/dranchoring.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drtextpage.h"
#include "draw/drtypes.h"
