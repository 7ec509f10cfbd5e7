// The dialogs of names and choices, one table: each row readies the workbook, opens a dialog
// by its id, drives it as a person would and reads what it did: what it pasted or cleared,
// the dialog it led to, the view it held while pointing, the entry or sheets chosen.
#include "road_dialog_steps.h"
#include "road_fixture.h"

#include "book/bkpage.h"
#include "cellengine/cecellvalue.h"
#include "dialogs/dialogs.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwrgedit.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32msgbox.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"
#include "sheet/views/shviewpointing.h"
#include "shell/vrdsystemtool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the steps read while the dialog was open.
struct Seen {
    std::map<int, std::string> texts;
    std::map<int, std::vector<std::string>> lists;
    bool pointing = false;
};

std::string ControlText(HWND dialog, int id)
{
    char text[128] = {};
    GetWindowTextA(GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

// The text a control shows, kept under the key (its id unless told).
Step ReadText(int id, Seen* seen, int key = 0)
{
    return [id, seen, key](HWND dialog) { seen->texts[key ? key : id] = ControlText(dialog, id); };
}

// The entries a list shows, by their texts.
Step ReadList(int id, Seen* seen)
{
    return [id, seen](HWND dialog) {
        HWND box = GetDlgItem(dialog, id);
        std::vector<std::string>& out = seen->lists[id];
        out.clear();
        const LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[128] = {};
            SendMessageA(box, LB_GETTEXT, WPARAM(i), LPARAM(text));
            out.push_back(text);
        }
    };
}

// The text of the entry a list has chosen, kept under the key.
Step ReadChosen(int id, Seen* seen, int key)
{
    return [id, seen, key](HWND dialog) {
        HWND box = GetDlgItem(dialog, id);
        char text[128] = {};
        const LRESULT at = SendMessageA(box, LB_GETCURSEL, 0, 0);
        if (at >= 0) SendMessageA(box, LB_GETTEXT, WPARAM(at), LPARAM(text));
        seen->texts[key] = text;
    };
}

// A click on the entry of a list that shows the text.
Step Pick(int id, const char* text)
{
    return [id, text](HWND dialog) {
        HWND box = GetDlgItem(dialog, id);
        const LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char shown[128] = {};
            SendMessageA(box, LB_GETTEXT, WPARAM(i), LPARAM(shown));
            if (std::string(shown) == text) {
                SendMessageA(box, LB_SETCURSEL, WPARAM(i), 0);
                SendMessageA(box, LB_SETSEL, TRUE, LPARAM(i));
            }
        }
        SendMessageA(dialog, WM_COMMAND, WPARAM(uint32_t(id) | (LBN_SELCHANGE << 16)), LPARAM(box));
    };
}

Step ReadPointing(Seen* seen)
{
    return [seen](HWND) {
        seen->pointing = SHViewPointing(SHWorksheetViewOf(SHGetSheetTool()->activeSheetView));
    };
}

class RoadChoices;

struct ChoiceRow {
    const char* name;
    void (*arrange)(RoadChoices&);  // null: the workbook as it starts
    uint32_t dialog;
    bool modeless;
    std::vector<Step> (*drive)(Seen*);
    void (*check)(RoadChoices&, const Seen&);
};

