// The range object: its life, its parts, its holder's corner order and hidden name, its corner
// cache and the properties of its corners and text.
#include "cellengine/cerange.h"

#include "cellengine/cecells.h"
#include "cellengine/cecellvalue.h"
#include "cellengine/cedocnames.h"
#include "cellengine/cerange_internal.h"
#include "cellengine/cerangecmd.h"
#include "cellengine/cereport.h"
#include "cellengine/cetool.h"
#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <cstring>
#include <utility>

namespace {

// A missing record gives kind 0, which spares the callers a null test; the upper four bits are not
// part of the kind.
uint8_t KindOf(const CMRefRecord* r) { return r ? uint8_t(r->kind & 0x0F) : 0; }

// Exchanges one bit field between the two corners and leaves the other fields alone. With shift 0
// and mask 0xFFFF, 0x01000005 and 0x03000002 become 0x01000002 and 0x03000005.
void SwapAxis(CMRefRecord* r, uint32_t shift, uint32_t mask)
{
    uint32_t a = (r->first >> shift) & mask, b = (r->last >> shift) & mask;
    r->first = (r->first & ~(mask << shift)) | (b << shift);
    r->last = (r->last & ~(mask << shift)) | (a << shift);
}

// The holder as it was, for undo: its own record or the text of the name it shared.
struct HolderUndo {
    RGcRange* range;
    CEDocument* owner;
    CMRefRecord own;
    int16_t file;
    // Tells which part of the record counts: name and file when true, own otherwise.
    bool shared;
    char name[16];
};

// The calls go to the base class because the Holder's own versions would save the holder again in
// the middle of an undo.
void RestoreHolder(void* payload)
{
    auto* u = static_cast<HolderUndo*>(payload);
    RGcRange* range = u->range;
    if (u->shared) {
        // The name is found again by its text and file. If it no longer exists, the holder ends up
        // empty.
        CMRefHandle name = CMNameLookup(u->name, uint32_t(std::strlen(u->name)), u->file);
        if (name)
            range->holder.CEcRefHolder::ShareRef(name);
        else
            range->holder.Clear();
    } else {
        range->holder.CEcRefHolder::SetRef(&u->own, u->owner);
    }
    // Neither ShareRef nor Clear is given the owner, so it is put back separately.
    range->holder.owner = u->owner;
}

// Must run before the holder changes, since it copies the present state. Ranges outside the
// undoable zone, and times when undo is suspended, leave no record.
void SaveHolder(RGcRange* range)
{
    if (TKUndoIsSuspended() || range->zone != kTKUndoMode) return;
    auto* u = static_cast<HolderUndo*>(TKUndoAlloc(RestoreHolder, nullptr, sizeof(HolderUndo), true));
    if (!u) return;
    u->range = range;
    u->owner = range->holder.owner;
    const CMRefRecord* r = range->holder.Reference();
    u->shared = r && range->holder.Shared();
    if (u->shared) {
        const char* text = CENameTextOf(range->holder.Shared());
        std::snprintf(u->name, sizeof u->name, "%s", text ? text : "");
        u->file = CMRefFileId(r);
    } else if (r) {
        u->own = *r;
    }
    // The record is committed once its fields are filled.
    TKUndoCommit();
}

void SetInteger(TKValue* value, uint32_t n, uint8_t type)
{
    TKValueClear(value);
    TKValueSet(value, n, type);
    value->flags = 0;
}

}  // namespace

void CERefSwapCorners(CMRefRecord* record, uint32_t axes)
{
    if (axes & 1) SwapAxis(record, 0, 0xFFFF);
    if (axes & 2) SwapAxis(record, 24, 0xFF);
    if (axes & 4) SwapAxis(record, 16, 0xFF);
}

