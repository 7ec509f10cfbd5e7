// The read-only class-name table: the classes the registry names by class name.
#include "framework/kernel/tkclass.h"

const char* TKClassName(TKClassId id)
{
    for (const TKClassNameRow& row : kTKClassNames)
        if (row.id == id) return row.name;
    return nullptr;
}
