// What the special-function files share: calls into Boost.Math that answer ERR instead of
// throwing, and the replacement of a number on top of the value stack.
#pragma once

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <exception>

// The value of f(), or ERR when Boost.Math reports a pole, a domain error, an overflow or a
// series or iteration that did not converge (it reports them all by throwing).
template <class F>
double ATBoostValue(F f) noexcept
{
    try {
        return f();
    } catch (const std::exception&) {
        return FMErrValue();
    }
}

// The number on top replaced by f of it; ERR and NA stay as they are.
template <class F>
void ATReplaceNumberTop(F f)
{
    uint8_t tag = NStackClassifyAt(0);
    if (tag == kFMTagErr || tag == kFMTagNA) return;
    ATReplaceTop(f(FMNStackAt(0)->number));
}

// Pushes r: a number, or ERR where it is not finite.
inline void ATPushValue(double r) { ATReplaceArgsBy(0, r); }
