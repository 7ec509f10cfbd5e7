// Operations of the application's file operations (trait 0x1001400) that the File menu runs:
// a new document, with the template dialog when ZintMaster is on, an entry of the recent-file
// list opened, and whether any item of a collection answers a property with a true value.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TKcObject;
class TKcWindow;
class VRDcAppl;

inline constexpr uint32_t kVRDDialogZintMaster = 0x1801;
inline constexpr uint32_t kVRDErrRecentDropped = 0x8000C152;  // not shown while a recent file opens

// VRDAppNewDocument: the template dialog for the window's active child when ZintMasterOn is
// on, else NewDocument with eight empty arguments.
void VRDAppNewDocument(VRDcAppl* app, TKcWindow* window);
// VRDAppOpenRecent: opens the entry at the position of the recent-file list (nothing when
// there is none), with message 0x8000C152 held back; the report hook comes back on every
// way out.
void VRDAppOpenRecent(VRDcAppl* app, uint32_t position);
// VRDAnyItemTrue: 1 when an item of the object's collection answers the property non-zero.
uint32_t VRDAnyItemTrue(TKcObject* object, uint32_t property);
