// The states of the application's own menu items, run from the application tool's compiled
// templates: Edit's Cut, Copy and Paste follow the selection of the window they are used in and
// the clipboard, File's reservation items the active workbook's file.
#pragma once

#include <cstdint>

class VRDcAppl;

// The item of the command id on the active frame's menu bar: its 16-bit state (the item flags'
// high half: 1 grayed, 2 grayed by a script, 4 checked, 8 hidden, 0x10 hidden by a script);
// 0 when the bar has no such item.
uint16_t VRDMenuItemState(uint32_t id);

// Whether the clipboard holds something besides text that a part above pastes (the drawing's
// objects and pictures); the part sets it at start-up, null takes it back.
void VRDSetPasteableHook(bool (*pasteable)());
// Runs the templates that fit: Cut and Copy while a command of the clipboard trait finds a
// target, Paste while one does and the clipboard holds text (what every copy of cells carries
// and every clipboard part takes) or what the pasteable hook answers for; Reserve File while the active workbook has a file it does not reserve,
// Release Reservation while it holds one, neither without a file. The templates are read from
// the tool's language module on first use; a module that holds none leaves the states, one
// that is damaged is reported once. Then the active document's content sets its own items'
// states (VRDDocumentContent::menuStates). Not undoable: the states follow the selection.
void VRDUpdateMenuStates(VRDcAppl* app);

// VRDSetCommandState: for Paste, Paste Special and Paste Link (kVRDCmdStatePaste...) stores
// whether they are available in the application's command states; any other id's item of the
// active frame's bar is enabled (value 1) or grayed (0). Not undoable.
void VRDSetCommandState(VRDcAppl* app, uint32_t id, uint32_t value);
