// The factory's table. The classes named beside the rows serve their ids once they are built;
// until then the id is a plain dialog over its template.
#include "dialogs/dlgtable.h"

#include "dialogs/dlganalysis.h"
#include "dialogs/dlgfunctions.h"
#include "dialogs/dlggotodocument.h"
#include "dialogs/dlglabelrange.h"
#include "dialogs/dlglistchoice.h"
#include "dialogs/dlgmailsend.h"
#include "dialogs/dlgpositive.h"
#include "dialogs/dlgprintfile.h"
#include "dialogs/dlgsheetchoice.h"
#include "dialogs/dlgshortcutkey.h"

#include "framework/ids/ids.h"

#include <iterator>

namespace {

using enum DLGMaker;

// A row covers the ids from first to last, both included; a dialog with an id of its own repeats
// it in both. The ids are stored in 16 bits, and the braces make the compiler reject a constant
// above 65535. Rows must not overlap, since the lookup stops at the first match. The last column
// is 0 where the application serves as the context. Row 12181 is made over the caller's value
// table, which is what the two-range dialog of row 12180 passes when it asks for confirmation.
constexpr DLGTableRow kRows[] = {
    {kDLGPasteOptionsDialog, kDLGPasteOptionsDialog, PasteOptions, 0},
    {kDLGClearOptionsDialog, kDLGClearOptionsDialog, ClearOptions, 0},
    {kDLGListChoiceDialog, kDLGListChoiceDialog, ListChoice, 0},
    {6018, 6018, FollowUp, 0},
    {6019, 6019, Items, 0},
    {kDLGPrintFileDialog, kDLGPrintFileDialog, PrintFile, 0},
    {6145, 6145, Plain, 0},  // DLGcZintMasterDlg
    {6147, 6147, ZintStart, 0},
    {kDLGRangeNameDialog, kDLGRangeNameDialog, RangeName, kCEPropNameSelect},
    {kDLGGoToDocumentDialog, kDLGGoToDocumentDialog, GoToDocument, 0},
    {6720, 6720, Plain, 0},  // DLGcAddinDlg
    // The workbook is the context: the book interface serves the sheet lists.
    {kDLGShowSheetsDialog, kDLGShowSheetsDialog, ShowSheets, kBKCmdShowHiddenPages},
    {kDLGSheetRangeDialog, kDLGSheetRangeDialog, SheetRange, kBKCmdShowHiddenPages},
    {kDLGTwoSheetsDialog, kDLGTwoSheetsDialog, TwoSheets, kBKCmdShowHiddenPages},
    {kDLGSortKeysDialog, kDLGSortKeysDialog, SortKeys, kCEDocSortDefineKey},
    {9280, 9284, Plain, 0},  // the preference dialogs, DLGcZintLabelDlg
    {10176, 10176, AnalysisRanges, 0},
    {10368, 10368, FileChoice, 0},
    {10369, 10369, FileRange, 0},
    {10370, 10374, Plain, 0},  // the mail-routing dialogs
    {kDLGMailSendDialog, kDLGMailSendDialog, MailSend, 0},
    {kDLGFindDialog, kDLGFindDialog, Find, 0},
    {kDLGSpellCheckDialog, kDLGSpellCheckDialog, SpellCheck, 0},
    {11008, 11008, NoObject, 0},
    {11009, 11009, Plain, 0},  // DLGcMacroKeywordDlg
    {kDLGFunctionListDialog, kDLGFunctionListDialog, FunctionList, 0},
    {11011, 11011, RangeSelector, 0},
    {11012, 11012, Plain, 0},  // DLGcItemActionDlg
    {11013, 11013, RangeSelector, 0},
    {kDLGPasteFunctionDialog, kDLGPasteFunctionDialog, PasteFunction, 0},
    {11520, 11520, FileChoice, 0},
    {kDLGShortcutKeyDialog, kDLGShortcutKeyDialog, ShortcutKey, 0},
    {12096, 12096, Plain, 0},  // DLGcDocObjectsDlg
    {12099, 12099, Plain, 0},  // DLGcPasswordDlg
    {12162, 12162, FollowUp, 0},
    {12163, 12163, Items, 0},
    {kDLGRangeFillDialog, kDLGRangeFillDialog, RangeFill, kSHMethodRangeFill},
    {12166, 12166, Plain, 0},  // DLGcVersionNameDlg
    {12167, 12167, AnalysisRanges, 0},
    {12168, 12168, Plain, 0},  // DLGcVersionSettingsDlg
    {12170, 12171, Plain, 0},  // DLGcVersionListDlg
    {12173, 12177, Plain, 0},  // the version dialogs
    {12178, 12178, AnalysisRanges, 0},
    {kDLGLabelRangeDialog, kDLGLabelRangeDialog, LabelRange, 0},
    {12180, 12180, TwoRanges, 0},
    {12181, 12181, Items, 0},
    {kDLGPositiveNumberDialog, kDLGPositiveNumberDialog, PositiveNumber, 0},
    {kDLGGoToObjectDialog, kDLGGoToObjectDialog, GoToObject, 0},
    {12928, 12928, AnalysisRanges, 0},
    {13696, 13696, Plain, 0},  // DLGcRangeEntryDlg
    {13697, 13697, AnalysisRanges, 0},
    {17280, 17285, AnalysisRanges, 0},
    {17286, 17287, FrameModeNone, 0},
    {17472, 17475, AnalysisRanges, 0},
    {17481, 17482, AnalysisRanges, 0},
    {18112, 18112, AnalysisRanges, 0},
    {18368, 18369, AnalysisRanges, 0},
    {19968, 19968, Plain, 0},  // DLGcHyperlinkDlg
    {20160, 20161, Plain, 0},  // DLGcWebRefreshDlg, DLGcFileNameRangeDlg
    {20224, 20224, Plain, 0},  // DLGcPublishWhatDlg
    {20226, 20228, Plain, 0},  // the publishing pages
};

}  // namespace

// The span is a view of the constant array, not a copy; it stays valid for the whole run of the
// program.
std::span<const DLGTableRow> DLGFactoryTable() { return kRows; }

// The pointer leads into the constant table, so the caller must not free it and may keep it. Id
// 12175 finds the row 12173 to 12177, while 12172 falls between two rows and gives null, which a
// caller has to handle as a plain dialog.
const DLGTableRow* DLGTableRowOf(uint32_t dialogId)
{
    // A plain scan from the top, so a lookup does not depend on the ascending order. The
    // comparison is made in 32 bits: an id above 65535 is not cut down to a smaller one and
    // matches no row.
    for (const DLGTableRow& row : kRows)
        if (dialogId >= row.first && dialogId <= row.last) return &row;
    return nullptr;
}
