// The file index's filtered iterators, its counts and its lookup of an open file by name.
#include "shell/vrdfileindex.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocfile.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknameindex.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"

#include <cstdio>

namespace {

// Walks the list of open documents, either filtered by window or in search of a name.
// VRDcFileIndexIter wraps the plain list iterator: each of its four moves steps the base and
// repeats until Accepts agrees or the list ends. VRDFileIndexCount runs such an iterator from end
// to end. VRDFileIndexFindFile uses the unfiltered base iterator instead, so it also finds
// documents without a visible window.
constexpr TKCodePage kInterfaceCodePage = 1;

TKcWindow* TopWindowOf(TKcObject* document)
{
    TKcWindow* window = VRDDocFirstWindow(document);
    return window ? TKGetTopLevelWindow(window) : nullptr;
}

// A container view whose window is shown.
bool HasVisibleWindow(VRDcCNVardle* doc)
{
    // A link without an object ends the walk, just as the end of the list does. Views that are not
    // of the wanted class, or have no frame, are passed over.
    for (TKListLink* l = doc->views.First(); l && l->object; l = l->next) {
        auto* view = TKCastTo<VRDcCNVDS>(l->object, kVRDcCNVDSId);
        if (view && view->frame && view->frame->Visible()) return true;
    }
    return false;
}

bool SameText(const char* a, const char* b)
{
    // Starts at 1, so a comparison that leaves the sign unset counts as different.
    int sign = 1;
    return TKStrCompareByChar(a, -1, b, -1, &sign, 0, kInterfaceCodePage) == kTKTextDone && sign == 0;
}

}  // namespace

// Dereferences index at once, so the null checks of VRDFileIndexIter must come first. currentTop
// is taken once here: if another document becomes active during the walk, the filter stays with
// the old window.
VRDcFileIndexIter::VRDcFileIndexIter(TKcNameIndexObj* index, uint8_t iterMode, uint16_t allocMode)
    : TKcListIter(index->entries, kTKModeBase), mode(iterMode), currentTop(nullptr)
{
    if (VRDcAppl* app = VRDGetApp())
        if (TKcObject* active = TKAppGetActiveDocument(app)) currentTop = TopWindowOf(active);
    TKConstructed(this, allocMode);
}

bool VRDcFileIndexIter::Accepts(TKcObject* object)
{
    // Answers before the cast, so this mode also lets through entries that are not worksheet
    // documents and those without a window.
    if (mode == kVRDFileIterAll) return true;
    auto* doc = TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId);
    if (!doc) return false;
    TKcWindow* top = TopWindowOf(doc);
    if (!top) return false;
    if (mode == kVRDFileIterMdi) {
        // Any mode other than all and multiple-document is treated as the current window. With no
        // active document currentTop is null, and since top is not null here, nothing is accepted.
        TKcAppViewData* view = TKGetAppViewData(top);
        if (!view || view->GetClassId() != kTKcAppMDIViewDataId) return false;
    } else if (top != currentTop) {
        return false;
    }
    return HasVisibleWindow(doc);
}

TKcObject* VRDcFileIndexIter::First()
{
    // The base class is named explicitly here and in the other moves; a plain call would enter the
    // override again.
    TKcObject* at = TKcListIter::First(0);
    while (at && !Accepts(at)) at = TKcListIter::Next();
    return at;
}

TKcObject* VRDcFileIndexIter::Last()
{
    TKcObject* at = TKcListIter::Last();
    while (at && !Accepts(at)) at = TKcListIter::Prev();
    return at;
}

TKcObject* VRDcFileIndexIter::Next()
{
    TKcObject* at = TKcListIter::Next();
    while (at && !Accepts(at)) at = TKcListIter::Next();
    return at;
}

TKcObject* VRDcFileIndexIter::Prev()
{
    TKcObject* at = TKcListIter::Prev();
    while (at && !Accepts(at)) at = TKcListIter::Prev();
    return at;
}

VRDcFileIndexIter* VRDFileIndexIter(TKcNameIndexObj* index, uint8_t mode)
{
    if (!index || !index->entries) return nullptr;
    return new (kTKAllocUnmanaged, kTKObjectsPool) VRDcFileIndexIter(index, mode, kTKAllocUnmanaged);
}

uint32_t VRDFileIndexCount(TKcNameIndexObj* index, uint8_t mode)
{
    VRDcFileIndexIter* iter = VRDFileIndexIter(index, mode);
    if (!iter) return 0;
    uint32_t count = 0;
    // The count comes from a full walk, so it costs one Accepts call per entry and describes the
    // windows as they are at this moment.
    for (TKcObject* at = iter->First(); at; at = iter->Next()) ++count;
    delete iter;
    return count;
}

TKcObject* VRDFileIndexFindFile(TKcNameIndexObj* index, const char* text, uint32_t a, uint32_t* outFlag)
{
    if (outFlag) *outFlag = 0;
    if (!index || !index->entries || !text) return nullptr;
    // Must be released on each way out; the loop below therefore ends through found instead of
    // returning.
    VRDFileName* wanted = VRDNewFileNameWith(text, kVRDParseAll & ~kVRDParseExtension);
    // What the text itself held, not what the completion added.
    const uint32_t parts = (wanted->drive.given ? 1u : 0) | (wanted->directory.given ? 2u : 0) |
                           (wanted->name.present && wanted->name.length ? 4u : 0) |
                           (wanted->extension.present ? 8u : 0);
    // A name with a drive or directory is compared as a path. With a name "b" and extension "x",
    // "b.x" gives parts 12 and compares with extensions, and "b" gives 4 and compares without. A
    // directory alone has no bit 4 and matches nothing.
    const bool asPath = (parts & 0x3) && (parts & 0x4);
    const bool withExtension = parts & 0x8;
    char bare[kVRDPathBuffer] = {};
    if (!asPath)
        std::snprintf(bare, sizeof bare, "%s",
                      withExtension ? wanted->GetNameWithExtension() : wanted->GetName());
    TKcObject* found = nullptr;
    TKcListIter walk(index->entries, 0);
    // The loop stops at the first match, so when two entries share a bare name the one nearer the
    // head of the list wins.
    for (TKcObject* at = walk.First(0); at && !found; at = walk.TKcListIter::Next()) {
        VRDFileName* name = VRDDocGetFileName(at);
        if (!name) continue;
        if (asPath) {
            // Only the answer 1 counts as the same file; a plain truth test would accept other
            // nonzero answers too.
            if (wanted->Compare(name, a) == 1) found = at;
        } else if (parts & 0x4) {
            if (SameText(bare, withExtension ? name->GetNameWithExtension() : name->GetName())) found = at;
        }
    }
    VRDFileNameDtor(wanted, 1);
    return found;
}
