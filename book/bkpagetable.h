// The undo record of the workbook's page table: entries opened for new pages or closed over
// a deleted one go back where they were, and the page count with them.
#pragma once

#include <cstdint>

class BKcMViewDSet;
class BKcPage;

enum : uint32_t {
    kBKTableGrow = 0x1,  // undo clears count entries from the source index
    kBKTableMove = 0x2,  // undo moves count entries from the source index to the destination
    kBKTableRestorePage = 0x4,  // undo puts the page back at the source index
};

struct BKPageTableRecord {
    BKcMViewDSet* book;
    uint32_t flags;
    uint32_t destination;
    uint32_t source;
    BKcPage* page;
    uint32_t count;
    uint32_t oldCount;
};

// Logs the record in the open undo step (nothing while the log is suspended).
void BKLogPageTable(const BKPageTableRecord& record);
