// Small routines the application lends other tools: a document's file name and the window of
// its first view, notices about an object to the application's hub, and names with a counter.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TKcObject;
class TKcWindow;
class VRDFileName;

// The file name of the document's attached storage document when it has one, else its own;
// null for an object that is not a document or has none.
VRDFileName* VRDDocGetFileName(TKcObject* document);
// The window that the first view data of the document keeps; null for an object that is no
// document or has no view with a window.
TKcWindow* VRDDocFirstWindow(TKcObject* document);
// The object with the notice through the application's hub (nothing without an application).
void VRDNotifyObjectChanged(TKcObject* object, uint32_t notice);
// The object with kVRDNoticeObjectMade, once it has been constructed.
void VRDPostObjectNotice(TKcObject* object);
// The text into destination (the caller makes room for it), followed by the decimal digits of
// number when the text's length and the digits fit in room characters; the text alone when not.
void VRDAppendNumber(char* destination, uint16_t room, const char* text, uint16_t number);
