// The drawing layer of a worksheet: its drawing model and the keeper of the anchors that tie
// drawn objects to its cells, made on first use by what the drawing lends at start-up.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkanchor.h"

#include <cstdint>
#include <vector>

class SHcMVDS;

// The interface of the anchor service that a worksheet lends the drawing models it owns.

// An anchor with the cell its edge lies in and the edge's place in thousandths of the cell.
struct SHAnchorCell {
    TKcAnchor* anchor;
    uint32_t column, row, xFraction, yFraction;
};

// What keeps the anchors of a worksheet's drawn objects: told of every change of its column
// or row sizes after the change (resizes with the old and new totals of the band, inserts with
// the total inserted, deletes with the total deleted), and the anchor service that drawing
// models of the worksheet use.
class SHAnchorKeeper {
public:
    virtual ~SHAnchorKeeper() = default;
    virtual void SizeChanged(bool rows, uint32_t operation, uint32_t first, uint32_t count, int32_t oldTotal,
                             int32_t newTotal) = 0;
    virtual void* AnchorService() = 0;  // its interface kDRAnchorServiceIface
    virtual void DrawModelMade() = 0;  // the worksheet's drawing model now exists
    // The object that has an anchor of the class at (x1, y1) and one at (x2, y2), or null.
    virtual TKcObject* FindShared(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TKClassId classId) = 0;
    // The anchors in column order from the first at or after the first column up to the last
    // column, appended to out.
    virtual void AnchorsInColumns(uint32_t firstColumn, uint32_t lastColumn,
                                  std::vector<SHAnchorCell>* out) = 0;
};
// What the drawing lends the worksheets: the keeper of a worksheet's anchors and its drawing
// model (owned by the worksheet). Without it a worksheet anchors and draws nothing.
struct SHDrawLayerHooks {
    SHAnchorKeeper* (*makeAnchors)(SHcMVDS* ws) = nullptr;
    TKcObject* (*makeModel)(SHcMVDS* ws) = nullptr;
};
// Null takes them back; the table stays the caller's.
void SHSetDrawLayerHooks(const SHDrawLayerHooks* hooks);

// The worksheet's anchor keeper, made on first use (null without the drawing).
SHAnchorKeeper* SHWorksheetAnchors(SHcMVDS* ws);
// The worksheet's drawing model: with make, made on first use with the worksheet as its owner
// (its anchor keeper is told); without, the model when it has one. Null without the drawing.
TKcObject* SHDrawLayerModel(SHcMVDS* ws, bool make);
// The drawing layer goes with the worksheet: the model (whose objects let go of their
// anchors) first, then the anchors' keeper.
void SHDrawLayerEnd(SHcMVDS* ws);
// After a band of columns or rows changed size: the anchors follow (the band notice's
// after-change phase with the totals the worksheet measured).
void SHDrawLayerSizeChanged(SHcMVDS* ws, bool rows, uint32_t operation, uint32_t first, uint32_t last,
                            int32_t before, int32_t after);
