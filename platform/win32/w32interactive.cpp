// Whether a user can give input: the modal loops, message boxes and common dialogs ask.
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32modal_internal.h"

#include <atomic>

namespace {

std::atomic<bool> interactive{false};

}  // namespace

bool W32InteractiveInput() { return interactive.load(); }

void W32SetInteractiveInput(bool on) { interactive.store(on); }
