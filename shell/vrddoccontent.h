// What a document holds: the content a new document is given and shown with in the frames of
// its views. The layer that makes the content lends it (the workbook's start-up registers
// it); without one a document holds nothing and its frames stay empty.
#pragma once

class TKcListenerPart;
class TKcMenuBar;
class TKcObject;
class TKcWindow;
class VRDcCNVardle;

struct VRDDocumentContent {
    // The content of a new document (its stream object, owned by it), or null.
    TKcObject* (*make)(VRDcCNVardle* doc) = nullptr;
    // The document's content, new or loaded, shown in the frame of one of its views.
    void (*show)(VRDcCNVardle* doc, TKcWindow* frame) = nullptr;
    // The last document closed: the frame's menu owner gives back what showing one added.
    void (*lastClosed)(TKcListenerPart* owner) = nullptr;
    // The active document's own items brought up to date on the bar, after the application's.
    void (*menuStates)(VRDcCNVardle* doc, TKcMenuBar* bar) = nullptr;
};
void VRDSetDocumentContent(const VRDDocumentContent* content);  // the table stays the caller's
const VRDDocumentContent* VRDGetDocumentContent();  // null: none registered
