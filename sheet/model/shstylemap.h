// The kernel's style map over a pool of the style manager: undo records of style ids
// (TKStyleSubscribe) keep their subscriptions through it. One map per pool, kept for the
// life of the process so that records never outlive their map.
#pragma once

#include "framework/kernel/tkundo.h"
#include "platform/gfx/wsm.h"

TKStyleMap* SHStyleMapFor(WSMHANDLE manager);
