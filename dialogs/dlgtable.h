// The dialog factory's table: how the dialog of each id is made, and for a dialog opened
// without a context, the command whose target becomes its context.
#pragma once

#include <cstdint>
#include <span>

inline constexpr uint32_t kDLGSortKeysDialog = 8065;
inline constexpr uint32_t kDLGRangeFillDialog = 12165;
inline constexpr uint32_t kDLGFindDialog = 10880;
inline constexpr uint32_t kDLGSpellCheckDialog = 10881;
inline constexpr uint32_t kDLGRangeNameDialog = 6656;
inline constexpr uint32_t kDLGPasteOptionsDialog = 5504;
inline constexpr uint32_t kDLGClearOptionsDialog = 5505;
inline constexpr uint32_t kDLGGoToObjectDialog = 12674;

enum class DLGMaker : uint8_t {
    Plain,  // a plain dialog, style 32 (also an id whose class is not built yet)
    Items,  // a plain dialog over the caller's item value table
    FrameModeNone,  // a plain dialog, style 0x400, frame mode none
    NoObject,  // the owner's frame shows a panel of its own
    ZintStart,  // DLGcZintMasterStart
    SortKeys,  // DLGcSortKeysDlg
    RangeFill,  // DLGcRangeFillDlg
    FileChoice,  // DLGcFileChoiceDlg
    FileRange,  // DLGcFileRangeDlg
    Find,  // DLGcFindDlg
    SpellCheck,  // DLGcSpellCheckDlg
    RangeName,  // DLGcRangeNameDlg
    GoToObject,  // DLGcGoToObjectDlg
    GoToDocument,  // DLGcGoToDocumentDlg
    PasteOptions,  // DLGcPasteOptionsDlg
    ClearOptions,  // DLGcClearOptionsDlg
    FunctionList,  // DLGcFunctionListDlg
    PasteFunction,  // DLGcPasteFunctionDlg
    PositiveNumber,  // DLGcPositiveNumberDlg
    ShortcutKey,  // DLGcShortcutKeyDlg
    FollowUp,  // DLGcOpenFollowUpDlg
    AnalysisRanges,  // DLGcAnalysisRangesDlg
    MailSend,  // DLGcMailSendDlg
    RangeSelector,  // DLGcRangeSelectorDlg
    TwoRanges,  // DLGcTwoRangeConfirmDlg
    ListChoice,  // DLGcListChoiceDlg
    PrintFile,  // DLGcPrintFileDlg
    ShowSheets,  // DLGcShowSheetsDlg
    SheetRange,  // DLGcSheetRangeDlg
    TwoSheets,  // DLGcTwoSheetsDlg
    LabelRange,  // DLGcLabelRangeDlg
};

struct DLGTableRow {
    uint16_t first;
    uint16_t last;
    DLGMaker maker;
    uint32_t contextCommand;  // 0: the application is the context
};

// Every row, ids ascending; an id no row holds is a plain dialog.
std::span<const DLGTableRow> DLGFactoryTable();
// The row of an id, or null.
const DLGTableRow* DLGTableRowOf(uint32_t dialogId);