// Puts the lower value of each axis in the first corner and notes in state which axes were
// swapped. Rows 9 to 2 become 2 to 9 with the rows bit set, from which Resolve can give 9 to 2
// again. State bits other than the orientation are kept.
void CERefNormaliseCorners(CMRefRecord* record, uint16_t* state)
{
    uint16_t bits = 0;
    if (CMAddrRow(record->first) > CMAddrRow(record->last)) bits |= kRGRowsReversed;
    if (CMAddrColumn(record->first) > CMAddrColumn(record->last)) bits |= kRGColumnsReversed;
    if (CMAddrSheet(record->first) > CMAddrSheet(record->last)) bits |= kRGSheetsReversed;
    // The state bits serve directly as the axes argument, so their values must agree with the 1, 2
    // and 4 tested in CERefSwapCorners.
    CERefSwapCorners(record, bits);
    record->flags |= kCMRefInOrder;
    *state = uint16_t((*state & ~kRGOrientation) | bits);
}

// A get goes to the part's own handler in read mode, and a command goes to the range's common
// dispatcher. Calls with other reasons do nothing.
void RGcRange::Part::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallGet) (range_->*handler_)(call.value, call.id, kTKModeRead);
    if (call.reason == kTKCallCommand) RGRangeRunCommand(range_, call);
}

RGcRange* RGRangeOf(TKcObject* object) { return TKCastTo<RGcRange>(object, kRGcRangeId); }

RGcRange::RGcRange(TKcNRoot* owner, uint16_t zoneArg, uint16_t initialState)
    : TKcNRoot(owner), state(initialState)
{
    classTag = "Rang";
    TKPtrCellInit(&documentCell);
    documentLink.MakeSelfLinked(this);
    TKConstructed(this, zoneArg);
}

RGcRange::~RGcRange()
{
    destroying = true;
    // Watches and cells go while the range is still listed in its document; the document pointer
    // is needed for the removal and its cell is freed last.
    CERangeClearWatches(this, 0);
    DropCells(0);
    if (noticeTask) TKTaskDestroy(noticeTask);
    if (document) document->RemoveRange(this, 0);
    TKPtrFree(&documentCell, 0);
}

// The undoable counterpart of the destructor: the object stays in memory, and its links are undone
// in undo mode so that they can return.
void RGcRange::UndoableDelete()
{
    DropCells(kTKUndoMode);
    CERangeClearWatches(this, kTKUndoMode);
    if (document) document->RemoveRange(this, kTKUndoMode);
    // The pointer is logged before it is cleared, and after RemoveRange has used it.
    TKUndoSaveWord(&document, kTKUndoMode);
    document = nullptr;
    TKPtrSetNullUndoable(&documentCell);
    DeleteHiddenName();
    TKcLinkIface::Disconnect();
    TKcNRoot::UndoableDelete();
}

void RGcRange::LastRelease(uint16_t mode)
{
    // A range of the undoable zone has its fields in the undo log: it goes with the log. While
    // the log discards its records it goes at once: what its undoable delete would log then
    // would be discarded after the objects it names are gone.
    if (mode == kTKUndoMode || (zone == kTKUndoMode && !TKUndoIsSuspended() && !TKUndoIsDiscarding()))
        UndoableDelete();
    else
        delete this;
}

RGcRange* CENewRangeObject(CLcFolder* doc, CEcRefHolder* from)
{
    if (!doc) return nullptr;
    TKcObject* made =
        CEToolServes(kSHcRangeId) ? doc->NewChild(kSHcRangeId, nullptr, nullptr, 0, false) : nullptr;
    // A worksheet range without a reference yet answers no cast but its class.
    RGcRange* range = dynamic_cast<RGcRange*>(made);
    // The plain class is the fallback, both when the tool does not serve worksheet ranges and when
    // creating one failed.
    if (!range) range = RGRangeOf(doc->NewChild(kRGcRangeId, nullptr, nullptr, 0, false));
    if (!range) return nullptr;
    TKValue args[2];
    TKValueInitRecord(&args[0]);
    TKValueInitRecord(&args[1]);
    // The holder travels as a bare pointer and must live until InitFromArgs returns. A null one
    // makes an unresolved range.
    args[0].payload = reinterpret_cast<uintptr_t>(from);
    args[0].type = kTKValRecord;
    args[1].payload = reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(doc));
    args[1].type = kTKValObject;
    range->InitFromArgs(args, 2);
    return range;
}

