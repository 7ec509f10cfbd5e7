// The children of a workbook and of its pages as a data set walks them: the pages in tab
// order, and a page's content.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tkptrcell.h"

class BKcMViewDSet;
class BKcPage;

// Over the pages of a workbook (while it lives), in tab order at each step, so pages that
// come or go meanwhile are met where they stand.
class BKcBookChildIter final : public TKcDSetChildIter {
public:
    BKcBookChildIter(BKcMViewDSet* book, uint16_t filter, uint16_t mode);
    ~BKcBookChildIter() override;

private:
    TKcObject* NextChild() override;
    void Restart() override { index_ = 0; }
    TKPtrCell book_{};
    uint32_t index_ = 0;
};

// Over the content of a page (while the page lives).
class BKcPageChildIter final : public TKcDSetChildIter {
public:
    BKcPageChildIter(BKcPage* page, uint16_t filter, uint16_t mode);
    ~BKcPageChildIter() override;

private:
    TKcObject* NextChild() override;
    void Restart() override { given_ = false; }
    TKPtrCell page_{};
    bool given_ = false;
};
