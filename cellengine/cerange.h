// RGcRange, the scriptable and persistent range object: one 3-D block of cells of one engine
// document, given directly or through a name or a reference into another file. It keeps its
// reference in an embedded holder, a cache of its six corner words and the order in which its
// corners were given, answers its corners and text as properties, follows the structural changes
// of its sheets and tells its watchers (cerangewatch.cpp), is saved and loaded with its
// document (cerangepersist.cpp) and carries the range commands (cerangecmd.cpp).
#pragma once

#include "cellengine/ceids.h"
#include "cellengine/cerefholder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class CLcFolder;
class CECellCollection;
class CERangeVisitor;
class TKcTask;
struct CERangeWatch;
struct TKArchiveRecord;

// Bits of the state word.
enum : uint16_t {
    kRGRowsReversed = 0x01,  // the corners were given last row first
    kRGColumnsReversed = 0x02,
    kRGSheetsReversed = 0x04,
    kRGOrientation = 0x07,
    kRGUnresolved = 0x08,  // the extent cache holds 0xFFFF words
    kRGChangePending = 0x10,  // a structure event affected the range; its end tells the watchers
    kRGSubscribed = 0x20,  // listens to its document's structure events
};
// Flags of the holder's Resolve, GetExtent and GetText as a range answers them.
enum : uint32_t {
    kRGFlagNormalised = 0x01,
    kRGFlagAsGiven = 0x04,  // the corners in the order they were given
    kRGFlagNoNames = 0x08,  // a range name is not written as its range
};

class RGcRange : public TKcNRoot, public TKcLinkIface, public TKcListenIface {
public:
    // The holder empty, no document, the extent cache cleared, the state as given.
    RGcRange(TKcNRoot* owner, uint16_t zone, uint16_t state);
    // Registrations and watch entries dropped, the cell collection and the document link gone,
    // the document let go, the hidden name kept for undo.
    ~RGcRange() override;
    // The cell collection and the registrations undoably, the hidden name deleted, the links
    // disconnected, the object handed to the undo log.
    void UndoableDelete() override;

    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    void LastRelease(uint16_t mode) override;  // deleted (undoably in zone 0x2000)
    // The range's own parts; past an unusable reference only its framework parts, and asking an
    // unresolvable range for its cell data reports 0x800cc105.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcObject* GetNamedObject() override { return TKcNRoot::GetNamedObject(); }
    TKClassId GetClassId() override { return kRGcRangeId; }
    uint32_t GetOleClassTag() override { return 0; }

    // The link part: the watchers by notice (see cerangewatch.cpp).
    TKLinkRecord* AddLink(TKcListenIface* watcher, uint32_t code, uint16_t mode) override;
    void RemoveLink(TKLinkRecord* record, uint16_t mode) override;
    void RemoveLinksTo(TKcListenIface* watcher, uint32_t code, uint16_t mode) override;
    // The event sink: the document's structure events (OnStructureEvent).
    uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;

    // --- Life ---
    // {reference holder, document} argument records: the range's reference and document (a
    // holder of another file or a name gets a hidden name of its own); nothing without records.
    virtual void InitFromArgs(const TKValue* args, uint32_t count);
    virtual void SetDocument(CLcFolder* document);
    virtual void MaintainInDocument();  // the document compares it with its other ranges
    // The six words as the reference (the cache too); kRGUnresolved cleared; 0x803fc154 reported
    // when it fails.
    virtual void SetExtent(const uint16_t extent[6]);
    virtual void MakeOneSheet(uint16_t sheet);
    virtual void MakeOneColumn(uint16_t column);
    virtual void MakeOneRow(uint16_t row);
    // The cache from the resolved reference (normalised), or 0xFFFF words and kRGUnresolved.
    virtual void RefreshExtent();
    virtual uint32_t OnStructureEvent(uint32_t code, const void* record);

    // --- Questions ---
    // The extent, normalised or (kRGFlagAsGiven) as given; the cache while unresolved; all 0xFFFF
    // when the resolution fails. Both refresh the cache.
    void Extent(uint16_t out[6], uint32_t flags);
    CEDocument* Record() const { return holder.owner; }  // the open file of the reference
    bool SameCells(RGcRange* other);  // the document's merge of equal ranges
    bool Equals(RGcRange* other);  // the comparison part's equality
    // The text shown for the range seen from a document (its stored name, else its address).
    uint32_t DisplayText(CEDocument* seenFrom, char* out, uint32_t maximum, uint32_t flags);
    // Zone 0x2000: later changes of the range are logged for undo; the range moves to its
    // document's undoable list.
    void SwitchZone(uint16_t zone);

