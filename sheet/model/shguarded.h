// A display database operation run guarded: quiet reporter, catching frame and undo savepoint.
#pragma once

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <cstdint>

// 0, or the code the body raised.
template <typename F>
uint32_t SHGuarded(F&& body)
{
    TKQuietSection quiet;
    TKCaught failed = TKCatch([&] {
        TKUndoSavepoint();
        body();
    });
    return failed ? failed.code : 0;
}
