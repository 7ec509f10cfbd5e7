// The scripting's part of the member value converters: the target a typed value leads to.
#pragma once

#include "framework/kernel/tkvalue.h"

// What a value record stands for: an 8-byte number (type 4) is the record itself; any other type
// but an id is its payload. An id (type 12) is marked failed (0x20) and refused with
// kTKErrCannotConvert: a number is never taken for an address.
void* SCHandleTarget(TKValue* value);
