// The application's frame modes, through the kernel's application.
#include "shell/base/vrdappmode.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"

void TKAppSetMode(uint32_t mode, bool on)
{
    if (TKcAppl* app = TKGetApp()) TKSetFrameMode(app, mode, on);
}
