// The application's document list: the part of its interface 0x01006000 through which paging
// goes on into the other open documents, in the file index's order of the current window.
#pragma once

class TKcObject;

class VRDcDocumentList {
public:
    virtual TKcObject* NextDocument(TKcObject* document) = 0;  // slot 21: null after the last
    virtual TKcObject* PrevDocument(TKcObject* document) = 0;  // slot 22: null before the first

protected:
    ~VRDcDocumentList() = default;
};

// The document list of the application's interface 0x01006000, or null (no application, or
// one whose interface keeps none).
VRDcDocumentList* VRDDocumentListOf(TKcObject* application);
