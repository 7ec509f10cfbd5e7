// What the data-set, name-index and index-host files share.
#pragma once

#include "framework/kernel/tklist.h"

// The first node of the list whose link holds the object, or null.
inline TKcObjNode* TKFindNode(TKcList* list, const TKcObject* object)
{
    for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next) {
        if (l->object == object) return TKNodeOfLink(l);
    }
    return nullptr;
}

// Unlinks a node from its list in the mode; 0x2000 hands it to the undo log, 0 destroys it,
// other modes leave it alone.
void TKDropNode(TKcList* list, TKcObjNode* node, uint16_t mode, bool undoableInAnyMode);
