// The drawing model of a worksheet (its drawing layer, shdrawlayer.h), as the drawing uses it.
#pragma once

class DRcDrawMViewDSet;
class SHcMVDS;

// SHGetSheetDrawModel: the worksheet's drawing model, made on first use with the worksheet as
// its owner. SHSheetDrawModel: the model when it has one, else null.
DRcDrawMViewDSet* SHGetSheetDrawModel(SHcMVDS* ws);
DRcDrawMViewDSet* SHSheetDrawModel(SHcMVDS* ws);
