// A selection of several pages: the page's view part that makes it, its members, and the page
// operations it applies to every member.
#include "book/bkselection.h"

#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"

#include <cstring>
#include <vector>

namespace {

// The mode that makes Property read; with any other mode it writes, and Invoke passes 0 for that.
constexpr uint32_t kRead = 16;
// Interfaces that a selection answers for itself (with nothing), so that its members' are not
// reached through it.
constexpr TKClassId kOwnInterfaces[] = {0x0100A000, 0x0100B200,        kDRDrawIface,
                                        0x015C0200, kPRTraitPrintable, 0x01A01400};

// Only the empty flag is compared, so other flags may differ. A null text equals an empty one, and
// the second word counts for reals alone.
bool SameValue(const TKValue& a, const TKValue& b)
{
    if (a.type != b.type || (a.flags & kTKValEmpty) != (b.flags & kTKValEmpty)) return false;
    if (a.type == kTKValText)
        return std::strcmp(TKValueText(&a) ? TKValueText(&a) : "", TKValueText(&b) ? TKValueText(&b) : "") ==
               0;
    return a.payload == b.payload && (a.type != kTKValReal || a.second == b.second);
}

}  // namespace

TKcObject* BKPageViewPart::GetNamedObject() { return page; }

void BKPageViewPart::SetActive(uint32_t flag)
{
    // Taken before the base call so that the old state is compared, and as truth values: going
    // from 1 to 2 is no change and sends no message.
    const bool changed = (active != 0) != (flag != 0);
    TKcViewIface::SetActive(flag);
    // Selected by the Select command the page is the current page alone: no tab is marked.
    if (changed && !(flag && selectingAlone))
        page->Book()->SendToViews(flag ? kBKMsgPageSelected : kBKMsgPageDeselected,
                                  reinterpret_cast<uintptr_t>(page));
}

uint32_t BKPageViewPart::ActivateByRecord(const uintptr_t*)
{
    page->Book()->anchor = page;
    selectingAlone = true;
    uint32_t activated = 0;
    // A failed activation must not leave selectingAlone set, or later selections of this page
    // would mark no tab. The error is therefore caught, the flag cleared and the code thrown
    // again.
    const TKCaught caught = TKCatch([&] { activated = Activate(page, 1, 1); });
    selectingAlone = false;
    if (caught) TKThrow(caught.code);
    return activated;
}

// A page that is already active returns at once and leaves the workbook's anchor alone. Otherwise
// the page becomes the anchor from which BKPageSelectClick extends the selection.
uint32_t BKPageViewPart::ActivateInFrameNow()
{
    if (active) return 1;
    BKcMViewDSet* book = page->Book();
    book->anchor = page;
    const uint32_t joined = ActivateInFrame(1);
    BKPageShowInView(page, kBKMsgShowObject, kTKUndoMode);
    book->SendToViews(kBKMsgPageSelected, reinterpret_cast<uintptr_t>(page));
    return joined;
}

TKcObject* BKPageViewPart::NewViewSet(uint16_t cleanupMode)
{
    return new (TKAllocType(cleanupMode), kTKGeneralPool) BKPageSelection(page->Book(), 0);
}

// The base is built with kTKModeBase added, and construction is reported here with the caller's
// own mode once the class tag is set.
BKPageSelection::BKPageSelection(BKcMViewDSet* workbook, uint16_t mode)
    : TKcViewDSet(workbook, mode | kTKModeBase), book(workbook)
{
    classTag = "BKSl";
    TKConstructed(static_cast<TKcViewDSet*>(this), mode);
}

void* BKPageSelection::CastTo(TKClassId id)
{
    if (id == kBKPageSelectionId) return this;
    // The cast comes before the conversion to void*, because the address of the TKcMemberIface
    // base need not be that of commandPart itself.
    if (id == kTKTraitPage) return static_cast<TKcMemberIface*>(&commandPart);
    return TKcViewDSet::CastTo(id);
}

void* BKPageSelection::QueryIface(TKClassId id)
{
    for (TKClassId own : kOwnInterfaces)
        if (id == own) return nullptr;
    return TKcViewDSet::QueryIface(id);
}

// Outside undo mode the object is freed within this call, so whoever lets go of the last reference
// must not use it afterwards.
void BKPageSelection::LastRelease(uint16_t mode)
{
    if (mode == kTKUndoMode)
        UndoableDelete();
    else
        delete this;
}

// Null when the member is not a page; callers skip such members.
BKcPage* BKPageSelection::Member(int32_t index)
{
    TKcObject* member = memberPart.At(index);
    return TKCastTo<BKcPage>(member, kBKcPageId);
}

