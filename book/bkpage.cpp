// The page object: its construction and release, its content, and its name with the rules of
// default, stored and user-given names.
#include "book/bkpage.h"

#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bknameidx.h"
#include "book/bkview.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

constexpr TKCodePage kUiCodePage = 1;
// Room for the longest name and its terminator: 15 bytes and one, 16 in all.
constexpr size_t kNameBuffer = kBKMaxNameBytes + 1;

bool SameIgnoringCase(const char* a, const char* b)
{
    int sign = 1;
    // A null on either side counts as different, and so does a comparison that does not finish.
    return a && b && TKStrCompareByChar(a, -1, b, -1, &sign, 0, kUiCodePage) == kTKTextDone && sign == 0;
}

uint32_t CharCount(const char* text, int32_t bytes)
{
    TKCharCountRecord r{text, bytes, 0, kUiCodePage};
    TKStrCharCount(&r);
    return r.count;
}

// The page keeps its own copy of the name; the old one is freed with the undo step.
void KeepCopy(BKcPage* page, const char* name, uint16_t zone)
{
    char* old = page->name;
    TKUndoSaveWord(&page->name, zone);
    // The copy is made before the old name is freed, so the caller may pass the page's present
    // name. Only the pointer was saved for undo, not the text behind it.
    page->name = TKStrDupIn(kTKGeneralPool, 0, zone == kTKUndoMode ? kTKCleanupUndo : 0, name);
    if (!old) return;
    // The undo step needs the old text to give the name back, so the log takes charge of freeing
    // it. Outside undo, or while undo is suspended, it is freed at once.
    if (zone == kTKUndoMode && !TKUndoIsSuspended())
        TKUndoFree(old, zone);
    else
        TKMemFree(old);
}

// The page enters its workbook's index unless it is there.
void EnterIndex(BKcPage* page, uint16_t zone)
{
    BKcNameIDX* names = page->Book()->NameIndex();
    // The first call only looks the page up; a renamed page keeps the entry it has and gets no
    // second one.
    if (names && !names->GetEntry(page, 0, 0)) names->GetEntry(page, kTKEntryAdd, zone);
}

}  // namespace

BKcPage::BKcPage(BookTool* tool, BKcMViewDSet* book, uint16_t mode)
    : TKcMViewDSet(reinterpret_cast<uintptr_t>(tool), book, kTKModeBase)
{
    classTag = "BKPg";
    TKConstructed(static_cast<TKcMViewDSet*>(this), mode);
}

BKcPage::~BKcPage()
{
    // UndoableDelete has set the flag already when it ran, so the name, index entry and content
    // are not released twice. Zone 0 releases them outright.
    if (!(flags & kBKPageReleased)) BKPageRelease(this, 0);
}

void BKcPage::UndoableDelete()
{
    // A selected page stops being the active view before it goes, so that the selection
    // keeps no reference the undo log would have to give back.
    viewPart.ReleaseUndoable();
    // The release reaches the index through the workbook, so it comes before the base class
    // deletes the page.
    BKPageRelease(this, kTKUndoMode);
    TKcLinkIface::Disconnect();
    TKcMViewDSet::UndoableDelete();
}

void* BKcPage::CastTo(TKClassId id)
{
    if (id == kBKcPageId) return this;
    // The result is a bare void pointer, so each cast must pick the exact part the caller will
    // read it as; the link part does not start where the page does.
    if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
    if (id == kTKTraitViewIface || id == kTKIfaceView) return static_cast<TKcViewIface*>(&viewPart);
    if (id == kTKTraitPage) return static_cast<TKcMemberIface*>(&commandPart);
    return TKcMViewDSet::CastTo(id);
}

void* BKcPage::QueryIface(TKClassId id)
{
    // The page answers first, so the content is asked only for what the page itself does not
    // offer.
    if (void* own = CastTo(id)) return own;
    return content ? content->QueryIface(id) : nullptr;
}

// The cast is unchecked: a page must be owned by a workbook.
BKcMViewDSet* BKcPage::Book() const { return static_cast<BKcMViewDSet*>(static_cast<TKcObject*>(owner)); }

void BKcPage::SetName(const char* text) { BKPageRename(this, text); }

void BKcPage::GetName(char* buffer, size_t size)
{
    if (!size) return;
    char* out = buffer;
    TKCopyTruncatedRecord r{name ? name : "", -1, &out, uint32_t(size), 0, kUiCodePage};
    TKStrCopyTruncated(&r);
}

