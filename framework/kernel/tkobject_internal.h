// What the object model's files share. Kernel-internal.
#pragma once

#include "framework/kernel/tkundo.h"

#include <cstddef>

// A custom undo record of the given payload size, or null when the log records nothing
// (suspended). The caller fills the payload, then enters it with TKUndoCommit.
void* TKObjUndoRecord(TKUndoRoutine restore, TKUndoRoutine release, size_t bytes);