class RoadChoices : public RoadTest, public ::testing::WithParamInterface<ChoiceRow> {
public:
    // The caller's records go before the application's memory.
    void TearDown() override
    {
        block.reset();
        list.reset();
        RoadTest::TearDown();
    }
    void SetCell(uint16_t column, uint16_t row, double value)
    {
        const CECellValue v = CENumberValue(value);
        CESetCellValue(Workbook()->folder->record, &v, column, row, 0);
    }
    void DragOver(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        const POINT from = CellPoint(Workbook(), c1, r1), to = CellPoint(Workbook(), c2, r2);
        W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
        W32InputMouseMove(to.x, to.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
        Turn();
    }
    void InsertSheet() { PickFromMenu('E', 'I'); }
    void HideSheet(uint32_t index)
    {
        TKExecuteCommand(Workbook()->pages[index], nullptr, kBKCmdPageHide, nullptr, 0, 0, 0);
        Turn();
    }
    bool Hidden(uint32_t index) { return Workbook()->pages[index]->flags & kBKPageHidden; }

    // The caller's records of the list choice: its list in record 1, no text in record 2.
    void OfferList(std::vector<std::pair<const char*, int32_t>> entries)
    {
        list = std::make_unique<TKCollection>(0, 0);
        for (const auto& [name, value] : entries) TKCollectionAdd(list.get(), name, value, 0, 0);
        block = std::make_unique<TKArgList>(4);
        TKValueSet(&(*block)[1], reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(list.get())),
                   kTKValCollection);
        block->SetMissing(2);
        block->SetLong(3, -1);
    }

    uint16_t endCode = kTKEndCodeNone;
    std::unique_ptr<TKCollection> list;
    std::unique_ptr<TKArgList> block;
};