bool BKcPage::MatchName(const char* text, const char** rest)
{
    *rest = nullptr;
    if (!HasName() || !text) return false;
    // Lengths are counted in characters, not bytes, as the skip and the comparison below take
    // them.
    const uint32_t chars = CharCount(name, -1);
    const char* after = text;
    uint32_t bytes = 0;
    if (TKStrSkipChars(&after, -1, chars, &bytes, kUiCodePage) != kTKTextDone) return false;
    int sign = 1;
    if (TKStrCompareByChar(text, int32_t(chars), name, int32_t(chars), &sign, 0, kUiCodePage) !=
            kTKTextDone ||
        sign)
        return false;
    // The character after the name decides. For a page named Q1, "Q1" matches with rest null,
    // "Q1.A" matches with rest at "A", and "Q10" fails on its "0".
    if (!*after) return true;
    if (*after == '.') {
        *rest = after + 1;
        return true;
    }
    if (*after != ':') return false;
    // A name qualified with the page-name index's own name.
    TKcNameIndex* names = GetNameIndex();
    const char* own = names ? names->GetEntryName(0) : nullptr;
    if (!own) return false;
    const uint32_t ownChars = CharCount(own, -1);
    const char* end = after + 1;
    if (TKStrSkipChars(&end, -1, ownChars, &bytes, kUiCodePage) != kTKTextDone) return false;
    if (TKStrCompareByChar(after + 1, int32_t(ownChars), own, int32_t(ownChars), &sign, 0, kUiCodePage) !=
            kTKTextDone ||
        sign)
        return false;
    // After the index's name only the end of the text or a '.' is accepted; a longer word there is
    // no match.
    if (!*end) return true;
    if (*end != '.') return false;
    *rest = end + 1;
    return true;
}

TKcNameIndex* BKcPage::GetNameIndex() { return Book()->NameIndex(); }

TKcNRoot* BKcPage::FindChildByName(const char* path)
{
    auto* root = TKCastTo<TKcNRoot>(content, kTKcNRootId);
    if (!root) return nullptr;
    const char* rest = nullptr;
    // A rest means the path goes on below the content, so the whole path is handed to the
    // content's own search instead.
    if (root->MatchName(path, &rest) && !rest) return root;
    return root->IsDSet() ? static_cast<TKcDSet*>(root)->FindChildByName(path) : nullptr;
}

void BKcPage::DeleteChild(TKcObject* child, uint16_t mode)
{
    if (child == content) {
        // The page lets go of its pointer before the content is deleted, and the saved word brings
        // it back on undo.
        TKUndoSaveWord(&content, mode);
        content = nullptr;
    }
    TKObjectDelete(this, child, mode);
}

bool BKIsColumnLetters(const char* text)
{
    auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (!text || !capital(text[0])) return false;
    if (!text[1]) return true;
    // The letters are read as base 26 digits with A as 1. "IV" gives 9 * 26 + 22 = 256, the last
    // column; "IW" gives 257 and is refused. A third letter is refused too.
    return capital(text[1]) && !text[2] && (text[0] - 64) * 26 + (text[1] - 64) <= 256;
}

TKcObject* BKPageCreateContent(BKcPage* page, TKClassId classId, uint16_t zone)
{
    // Content that exists is returned as it is, even when its class is not the one asked for.
    if (page->content) return page->content;
    TKUndoSaveWord(&page->contentClass, zone);
    page->contentClass = classId;
    TKcObject* made = TKCreateByClassId(classId, page, 0, nullptr, true);
    if (!made) TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
    TKUndoSaveWord(&page->content, zone);
    page->content = made;
    return made;
}

void BKPageContentName(BKcPage* page, char* buffer, size_t size)
{
    BKContentName(page->content, buffer, size);
}

void BKPageSetName(BKcPage* page, const char* name, uint16_t zone)
{
    // A name such as "B" is kept by the page alone, and the content is not told of it.
    if (!BKIsColumnLetters(name)) BKContentSetName(page->content, name);
    KeepCopy(page, name, zone);
    EnterIndex(page, zone);
}

void BKPageStoreName(BKcPage* page, const char* name, uint16_t zone)
{
    if (page->name && SameIgnoringCase(page->name, name)) return;
    KeepCopy(page, name, zone);
    EnterIndex(page, zone);
    page->PostNotice(TKNoticeRenamed, reinterpret_cast<uintptr_t>(page));
}

