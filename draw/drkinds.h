// The kinds of drawn objects the drawing makes and stores: each with its record tag and its
// maker. The stream makes a stored record's object by its tag; creating an object of a kind
// goes through the same maker.
#pragma once

#include "draw/drtypes.h"

#include <cstdint>

class DRcDrawObject;

struct DRStoredKind {
    uint16_t tag;
    TKClassId kind;
    DRcDrawObject* (*make)();  // an empty object of the kind, its fields to be read or set; null for groups
};

// The row of a record tag, or null for a tag no kind is stored under.
const DRStoredKind* DRStoredKindOfTag(uint16_t tag);
// The record tag of a kind: kDRTagUnknownKind (896) for kinds this drawing does not store.
uint16_t DRRecordTag(TKClassId kind);
// An empty object of the kind (unmanaged, in the objects pool), not in a model; null for a
// kind that has no maker.
DRcDrawObject* DRMakeObject(TKClassId kind);
