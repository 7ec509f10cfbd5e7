// A cell pane of the given class over the fixed layout, as the pane's own primary pane, with
// cells entered and aligned on its worksheet as commands and its whole picture painted anew.
#pragma once

#include "sheet/range/sheetrange.h"
#include "sheet/views/shcellpane.h"
#include "testsupport/views/pane_fixture.h"

#include <array>

template <class P>
class CellPaneTestOf : public PaneTestOf<P> {
protected:
    void SetUp() override
    {
        PaneTestOf<P>::SetUp();
        this->owner_.primary = this->pane_;
        doc_ = this->folder_->record;
    }
    // Text entered into a cell as one command; the pane lays the row out again.
    void Enter(uint16_t column, uint16_t row, const char* text)
    {
        SHcRange* r = SHRangeOver(doc_, std::array<uint16_t, 6>{column, row, 0, column, row, 0}.data(), 0);
        Command([&] { ASSERT_EQ(SHRangeEnterData(r, text, 0), 0u) << text; });
        delete r;
        this->pane_->rowLayout.stale = 1;
    }
    void Align(uint16_t column, uint16_t row, intptr_t align)
    {
        Command(
            [&] { this->ws_->renderer->RectOp(SHBlock(0, column, row, 0, column, row), kWsmAlign, align); });
    }
    ViewsPicture Paint()
    {
        this->pane_->InvalidateRect(nullptr, 0);
        return this->Capture();
    }

    CEDocument* doc_ = nullptr;
};