void BKPageRename(BKcPage* page, const char* name)
{
    BKcMViewDSet* book = page->Book();
    if (book->IsProtected()) TKReportError(kBKErrProtected, nullptr, nullptr, nullptr, 0, 0);
    if (!name || !*name) TKReportError(kBKErrEmptyName, nullptr, nullptr, nullptr, 0, 0);
    // The content goes first because it may refuse the name by raising an error; the page's own
    // name is then still untouched.
    BKContentSetName(page->content, name);
    BKPageStoreName(page, name, kTKUndoMode);
    book->SendToViews(kBKMsgPageRenamed, reinterpret_cast<uintptr_t>(page));
}

void BKPageSetNameProperty(BKcPage* page, const char* text)
{
    BKcMViewDSet* book = page->Book();
    // Unlike BKPageRename, the property ignores a protected workbook without an error.
    if (book->IsProtected() || !text) return;
    TKStrSkipBlanks(&text, kUiCodePage);
    if (std::strlen(text) + 1 > kNameBuffer) return;
    // A page given the name it already has leaves here, before the index is asked whether that
    // name is free.
    if (page->name && SameIgnoringCase(page->name, text)) return;
    BKcNameIDX* names = book->NameIndex();
    if (*text && names && !names->IsNameFree(text))
        TKReportError(kTKErrNameTaken, text, nullptr, nullptr, 0, 0);
    BKContentSetName(page->content, text);
    // The content has the new name by now, so for an empty text the default can be read back from
    // it. The length test above keeps a given text within the buffer.
    char now[kNameBuffer] = {};
    if (*text)
        std::strcpy(now, text);
    else
        BKPageContentName(page, now, sizeof now);
    BKPageStoreName(page, now, kTKUndoMode);
    book->SendToViews(kBKMsgPageRenamed, reinterpret_cast<uintptr_t>(page));
}

void BKPageRefreshNames(BKcPage* page, BKcPage* stop, bool quiet)
{
    BKcMViewDSet* book = page->Book();
    const uint32_t last = BKPageIndex(book, page), first = BKPageIndex(book, stop);
    // Runs backwards with both ends included: page at 4 and stop at 2 visits 4, 3, 2. The test
    // comes before the decrement, so index 0 is visited and ends the loop. A page that lies before
    // stop visits nothing.
    for (uint32_t i = last + 1; i-- > first;) {
        BKcPage* at = book->pages[i];
        if (at->contentClass != page->contentClass) continue;
        char now[kNameBuffer] = {};
        BKPageContentName(at, now, sizeof now);
        if (!*now || (at->name && std::strcmp(at->name, now) == 0)) continue;
        BKPageStoreName(at, now, kTKUndoMode);
        // Quiet holds back only this message to the views; BKPageStoreName still posts its own
        // notice to the page's dependants.
        if (!quiet) book->SendToViews(kBKMsgPageRenamed, reinterpret_cast<uintptr_t>(at));
    }
}

void BKPageRelease(BKcPage* page, uint16_t zone)
{
    // The index may be null, and then there is no entry to remove.
    if (BKcNameIDX* names = page->Book()->NameIndex()) names->GetEntry(page, kTKEntryRemove, zone);
    if (page->name) {
        char* old = page->name;
        TKUndoSaveWord(&page->name, zone);
        page->name = nullptr;
        if (zone == kTKUndoMode && !TKUndoIsSuspended())
            TKUndoFree(old, zone);
        else
            TKMemFree(old);
    }
    // In any other zone the content stays attached, though the name is gone and the page is marked
    // released.
    if (page->content && (zone == 0 || zone == kTKUndoMode)) page->DeleteChild(page->content, zone);
    // The flags are saved before the mark is set, so undoing a delete also clears the mark and the
    // page can be released again later.
    TKUndoSaveWord(&page->flags, zone);
    page->flags |= kBKPageReleased;
}

void BKPageShowInView(BKcPage* page, uint32_t notice, uint16_t zone)
{
    BKcMViewDSet* book = page->Book();
    BKcViewDSet* view = book->currentView;
    // Without a current view the first in the list stands in; a workbook with no views is left as
    // it is.
    if (!view && !book->views.Empty())
        view = static_cast<BKcViewDSet*>(book->views.First()->object->CastTo(kBKcViewDSetId));
    if (view) BKSwitchPage(view, page, notice, zone);
}
