// Range names as a person meets them: Edit > Range Names... names a range typed into the
// dialog and refuses a range that is none.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "cellengine/cedoc.h"
#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "dialogs/dialogs.h"
#include "framework/kernel/tkerror.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32input.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shworksheet.h"

#include <array>
#include <functional>
#include <string>

namespace {

class RoadRangeNames : public RoadTest {
protected:
    // The Edit menu's item picked by its key, the dialog it opens driven by the steps.
    void FromEditMenu(char item, const std::vector<Step>& steps)
    {
        W32QueueModalAction([item](HWND) {
            const char typed[2] = {char(item - 'A' + 'a'), 0};
            W32InputText(typed);
        });
        for (const Step& s : steps) W32QueueModalAction(s);
        Stroke('E', true);
        Turn();
    }
    // The sheet's cell pointer: its first and last column and row.
    std::array<uint32_t, 4> Selection()
    {
        SHWorksheetViewBase* view = SheetView(Workbook());
        if (!view || !view->worksheet) return {};
        const SHCellRange& p = view->worksheet->cellPointer;
        return {p.firstColumn, p.firstRow, p.lastColumn, p.lastRow};
    }
    std::string NameText(const char* name)
    {
        char text[kCERefTextRoom] = "";
        CEDocument* doc = CEGetActiveDoc();
        if (!doc || TKCatch([&] { CENameText(doc->folder, name, text, sizeof text); })) return {};
        return text;
    }
};

TEST_F(RoadRangeNames, ARangeNamedInTheDialogStandsForItsCells)
{
    ASSERT_TRUE(Start());
    FromEditMenu('N',
                 {TypeInto(kDLGRangeNameText, "Sales"), TypeInto(kDLGRangeNameRange, "B2..D4"), Press(1)});
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
    EXPECT_NE(NameText("Sales"), "") << "the name stands for a range";
    EXPECT_EQ(Selection(), (std::array<uint32_t, 4>{0, 0, 0, 0})) << "naming leaves the selection";
}

TEST_F(RoadRangeNames, ANameForNoRangeIsRefusedAndTheDialogStaysUntilCancelled)
{
    ASSERT_TRUE(Start());
    W32QueueMessageBoxAnswer(IDOK);
    FromEditMenu('N', {TypeInto(kDLGRangeNameText, "Costs"), TypeInto(kDLGRangeNameRange, "no such"),
                       Press(1), Press(2)});
    EXPECT_EQ(NameText("Costs"), "");
}

}  // namespace
