// The worksheet's part of the document's stream: the model view data set's records, the
// worksheet record (tag 640, with the cell pointer), then one frame record (tag 664) per
// designer frame of the sheet, which the worksheet ranges write and read through the hooks they
// register (frames are drawn objects the ranges make), or instead the sheet's drawing. Copies of
// ranges write neither.
#pragma once

class SHcMVDS;
struct SHStream;

// Writes or reads the frame records of the worksheet's own range at the stream's cursor.
// Without the hooks none are written, and those read are passed over. Null takes them back.
using SHFrameRecordsHook = void (*)(SHcMVDS* ws, SHStream* stream);
void SHSetFrameRecordHooks(SHFrameRecordsHook save, SHFrameRecordsHook load);
// Writes or reads the sheet's drawing (which then carries its designer frames, so no frame
// records are written). The worksheet record's drawing flag says whether one follows; the
// reader reports a refused drawing itself and leaves the stream at the worksheet's end.
void SHSetDrawingRecordHooks(SHFrameRecordsHook save, SHFrameRecordsHook load);
