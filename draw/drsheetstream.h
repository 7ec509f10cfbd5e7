// The worksheet's drawing in its stream, after the worksheet record: written whole with its
// designer frames; a refused drawing is reported once (where it was found) and the rest of
// the worksheet still loads. Registered by the drawing's start-up.
#pragma once

class SHcMVDS;
struct SHStream;

void DRSaveSheetDrawing(SHcMVDS* ws, SHStream* stream);
void DRLoadSheetDrawing(SHcMVDS* ws, SHStream* stream);
