// The window framework: one include line per public header.
#pragma once

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwcontrol.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwedit.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinput.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpaint.h"
#include "framework/windows/tkwplatform.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstartup.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwutil.h"
