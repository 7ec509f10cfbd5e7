// The headless backend: top-level windows paint into their in-memory surfaces, which tests
// read; there is nothing to show and no native input.
#include "platform/display/display_internal.h"

namespace {

class Headless : public W32DisplayBackend {
public:
    void WindowChanged(HWND) override {}
    void WindowDestroyed(HWND) override {}
    void Present(HWND, const RECT&) override {}
};

}  // namespace

std::unique_ptr<W32DisplayBackend> DisplayMakeHeadless() { return std::make_unique<Headless>(); }
