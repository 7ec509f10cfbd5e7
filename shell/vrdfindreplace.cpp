// The find side of the SPELLFIND data set: iFind, iFindNext and iReplaceAllFromCurrent with
// the find test and its options, and the walk over the children of a data-set target.
#include "shell/vrdspellfind.h"

#include "framework/ids/ids.h"
#include "shell/vrddesktop.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmvdset.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktextsearch.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"

namespace {

constexpr TKCodePage kUiCodePage = 1;

TKcDSet* DSetOf(TKcObject* object) { return TKCastTo<TKcDSet>(object, kTKcDSetId); }

uint32_t Bit(bool on, uint32_t bit) { return on ? bit : 0; }

void ReportTextService(uint16_t status)
{
    if (status == kTKTextNoTable || status == kTKTextBadArgument)
        TKReportError(kSPErrTextService, nullptr, nullptr, nullptr, 0, 0);
}

// Asked of the child or the nearest owner that is a page: a hidden page's children are passed over.
bool OnHiddenPage(TKcObject* child)
{
    for (TKcNRoot* o = TKCastTo<TKcNRoot>(child, kTKcNRootId); o; o = o->owner) {
        if (!o->CastTo(kTKTraitPage)) continue;
        uintptr_t hidden = 0;
        TKCatch([&] { hidden = VRDGetPropertyText(o, 0, kVRDPropPageHidden); });
        return hidden != 0;
    }
    return false;
}

}  // namespace

SPcChildWalk::SPcChildWalk(TKcDSet* set)
    : set_(set), children_(set->NewChildIterator(kTKIterLeaves | kTKIterDSets | kTKIterDescend))
{
    TKPtrAssign(&setCell_, set);
    ViewWindow(set, nullptr, [&](HWND window) { return (window_ = window) != 0; });
}

SPcChildWalk::~SPcChildWalk()
{
    delete children_;
    TKPtrHolderDtor(&setCell_, 0);
}

TKcObject* SPcChildWalk::Next()
{
    if (!setCell_.object || !children_) return nullptr;
    if (started_) return children_->Next();
    started_ = true;
    return children_->First();
}

bool SPcChildWalk::Shown(TKcObject* child) const
{
    return !window_ || ViewWindow(child, set_, [&](HWND window) { return window == window_; });
}

template <typename F>
bool SPcChildWalk::ViewWindow(TKcObject* object, TKcNRoot* stop, F&& test)
{
    for (TKcNRoot* o = TKCastTo<TKcNRoot>(object, kTKcNRootId); o; o = o->owner) {
        auto* model = TKCastTo<TKcMViewDSet>(o, kTKcMViewDSetId);
        for (TKListLink* l = model ? model->views.First() : nullptr; l && l->object; l = l->next)
            if (auto* view = TKCastTo<TKcViewData>(l->object, kTKcViewDataId))
                for (TKcViewPart* part : view->parts)
                    if (TKcWindow* top = part ? TKGetTopLevelWindow(part->served) : nullptr;
                        top && test(top->nativeWindow))
                        return true;
        if (o == stop) break;
    }
    return false;
}

void SPcSpellFindDSet::ReadOptions()
{
    auto on = [&](uint32_t preference) { return SPPreference(this, preference) != 0; };
    kindSet = Bit(on(kVRDPrefSearchLabels), kSPKindLabels) |
              Bit(on(kVRDPrefSearchFormulas), kSPKindFormulas) | Bit(on(kVRDPrefSearchValues), kSPKindValues);
    matchFlags = uint16_t(
        Bit(on(kVRDPrefMatchCase), kSPMatchCase) | Bit(on(kVRDPrefMatchPitch), kSPMatchPitch) |
        Bit(!on(kVRDPrefMatchKatakana), kSPKatakanaFree) | Bit(!on(kVRDPrefMatchAccent), kSPAccentFree));
    searchText = SPPreferenceText(this, kVRDPrefSearchString);
    replaceText = SPPreferenceText(this, kVRDPrefReplaceString);
}

