// The header record (918) a transfer of drawn objects starts with, through the clipboard or a
// cell copy: the source rectangle, whether the objects ride on cells, the rows and columns the
// copied cells span, and whether the transfer moves the objects with their identities.
#pragma once

#include "draw/drtypes.h"

#include <cstdint>

struct DRStream;

struct DRTransferHeader {
    DRRect source;
    bool cellAnchored;
    int32_t rowSpan, columnSpan;
    bool move;
};

void DRTransferHeaderSave(const DRTransferHeader& header, DRStream* stream);
// Raises the archive's error for a missing record or a negative span.
DRTransferHeader DRTransferHeaderLoad(DRStream* stream);