// The result may be the range passed in or a new object, so a caller must not assume either. The
// new one starts from the same reference, and the old range is left as it was.
RGcRange* CERebindRange(CLcFolder* doc, RGcRange* range)
{
    if (!range || range->document == doc) return range;
    RGcRange* rebound = CENewRangeObject(doc, &range->holder);
    if (!rebound) CEReportError(kCMErrOutOfMemory);
    return rebound;
}

// The answer depends on the present reference, so a cast that works now can fail after the
// reference changes. Names, links and the base traits need no reference, geometry needs one that
// is neither forwarded nor deleted, and the rest need one that resolves.
void* RGcRange::CastTo(TKClassId id)
{
    if (id == kRGcRangeId) return this;
    if (id == kCETraitRangeNamesOf) return static_cast<TKcMemberIface*>(&namesPart);
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitListenIface) return static_cast<TKcListenIface*>(this);
    if (void* base = TKcNRoot::CastTo(id)) return base;
    const CMRefRecord* target = CERefHolderTarget(&holder);
    if (CERefHolderForwardTarget(&holder) || KindOf(target) == kCMRefDeleted) return nullptr;
    if (id == kCETraitRangeGeometry) return static_cast<TKcMemberIface*>(&geometryPart);
    if (!CERefHolderIsResolvable(&holder)) {
        // A request for data reports why it failed; the other traits just answer null.
        if (id == kCETraitRangeData) TKReportError(kCMRefErrNotLoaded, nullptr, nullptr, nullptr, 0, 0);
        return nullptr;
    }
    if (id == kCETraitRangeCells) return static_cast<TKcMemberIface*>(&cellsPart);
    if (id == kCETraitRangeData) return static_cast<TKcMemberIface*>(&dataPart);
    if (id == kCETraitRangeWatch || id == kCETraitRangeSignal || id == kCETraitRangeCommands) return this;
    return nullptr;
}

// --- The holder ---

uint32_t RGcRange::Holder::Resolve(CMRefRecord* out, uint32_t flags)
{
    if (uint32_t rc = CEcRefHolder::Resolve(out, flags)) return rc;
    // References are stored with their corners in order, so swapping by the remembered bits gives
    // them back as they were entered.
    if (flags & kRGFlagAsGiven) CERefSwapCorners(out, range_->state & kRGOrientation);
    return 0;
}

uint32_t RGcRange::Holder::GetExtent(uint16_t out[6], uint32_t flags)
{
    return CEcRefHolder::GetExtent(out, flags);
}

uint32_t RGcRange::Holder::GetText(char* out, uint32_t originSheet, uint32_t maximum, uint32_t flags)
{
    uint8_t kind = KindOf(Reference());
    // A hidden name only backs the range: its range is written, never its text.
    bool hidden = Shared() && CEIsHiddenName(Shared());
    // These kinds are written as the range they stand for. Local and external names join them
    // unless the caller passes kRGFlagNoNames, and a reference that does not resolve falls back to
    // the base class text.
    bool plain = kind == kCMRefGenerated || kind == kCMRefDefinedName || kind == kCMRefGeneratedCached ||
                 kind == kCMRefPlainRange || hidden ||
                 ((kind == kCMRefLocalName || kind == kCMRefExternalName) && !(flags & kRGFlagNoNames));
    CMRefRecord r;
    if (!plain || Resolve(&r, kRGFlagAsGiven)) return CEcRefHolder::GetText(out, originSheet, maximum, flags);
    // The corners as they were given, from the resolved range of the file.
    CEcRefHolder corners;
    // A temporary holder writes the text, so the range keeps its own reference. The resolved
    // record must be marked plain, or it would be written as the kind it came from.
    r.kind = kCMRefPlainRange;
    r.flags = uint8_t((Reference()->flags & 0x7F) | (r.flags & kCMRefInOrder));
    corners.CEcRefHolder::SetRef(&r, owner);
    return corners.CEcRefHolder::GetText(out, originSheet, maximum, flags);
}

