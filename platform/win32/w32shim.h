// The whole Win32 layer stand-in: include this to use any part of it.
#pragma once

#include "platform/win32/w32types.h"

#include "platform/win32/w32atom.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32clock.h"
#include "platform/win32/w32hook.h"
#include "platform/win32/w32mdi.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32prop.h"
#include "platform/win32/w32thread.h"
#include "platform/win32/w32timer.h"
#include "platform/win32/w32window.h"
