// The system-services stand-in: services found by a four-character tag, the memory service
// with named pools, and the frame service under the kernel's error frames.
#pragma once

#include "platform/services/svcframe.h"
#include "platform/services/svcmemory.h"
#include "platform/services/svcservice.h"