// A plain range is copied by value, while another kind of reference is wrapped in a hidden name
// that the holder then shares. The argument must not be this same holder: deleting its hidden name
// clears the reference before it is read.
uint32_t RGcRange::Holder::CopyFrom(const CEcRefHolder* other)
{
    // Saving comes before the deletion because the undo record needs the text of the hidden name.
    SaveHolder(range_);
    range_->DeleteHiddenName();
    const CMRefRecord* source = other->Reference();
    if (!source) {
        Clear();
        owner = other->owner;
        return 1;
    }
    if (KindOf(source) == kCMRefPlainRange) {
        CEcRefHolder::SetRef(source, other->owner);
        CERefNormaliseCorners(&own, &range_->state);
        return 1;
    }
    CMRefHandle name = CEMakeHiddenName(other);
    if (!name) CEReportError(kTKErrOutOfMemory);
    CEcRefHolder::ShareRef(name);
    CMRefUse(name, 0);
    // The remembered order belonged to the previous corners and would wrongly swap those of the
    // name.
    range_->state &= uint16_t(~kRGOrientation);
    return 1;
}

uint32_t RGcRange::Holder::SetFromExtent(const uint16_t extent[6], CEDocument* doc)
{
    CMRefRecord record;
    CERangeFromExtent(doc, extent, &record);
    const CMRefRecord* now = Reference();
    // A reference into another file than doc keeps that file, so a new extent moves the corners
    // and not the file.
    if (now && doc && CMRefFileId(now) != doc->fileId) record.fileId = CMRefFileId(now);
    return SetRef(&record, doc);
}

uint32_t RGcRange::Holder::SetRef(const CMRefRecord* record, CEDocument* doc)
{
    SaveHolder(range_);
    // Outside zone 0x2000 what the store journals for the change is not wanted.
    uint32_t undo = range_->zone == kTKUndoMode ? 1 : CMSetUndoEnabled(0);
    const CMRefRecord* now = Reference();
    uint8_t kind = KindOf(now);
    uint32_t rc = 0;
    if (Shared() && (kind == kCMRefName || kind == kCMRefDefinedName || kind == kCMRefIndirectName)) {
        // The name moves to the new range, and whatever refers to the name follows it.
        CMRefRecord range = *record;
        CERefNormaliseCorners(&range, &range_->state);
        rc = CERedefineHiddenName(Shared(), &range);
    } else {
        // With no name to move, the record is replaced in the holder itself and put in order
        // there.
        CEcRefHolder::SetRef(record, doc);
        CERefNormaliseCorners(&own, &range_->state);
    }
    if (range_->zone != kTKUndoMode) CMSetUndoEnabled(undo);
    // Reported after the undo switch is back, so the switch is not left off if the report does not
    // return.
    if (rc) CEReportError(rc);
    return 1;
}

// Adds to the base class an undo record and a reset of the corner order, which a shared reference
// does not have here.
void RGcRange::Holder::ShareRef(CMRefHandle shared)
{
    SaveHolder(range_);
    CEcRefHolder::ShareRef(shared);
    range_->state &= uint16_t(~kRGOrientation);
}

// --- Life ---

void RGcRange::InitFromArgs(const TKValue* args, uint32_t count)
{
    if (!count) return;
    auto* from = args[0].type == kTKValRecord ? reinterpret_cast<CEcRefHolder*>(args[0].payload) : nullptr;
    if (!from || !from->Reference()) {
        // 0xFFFF in all six words together with the unresolved bit stands for a range without
        // cells.
        std::fill(std::begin(extent), std::end(extent), uint16_t(0xFFFF));
        state = kRGUnresolved;
        return;
    }
    const CMRefRecord* reference = from->Reference();
    SetDocument(CEFindFolderByNumber(CMRefFileId(reference)));
    if (KindOf(reference) == kCMRefPlainRange) {
        holder.CEcRefHolder::SetRef(reference, from->owner);
        CERefNormaliseCorners(&holder.own, &state);
    } else {
        // The range enters the undoable zone before it gets a hidden name, so that later changes
        // of its holder are saved.
        SwitchZone(kTKUndoMode);
        CMRefHandle name = CEMakeHiddenName(from);
        if (!name) CEReportError(kTKErrOutOfMemory);
        holder.CEcRefHolder::ShareRef(name);
        CMRefUse(name, 0);
        holder.owner = from->owner;
        // The file the name leads to can differ from the file of the reference, and the document
        // then follows the target.
        int16_t file = CMRefTargetFileId(CMRefDeref(reference));
        if (file < -2) SetDocument(CEFindFolderByNumber(file));
    }
    if (CERefHolderIsResolvable(&holder)) RefreshExtent();
}

