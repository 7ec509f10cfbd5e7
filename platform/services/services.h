// The system-services stand-in: services found by a four-character tag, the memory service
// with named pools, the script engine's adapter and mark, the frame service under the kernel's error frames, and the intrusive
// list helpers that the services and the kernel share.
#pragma once

#include "platform/services/svcengine.h"
#include "platform/services/svcframe.h"
#include "platform/services/svclinks.h"
#include "platform/services/svcmemory.h"
#include "platform/services/svcservice.h"
