// The range collection: made by a range's view interface, its casts and its range-or-collection
// part over its member ranges.
#include "sheet/range/shrangecollection.h"

#include "cellengine/cerangecmd.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/sherror.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangenamedstyle.h"

#include <algorithm>
#include <vector>

namespace {

// A protected cell of the range on a protected sheet (the range's own protection test).
uint32_t RangeProtected(TDcRange* range)
{
    // A range without an owner worksheet or a readable extent counts as unprotected.
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    uint16_t e[6];
    if (!ws || SHGetRangeExtent(range, e) != 0) return 0;
    return SHRangeTestBit80(ws->cadb, e[2], e[0], e[1], e[5], e[3], e[4]) ? 1 : 0;
}

// Clears the value first, so that whatever the caller passed in is let go before the answer goes
// in.
void ReplyTrue(TKValue* value)
{
    TKValueClear(value);
    TKValueSet(value, 1, kTKValBool);
    value->flags = 0;
}

}  // namespace

void SHcRangeOrCollection::IsARange(TKValue* value) { ReplyTrue(value); }

void SHcRangeOrCollection::IsACollection(TKValue* value) { ReplyTrue(value); }

uint32_t SHcRangeOrCollection::Protected()
{
    // Stops at the first protected member; members that are not worksheet ranges are passed over,
    // and an empty collection answers 0.
    for (int32_t i = 0, n = set_->memberPart.Count(); i < n; ++i)
        if (TDcRange* member = SHRangeOf(set_->memberPart.At(i)))
            if (uint32_t answer = RangeProtected(member)) return answer;
    return 0;
}

// Runs one insert or delete over the members. All refusals come before the savepoint and the first
// change, so a single protected member stops the whole command with nothing altered.
void SHcRangeOrCollection::OnEveryMember(MemberOperation operation, bool byColumns, uint32_t argument)
{
    const int32_t count = set_->memberPart.Count();
    if (count == 0) return;
    TDcRange* first = FirstMember();
    // The first member's worksheet alone decides the read-only test, while protection is tested on
    // every member.
    SHcMVDS* ws = first ? SHRangeOwnerSheet(first) : nullptr;
    if (ws && SHDocumentReadOnly(ws)) TKReportError(kSHErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
    if (Protected()) TKReportError(kSHErrCellProtected, nullptr, nullptr, nullptr, 0, 0);
    TKUndoSavepoint();
    // Each member by its first column or row, the furthest first: a change there leaves the
    // cells of the members before it where they are.
    struct Keyed {
        uint16_t key;
        TDcRange* member;
    };
    // All extents are read before any operation runs, so the order rests on positions that no
    // insert or delete has yet moved.
    std::vector<Keyed> order;
    for (int32_t i = 0; i < count; ++i) {
        TDcRange* member = SHRangeOf(set_->memberPart.At(i));
        uint16_t e[6];
        if (member && SHGetRangeExtent(member, e) == 0) order.push_back({byColumns ? e[0] : e[1], member});
    }
    // Descending by key: members starting at columns 2, 9 and 5 are handled as 9, 5, 2. Members
    // with the same key come in no particular order.
    std::sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    for (const Keyed& k : order) operation(k.member, argument);
}

void SHcRangeOrCollection::InsertColumns(uint32_t argument)
{
    // The flag has to match the operation: true sorts by first column, false by first row.
    OnEveryMember(RGRangeInsertColumns, true, argument);
}
void SHcRangeOrCollection::InsertRows(uint32_t argument)
{
    OnEveryMember(RGRangeInsertRows, false, argument);
}
void SHcRangeOrCollection::DeleteColumns(uint32_t argument)
{
    OnEveryMember(RGRangeDeleteColumns, true, argument);
}
void SHcRangeOrCollection::DeleteRows(uint32_t argument)
{
    OnEveryMember(RGRangeDeleteRows, false, argument);
}

void SHcRangeOrCollection::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) TKThrow(kTKErrNotSupported);
    const TKValue* given = call.count ? &call.args[0] : nullptr;
    // An argument that is absent, missing or empty counts as 0, so the commands can be called
    // without one.
    const uint32_t flag =
        !given || (given->flags & (kTKValMissing | kTKValEmpty)) ? 0 : uint32_t(TKValueLong(given));
    switch (call.id) {
    case kSHCmdInsertColumns:
        InsertColumns(flag);
        return;
    case kSHCmdInsertRows:
        InsertRows(flag);
        return;
    case kSHCmdDeleteColumns:
        DeleteColumns(flag);
        return;
    case kSHCmdDeleteRows:
        DeleteRows(flag);
        return;
    default:
        TKThrow(kTKErrNotSupported);
    }
}

TDcRange* SHcRangeOrCollection::FirstMember() { return SHRangeOf(set_->memberPart.At(0)); }

void SHcRangeOrCollection::DefineNamedStyle(TKValue* args, uint32_t count)
{
    // Named styles are handled through the first member only; when that is not a worksheet range
    // the call does nothing.
    if (TDcRange* first = FirstMember()) SHRangeDefineNamedStyle(first, args, count);
}

void SHcRangeOrCollection::ModifyNamedStyle(TKValue* args, uint32_t count)
{
    if (TDcRange* first = FirstMember()) SHRangeModifyNamedStyle(first, args, count);
}

void SHcRangeOrCollection::RenameNamedStyle(TKValue* args, uint32_t count)
{
    if (TDcRange* first = FirstMember()) SHRangeRenameNamedStyle(first, args, count);
}

void SHcRangeOrCollection::DeleteNamedStyle(TKValue* args, uint32_t count)
{
    if (TDcRange* first = FirstMember()) SHRangeDeleteNamedStyle(first, args, count);
}

void* SHcRangeCollection::CastTo(TKClassId id)
{
    // The sub-object traits are asked for before the base class, so this collection's own part
    // answers them even if the base knows the id. Each cast names the exact interface because the
    // caller gets a bare void pointer, which must point at that base.
    if (SHIsSubObjectTrait(id)) return static_cast<TKcMemberIface*>(&subObjectPart);
    if (void* part = TKcViewDSet::CastTo(id)) return part;
    if (id == kPRTraitPrintable) return static_cast<PRcPrintable*>(&printable);
    return id == kCETraitRangeCommands ? static_cast<TKcMemberIface*>(&rangeOrCollection) : nullptr;
}

void SHcRangeCollection::LastRelease(uint16_t mode)
{
    // Under undo the object is deleted undoably, so that the deletion can be taken back; a
    // collection from the undoable zone is freed directly only while undo is suspended and the
    // mode is not the undo one. Nothing may touch the object after either branch.
    if (mode == kTKUndoMode || (zone_ == kTKUndoMode && !TKUndoIsSuspended()))
        UndoableDelete();
    else
        delete this;
}

TKcObject* TDcRange::ViewPart::NewViewSet(uint16_t cleanupMode)
{
    // The collection gets the range's owner, not the range, as its own owner. The same mode
    // chooses the allocation and is handed to the constructor, so the two agree.
    return new (TKAllocType(cleanupMode), kTKGeneralPool) SHcRangeCollection(range_->owner, cleanupMode);
}