void RGcRange::SetDocument(CLcFolder* doc)
{
    if (doc == document) return;
    // The old document lets go while document still points to it. The pointer is then logged
    // before it is overwritten, and the new document adds the range last.
    if (document) document->RemoveRange(this, zone);
    if (zone == kTKUndoMode && !TKUndoIsSuspended()) TKUndoSaveWord(&document, kTKUndoMode);
    document = doc;
    TKPtrSet(&documentCell, doc);
    if (doc) doc->AddRange(this, zone);
    // An owner that came with the reference is kept; the document's record just fills the gap.
    if (doc && !holder.owner) holder.owner = doc->record;
}

void RGcRange::MaintainInDocument()
{
    if (!document) return;
    TKUndoBeginStep(0, kTKStepTransient, true);
    document->MaintainRange(this);
    TKUndoEndStep();
}

// The words are column, row and sheet of the first corner, then of the last. The holder gets them
// as given and remembers their order, while the cache is sorted: 3,9,0,1,2,0 is cached as
// 1,2,0,3,9,0.
void RGcRange::SetExtent(const uint16_t words[6])
{
    CEDocument* doc = holder.owner ? holder.owner : (document ? document->record : nullptr);
    if (!doc) TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
    holder.SetFromExtent(words, doc);
    std::copy(words, words + 6, extent);
    // The cache keeps the corners in order, as every refresh does.
    for (int axis = 0; axis < 3; ++axis)
        if (extent[axis] > extent[axis + 3]) std::swap(extent[axis], extent[axis + 3]);
    state &= uint16_t(~kRGUnresolved);
}

namespace {

// Both corners of the range set to one value on an axis (0 column, 1 row, 2 sheet).
void CutToOne(RGcRange* range, int axis, uint16_t value)
{
    // The cache may be out of date, so it is refreshed before the other two axes are taken from
    // it. These come back in order, so a reversed range loses its reversal.
    range->RefreshExtent();
    uint16_t e[6];
    std::copy(range->extent, range->extent + 6, e);
    e[axis] = e[axis + 3] = value;
    range->SetExtent(e);
}

}  // namespace

void RGcRange::MakeOneSheet(uint16_t sheet) { CutToOne(this, 2, sheet); }

void RGcRange::MakeOneColumn(uint16_t column) { CutToOne(this, 0, column); }

void RGcRange::MakeOneRow(uint16_t row) { CutToOne(this, 1, row); }

// Brings the cache and the unresolved bit up to date together. On failure the old corners are
// overwritten, so stale ones cannot pass for current.
void RGcRange::RefreshExtent()
{
    if (CERefHolderIsResolvable(&holder) && holder.GetExtent(extent, kRGFlagNormalised) == 0) {
        state &= uint16_t(~kRGUnresolved);
        return;
    }
    std::fill(std::begin(extent), std::end(extent), uint16_t(0xFFFF));
    state |= kRGUnresolved;
}

void RGcRange::Extent(uint16_t out[6], uint32_t flags)
{
    // A resolved range asks its holder again and renews the cache. An unresolved one hands out the
    // cache as it is, without another attempt; that takes RefreshExtent.
    if (!(state & kRGUnresolved)) {
        if (holder.GetExtent(out, flags) == 0)
            std::copy(out, out + 6, extent);
        else
            std::fill(out, out + 6, uint16_t(0xFFFF));
        return;
    }
    std::copy(extent, extent + 6, out);
}

