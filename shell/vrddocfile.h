// A document's file name and the window of its first view.
#pragma once

class TKcObject;
class TKcWindow;
class VRDFileName;

// The file name of the document's attached storage document when it has one, else its own;
// null for an object that is not a document or has none.
VRDFileName* VRDDocGetFileName(TKcObject* document);
// The window that the first view data of the document keeps; null for an object that is no
// document or has no view with a window.
TKcWindow* VRDDocFirstWindow(TKcObject* document);
