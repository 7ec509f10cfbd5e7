// Desktop services: names resolved to documents and to objects inside them, external file
// references ("<<file>>" first) among them; the view data an object is shown in; a model's
// first shown application view data; the next, previous, first and last file of the current
// window; and preferences read and set by property id with a value conversion.
#pragma once

#include <cstdint>

class TKcAppViewData;
class TKcNRoot;
class TKcObject;
class TKcViewData;
class VRDcAppl;

// VRDFindDocumentByName (ordinal 281; VRDFindDocumentByNameAlt, 2543, is the same): the object
// the text names, searched from the context (a view data stands for its model; null: the
// active document) upward to the desktop; a text beginning "<<" is the desktop's at once.
// The view data it is shown in goes to outView when given. Null when nothing matches.
TKcObject* VRDFindDocumentByName(TKcObject* context, const char* text, TKcViewData** outView);
// VRDFindViewDataOfObject (ordinal 3227): the view data (the given one, else the active
// document's first) when it shows the object's model (its nearest model view data set, sub
// objects taken as their owners); null otherwise.
TKcViewData* VRDFindViewDataOfObject(TKcObject* object, TKcViewData* view);
// VRDGetFirstShownViewData (ordinal 2663): the model's first application view data that is
// not hidden, or null.
TKcAppViewData* VRDGetFirstShownViewData(TKcObject* model);

// The documents of the current window in file-index order: after and before the document
// (null when it is the last, the first, or not there), the first and the last.
TKcObject* VRDAppNextFile(VRDcAppl* app, TKcObject* document);
TKcObject* VRDAppPrevFile(VRDcAppl* app, TKcObject* document);
TKcObject* VRDAppFirstFile(VRDcAppl* app);
TKcObject* VRDAppLastFile(VRDcAppl* app);

// VRDGetPropertyText: the payload of the property read from the object (null object and
// source: the class object that serves the id); 0 when none serves it.
uintptr_t VRDGetPropertyText(TKcObject* object, uintptr_t source, uint32_t id);
// VRDSetPropertyTyped: the raw value stored as the member's type (text, integer, short or
// truth value); with asBoolean a number or truth value is flipped instead. Errors end it
// quietly.
void VRDSetPropertyTyped(TKcObject* object, uintptr_t source, uint32_t id, uintptr_t raw, bool asBoolean);