// Compares the file and both corners. If either side does not resolve, the written addresses
// decide.
bool RGcRange::SameCells(RGcRange* other)
{
    // Resolving without kRGFlagAsGiven leaves out the swap, so the direction in which a range was
    // entered makes no difference.
    CMRefRecord a, b;
    bool ra = holder.Resolve(&a, 0) == 0, rb = other->holder.Resolve(&b, 0) == 0;
    if (ra && rb) return a.fileId == b.fileId && a.first == b.first && a.last == b.last;
    char ta[kCERefTextRoom], tb[kCERefTextRoom];
    DisplayText(nullptr, ta, sizeof ta, 1);
    other->DisplayText(nullptr, tb, sizeof tb, 1);
    return std::strcmp(ta, tb) == 0;
}

// Stricter than SameCells: the class tags must agree, and two ranges inside documents need the
// same document and the same text. Once either is external, the resolved cells decide, or the
// texts when neither resolves.
bool RGcRange::Equals(RGcRange* other)
{
    if (!other || GetOleClassTag() != other->GetOleClassTag() || other->CastTo(kTKTraitViewSetMembers))
        return false;
    bool externalA = CERefHolderIsExternal(&holder), externalB = CERefHolderIsExternal(&other->holder);
    char ta[kCERefTextRoom], tb[kCERefTextRoom];
    auto textsEqual = [&] {
        DisplayText(nullptr, ta, sizeof ta, 1);
        other->DisplayText(nullptr, tb, sizeof tb, 1);
        int32_t sign = 1;
        TKStrCompareByChar(ta, -1, tb, -1, &sign, 0, 1);
        return sign == 0;
    };
    if (!externalA && !externalB) return document == other->document && textsEqual();
    CMRefRecord a, b;
    bool ra = holder.Resolve(&a, 0) == 0, rb = other->holder.Resolve(&b, 0) == 0;
    if (ra && rb) return a.fileId == b.fileId && a.first == b.first && a.last == b.last;
    if (!ra && !rb) return textsEqual();
    // With one side resolved and the other not, the ranges count as different, where SameCells
    // would still compare texts.
    return false;
}

// Flag 1 asks for the address even when the range has a name, which the comparisons above rely on.
uint32_t RGcRange::DisplayText(CEDocument* seenFrom, char* out, uint32_t maximum, uint32_t flags)
{
    if (maximum) out[0] = '\0';
    CEDocument* own = holder.owner;
    if (!(flags & 1)) {
        if (const char* name = CERefHolderTargetName(&holder)) {
            // The result includes the terminating null and is returned even when the name does not
            // fit. "Sales" with room for 5 returns 6 and leaves an empty text.
            size_t length = std::strlen(name) + 1;
            if (length <= maximum) std::memcpy(out, name, length);
            return uint32_t(length);
        }
    }
    uint32_t writeFlags = (!seenFrom || seenFrom == own) ? 0x101 : 0x121;
    if (CERefHolderShowsBothCorners(&holder)) writeFlags |= kCMTextRangeForm;
    return holder.GetText(out, 0, maximum, writeFlags);
}

void RGcRange::SwitchZone(uint16_t newZone)
{
    // The change goes one way, into the undoable zone; a request for another zone is ignored.
    if (newZone != kTKUndoMode || zone == kTKUndoMode || TKUndoIsSuspended()) return;
    TKUndoSaveShort(&zone, kTKUndoMode);
    zone = newZone;
    // The document is told again because it lists the range together with its zone.
    if (document) document->AddRange(this, zone);
}

void RGcRange::DropCells(uint16_t how)
{
    if (!cells) return;
    CECellCollection* c = cells;
    if (how == kTKUndoMode) {
        // The pointer is logged before it is cleared, so undo can attach the same collection
        // again.
        TKUndoSavePointer(reinterpret_cast<void**>(&cells), kTKUndoMode);
        cells = nullptr;
        c->UndoableDelete();
    } else {
        // Cleared before the delete, so nothing that runs during it finds the collection through
        // the range.
        cells = nullptr;
        delete c;
    }
}

