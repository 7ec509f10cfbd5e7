// The drawing in the document's stream: record 897 with the model's kind and display flags,
// then the top collection as a group record 901, its member list 262..263 and record 902. Each
// drawn object is one record tagged by its kind (901 groups, nested the same way; 907
// rectangles; 916 designer frames; 896 a kind not stored, as its class, stepped over on reading),
// its fields level by level:
// root (number, flags, style, placement, name, scales, rotation, centre, origin, translation,
// flips), rectangle (bounds), frame (border style, colour, on, insets, label, text style).
// Coordinates of the older format (version 4100 and below, or a date before 971022 on load)
// are converted: x 128 / 10 on write, clipped to 32 bits with the archive's data-loss warning,
// and (v x 10 + 64) / 128 on read. Everything read is checked against its record and its
// limits; a stream that breaks them is reported and refused with the archive's error.
#pragma once

#include "draw/drtypes.h"

#include <cstdint>

class DRcDrawGroup;
class DRcDrawMViewDSet;
class DRcDrawObject;
struct SHStream;

// Record tags of the drawing.
enum : uint16_t {
    kDRTagUnknownKind = 896,
    kDRTagDrawing = 897,
    kDRTagGroup = 901,
    kDRTagGroupEnd = 902,
    kDRTagRectangle = 907,
    kDRTagPicture = 910,
    kDRTagText = 912,
    kDRTagButton = 914,
    kDRTagPageText = 1677,
    kDRTagDesigner = 916,
    kDRTagMapFrame = 921,  // document frames: a map, a chart, two kinds of embedded object
    kDRTagChartFrame = 922,
    kDRTagEmbedFrame = 923,
    kDRTagEmbedLinkFrame = 924,
    kDRTagQueryTable = 920,  // range-linked table frames: query, web and data-link tables
    kDRTagWebTable = 925,
    kDRTagDataLinkTable = 930,
    kDRTagVersionFrame = 915,  // read and thrown away: the version manager makes its frames again
    kDRTagContinuation = 917,
    kDRTagTransfer = 918,
};
// Records of the point-list shapes, ellipses and arcs.
enum : uint16_t {
    kDRTagPolyline = 903,
    kDRTagLine = 904,
    kDRTagPolygon = 905,
    kDRTagFreehand = 906,
    kDRTagEllipse = 908,
    kDRTagArc = 909,
};

// Format versions and date stamps the layout depends on.
inline constexpr uint16_t kDRVersionCurrent = 4101;
inline constexpr uint32_t kDRDateDisplayable = 960813;  // earlier: every object is made displayable
inline constexpr uint32_t kDRDateUnconverted = 971022;  // earlier: coordinates are converted on load
inline constexpr uint32_t kDRDateWritten = 990408;
inline constexpr uint32_t kDRDatePointsInline = 961201;  // up to it: points inline, no block

// What one save or load of a drawing keeps: the stream with its version and date, and whether
// the data-loss warning was given already.
struct DRStream {
    SHStream* s;
    bool warned = false;
    bool topListOpened = false;  // reading: where a refused drawing was left
    uint32_t openLists = 0;

    bool WritesOld() const;  // version 4100 or below
    bool Converts() const;  // on load: version below 4101 or date before 971022
};

void DRDrawingSave(DRcDrawMViewDSet* model, DRStream* stream);
// Record 897 and the top collection into an empty model. A refused stream raises its error
// with the model holding what was read before it.
void DRDrawingLoad(DRcDrawMViewDSet* model, DRStream* stream);
void DRObjectSave(DRcDrawObject* object, DRStream* stream);
// One list 262..263 of drawn objects into the group (null: the model's top collection).
// Kinds not stored here are stepped over; an embedded object at this level is skipped to its
// end and refused (kTKErrTruncateFailed).
void DRLoadObjectList(DRcDrawMViewDSet* model, DRcDrawGroup* group, DRStream* stream);
// After a refused DRDrawingLoad: past the rest of the drawing's records, up to and with the
// top group's closing record, so that what follows the drawing reads on.
void DRSkipRefusedDrawing(DRStream* stream);
