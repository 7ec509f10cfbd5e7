// The dialog factory: the dialog of a dialog id, over the template its search finds, made as
// the factory's table says (dlgtable.h).
#pragma once

#include "framework/windows/tkwdialog.h"

#include <cstdint>

class TKPopupOwnerLink;
class TKcObject;
class TKcWindow;
class UIMScPopup;

inline constexpr uint32_t kDLGContextBlockStart = 20800;  // ids from here need a context

// TKFindDialogTemplate: the module that holds the dialog template of the id (0: the main
// resource module), searched in the tools of the context, the context's owner, the target of
// the command, the active document and the application, each tool's code module before its
// resource module, then the main module. A null context becomes the command's target, else
// the application. False when no module holds it; kTKErrListIndex for an id from 20800 on
// without a context.
bool DLGFindDialogTemplate(uint32_t dialogId, uint32_t contextCommand, TKcObject** context, uint32_t* module);

// DLGCreateDialog: the dialog for the owner window (null: the active child) over the context
// (null: the one the search settles on) with the caller's extra argument (the item value table
// of 6019, 12163 and 12181, the argument records, a TKArgList, of 5954); hasClass 1 for a dialog class, 0 for a plain dialog. A missing
// template reports kTKErrNoDialogTemplate (shown and raised) before anything is allocated.
// Null for 11008, which has no dialog object. The caller owns the dialog.
UIMScDialog* DLGCreateDialog(TKcWindow* owner, uint32_t dialogId, TKcObject* context, uintptr_t extra,
                             uint32_t* hasClass);

// DLGCreatePopup: the popup panel of the id for its owner window over its context beside the
// rectangle, placed by the value, held by the host; registered over the template its search
// finds, not yet shown. A missing template reports kTKErrNoDialogTemplate (shown and raised).
UIMScPopup* DLGCreatePopup(TKcWindow* owner, uint32_t dialogId, TKcObject* context, const int32_t rect[4],
                           uint32_t value, TKPopupOwnerLink* host);
