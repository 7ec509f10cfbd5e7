// The sheet group that every display component keeps: an operation on a sheet inside the
// group applies to the whole group, grouped sheets share one run, and inserting and
// deleting sheets moves, lengthens or shrinks the group. Its fields are undo-logged.
#pragma once

#include <cstdint>

struct SHSheetGroup {
    uint32_t on = 0;
    uint32_t first = 0;
    uint32_t last = 0;

    // A first sheet inside the group becomes its first, a last sheet inside it its last.
    void Widen(int32_t* firstSheet, int32_t* lastSheet) const;
    bool Holds(int32_t sheet) const { return on && sheet >= int32_t(first) && sheet <= int32_t(last); }
    void Set(uint32_t on, uint32_t first, uint32_t last, bool undo);
    // count sheets inserted at sheet at: true when they join the group (the insertion point
    // lies after its first sheet, up to its last), which lengthens it; a group at or after
    // the point moves up. sheets is the dimension's extent.
    bool Insert(uint32_t at, uint32_t count, uint32_t sheets, bool undo);
    // Sheets first..last deleted: a group after them moves down, one they overlap shrinks,
    // and a group left with one sheet or none is switched off.
    void Delete(uint32_t firstSheet, uint32_t lastSheet, bool undo);
};