void RGcRange::DeleteHiddenName()
{
    CMRefHandle shared = holder.Shared();
    // Names that are not hidden belong to the document and stay.
    if (!shared || !CEIsHiddenName(shared)) return;
    // The extra use keeps the handle valid after the holder lets go of it, until the name itself
    // is deleted.
    CMRefUse(shared, 1);
    holder.Clear();
    CEDeleteHiddenName(shared);
    CMRefUse(shared, 0);
}

// --- Properties ---

void RGcRange::GeometryProperty(TKValue* value, uint32_t id, uint16_t mode)
{
    if (!(mode & kTKModeRead)) return;
    uint16_t e[6];
    // Each read resolves the corners anew and refreshes the cache on the way, so a property does
    // not answer from an old extent.
    if (uint32_t rc = holder.GetExtent(e, kRGFlagNormalised)) CEReportError(rc);
    std::copy(e, e + 6, extent);
    state &= uint16_t(~kRGUnresolved);
    switch (id) {
    case kRGPropFirstSheet:
        return SetInteger(value, e[2], kTKValShort);
    case kRGPropFirstRow:
        return SetInteger(value, e[1], kTKValShort);
    case kRGPropFirstColumn:
        return SetInteger(value, e[0], kTKValShort);
    case kRGPropLastSheet:
        return SetInteger(value, e[5], kTKValShort);
    case kRGPropLastRow:
        return SetInteger(value, e[4], kTKValShort);
    case kRGPropLastColumn:
        return SetInteger(value, e[3], kTKValShort);
    case kRGPropText: {
        char text[kCERefTextRoom];
        holder.GetText(text, 0, sizeof text, 0x10B);
        TKValueClear(value);
        TKValueSetString(value, text, 0);
        return;
    }
    case kRGPropFirstCell: {
        CECellValue cell{};
        CLcFolder* doc = document;
        // The corner is passed as row, column, sheet, unlike the column, row, sheet order of the
        // extent.
        CEGetCellValueRecord(doc ? doc->record : holder.owner, e[1], e[0], e[2], holder.Reference(), &cell,
                             0);
        TKValueClear(value);
        CEValueToTyped(value, &cell);
        return;
    }
    default:
        return;
    }
}

uint32_t RGcRange::IsMultiCell()
{
    uint16_t e[6];
    // A range that does not resolve counts as more than one cell.
    if (holder.GetExtent(e, kRGFlagNormalised)) return 1;
    return e[0] != e[3] || e[1] != e[4] || e[2] != e[5] ? 1 : 0;
}

// Turns a range that holds its own reference into one that shares a document name. Ranges that are
// empty or already rest on a name are left alone.
void CERangeObjAttach(RGcRange* range, uint16_t zone)
{
    uint32_t rc = 0;
    // The switch follows the zone for the whole operation. Errors are caught and reported after it
    // is restored, so a failure cannot leave it changed.
    uint32_t undo = CMSetUndoEnabled(zone == kTKUndoMode ? 1 : 0);
    if (TKCaught caught = TKCatch([&] {
            const CMRefRecord* r = range->holder.Reference();
            uint8_t kind = r ? r->kind : 0;
            if (!r || kind == kCMRefDefinedName || kind == kCMRefIndirectName || kind == kCMRefName) return;
            range->SwitchZone(zone);
            uint16_t kept = range->state;
            CMRefHandle name = CEDocMakeRangeName(range->document, &range->holder);
            if (!name) {
                rc = kCMErrOutOfMemory;
                return;
            }
            // The base version is used because the Holder's own would save the holder and clear
            // the corner order. The kept state lets the range still show its corners as entered.
            range->holder.CEcRefHolder::ShareRef(name);
            CMRefUse(name, 0);
            range->state = kept;
        }))
        rc = caught.code;
    CMSetUndoEnabled(undo);
    if (rc) CEReportError(rc);
}
