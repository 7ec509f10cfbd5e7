// Document frames (DRcDocumentFrame): hosting frames that show a document of another tool (a
// map, a chart, two kinds of embedded object). The frame holds a counted, watched reference to
// the document (and to an alternate document that views are made from directly), makes one
// view data of the document for each sheet view that shows the drawing, kept in a view
// record, and one member view on it, and answers the document's interfaces as its own. A frame
// whose document is gone has no members and paints only its border.
#pragma once

#include "draw/drhosting.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"

#include <cstdint>

class TKcViewData;

// One view data of the document, for the sheet view it was made for.
class DRcDocViewRecord : public TKcBasicObject {
public:
    DRcDocViewRecord(TKcViewData* viewData, DRcDrawView* context, uint16_t mode);
    ~DRcDocViewRecord() override;  // the cell lets the view data go
    void* CastTo(TKClassId id) override;  // only id 0
    // The cell emptied undoably, the record handed to the undo log.
    void UndoableDelete() override;

    TKcViewData* ViewData() const;
    TKPtrCell cell;
    DRcDrawView* context;  // the sheet view; null for records read from a file
};

class DRcDocumentFrame : public DRcHostingFrame {
public:
    // Over the rectangle (empty without one), with both references watched; view flag as given,
    // fill and edge.
    DRcDocumentFrame(TKcSafeObj* document, TKClassId kind, TKcSafeObj* alternate, int16_t viewFlag,
                     const DRRect* inner, uint16_t mode);
    ~DRcDocumentFrame() override;  // view records, then both references

    // The view records undoably, then the hosting frame's undoable delete.
    void UndoableDelete() override;
    // The frame's own interfaces first, then the document's.
    void* QueryIface(TKClassId id) override;

    // A view data and a view of it in the sheet view at the member rectangle (or a view made
    // from the alternate document), joined as a member, shown and enabled with the frame.
    void MakeMemberView(DRcDrawView* view) override;
    // The member's view record goes and the document deletes its view data, which closes the
    // window; a view made from the alternate document is discarded as the hosting frame's.
    void DiscardMemberView(TKcWindow* view, uint16_t zone) override;
    // True while the document in use exists.
    bool MemberFilter() override;
    // The frame's handles in the drawing's selection shown or hidden (while the document is
    // active in place).
    void ShowHandles(bool on);

    TKcSafeObj* Document() const { return document.object; }
    TKcSafeObj* Alternate() const { return alternate.object; }
    uint32_t ViewRecordCount() const { return viewRecords ? viewRecords->Count() : 0; }
    DRcDocViewRecord* ViewRecord(uint32_t index) const;

    // The hosting level's record, the two references, the view flag, then the reference list
    // (stamps 961002 and later).
    void SaveFields(DRStream* stream) override;
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    TKPtrCell document;
    TKPtrCell alternate;
    int16_t viewFlag;
    int32_t useAlternate = 0;
    TKcPtrArray* viewRecords = nullptr;  // made on first use, owns its records

private:
    TKcPtrArray* Records();
    DRcDocViewRecord* RecordFor(DRcDrawView* context);
    void ReleaseRecords(uint16_t zone);
    bool making_ = false;  // a member view is being made: views made inside it get none
};
