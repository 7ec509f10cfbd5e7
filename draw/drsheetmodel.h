// The drawing model of a worksheet (its drawing layer, shdrawlayer.h), as the drawing uses it.
#pragma once

class DRcDrawModel;
class SHcMVDS;

// SHGetSheetDrawModel: the worksheet's drawing model, made on first use with the worksheet as
// its owner. SHSheetDrawModel: the model when it has one, else null.
DRcDrawModel* SHGetSheetDrawModel(SHcMVDS* ws);
DRcDrawModel* SHSheetDrawModel(SHcMVDS* ws);
