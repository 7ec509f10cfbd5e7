// Document frames: the references to the documents, a view data and a member view of the
// document for each sheet view that shows the drawing, their records.
#include "draw/drdocframe.h"

#include "draw/drmodel.h"
#include "draw/drstream.h"
#include "draw/drstreamfields.h"
#include "draw/drview.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shstream.h"

#include <vector>

namespace {

constexpr uint32_t kRecordsCapacity = 10, kRecordsMaximum = 0x7FFFFFFF, kRecordsGrowth = 4;
// A reference in a record is one 32-bit word.
constexpr uint32_t kReferenceBytes = 4;
// A document frame is never sized below this, in drawing units, so that its view stays usable.
constexpr int32_t kLeastSide = 32;
// Records from this date on carry the list of references after the view flag.
constexpr uint32_t kDateReferenceList = 961002;

}  // namespace

DRcDocViewRecord::DRcDocViewRecord(TKcViewData* viewData, DRcDrawView* context, uint16_t mode)
    : TKcBasicObject(kTKModeBase), context(context)
{
    TKPtrAssign(&cell, viewData);
    TKConstructed(this, mode);
}

DRcDocViewRecord::~DRcDocViewRecord() { TKPtrHolderDtor(&cell, 0); }

void* DRcDocViewRecord::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

void DRcDocViewRecord::UndoableDelete()
{
    TKPtrClearUndoable(&cell);
    TKUndoLogObject(this);
}

TKcViewData* DRcDocViewRecord::ViewData() const { return static_cast<TKcViewData*>(cell.object); }

DRcDocumentFrame::DRcDocumentFrame(TKcSafeObj* doc, TKClassId kind, TKcSafeObj* alt, int16_t viewFlag,
                                   const DRRect* inner, uint16_t mode)
    : DRcHostingFrame(kind, inner ? *inner : DRRect{0, 0, 0, 0}, nullptr, nullptr, mode), viewFlag(viewFlag)
{
    TKPtrAssign(&document, doc);
    TKPtrAssign(&alternate, alt);
    renderBits = 3;
    minWidth = minHeight = kLeastSide;
}

DRcDocumentFrame::~DRcDocumentFrame()
{
    // The member windows go first, while the view data that made them are alive.
    RemoveMembers(nullptr, 0);
    ReleaseRecords(0);
    TKPtrHolderDtor(&document, 0);
    TKPtrHolderDtor(&alternate, 0);
}

void DRcDocumentFrame::UndoableDelete()
{
    ReleaseRecords(kTKUndoMode);
    DRcHostingFrame::UndoableDelete();
}

void DRcDocumentFrame::ReleaseRecords(uint16_t zone)
{
    if (!viewRecords) return;
    if (zone == kTKUndoMode) {
        viewRecords->DeleteAll(kTKUndoMode);
        viewRecords->DeleteUndoable();
    } else {
        delete viewRecords;
    }
    TKUndoSavePointer(reinterpret_cast<void**>(&viewRecords), zone);
    viewRecords = nullptr;
}

void* DRcDocumentFrame::QueryIface(TKClassId id)
{
    if (void* own = CastTo(id)) return own;
    return document.object ? document.object->QueryIface(id) : nullptr;
}

TKcPtrArray* DRcDocumentFrame::Records()
{
    if (!viewRecords)
        viewRecords =
            new TKcPtrArray(kRecordsCapacity, kRecordsMaximum, kRecordsGrowth, 0, kTKArrayOwnsEntries, 0);
    return viewRecords;
}

DRcDocViewRecord* DRcDocumentFrame::ViewRecord(uint32_t index) const
{
    return viewRecords ? static_cast<DRcDocViewRecord*>(viewRecords->At(int32_t(index))) : nullptr;
}

DRcDocViewRecord* DRcDocumentFrame::RecordFor(DRcDrawView* context)
{
    for (uint32_t i = 0; i < ViewRecordCount(); ++i)
        if (ViewRecord(i)->context == context && ViewRecord(i)->ViewData()) return ViewRecord(i);
    // A view data the file brought back serves the first view that has none.
    for (uint32_t i = 0; i < ViewRecordCount(); ++i)
        if (!ViewRecord(i)->context && ViewRecord(i)->ViewData()) {
            ViewRecord(i)->context = context;
            return ViewRecord(i);
        }
    auto* model = TKCastTo<TKcMViewDSet>(static_cast<TKcObject*>(document.object), kTKcMViewDSetId);
    if (!model) return nullptr;
    TKcViewData* data = TKDSetNewView(model, document.object, UndoZone(), true);
    if (!data) return nullptr;
    auto* record = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocViewRecord(data, context, 0);
    Records()->Append(record, UndoZone());
    return record;
}

