// The bridge's member operations on a handle: property get and set, command calls, event
// the same-object test; and the conversions between script and typed values.
#pragma once

#include "script/seengine.h"

#include <cstdint>
#include <string>

class SCcBridge;
class VHandle;

int16_t SCGetMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, SCValue* out);
int16_t SCSetMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, const SCValue* value);
// More than 15 arguments, or one that does not convert, give 37 and run nothing.
int16_t SCCallMember(SCcBridge* bridge, VHandle* handle, uint32_t memberId, uint16_t count,
                     SCValue* arguments);
// The arguments: the return slot, the module's name, the procedure's, then the procedure's own up
// to the end marker. An unknown module reports 0x4000C101 with its name.
int16_t SCRunNamedProcedure(SCcBridge* bridge, uint16_t count, SCValue* arguments);
int16_t SCSameObject(VHandle* handle, uint32_t otherHandle);  // 1 when both stand for one object
// The text a member takes: 0x118140F at most 511 characters; the multi-line texts with a
// carriage return before every bare line feed.
std::string SCFixText(uint32_t memberId, const char* text);
