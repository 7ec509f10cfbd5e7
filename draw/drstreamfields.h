// The field primitives of the drawing's records and the levels every kind's record starts
// with, shared by the kinds' own field writers and readers: every value read is checked against
// its record and its limits, and a record that breaks them is reported and refused.
#pragma once

#include "draw/drtypes.h"
#include "framework/kernel/tkerror.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
class DRcFramedObject;
class TKcRefCountObj;
class TKcSafeObj;
struct DRStream;

// Reported and raised, as the archive does with the damage it finds itself.
[[noreturn]] void DRStreamRefuse(uint32_t code = kTKErrTruncateFailed);

// The stream's data-loss warning (0x4000C148), given once per stream.
void DRStreamWarnLoss(DRStream* st);

int16_t DRGetI16(DRStream* st);
int32_t DRGetI32(DRStream* st);
void DRPutI16(DRStream* st, int32_t v);
void DRPutI32(DRStream* st, int32_t v);
// A coordinate: in the older format x 128 / 10, clipped to 32 bits with one data-loss warning
// per stream; read back converted and refused beyond any drawing.
void DRPutCoord(DRStream* st, int32_t v);
int32_t DRGetCoord(DRStream* st);
// The same for a coordinate that goes through a block: the value to store, and a stored value
// as read (converted only when asked), refused beyond any drawing.
int32_t DRStoredCoord(DRStream* st, int32_t v);
int32_t DRLoadedCoord(DRStream* st, int32_t v, bool convert);
// A style id of the model's style manager: read as stored and taken through the manager's map,
// since reading the pool may have given the stored style another id; subscribed once. The
// drawing's default (0xFFFF) stays as it is, as it does without a model.
uint16_t DRGetStyleId(DRStream* st, DRcDrawMViewDSet* model);
void DRPutPoint(DRStream* st, WGLPOINT p);
WGLPOINT DRGetPoint(DRStream* st);
// A 16-bit length counting the terminator (0: none), then the bytes.
void DRPutString(DRStream* st, const char* text);
// The stored text into buffer (size bytes, cut at a character); false when none is stored. The
// length must be positive, lie within the record and end on the terminator.
bool DRGetString(DRStream* st, char* buffer, uint32_t size);

// A reference in the numbering of the save the drawing belongs to: the object's number when
// that save has written the object already, else 0, so that a file never names an object it does
// not hold (records written on their own carry none).
uint32_t DRReferenceNumber(const DRStream* st, TKcRefCountObj* object);
void DRPutReference(DRStream* st, TKcRefCountObj* object);
// The object the load read under the stored number before the drawing: null for 0, for a load
// that keeps no numbers and for a number nothing was read under.
TKcSafeObj* DRGetReference(DRStream* st);

// The root level: number, flags, style, placement, name, scales, rotation, centre, origin,
// translation, flips.
void DRSaveRootFields(DRcDrawObject* o, DRStream* st);
void DRLoadRootFields(DRcDrawObject* o, DRStream* st, DRcDrawMViewDSet* model);
// The root level and the bounds.
void DRSaveRectFields(DRcDrawObject* o, DRStream* st);
void DRLoadRectFields(DRcDrawObject* o, DRStream* st, DRcDrawMViewDSet* model);
// The rectangle levels and the frame: border style, colour, on, four insets, label, text style.
void DRSaveFrameFields(DRcFramedObject* o, DRStream* st);
void DRLoadFrameFields(DRcFramedObject* o, DRStream* st, DRcDrawMViewDSet* model);
