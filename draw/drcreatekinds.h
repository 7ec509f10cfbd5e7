// The kinds the mouse creates (DRCreateKinds): per record the kind's type code, the drawing's
// command that creates it, the factory of its temporary object, its name and the prompt shown
// once it is chosen, and the default size that a click or a small box gives it. The last record
// is all zero.
#pragma once

#include "framework/kernel/tkclass.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;

struct DRCreateKind {
    TKClassId type;  // a kind code; one record holds the designer frame's class id
    uint32_t command;  // 0: none
    DRcDrawObject* (*factory)();
    uint32_t nameId;
    uint32_t promptId;
    uint32_t flag;
    int32_t defaultWidth;  // 0: none
    int32_t defaultHeight;
};

// The table, 25 records.
const DRCreateKind* DRCreateKinds();
// The first record of the command, or of the type code; null when none has it.
const DRCreateKind* DRKindOfCommand(uint32_t command);
const DRCreateKind* DRKindOfType(TKClassId type);
// DRKindName: the name string id of a type code, 0 when the table does not hold it.
uint32_t DRKindName(TKClassId type);
// DRMakeKindObject: the command's temporary object (a plain frame for a command no record has),
// made a ghost of the model, which it belongs to without being in it. box tells whether it is
// a box kind (a record after the six point lists, or none).
DRcDrawObject* DRMakeKindObject(DRcDrawMViewDSet* model, uint32_t command, bool* box);