// A write goes to the members in turn, except the hidden state, which is handled for the group: 1
// hides, any other number shows. A read takes the first page's value and compares the others with
// it. Values 5, 5, 7 give 5 with kTKValMixed set, and the search stops at the first difference. If
// the first member is not a page, the caller's value is not filled from it.
void BKPageSelection::Property(TKValue* value, uint32_t id, uint32_t mode)
{
    const int32_t count = MemberCount();
    if (mode != kRead) {
        if (id == kVRDPropPageHidden) {
            if (TKValueLong(value) == 1)
                HideAll();
            else
                ShowAll();
            return;
        }
        for (int32_t i = 0; i < count; ++i)
            if (BKcPage* page = Member(i)) BKPageProperty(page, value, id, mode);
        return;
    }
    if (BKcPage* first = Member(0)) BKPageProperty(first, value, id, kRead);
    for (int32_t i = 1; i < count; ++i) {
        BKcPage* page = Member(i);
        if (!page) continue;
        TKValue other;
        TKValueInitRecord(&other);
        BKPageProperty(page, &other, id, kRead);
        const bool same = SameValue(*value, other);
        // Cleared on every pass, after the comparison, since SameValue may still read its text.
        TKValueClear(&other);
        if (!same) {
            value->flags |= kTKValMixed;
            break;
        }
    }
}

void BKPageSelection::ShowAll()
{
    for (int32_t i = 0, n = MemberCount(); i < n; ++i)
        if (BKcPage* page = Member(i)) BKPageShowOperation(page);
}

// Both checks come before the first page is hidden.
void BKPageSelection::HideAll()
{
    const int32_t count = MemberCount();
    if (BKcPage* first = Member(0)) BKPageCheckPrintBusy(first, kBKErrPrintBusyHide);
    // The member count is held against all pages of the workbook: 3 of 3 meets the condition, 2 of
    // 3 does not.
    if (uint32_t(count) >= book->pageCount) TKReportError(kBKErrLastVisible, nullptr, nullptr, nullptr, 0, 0);
    bool hidden = false;
    BKcPage* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        BKcPage* page = Member(i);
        if (!page) continue;
        if (BKPageHide(page, true)) hidden = true;
        // Kept even if BKPageHide returned false, so the closing message names the last page
        // member, or null if there was none.
        last = page;
    }
    BKcViewDSet* current = book->currentView;
    // The shown page is looked up after the hiding, so it is the one the current pane has now.
    // BKPageFocusOther itself does nothing unless the page that had the active view is hidden.
    if (hidden && !view.IsActive() && current) {
        BKcPageViewData* shown = current->shown[current->currentPane];
        if (shown) BKPageFocusOther(shown->Page(), shown);
    }
    book->SendToViews(kBKMsgHideDone, reinterpret_cast<uintptr_t>(last));
}

void BKPageSelection::DeleteAll()
{
    // The pages are copied out first, because deleting them changes the member list that Member
    // reads.
    std::vector<BKcPage*> members;
    for (int32_t i = 0, n = MemberCount(); i < n; ++i)
        if (BKcPage* page = Member(i)) members.push_back(page);
    if (book->IsProtected()) TKReportError(kBKErrProtected, nullptr, nullptr, nullptr, 0, 0);
    if (!members.empty()) BKPageCheckPrintBusy(members.front(), kBKErrPrintBusyHide);
    if (members.size() >= book->pageCount) TKReportError(kBKErrOnlyPage, nullptr, nullptr, nullptr, 0, 0);
    BKcMViewDSet* workbook = book;
    workbook->PostNotice(kBKNoticeDeletingSelection, reinterpret_cast<uintptr_t>(this));
    // Held while its members go; letting go may delete it, so nothing of it is touched after.
    struct Hold {
        BKPageSelection* selection;
        ~Hold() { selection->Release(0); }
    } hold{this};
    // Balanced by the release in Hold, which also runs if a deletion throws. Being declared
    // earlier, hold is destroyed after frame, so the selection outlasts the whole undo step.
    AddRef(0);
    TKMarkScope frame;
    TKUndoBeginStep(0, kTKStepTransient, true);
    // Always the last remaining member, so the others keep their places until they go.
    for (auto it = members.rbegin(); it != members.rend(); ++it) workbook->DeleteChild(*it, kTKUndoMode);
    TKUndoEndStep();
}

void BKPageSelection::MoveOrCopy() { TKReportError(kBKErrSelectionMove, nullptr, nullptr, nullptr, 0, 0); }

void BKPageSelection::ShowFirst()
{
    // Undo mode applies only while undo recording is not suspended.
    if (BKcPage* first = Member(0))
        BKPageShowInView(first, kBKMsgSwitch, TKUndoIsSuspended() ? 0 : kTKUndoMode);
}

void BKSelectionCommands::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand) {
        // A call that is neither a command nor a get is treated as a write.
        selection->Property(call.value, call.id, call.reason == kTKCallGet ? kRead : 0);
        return;
    }
    switch (call.id) {
    case kBKCmdPageShow:
        selection->ShowAll();
        break;
    case kBKCmdPageHide:
        selection->HideAll();
        break;
    case kBKCmdPageDelete:
        // This command part is a member of the selection and may go with it, so nothing of either
        // may be used after the call.
        selection->DeleteAll();  // may delete the selection
        break;
    case kTKCmdPageMove:
    case kTKCmdPageCopy:
        selection->MoveOrCopy();
        break;
    default:
        break;
    }
}

// Null when the active object is not a page selection. The selection may belong to another
// workbook, so a caller working on one workbook has to compare its book, as BKPageSelectClick
// does.
BKPageSelection* BKActivePageSelection()
{
    TKcObject* active = TKAppActiveObject();
    return TKCastTo<BKPageSelection>(active, kBKPageSelectionId);
}
