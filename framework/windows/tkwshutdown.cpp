// The library-level shutdown sequence and the release of the framework's resource strings.
#include "framework/windows/tkwshutdown.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "framework/windows/tkwsys.h"
#include "platform/gfx/gfxcontext.h"

namespace {

// The blocks the application pins in the framework's resource library at start-up: the
// framework's texts and the out-of-memory message, which must stay readable without memory.
constexpr uint32_t kPinnedTexts = 0x3F0113;
constexpr uint32_t kOutOfMemoryText = 0x803FC154;

}  // namespace

void TKReleaseResourceLibrary()
{
    if (uint32_t module = TKGetMainModule()) {
        TKStringBlockUnpin(module, kPinnedTexts);
        TKStringBlockUnpin(module, kOutOfMemoryText);
    }
    TKResourceTerm();
    TKSetMainModule(0);
}

uint32_t TKShutdownServices()
{
    TKStringServicesTerm();  // the "TKcString" pool and the shared conversion buffer
    WGLTerminate();
    TKReleaseResourceLibrary();
    TKReleaseCodePages();  // its first failure does not stop the sequence
    TKMMTerm();
    TKDeleteWindowAtom();
    return 0;
}