uint32_t SPcSpellFindDSet::FoldFlags() const
{
    if (currentKind == kSPKindFormulas) return 0;  // formulas are compared leniently
    return Bit(matchFlags & kSPMatchCase, kTKFoldKeepCase) |
           Bit(!(matchFlags & kSPAccentFree), kTKFoldKeepAccents) |
           Bit(!(matchFlags & kSPMatchPitch), kTKFoldWidth) |
           Bit(matchFlags & kSPKatakanaFree, kTKFoldGroup10Accents);
}

bool SPcSpellFindDSet::FindTest()
{
    // An empty search text matches nowhere (it would match at every place without moving).
    if (searchText.empty() || position > itemText.size()) return false;
    const uint32_t flags = FoldFlags();
    const char* start = itemText.c_str() + position;
    if (currentKind == kSPKindValues) {
        // A value matches only as a whole.
        int sign = 1;
        const uint16_t status =
            TKStrCompareByChar(itemText.c_str(), -1, searchText.c_str(), -1, &sign, flags, kUiCodePage);
        ReportTextService(status);
        if (position != 0 || status != kTKTextDone || sign != 0) return false;
    } else {
        const uint16_t status = TKStrFind(&start, -1, searchText.c_str(), -1, flags, kUiCodePage);
        ReportTextService(status);
        if (status != kTKTextDone) return false;
        position = size_t(start - itemText.c_str());
    }
    // The match's bytes in the item, which folding may make differ from the search text's.
    const char* end = start;
    TKMatchWildRecord match{&end, -1, searchText.c_str(), -1, 0, flags, kUiCodePage};
    const uint16_t status = TKStrMatchWild(&match);
    if (status != kTKTextDone && status != kTKTextNotFound)
        TKReportError(kSPErrTextService, nullptr, nullptr, nullptr, 0, 0);
    matchLength = uint32_t(end > start ? end - start : searchText.size());
    return true;
}

bool SPcSpellFindDSet::NextChild()
{
    for (TKcObject* child = childWalk ? childWalk->Next() : nullptr; child; child = childWalk->Next()) {
        if (!childWalk->Shown(child) || OnHiddenPage(child)) continue;
        if (SetTarget(child) && Begin()) return true;
    }
    target = nullptr;
    return false;
}

bool SPcSpellFindDSet::TakeTarget(TKcObject* object)
{
    const bool own = SetTarget(object);
    if (TKcDSet* set = DSetOf(object)) childWalk = std::make_unique<SPcChildWalk>(set);
    return own;
}

bool SPcSpellFindDSet::BeginItems(bool own) { return (own && Begin()) || NextChild(); }

bool SPcSpellFindDSet::Find(TKcObject* object, bool select)
{
    ResetEngine();
    const bool own = TakeTarget(object);
    if (!(state & kSPMainOpen)) ReadOptions();
    ResetKind();
    state |= kSPFindMode;
    if (!kindSet) {
        TKReportError(kSPInfoNoKind, nullptr, nullptr, nullptr, 0, 0);
        return false;
    }
    const bool found = BeginItems(own) && Walk(&SPcSpellFindDSet::FindTest, select);
    if (!found) TKReportError(kSPInfoNotFound, nullptr, nullptr, nullptr, 0, 0);
    return found;
}

bool SPcSpellFindDSet::FindAfterMatch(bool select)
{
    if (position != std::string::npos)
        position += (state & kSPJustReplaced) ? replaceText.size() : matchLength;
    return Walk(&SPcSpellFindDSet::FindTest, select);
}

bool SPcSpellFindDSet::FindNext(bool select)
{
    if (!Target()) return false;
    const bool found = FindAfterMatch(select);
    if (!found) TKReportError(kSPInfoNoMore, nullptr, nullptr, nullptr, 0, 0);
    return found;
}

void SPcSpellFindDSet::ReplaceAllFromCurrent()
{
    if (!Target() || position == std::string::npos) return;
    do Replace();
    while (FindAfterMatch(false));
}
