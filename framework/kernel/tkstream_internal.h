// What the stream files share.
#pragma once

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <cstdint>

// Reports a stream failure; the codes of streams always raise.
[[noreturn]] inline void TKStreamFail(uint32_t code)
{
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// Runs a clean-up of a destructor: what it raises has been reported, and a destructor goes on.
template <typename Body>
void TKStreamQuietly(Body&& body)
{
    (void)TKCatch(body);
}
