// Pages copied and moved: a new page at the place asked, the cells carried over, the name
// given (copy numbers for a copy), and on a move the source page deleted.
#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bknameidx.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "core/cellmgr/cmsheetname.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"

#include <cstring>
#include <string>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr uint32_t kNothingDone = 0x20001;
constexpr size_t kNameBytes = kBKMaxNameBytes + 1;  // with the terminator

struct CopyRecord {
    BKcPage* page;
    BKcPage* target;
    uint32_t copy;
};

// The text without its last character (cut at a character boundary).
void DropLastChar(std::string* text)
{
    const char* start = text->c_str();
    const char* end = start + text->size();
    if (TKStrBackChar(&end, start, kUiCodePage) == 0) {
        TKReportError(kBKErrNameStep, nullptr, nullptr, nullptr, 0, 0);
    }
    text->resize(size_t(end - start));
}

// The base shortened by whole characters until "_", digits and the terminator fit.
void FitBase(std::string* base, size_t digits)
{
    while (!base->empty() && base->size() + 1 + digits + 1 > kNameBytes) DropLastChar(base);
}

// The source's name with its copy number cut off: the base (without "_"), the digits cut.
std::string CopyBase(const std::string& name, size_t* digits)
{
    *digits = 0;
    size_t end = name.size();
    while (end > 0 && *digits < 3 && name[end - 1] >= '0' && name[end - 1] <= '9') {
        --end;
        ++*digits;
    }
    if (name.size() > 2 && *digits && end > 0 && name[end - 1] == '_') return name.substr(0, end - 1);
    *digits = 0;
    return name;
}

// Names the new page after its copied source: the first free "base_n", n from 2 on.
void NameCopy(BKcPage* page, const std::string& source)
{
    size_t cut = 0;
    std::string base = CopyBase(source, &cut);
    uint32_t number = 2;
    if (source.size() == kBKMaxNameBytes && cut == 2) number = 10;
    if (source.size() == kBKMaxNameBytes && cut == 3) number = 100;
    BKcNameIDX* names = page->Book()->NameIndex();
    for (;; ++number) {
        std::string digits = std::to_string(number);
        FitBase(&base, digits.size());
        std::string candidate = base + "_" + digits;
        if (names && !names->IsNameFree(candidate.c_str())) continue;
        BKContentSetName(page->content, candidate.c_str());
        BKPageStoreName(page, candidate.c_str(), kTKUndoMode);
        return;
    }
}

std::string DefaultName(BKcPage* page)
{
    char buffer[kNameBytes] = {};
    BKPageContentName(page, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

void BKPageNameCopy(BKcPage* page, BKcPage* source, bool copy)
{
    char own[kNameBytes] = {};
    source->GetName(own, sizeof own);
    const std::string name = *own ? std::string(own) : DefaultName(source);
    if (copy) {
        BKContentSetName(page->content, nullptr);
        BKPageStoreName(page, DefaultName(page).c_str(), kTKUndoMode);
        NameCopy(page, name);
    } else if (CMIsSheetLetters(name.c_str())) {
        BKPageStoreName(page, DefaultName(page).c_str(), kTKUndoMode);
    } else {
        // The source gives its name up first: no two sheets of a file share one.
        BKContentSetName(source->content, nullptr);
        BKPageStoreName(source, DefaultName(source).c_str(), kTKUndoMode);
        BKContentSetName(page->content, name.c_str());
        BKPageStoreName(page, name.c_str(), kTKUndoMode);
    }
    page->Book()->SendToViews(kBKMsgPageRenamed, reinterpret_cast<uintptr_t>(page));
}

BKcPage* BKPageCopyMove(BKcPage* page, bool copy, BKPageRequest* request)
{
    BKcMViewDSet* book = page->Book();
    if (book->IsProtected()) TKReportError(kBKErrProtected, nullptr, nullptr, nullptr, 0, 0);
    if (page->flags & kBKPageHidden) TKReportError(kBKErrHiddenPage, nullptr, nullptr, nullptr, 0, 0);
    BKcPage* target = request->target;
    if (!target && book->currentView) target = BookGetCurrentSheet(book->currentView);
    const uint32_t placement = request->placement;
    const bool placed = placement == kBKAtStart || placement == kBKAtEnd;
    if (!copy && !placed && target == page) {
        request->resultFlags = kNothingDone;
        return nullptr;
    }
    if (target && target->Book() != book) TKReportError(kBKErrOtherDocument, nullptr, nullptr, nullptr, 0, 0);
    BKPageCheckPrintBusy(page, kBKErrPrintBusyCopy);
    if (book->pageCount >= kBKMaxPages) TKReportError(kBKErrTooManyPages, nullptr, nullptr, nullptr, 0, 0);

    CopyRecord record{page, target, copy ? 1u : 0u};
    book->PostNotice(kBKNoticeCopying, reinterpret_cast<uintptr_t>(&record));
    BKcPage* made = BKInsertPages(book, kSHcMVDSId, placement, target, nullptr, 1, false);
    if (!made) return nullptr;
    const uint32_t from = BKPageIndex(book, page), to = BKPageIndex(book, made);
    if (copy)
        BKDocCopySheetCells(book, from, to);
    else
        BKDocMoveSheetCells(book, from, to);
    BKPageNameCopy(made, page, copy);
    if (!copy) book->DeleteChild(page, kTKUndoMode);
    BKPageShowInView(made, kBKMsgSwitch, kTKUndoMode);
    book->PostNotice(kBKNoticeCopied, reinterpret_cast<uintptr_t>(made));
    return made;
}