    // --- Properties (get only; mode bit 0x10) ---
    void GeometryProperty(TKValue* value, uint32_t id, uint16_t mode);
    void NamesProperty(TKValue* value, uint32_t id, uint16_t mode);
    void CellsProperty(TKValue* value, uint32_t id, uint16_t mode);
    uint32_t IsMultiCell();

    // The range's reference holder: its operations keep the corner order and the hidden name.
    class Holder final : public CEcRefHolder {
    public:
        explicit Holder(RGcRange* range) : range_(range) {}
        uint32_t Resolve(CMRefRecord* out, uint32_t flags) override;
        uint32_t GetExtent(uint16_t out[6], uint32_t flags) override;
        uint32_t GetText(char* out, uint32_t originSheet, uint32_t maximum, uint32_t flags) override;
        uint32_t CopyFrom(const CEcRefHolder* other) override;
        uint32_t SetFromExtent(const uint16_t extent[6], CEDocument* owner) override;
        uint32_t SetRef(const CMRefRecord* record, CEDocument* owner) override;
        void ShareRef(CMRefHandle shared) override;

    private:
        RGcRange* range_;
    };

    // A dispatchable trait of the range: its reads go to one of the property handlers.
    class Part final : public TKcMemberIface {
    public:
        using Handler = void (RGcRange::*)(TKValue*, uint32_t, uint16_t);
        Part(RGcRange* range, Handler handler) : range_(range), handler_(handler) {}
        void Invoke(TKMemberCall& call) override;

    private:
        RGcRange* range_;
        Handler handler_;
    };

    // The cell-data trait: the note properties, read and set (cenote.cpp).
    class DataPart final : public TKcMemberIface {
    public:
        explicit DataPart(RGcRange* range) : range_(range) {}
        void Invoke(TKMemberCall& call) override;

    private:
        RGcRange* range_;
    };

    Holder holder{this};
    DataPart dataPart{this};
    Part geometryPart{this, &RGcRange::GeometryProperty};
    Part namesPart{this, &RGcRange::NamesProperty};
    Part cellsPart{this, &RGcRange::CellsProperty};
    CERangeWatch* watches = nullptr;  // the watch entries, newest first
    CLcFolder* document = nullptr;
    TKPtrCell documentCell;  // keeps the document alive
    uint16_t state;
    CERangeVisitor* visitor = nullptr;  // the caller of a cell walk, during the walk
    uint32_t dependencyWatcher = 0;  // the store's watch of its cells, or 0
    TKLinkRecord* dependencyHandle = nullptr;
    TKListLink documentLink;  // in one of the document's range lists
    uint16_t extent[6] = {};
    uint16_t zone = 0;
    CECellCollection* cells = nullptr;  // made on first use
    bool destroying = false;
    TKcTask* noticeTask = nullptr;  // the queued change notice

    void DropCells(uint16_t zone);  // the cell collection goes (undoably in zone 0x2000)
    void DeleteHiddenName();  // a generated name that backs the reference goes
};

// The range object behind an object (its own cast), or null.
RGcRange* RGRangeOf(TKcObject* object);

// A new range object of the document for the holder's reference: the worksheet's range class
// when its tool serves it, else the engine's own; the caller's (it goes with its last release).
RGcRange* CENewRangeObject(CLcFolder* doc, CEcRefHolder* holder);
// The range as a range object of the document, for the commands of other tools that are given
// ranges seen from elsewhere: the range itself when it is the document's, else a new range object
// of the document for its reference (the caller's, as above); null for none. 0x800cc101 is
// reported when none can be made.
RGcRange* CERebindRange(CLcFolder* doc, RGcRange* range);

// Gives the range a hidden name of its reference unless it already stands for a name, so that
// the store moves it with its cells; a failure is reported.
void CERangeObjAttach(RGcRange* range, uint16_t zone);
// Per axis, the first corner made not to lie after the last, each swapped axis's bit set in
// *state (rows 1, columns 2, sheets 4) and the others cleared.
void CERefNormaliseCorners(CMRefRecord* record, uint16_t* state);
void CERefSwapCorners(CMRefRecord* record, uint32_t axes);  // 1 rows, 2 columns, 4 sheets
