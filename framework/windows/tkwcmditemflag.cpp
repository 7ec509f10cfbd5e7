// The checked flag of a command item of an object's frame bar, set or cleared by id.
#include "framework/windows/tkwmenu.h"

void TKCmdItemSetFlag(TKcObject* object, uint32_t id, bool on)
{
    if (TKcItem* item = TKFrameFindMenuItem(object, id)) TKItemSetFlags(item, kTKItemChecked, on, 0);
}
