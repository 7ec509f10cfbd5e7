// Font property requests: the four standard font properties that dialogs, the property panel
// and scripts ask of an object (a range, a drawn object, a text frame), translated to and from
// the internal font properties of the object's font interface (its interface 0x1000A00).
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

// Request kinds.
enum : uint32_t { kCEFontGet = 16, kCEFontSet = 32, kCEFontList = 64 };
// The state a get leaves in the value's second word (bits 6 and 7) when the name check fails.
inline constexpr uint32_t kCEFontNameUnknown = 0x80;

// Answers a request of kind for the standard property id: 1 when answered, else 0 (another
// property or kind, or a target without a font interface). context is the display context
// whose device lists the fonts and sizes (kind 64; the lists are new collections the value
// owns). request is the call that brought the request, or null: its source, flags and undo
// mode go on to the internal calls. A read keeps flags 0x40 (not available) and 0x08 (mixed)
// of the internal value.
uint32_t CEFontPropHandler(TKcObject* target, WGLHCTX context, const TKMemberCall* request, TKValue* value,
                           uint32_t id, uint32_t kind);
