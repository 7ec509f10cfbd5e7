// The read-only class-name table: one record per listed class, by group.
#include "framework/kernel/tkclass.h"

namespace {

struct ClassName {
    const char* name;
    TKClassId id;
};

constexpr ClassName kNames[] = {
#define TK_CLASS_NAME_ROW(name, index) {#name, k##name##Id},
    TK_FRAMEWORK_CLASSES(TK_CLASS_NAME_ROW) TK_APPLICATION_CLASSES(TK_CLASS_NAME_ROW)
#undef TK_CLASS_NAME_ROW
};

}  // namespace

const char* TKClassName(TKClassId id)
{
    for (const ClassName& row : kNames)
        if (row.id == id) return row.name;
    return nullptr;
}
