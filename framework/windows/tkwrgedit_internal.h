// Inside the range edit window: the field's focus and owner helpers, the names list, and the
// event filter that its pointing runs on, shared by the field's files.
#pragma once

#include "framework/windows/tkwrgedit.h"

class TKEventRecord;

bool TKRgEditFocused(const TKcRgEditProxy* proxy);  // the field holds the focus
void TKRgEditFocusAndSelect(TKcRgEditProxy* proxy);  // its whole text selected
TKcWindow* TKRgEditOwnerWindow(TKcRgEditProxy* proxy);  // the owner's host window
uint32_t TKRgEditOwnerItem(TKcRgEditProxy* proxy);  // the owner's current item, else the field's
// The names list (F3): ends pointing, runs the application's dialog 6657 over the field and
// takes a changed text.
void TKRgEditNamesList(TKcRgEditProxy* proxy);
