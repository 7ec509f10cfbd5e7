// The dialog factory: the dialog of a dialog id, made for its parent and owner with the
// procedure of the component's host; null for an id it does not make.
#pragma once

#include "framework/windows/tkwdialog.h"

#include <cstdint>

UIMScDialog* DLGCreateDialog(uint32_t dialogId, TKcWindow* parent, TKcObject* owner, uintptr_t procedure,
                             uint16_t mode);
