// Where a transfer of drawn objects comes from and goes to: the placement the drawing works out
// for a transfer's source or target (the area the objects occupy, whether they ride on cells,
// the spans of the cells), the transfer state the model keeps while it is written or read, the
// formats the drawing writes and reads, and the picking of the objects a transfer writes.
#pragma once

#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
class DRcSelection;
class TDcRange;

// The model's transfer state, set by the transfer and by the view that pastes at a point.
struct DRTransferState {
    DRRect rect{};  // the stored source or target rectangle
    bool cellAnchored = false;
    bool inProgress = false;  // the drawing itself is being written or read
    bool keepIdentities = false;
    bool pasteAtPoint = false;  // rect is the point's rectangle the view chose
    bool move = false;  // the transfer being read moves its objects
};

// What a transfer comes from or goes to.
struct DRTransferSource {
    enum class Kind { None, Model, Selection, Range };
    Kind kind = Kind::None;
    DRcSelection* selection = nullptr;  // Selection
    TDcRange* range = nullptr;  // Range
    WGLPOINT point{0, 0};  // Model: the view's current point
    bool keepIdentities = false;  // Model: the view's flag
};

struct DRPlacement {
    DRcSelection* selection = nullptr;
    DRRect rect{};
    bool cellAnchored = false;
    bool keepIdentities = false;
    int32_t rowSpan = 0, columnSpan = 0;
};

// DRPlacementOf: the area of the source in drawing units (a selection's members' transformed
// bounds, protected ones only when countProtected; a range's cells on the model's worksheet, with
// its spans; the drawing: its point).
DRPlacement DRPlacementOf(DRcDrawMViewDSet* model, const DRTransferSource& source, bool countProtected);

// DRPickForTransfer: flag bit 5 on the objects the transfer writes (for a cut only unprotected
// ones; for a cell-anchored transfer every member inside the stored rectangle);
// the placement is stored in the model unless it pastes at a point. Answers the placement
// (empty while it pastes at a point).
DRPlacement DRPickForTransfer(DRcDrawMViewDSet* model, const DRTransferSource& source, bool cut);

// A format list entry: the format code and, for the native format 0, the model's class id.
struct DRFormatEntry {
    int16_t code;
    int32_t classId;
    int32_t zero;
};
inline constexpr uint32_t kDRFormatCount = 4;
// Native (0), metafile (10), bitmap with palette (16) and bitmap (9) as the formats read; the
// drawing writes 12 where it reads 9.
inline constexpr int16_t kDRFormatNative = 0;
inline constexpr int16_t kDRFormatBitmap = 9;
inline constexpr int16_t kDRFormatMetafile = 10;
inline constexpr int16_t kDRFormatPaletteBitmap = 16;
uint32_t DRWriteFormats(DRcDrawMViewDSet* model, DRFormatEntry out[kDRFormatCount]);
uint32_t DRReadFormats(DRcDrawMViewDSet* model, DRFormatEntry out[kDRFormatCount]);
