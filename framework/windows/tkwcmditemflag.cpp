// The checked flag and the text of a command item of an object's frame bar, set by id.
#include "framework/windows/tkwmenu.h"

void TKCmdItemSetFlag(TKcObject* object, uint32_t id, bool on)
{
    if (TKcItem* item = TKFrameFindMenuItem(object, id)) TKItemSetFlags(item, kTKItemChecked, on, 0);
}

void TKCmdItemSetText(TKcObject* object, uint32_t id, const char* text)
{
    if (TKcItem* item = TKFrameFindMenuItem(object, id)) TKItemSetText(item, text ? text : "", 0);
}