void DRcDocumentFrame::MakeMemberView(DRcDrawView* view)
{
    if (making_ || FindMember(view) >= 0 || !MemberFilter()) return;
    // A document that shows this drawing again would make views inside its own views.
    making_ = true;
    const WGLBBOX box = MemberRect(view);
    TKcObject* made = nullptr;
    if (alternate.object) {
        useAlternate = 1;
        if (auto* data = TKCastTo<TKcViewData>(static_cast<TKcObject*>(alternate.object), kTKcViewDataId))
            made = TKCreateView(0, data, view, box.x, box.y, box.width, box.height);
    } else if (DRcDocViewRecord* record = RecordFor(view)) {
        made = TKCreateView(0, record->ViewData(), view, box.x, box.y, box.width, box.height);
    }
    making_ = false;
    auto* window = made ? TKCastTo<TKcWindow>(made, kTKcWindowId) : nullptr;
    if (!window) return;
    AddMember(window, view);
    window->Show(IsVisible() ? 1u : 0u);
    window->Enable(flags & kDRFlagMembersActive ? 1u : 0u);
}

void DRcDocumentFrame::DiscardMemberView(TKcWindow* view, uint16_t zone)
{
    if (useAlternate) {
        DRcHostingFrame::DiscardMemberView(view, zone);
        return;
    }
    DRcDrawView* source = nullptr;
    for (uint32_t i = 0; i < MemberCount(); ++i)
        if (MemberView(i) == view) source = MemberSource(i);
    for (uint32_t i = 0; i < ViewRecordCount(); ++i) {
        DRcDocViewRecord* record = ViewRecord(i);
        if (record->context != source && record->ViewData()) continue;
        viewRecords->RemoveRange(int32_t(i), 1, zone);
        // Deleting the view data closes the window made on it.
        if (TKcViewData* data = record->ViewData()) {
            auto* model = TKCastTo<TKcMViewDSet>(static_cast<TKcObject*>(document.object), kTKcMViewDSetId);
            if (model) model->DeleteChild(data, zone);
        }
        if (zone == kTKUndoMode)
            record->UndoableDelete();
        else
            delete record;
        return;
    }
    DRcHostingFrame::DiscardMemberView(view, zone);
}

bool DRcDocumentFrame::MemberFilter()
{
    return (useAlternate ? alternate.object : document.object) != nullptr;
}

void DRcDocumentFrame::ShowHandles(bool on)
{
    if (model) model->selection.ShowHandles(this, on);
}

void DRcDocumentFrame::SaveFields(DRStream* st)
{
    DRcHostingFrame::SaveFields(st);
    DRPutReference(st, document.object);
    DRPutReference(st, alternate.object);
    DRPutI16(st, viewFlag);
    // The view data that this save holds; none in records written on their own.
    std::vector<uint32_t> numbers;
    for (uint32_t i = 0; i < ViewRecordCount(); ++i)
        if (const uint32_t n = DRReferenceNumber(st, ViewRecord(i)->cell.object)) numbers.push_back(n);
    DRPutI32(st, int32_t(numbers.size()));
    for (const uint32_t n : numbers) DRPutI32(st, int32_t(n));
}

void DRcDocumentFrame::LoadFields(DRStream* st, DRcDrawMViewDSet* m)
{
    DRcHostingFrame::LoadFields(st, m);
    TKPtrAssign(&document, DRGetReference(st));
    TKPtrAssign(&alternate, DRGetReference(st));
    viewFlag = DRGetI16(st);
    if (st->s->date < kDateReferenceList) return;
    const int32_t n = DRGetI32(st);
    TKcArchive* a = st->s->archive;
    if (n < 0 || uint64_t(n) * kReferenceBytes > uint64_t(a->recordEnd - a->cursor)) DRStreamRefuse();
    // A view data that cannot be had leaves no record: each record stands for a view data.
    for (int32_t i = 0; i < n; ++i)
        if (auto* data = TKCastTo<TKcViewData>(DRGetReference(st), kTKcViewDataId))
            Records()->Append(new (kTKAllocUnmanaged, kTKObjectsPool) DRcDocViewRecord(data, nullptr, 0), 0);
}
