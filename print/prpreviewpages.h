// The pages of a preview: the page range the division left, the page shown, and the list of
// page numbers that the preview's page control offers, its shown page marked.
#pragma once

#include <cstdint>

class TKCollection;

// The page-number list holds at most so many numbers.
constexpr int32_t kPRPageListMax = 32765;

struct PRPreviewPages {
    int32_t pageCount = 0;  // 0 when nothing is to print
    int32_t firstPage = 1, lastPage = 0;
    int32_t current = 1;
};

enum class PRPageTurn { First, Previous, Next, Last };

// Turns to the first, previous, next or last page of the range: true when the shown page
// changed, so that the views are told; on the first or last page a turn past it does nothing.
bool PRPreviewTurn(PRPreviewPages* pages, PRPageTurn turn);
// A page number typed into the page control, read as a decimal number and clamped to the
// range (anything else counts as 0): the first page for 0, the last for one past it.
void PRPreviewSetPageText(PRPreviewPages* pages, const char* text);
// The shown page as the status gives it: 1 for none, at most the page count.
int32_t PRPreviewStatusPage(const PRPreviewPages& pages);
// Brings the list of page numbers "1", "2", ... up to the page count (at most 32765): filled
// afresh when empty, else grown or cut from its last number; the shown page's item marked and
// every other unmarked.
void PRPreviewPageList(TKCollection* list, const PRPreviewPages& pages);