TEST_P(RoadChoices, TheDialogDoesItsWork)
{
    const ChoiceRow& row = GetParam();
    ASSERT_TRUE(Start());
    ASSERT_NE(Workbook(), nullptr);
    if (row.arrange) row.arrange(*this);
    app->CastTo(kTKIfaceAppDialogs);  // the application makes its dialog manager on first use
    auto* manager = static_cast<DLGcMgr*>(app->dialogManager);
    ASSERT_NE(manager, nullptr);
    Seen seen;
    const std::vector<Step> steps = row.drive(&seen);
    if (row.modeless) {
        UIMScDialog* dialog = manager->LaunchModeless(row.dialog, nullptr, nullptr, nullptr, kDLGPlaceDefault,
                                                      kDLGPlaceDefault);
        ASSERT_NE(dialog, nullptr);
        const HWND window = dialog->nativeWindow;
        Turn();
        for (const Step& s : steps) {
            s(window);
            Turn();
        }
        EXPECT_FALSE(IsWindow(window)) << "the steps close it";
    } else {
        for (const Step& s : steps) W32QueueModalAction(s);
        const uintptr_t extra = block ? reinterpret_cast<uintptr_t>(block.get()) : 0;
        const TKCaught caught = TKCatch([&] {
            manager->RunDialog(row.dialog, nullptr, nullptr, extra, nullptr, kDLGPlaceDefault,
                               kDLGPlaceDefault, &endCode);
        });
        EXPECT_EQ(caught.code, 0u);
        Turn();
        // What the dialog left undone must not run in a later one.
        while (W32RunQueuedModalAction(0)) ADD_FAILURE() << "a step was left";
    }
    row.check(*this, seen);
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

const ChoiceRow kRows[] = {
    // Paste with contents only: the copied number lands in the selected cell.
    {"PasteContentsOnly",
     [](RoadChoices& t) {
         t.SetCell(0, 0, 42);
         t.DragOver(0, 0, 0, 0);
         t.Stroke('C', false, true);
         t.DragOver(1, 2, 1, 2);
     },
     kDLGPasteOptionsDialog, false,
     [](Seen*) {
         return std::vector<Step>{Press(101), Press(1)};
     },
     [](RoadChoices& t, const Seen&) {
         EXPECT_EQ(t.endCode, 1u);
         EXPECT_EQ(CellNumber(t.Workbook(), 1, 2), 42);
     }},
    // Clear with the first item alone takes styles and formats: the number stays.
    {"ClearStylesAndFormatsKeepsTheNumber",
     [](RoadChoices& t) {
         t.SetCell(0, 0, 7);
         t.DragOver(0, 0, 0, 0);
     },
     kDLGClearOptionsDialog, false,
     [](Seen*) {
         return std::vector<Step>{Press(101), Press(1)};
     },
     [](RoadChoices& t, const Seen&) { EXPECT_EQ(CellNumber(t.Workbook(), 0, 0), 7); }},
    {"ClearContentsTakesTheNumber",
     [](RoadChoices& t) {
         t.SetCell(0, 0, 7);
         t.DragOver(0, 0, 0, 0);
     },
     kDLGClearOptionsDialog, false,
     [](Seen*) {
         return std::vector<Step>{Press(103), Press(1)};
     },
     [](RoadChoices& t, const Seen&) { EXPECT_EQ(CellNumber(t.Workbook(), 0, 0), -1); }},
    // 6018 leads to 6019 over the text typed, after it has ended.
    {"OpenLeadsToTheNextDialogWithTheText", nullptr, 6018, false,
     [](Seen* seen) {
         return std::vector<Step>{TypeInto(kDLGFollowUpField, "Report.vyn"), Press(1),
                                  ReadText(kDLGFollowUpText, seen), Press(1)};
     },
     [](RoadChoices&, const Seen& seen) { EXPECT_EQ(seen.texts.at(kDLGFollowUpText), "Report.vyn"); }},
    // The collapsed range selector holds the view in pointing mode until it closes.
    {"TheCollapsedSelectorHoldsPointingUntilItCloses", nullptr, kTKCollapsedRangeDialog, true,
     [](Seen* seen) {
         return std::vector<Step>{ReadPointing(seen), ReadText(kDLGRangeSelectorBox, seen), Press(2)};
     },
     [](RoadChoices&, const Seen& seen) {
         EXPECT_TRUE(seen.pointing);
         EXPECT_EQ(seen.texts.at(kDLGRangeSelectorBox), "A1");
         EXPECT_FALSE(SHViewPointing(SHWorksheetViewOf(SHGetSheetTool()->activeSheetView)));
     }},
    {"TheRangeSelectorLeavesTheViewAsItWas", nullptr, kTKRangeDialog, true,
     [](Seen* seen) {
         return std::vector<Step>{ReadPointing(seen), Press(2)};
     },
     [](RoadChoices&, const Seen& seen) { EXPECT_FALSE(seen.pointing); }},
    // The list choice without a text of the caller shows the entry chosen and hands its value
    // back in record 3.
    {"TheListChoiceShowsAndGivesTheEntryChosen",
     [](RoadChoices& t) {
         t.OfferList({{"North", 10}, {"South", 20}, {"East", 30}});
     },
     kDLGListChoiceDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadList(101, seen), Pick(101, "South"), ReadText(102, seen), Press(1)};
     },
     [](RoadChoices& t, const Seen& seen) {
         EXPECT_EQ(t.endCode, 1u);
         EXPECT_EQ(seen.lists.at(101), (std::vector<std::string>{"North", "South", "East"}));
         EXPECT_EQ(seen.texts.at(102), "South");
         EXPECT_EQ((*t.block)[3].type, kTKValLong);
         EXPECT_EQ(int32_t((*t.block)[3].payload), 20);
         EXPECT_EQ((*t.block)[1].payload,
                   reinterpret_cast<uintptr_t>(static_cast<TKcPtrArrayBase*>(t.list.get())))
             << "the caller's list stays in its record";
     }},
    // The hidden sheets are listed; OK shows the one picked and leaves the other hidden.
    {"ShowSheetsShowsTheSheetPicked",
     [](RoadChoices& t) {
         t.InsertSheet();
         t.InsertSheet();
         t.HideSheet(0);
         t.HideSheet(1);
     },
     kDLGShowSheetsDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadList(101, seen), Pick(101, "B"), Press(1)};
     },
     [](RoadChoices& t, const Seen& seen) {
         EXPECT_EQ(seen.lists.at(101), (std::vector<std::string>{"A", "B"}));
         EXPECT_TRUE(t.Hidden(0));
         EXPECT_FALSE(t.Hidden(1));
     }},
    {"ShowSheetsWithNothingPickedShowsNothing",
     [](RoadChoices& t) {
         t.InsertSheet();
         t.HideSheet(0);
     },
     kDLGShowSheetsDialog, false, [](Seen*) { return std::vector<Step>{Press(1)}; },
     [](RoadChoices& t, const Seen&) { EXPECT_TRUE(t.Hidden(0)); }},
    // The sheet range lists every sheet but the last as a first one; a first at the last
    // pushes the last on, and the count follows.
    {"ASheetRangeFollowsTheFirstSheetChosen",
     [](RoadChoices& t) {
         t.InsertSheet();
         t.InsertSheet();
         t.InsertSheet();
     },
     kDLGSheetRangeDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadList(101, seen), Pick(101, "B"), ReadList(102, seen),
                                  ReadText(104, seen), Press(2)};
     },
     [](RoadChoices&, const Seen& seen) {
         EXPECT_EQ(seen.lists.at(101), (std::vector<std::string>{"A", "B", "C"}));
         EXPECT_EQ(seen.lists.at(102), (std::vector<std::string>{"C", "D"}));
         EXPECT_EQ(seen.texts.at(104), "3");
     }},
    // The sheets selected together preset the range.
    {"TheSheetsSelectedPresetTheRange",
     [](RoadChoices& t) {
         t.InsertSheet();
         t.InsertSheet();
         t.InsertSheet();
         ASSERT_TRUE(t.ClickTab(t.Workbook(), 1));
         W32InputKey(VK_SHIFT, true);
         ASSERT_TRUE(t.ClickTab(t.Workbook(), 2));
         W32InputKey(VK_SHIFT, false);
         t.Turn();
     },
     kDLGSheetRangeDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadText(104, seen), ReadText(105, seen), Press(2)};
     },
     [](RoadChoices&, const Seen& seen) {
         EXPECT_EQ(seen.texts.at(104), "2");
         EXPECT_EQ(seen.texts.at(105), "B");
     }},
    // A middle sheet after the last one chosen is pulled back to it; the count follows.
    {"ALastSheetBeforeTheMiddlePullsItBack",
     [](RoadChoices& t) {
         t.InsertSheet();
         t.InsertSheet();
         t.InsertSheet();
     },
     kDLGSheetRangeDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{Pick(103, "C"),         ReadText(105, seen, 1), Pick(102, "B"),
                                  ReadText(105, seen, 2), ReadText(104, seen),    Press(2)};
     },
     [](RoadChoices&, const Seen& seen) {
         EXPECT_EQ(seen.texts.at(1), "C");
         EXPECT_EQ(seen.texts.at(2), "B");
         EXPECT_EQ(seen.texts.at(104), "2");
     }},
    // Two sheets among the visible ones, both the current one at first.
    {"TwoSheetsStartAtTheCurrentOne",
     [](RoadChoices& t) {
         t.InsertSheet();
         t.InsertSheet();
         t.HideSheet(0);
     },
     kDLGTwoSheetsDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadList(104, seen), ReadList(108, seen), ReadChosen(104, seen, 1),
                                  ReadChosen(108, seen, 2), Press(2)};
     },
     [](RoadChoices& t, const Seen& seen) {
         EXPECT_EQ(seen.lists.at(104), (std::vector<std::string>{"B", "C"}));
         EXPECT_EQ(seen.lists.at(108), (std::vector<std::string>{"B", "C"}));
         char current[16] = {};
         BookGetCurrentSheet(t.Workbook()->currentView)->GetName(current, sizeof current);
         EXPECT_EQ(seen.texts.at(1), current);
         EXPECT_EQ(seen.texts.at(2), current);
     }},
    // The label range shows the label in the first cell of its first range; a number shows none.
    {"TheLabelRangeShowsTheLabelOfItsFirstCell",
     [](RoadChoices& t) {
         t.Enter("Sales");
         t.DragOver(0, 0, 0, 2);
     },
     kDLGLabelRangeDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadText(103, seen), ReadText(kDLGLabelPreview, seen), ReadText(104, seen),
                                  Press(1)};
     },
     [](RoadChoices& t, const Seen& seen) {
         EXPECT_EQ(t.endCode, 1u);
         EXPECT_EQ(seen.texts.at(103), "A1..A3");
         EXPECT_EQ(seen.texts.at(kDLGLabelPreview), "Sales");
         EXPECT_EQ(seen.texts.at(104), "A1..A3");
     }},
    {"ANumberInTheFirstCellShowsNoLabel",
     [](RoadChoices& t) {
         t.SetCell(0, 0, 5);
         t.DragOver(0, 0, 0, 2);
     },
     kDLGLabelRangeDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadText(kDLGLabelPreview, seen), Press(2)};
     },
     [](RoadChoices&, const Seen& seen) { EXPECT_EQ(seen.texts.at(kDLGLabelPreview), ""); }},
    // A first range that names none is reported on OK and the dialog stays open: shown again,
    // it waits for what comes next (nothing here, so it ends as cancelled).
    {"ALabelRangeThatNamesNoneKeepsTheDialog", [](RoadChoices&) { W32QueueMessageBoxAnswer(IDOK); },
     kDLGLabelRangeDialog, false,
     [](Seen*) {
         return std::vector<Step>{TypeInto(103, "no such"), Press(1)};
     },
     [](RoadChoices& t, const Seen&) {
         EXPECT_EQ(t.endCode, 2u);
         EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
         EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{"dialog 12179 waited for input"});
     }},
    // Print file: the other open files (none here) and the named settings (none but the default).
    {"PrintFileListsNoOtherFileAndNoNamedSettings", nullptr, kDLGPrintFileDialog, false,
     [](Seen* seen) {
         return std::vector<Step>{ReadList(101, seen), ReadList(102, seen), Press(2)};
     },
     [](RoadChoices& t, const Seen& seen) {
         EXPECT_EQ(t.endCode, 2u);
         EXPECT_EQ(seen.lists.at(101), std::vector<std::string>{});
         EXPECT_EQ(seen.lists.at(102), std::vector<std::string>{});
     }},
    // The shortcut key: a name asked for must be typed; the dialog stays open on it (shown
    // again, it waits for what comes next: nothing here, so it ends as cancelled).
    {"AShortcutNameAskedForMustBeTyped",
     [](RoadChoices&) { W32QueueMessageBoxAnswer(IDOK, "Type the key and the name"); }, kDLGShortcutKeyDialog,
     false,
     [](Seen*) {
         return std::vector<Step>{Press(kDLGShortcutUseName), Press(1)};
     },
     [](RoadChoices& t, const Seen&) {
         EXPECT_EQ(t.endCode, 2u);
         EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
         EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{"dialog 11521 waited for input"});
     }},
    // A key the menus run (Ctrl+C copies) is asked about: Cancel keeps the dialog open. Only
    // the first character counts.
    {"AShortcutTheMenusRunIsAskedAbout",
     [](RoadChoices&) { W32QueueMessageBoxAnswer(IDCANCEL, "Ctrl+C already runs"); }, kDLGShortcutKeyDialog,
     false,
     [](Seen*) {
         return std::vector<Step>{TypeInto(kDLGShortcutKeyText, "copy"), Press(kDLGShortcutUseKey), Press(1)};
     },
     [](RoadChoices& t, const Seen&) {
         EXPECT_EQ(t.endCode, 2u);
         EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
         EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{"dialog 11521 waited for input"});
     }},
    {"AFreeShortcutIsTakenWithoutAQuestion", nullptr, kDLGShortcutKeyDialog, false,
     [](Seen*) {
         return std::vector<Step>{TypeInto(kDLGShortcutKeyText, "k"), Press(kDLGShortcutUseKey),
                                  TypeInto(kDLGShortcutNameText, "Totals"), Press(kDLGShortcutUseName),
                                  Press(1)};
     },
     [](RoadChoices& t, const Seen&) {
         EXPECT_EQ(t.endCode, 1u);
         EXPECT_EQ(W32TakeMessageBoxCalls().size(), 0u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, RoadChoices, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
