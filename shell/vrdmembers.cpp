// The member table of group 0: the classes the shell's objects serve, each command with its
// arguments and each property with its type, by class index (bits 9 to 16 of the id).
#include "shell/vrdmembers.h"

#include "framework/kernel/tkmember.h"

#include <array>

namespace {

constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kReadable = kTKMemberReadable;

constexpr uint32_t kOptionalBool[] = {kBool | kTKTypeOptional};
constexpr uint32_t kTwoLongs[] = {kLong, kLong};
const TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
const TKCommandRecord kOptionalFlag[] = {{0, 1, kOptionalBool}, {0, 0, nullptr}};
// Opening, saving, closing and quitting set the documents' changed state themselves: the
// active view is not told of them afterwards, which would mark a document just saved or opened.
const TKCommandRecord kOwnStateOptionalFlag[] = {{kTKMemberNoticeNone, 1, kOptionalBool},
                                                 {kTKMemberNoticeNone, 0, nullptr}};
// A save changes nothing Undo takes back: its step is transient, so that the step of the last
// change before it stays the one Ctrl+Z undoes.
constexpr uint32_t kTransientStep = 0x404;
const TKCommandRecord kSaveNoArguments[] = {{kTKMemberNoticeNone | kTransientStep, 0, nullptr}};

// Class 2, 0x01000400: the clipboard commands of what can be copied and cleared. Clear takes
// the parts to clear and an argument its servers ignore; both may be left out.
constexpr uint32_t kTwoOptionalLongs[] = {kLong | kTKTypeOptional, kLong | kTKTypeOptional};
const TKCommandRecord kClearParts[] = {{0, 2, kTwoOptionalLongs}, {0, 1, kTwoOptionalLongs}, {0, 0, nullptr}};
// CopyToClipboard and Cut take one argument, Paste up to seven (the third its paste mode);
// any of them may be left out.
constexpr uint32_t kOptionalAny = TKTypeWord(1, 0) | kTKTypeOptional;
constexpr uint32_t kPasteArgs[] = {kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny,
                                   kOptionalAny, kOptionalAny, kOptionalAny};
const TKCommandRecord kCopyArguments[] = {{0, 1, kPasteArgs}, {0, 0, nullptr}};
// A copy changes no document: it opens no undo step (undo kind 0x400), which would take the one
// step that undo keeps away from the change made before it, and leaves the document unchanged.
// The same holds for every command below that only shows, picks or reads.
constexpr uint32_t kNoChange = 0x400 | kTKMemberNoticeNone;
const TKCommandRecord kCopyOnlyArguments[] = {{kNoChange, 1, kPasteArgs}, {kNoChange, 0, nullptr}};
const TKCommandRecord kPasteArguments[] = {{0, 7, kPasteArgs}, {0, 6, kPasteArgs}, {0, 5, kPasteArgs},
                                           {0, 4, kPasteArgs}, {0, 3, kPasteArgs}, {0, 2, kPasteArgs},
                                           {0, 1, kPasteArgs}, {0, 0, nullptr}};
const TKCommandEntry kClipboardCommands[] = {
    {"CopyToClipboard", 0, kCopyOnlyArguments, 2, 0, 0},
    {"Cut", 0, kCopyArguments, 2, 0, 0},
    {"Paste", 0, kPasteArguments, uint8_t(std::size(kPasteArguments)), 0, 0},
    {"Clear", 0, kClearParts, 3, 0, 0},
    {"ExtEditClear", 0, kNoArguments, 1, 0, 0},
};

// Class 1, 0x01000200: the Object trait's commands as far as the shell serves them: Goto (4)
// shows a document; its caller may name the view it comes from. Going to an object changes
// nothing: no undo step.
constexpr uint32_t kFromView[] = {TKTypeWord(1, 13) | kTKTypeOptional};  // type index 13: any
const TKCommandRecord kGotoArguments[] = {{kNoChange, 1, kFromView}, {kNoChange, 0, nullptr}};
constexpr TKCommandRow kObjectCommandRows[] = {{kTKCmdGoto, {"Goto", 0, kGotoArguments, 2, 0, 0}}};
constexpr auto kObjectCommands = TKMemberTable<kObjectCommandRows>();

// Class 48, 0x01006000: the application interface. The names are the commands of the
// interface, each with its slot as its call kind; those without a variant are not served
// here. EditUndo opens no undo step of its own (undo kind 0x400): the step it takes back is the
// last one made before it.
const TKCommandRecord kUndoArguments[] = {{0x400, 0, nullptr}};
// DispatchCustomMenuCmd: its argument, then the handle of the routine; RangeDblClick: up to
// four, the fourth the handle; CloseAll: the options of the closes; QEAutoStart: the script.
constexpr uint32_t kDispatchArgs[] = {kOptionalAny, kLong};
constexpr uint32_t kDoubleClickArgs[] = {kOptionalAny, kOptionalAny, kOptionalAny, kOptionalAny};
constexpr uint32_t kScriptArgs[] = {kText};
const TKCommandRecord kDispatchArguments[] = {{0, 2, kDispatchArgs}};
const TKCommandRecord kDoubleClickArguments[] = {{0, 4, kDoubleClickArgs},
                                                 {0, 3, kDoubleClickArgs},
                                                 {0, 2, kDoubleClickArgs},
                                                 {0, 1, kDoubleClickArgs},
                                                 {0, 0, nullptr}};
const TKCommandRecord kCloseAllArguments[] = {{kTKMemberNoticeNone, 1, kPasteArgs},
                                              {kTKMemberNoticeNone, 0, nullptr}};
const TKCommandRecord kScriptArguments[] = {{0, 1, kScriptArgs}};
// GetMenuPosition: the kind, and the position it answers; the menus made are objects.
constexpr uint32_t kPositionArgs[] = {kLong, kLong | kTKTypeOptional};
const TKCommandRecord kPositionArguments[] = {{kTKMemberResultLast2, 2, kPositionArgs},
                                              {0, 1, kPositionArgs}};
// ColorFromRGB: the RGB value, and the colour object it answers; it changes nothing.
constexpr uint32_t kColorArgs[] = {kLong, TKTypeWord(1, 9) | kTKTypeOptional};
const TKCommandRecord kColorArguments[] = {{kTKMemberResultLast2 | kNoChange, 2, kColorArgs},
                                           {kNoChange, 1, kColorArgs}};
// DisplayInfoAltPanel: the panel and its value; what the panel shows is no change to undo.
constexpr uint32_t kAltPanelArgs[] = {kLong, kLong | kTKTypeOptional};
const TKCommandRecord kAltPanelArguments[] = {{kNoChange, 2, kAltPanelArgs}, {kNoChange, 1, kAltPanelArgs}};
// Flags and words of the application, and GetKey's read: no undo step.
const TKCommandRecord kStateArguments[] = {{kNoChange, 0, nullptr}};
// Arranging the document windows changes no document.
const TKCommandRecord kArranging[] = {{kTKMemberNoticeNone, 0, nullptr}};
const TKCommandRecord kArrangingWithFlag[] = {{kTKMemberNoticeNone, 1, kOptionalBool},
                                              {kTKMemberNoticeNone, 0, nullptr}};
const TKCommandEntry kApplicationCommands[] = {
    {"EditUndo", 0, kUndoArguments, 1, 0, 0},
    {"DispatchCustomMenuCmd", 0, kDispatchArguments, 1, 0, 8},
    {"DisplayInfoAltPanel", 0, kAltPanelArguments, 2, 0, 10},
    {"Quit", 0, kOwnStateOptionalFlag, 2, 0, 0},
    {"CloseAll", 0, kCloseAllArguments, 2, 0, 12},
    {"QEAutoStart", 0, kScriptArguments, 1, 0, 13},
    {"QEAutoEnd", 0, kStateArguments, 1, 0, 14},
    {"QEAutoSetInc", 0, kStateArguments, 1, 0, 15},
    {"ColorFromRGB", 0, kColorArguments, 2, kTKValObject, 16},
    {"ToggleZoomPaneMode", 0, kStateArguments, 1, 0, 28},
    {"GetMenuPosition", 0, kPositionArguments, 2, kTKValLong, 32},
    {"ResetMenuBar", 0, kNoArguments, 1, 0, 33},
    {"NewMenu", 0, kNoArguments, 1, kTKValObject, 34},
    {"NewMenuBar", 0, kNoArguments, 1, kTKValObject, 35},
    {"GetKey", 0, kStateArguments, 1, kTKValText, 36},
    {"GetRangeShortCutMenu", 0, kNoArguments, 1, kTKValObject, 37},
    {"DropRange", 0, kStateArguments, 1, 0, 38},
    {"RangeDblClick", 0, kDoubleClickArguments, 5, 0, 39},
    {"WindowCascade", 0, kArranging, 1, 0, 0},
    {"WindowTile", 0, kArrangingWithFlag, 2, 0, 0},
    {"WindowArrangeIcons", 0, kArranging, 1, 0, 0},
};

// Class 48's properties: what the application hands to scripts (objects as their identity),
// each with the slot that serves it (its call kind); setting one changes no document. Slot 9
// serves whether the property panel shows, the names of the registered view kinds of one kind
// bit (the seven list names are ours) and the last cell entry.
constexpr uint32_t kAppObject = TKTypeWord(1, 9);
constexpr TKPropertyEntry AppObject(const char* name, uint8_t slot = 5)
{
    return {name, 0, {kReadable | kTKMemberReadOnly, kAppObject}, slot};
}
constexpr TKPropertyEntry AppText(const char* name)
{
    return {name, 0, {kReadable | kTKMemberReadOnly, kText}, 5};
}
constexpr TKPropertyEntry AppList(const char* name)
{
    return {name, 0, {kReadable | kTKMemberReadOnly, TKTypeWord(1, 8)}, 9};
}
const TKPropertyEntry kApplicationProperties[] = {
    AppObject("ActiveDocument"),
    AppObject("ActiveDocWindow"),
    AppObject("ApplicationWindow"),
    AppObject("Documents", 6),
    AppObject("Windows"),
    AppText("FullName"),
    AppText("Location"),
    AppText("Path"),
    {"Interactive", 0, {kReadable | kTKMemberReadOnly, kBool}, 5},
    AppObject("Selection"),
    AppText("Language"),
    {"Visible", 0, {kReadable | kTKMemberNoticeNone, kBool}, 5},
    AppObject("Colors"),
    AppObject("Dialogs"),
    {"QandelVisible", 0, {kReadable | kTKMemberNoticeNone, kBool}, 9},
    AppList("SheetTypes"),
    AppList("SheetTypeNames"),
    AppList("FrameTypes"),
    AppList("WindowTypes"),
    AppList("ToolTypes"),
    AppList("FileTypes"),
    AppList("DefaultFileTypes"),
    {"LastCellEntry", 0, {kReadable | kTKMemberNoticeNone, kText}, 9},
    {"CurrentMenuBar", 0, {kReadable | kTKMemberNoticeNone, kAppObject}, 31},
};

// Classes 99 and 117, 0x0100C600 and 0x0100EA00: the holders' properties, the sub-object they
// make on the first read; classes 100 and 118, 0x0100C800 and 0x0100EC00: its commands. A pick
// changes nothing: no undo step.
const TKPropertyEntry kHasRangeSelectorProperties[] = {AppObject("RangeSelector", 0)};
constexpr uint32_t kContextArgs[] = {kAppObject | kTKTypeOptional | kTKTypeNullOk};
const TKCommandRecord kPick[] = {{kNoChange, 0, nullptr}};
const TKCommandRecord kPickWithContext[] = {{kNoChange, 1, kContextArgs}, {kNoChange, 0, nullptr}};
const TKCommandEntry kRangeSelectorCommands[] = {
    {"GetRange", 0, kPick, 1, kTKValObject, 0},
    {"GetRangeString", 0, kPickWithContext, 2, kTKValText, 0},
};
const TKPropertyEntry kHasRunProperties[] = {AppObject("Run", 0)};
const TKCommandEntry kRunCommands[] = {{"Function", 0, kNoArguments, 1, 0, 0}};

// Class 39, 0x01004E00: the selection commands of every view (%Selectable): the view becomes
// the selection, joins it or leaves it. What is selected is no change to undo: no undo step.
constexpr uint32_t kNoUndoStep = 0x400;  // undo kind: the call opens no step
const TKCommandRecord kSelection[] = {{kNoUndoStep | kTKMemberNoticeNone, 0, nullptr}};
const TKCommandEntry kSelectableCommands[] = {
    {"Select", 0, kSelection, 1, 0, 0},
    {"AddToSelection", 0, kSelection, 1, 0, 0},
    {"RemoveFromSelection", 0, kSelection, 1, 0, 0},
};

// Class 46, 0x01005C00: the window of application view data.
const TKPropertyEntry kWindowProperties[] = {
    {"Visible", 0, {kReadable, kBool}, 0}, {"Left", 0, {kReadable, kLong}, 0},
    {"Top", 0, {kReadable, kLong}, 0},     {"Height", 0, {kReadable, kLong}, 0},
    {"Width", 0, {kReadable, kLong}, 0},   {"Caption", 0, {kReadable | kTKMemberReadOnly, kText}, 0},
};
// Placing a window changes no document.
const TKCommandRecord kPlacing[] = {{kTKMemberNoticeNone, 0, nullptr}};
const TKCommandRecord kPlacingAt[] = {{kTKMemberNoticeNone, 2, kTwoLongs}};
const TKCommandEntry kWindowCommands[] = {
    {"Maximize", 0, kPlacing, 1, 0, 0}, {"Minimize", 0, kPlacing, 1, 0, 0},
    {"Move", 0, kPlacingAt, 1, 0, 0},   {"Resize", 0, kPlacingAt, 1, 0, 0},
    {"Restore", 0, kPlacing, 1, 0, 0},  {"ToggleBars", 0, kPlacing, 1, 0, 0},
};

// Class 64, 0x01008000: the bars of the window.
const TKPropertyEntry kBarsProperties[] = {
    {"IconBar", 0, {kReadable, kBool}, 0},  {"StatusBar", 0, {kReadable, kBool}, 0},
    {"EditLine", 0, {kReadable, kBool}, 0}, {"EditLineState", 0, {kReadable, kBool}, 0},
    {"TabBar", 0, {kReadable, kBool}, 0},   {"ScrollBars", 0, {kReadable, kBool}, 0},
    {"SheetBar", 0, {kReadable, kBool}, 0}, {"Frame", 0, {kReadable, kBool}, 0},
};

// Class 65, 0x01008200: DocWindow, the document a container's window shows and its state.
const TKPropertyEntry kDocWindowProperties[] = {
    AppObject("Document", 0),
    {"IsMaximized", 0, {kReadable | kTKMemberReadOnly, kBool}, 0},
    {"IsMinimized", 0, {kReadable | kTKMemberReadOnly, kBool}, 0},
};

// Class 62, 0x01007C00: the document's commands; StartPoll (1: slot, period, limit) and
// EndPoll (2: slot) start and end its poll tasks; Save (3) saves it to its own file, Lock (6)
// protects its data (a non-zero argument) or lets it be changed again.
// FileSeal (7) seals (a non-zero first argument) or unseals, with the request's flags,
// whether to ask the user and the password; ReservationReleased (8) and ReservationGet (9)
// let go and take the reservation of its file.
// CopySelection (10) and CutSelection (11) run CopyToClipboard and Cut on its active object,
// with an optional argument; ExecuteAction (12) tells the application of a value and a word.
constexpr uint32_t kSealArgs[] = {kLong, kLong | kTKTypeOptional, kBool | kTKTypeOptional,
                                  kText | kTKTypeOptional};
const TKCommandRecord kSealRequest[] = {
    {0, 4, kSealArgs}, {0, 3, kSealArgs}, {0, 2, kSealArgs}, {0, 1, kSealArgs}};
constexpr uint32_t kLockArgs[] = {kLong};
const TKCommandRecord kLockValue[] = {{0, 1, kLockArgs}};
constexpr uint32_t kPollArgs[] = {kLong, kLong, kLong | kTKTypeOptional};
const TKCommandRecord kStartPoll[] = {{0, 3, kPollArgs}, {0, 2, kPollArgs}};
const TKCommandRecord kEndPoll[] = {{0, 1, kPollArgs}};
// Its properties by member number, as the document-property part reads and sets them (those
// that answer objects are not named here); the ones marked read-only are not set.
constexpr uint32_t kAnyValue = TKTypeWord(1, 0);
constexpr uint32_t kReal = TKTypeWord(1, 4);
constexpr TKPropertyEntry DocValue(const char* name, uint32_t type, bool readOnly = false)
{
    return {name, 0, {readOnly ? kReadable | kTKMemberReadOnly : kReadable, type}, 0};
}
constexpr TKPropertyRow kDocumentPropertyRows[] = {
    {kVRDDocIsOpen, DocValue("IsOpen", kAnyValue, true)},
    {kVRDDocShortName, DocValue("ShortName", kText, true)},
    {kVRDDocLocation, DocValue("Location", kText, true)},
    {kVRDDocPath, DocValue("Path", kText, true)},
    {kVRDDocLastEditor, DocValue("LastEditor", kText, true)},
    {kVRDDocAuthor, DocValue("Author", kText, true)},
    {kVRDDocChanged, {"Changed", 0, {kReadable | kTKMemberNoticeNone, kAnyValue}, 0}},
    {kVRDDocAlwaysReserve, DocValue("AlwaysReserve", kAnyValue)},
    {kVRDDocEmbedded, DocValue("Embedded", kAnyValue, true)},
    {kVRDDocReadOnly, DocValue("ReadOnly", kAnyValue, true)},
    {kVRDDocCreationDateVal, DocValue("CreationDateVal", kReal)},
    {kVRDDocModifiedDateVal, DocValue("ModifiedDateVal", kReal)},
    {kVRDDocLastPrintedVal, DocValue("LastPrintedVal", kReal)},
    {kVRDDocOpenDateVal, DocValue("OpenDateVal", kReal)},
    {kVRDDocSelection, DocValue("Selection", kAnyValue, true)},
    {kVRDDocHasPassword, DocValue("HasPassword", kAnyValue, true)},
    {kVRDDocFormatProtected, DocValue("FormatProtected", kAnyValue, true)},
    {kVRDDocSize, DocValue("Size", kLong, true)},
    {kVRDDocRevs, DocValue("Revs", kLong, true)},
    {kVRDDocEditingTime, DocValue("EditingTime", kLong, true)},
    {kVRDDocNoDocInfo, DocValue("NoDocInfo", kAnyValue)},
    {kVRDDocPassword, DocValue("Password", kText)},
    {kVRDDocTitle, DocValue("Title", kText)},
    {kVRDDocSubject, DocValue("Subject", kText)},
    {kVRDDocKeywords, DocValue("Keywords", kText)},
    {kVRDDocRevisions, DocValue("Revisions", kText)},
    {kVRDDocDataProtected, DocValue("DataProtected", kAnyValue)},
    {kVRDDocDesignMode, DocValue("DesignMode", kAnyValue)},
    {kVRDDocFileType, DocValue("FileType", kText, true)},
    {kVRDDocTextCodePage, DocValue("TextCodePage", kAnyValue)},
};
constexpr auto kDocumentProperties = TKMemberTable<kDocumentPropertyRows>();
static_assert(kDocumentProperties.size() == 0x34);

constexpr uint32_t kActionArgs[] = {kLong, kLong | kTKTypeOptional};
const TKCommandRecord kActionArguments[] = {{0, 2, kActionArgs}, {0, 1, kActionArgs}};
constexpr TKCommandRow kDocumentCommandRows[] = {
    {kVRDCmdDocStartPoll, {"StartPoll", 0, kStartPoll, uint8_t(std::size(kStartPoll)), 0, 0}},
    {kVRDCmdDocEndPoll, {"EndPoll", 0, kEndPoll, 1, 0, 0}},
    {kVRDCmdDocSave, {"Save", 0, kSaveNoArguments, 1, 0, 0}},
    {kVRDCmdDocLock, {"Lock", 0, kLockValue, 1, 0, 0}},
    {kVRDCmdDocFileSeal, {"FileSeal", 0, kSealRequest, uint8_t(std::size(kSealRequest)), 0, 0}},
    {kVRDCmdDocReservationReleased, {"ReservationReleased", 0, kNoArguments, 1, 0, 0}},
    {kVRDCmdDocReservationGet, {"ReservationGet", 0, kNoArguments, 1, 0, 0}},
    {kVRDCmdDocCopySelection, {"CopySelection", 0, kCopyOnlyArguments, 2, 0, 0}},
    {kVRDCmdDocCutSelection, {"CutSelection", 0, kCopyArguments, 2, 0, 0}},
    {kVRDCmdDocExecuteAction,
     {"ExecuteAction", 0, kActionArguments, uint8_t(std::size(kActionArguments)), 0, 0}},
};
constexpr auto kDocumentCommands = TKMemberTable<kDocumentCommandRows>();

// Class 71, 0x01008E00: the designer frame of a range of cells.
const TKPropertyEntry kDesignerFrameProperties[] = {
    {"DesignerFrameStyle", 0, {kReadable, kLong}, 0},
    {"ShowDesignerFrame", 0, {kReadable, kBool}, 0},
    {"DesignerFrameColor", 0, {kReadable, kLong}, 0},
};

// Class 4, 0x01000800: the fill of styled objects (cells, sheets, drawn objects).
const TKPropertyEntry kFillProperties[] = {
    {"FillPattern", 0, {kReadable, kLong}, 0},
    {"FillFGColor", 0, {kReadable, kLong}, 0},
    {"FillBGColor", 0, {kReadable, kLong}, 0},
};

// Class 5, 0x01000A00: the text style of styled objects, by member number; the numbers without
// a name here are served by no object.
constexpr TKPropertyEntry kUnnamed = {nullptr, 0, {0, 0}, 0};
constexpr TKPropertyEntry Long(const char* name) { return {name, 0, {kReadable, kLong}, 0}; }
constexpr TKPropertyEntry Flag(const char* name) { return {name, 0, {kReadable, kBool}, 0}; }
const TKPropertyEntry kTextStyleProperties[] = {
    {"TextFont", 0, {kReadable, kText}, 0},
    Long("TextSize"),
    Long("TextFace"),
    Flag("TextPlain"),
    Flag("TextBold"),
    Flag("TextItalic"),
    Flag("TextUnderline"),
    kUnnamed,
    kUnnamed,
    kUnnamed,
    kUnnamed,
    Long("TextHorizontalAlign"),
    Long("TextVerticalAlign"),
    Long("TextFGColor"),
    kUnnamed,
    kUnnamed,
    Flag("TextDoubleUnder"),
    Flag("TextWideUnder"),
    Flag("TextWordUnder"),
    Flag("TextSuperScript"),
    Flag("TextSubScript"),
    Flag("TextSmallCaps"),
    Flag("TextAllCaps"),
    Long("TextRotation"),
    kUnnamed,
    Flag("TextStrikeThru"),
    kUnnamed,
    Long("TextOrientation"),
    Flag("TextWrapped"),
};

// Class 75, 0x01009600: a script colour: the parts of its palette entry, its RGB value and its
// palette index (set as an index, a constant, an index or a name).
const TKPropertyEntry kColorProperties[] = {
    {"Red", 0, {kReadable, kLong}, 0},  // a set of a part changes nothing
    {"Green", 0, {kReadable, kLong}, 0},
    {"Blue", 0, {kReadable, kLong}, 0},
    {"RGB", 0, {kReadable, kLong}, 0},
    {"PaletteIndex", 0, {kReadable, kLong}, 0},
    {"PaletteConstant", 0, {kReadable, TKTypeWord(1, 0)}, 0},
    {"ColorIndex", 0, {kReadable, kLong}, 0},
    {"ColorName", 0, {kReadable, TKTypeWord(1, 0)}, 0},
};

// Class 84, 0x0100A800: %Close: whether the window is active; its close, and Activate, which a
// document and its windows serve as their activation and an application view data as its
// window's refresh. Activating changes nothing: no undo step.
const TKPropertyEntry kRefreshProperties[] = {
    {"Active", 0, {kReadable | kTKMemberReadOnly, kBool}, 0},
};
const TKCommandRecord kActivation[] = {{kNoChange, 0, nullptr}};
const TKCommandEntry kRefreshCommands[] = {
    {"Close", 0, kOwnStateOptionalFlag, 2, 0, 0},
    {"Activate", 0, kActivation, 1, 0, 0},
};

// Class 10, 0x01001400: the file operations: their properties and the file command.
constexpr uint32_t kShort = TKTypeWord(1, 3);
constexpr uint32_t kAny = TKTypeWord(1, 0) | kTKTypeOptional;
constexpr uint32_t kFileDialogArgs[] = {kShort | kTKTypeOptional, kText | kTKTypeOptional,
                                        kText | kTKTypeOptional,  kLong | kTKTypeOptional,
                                        kLong | kTKTypeOptional,  kAny};
constexpr uint32_t kOptionalText = kText | kTKTypeOptional;
// The password (argument 3) stays a text: as "any" it reached the open as a number.
constexpr uint32_t kOpenFileArgs[] = {kText, kAny, kAny, kOptionalText, kAny, kAny, kAny, kAny, kAny, kAny};
constexpr uint32_t kNewDocumentArgs[] = {kOptionalText,
                                         kOptionalText,
                                         kOptionalText,
                                         kOptionalText,
                                         kOptionalText,
                                         kOptionalText,
                                         kShort | kTKTypeOptional,
                                         kAny};
const TKCommandRecord kFileDialog[] = {{kTKMemberNoticeNone | kTransientStep, 6, kFileDialogArgs}};
const TKCommandRecord kOpenFile[] = {{kTKMemberNoticeNone, 10, kOpenFileArgs}};
const TKCommandRecord kNewDocument[] = {{kTKMemberNoticeNone, 8, kNewDocumentArgs}};
// OpenRecent (ours: the items of the File menu's recent files run it): the position of the
// entry in the recent-file list.
constexpr uint32_t kOpenRecentArgs[] = {kShort};
const TKCommandRecord kOpenRecent[] = {{kTKMemberNoticeNone, 1, kOpenRecentArgs}};
const TKCommandEntry kFileCommands[] = {
    {"NewDocument", 0, kNewDocument, 1, 1, 0},
    {"OpenDocument", 0, kOpenFile, 1, 1, 0},
    {"OpenDataFile", 0, nullptr, 0, 0, 0},
    {"NewDataFile", 0, nullptr, 0, 0, 0},
    {"Browse", 0, nullptr, 0, 0, 0},
    {"FileNewDialog", 0, nullptr, 0, 0, 0},
    {"FileFive", 0, nullptr, 0, 0, 0},
    {"InvokeFileDialog", 0, kFileDialog, 1, 1, 0},
    {"InvokeFileDialogFlush", 0, nullptr, 0, 0, 0},
    {"OasysFileView", 0, nullptr, 0, 0, 0},
    {"OpenRecent", 0, kOpenRecent, 1, 0, 0},
};
const TKPropertyEntry kFileProperties[] = {
    {"FileOptions", 0, {kReadable, kShort}, 0},
    {"FileWord1", 0, {kReadable, kShort}, 0},
    {"ChosenPassword", 0, {kReadable, kText}, 0},
    {"FileText3", 0, {kReadable, kText}, 0},
    {"FileWord4", 0, {kReadable, kShort}, 0},
    {"FileWord5", 0, {kReadable, kShort}, 0},
    {"FileText6", 0, {kReadable, kText}, 0},
    {"ChosenName", 0, {kReadable, kText}, 0},
    {"OpenMode", 0, {kReadable, kShort}, 0},
    {"CombineOption", 0, {kReadable, kShort}, 0},
    {"CombineKind", 0, {kReadable, kShort}, 0},
    {"CombineText", 0, {kReadable, kText}, 0},
    {"WorkingDirectory", 0, {kReadable | kTKMemberNoticeNone, kText}, 0},
    {"ImportOption", 0, {kReadable, kShort}, 0},
    {"ImportKind", 0, {kReadable, kShort}, 0},
    {"ImportSeparator", 0, {kReadable, kText}, 0},
};

// Class 11, 0x01001600: the help commands of the application. Showing help changes nothing:
// no undo step.
const TKCommandRecord kHelpCall[] = {{kNoChange, 0, nullptr}};
const TKCommandEntry kHelpCommands[] = {
    {"HelpContents", 0, kHelpCall, 1, 0, 0}, {"Tour", 0, kHelpCall, 1, 0, 0},
    {"AskTheExpert", 0, kHelpCall, 1, 0, 0}, {"QuickDemos", 0, kHelpCall, 1, 0, 0},
    {"Year2000", 0, kHelpCall, 1, 0, 0},     {"F1Pressed", 0, kHelpCall, 1, 0, 0},
};

// Class 53, 0x01006A00: %SpellText of the SPELLFIND data set, find and spelling; the commands
// that answer give a truth value, the word found or the list of suggestions.
constexpr uint32_t kObject = TKTypeWord(1, 9);  // type index 9: an object as its identity
constexpr uint32_t kList = TKTypeWord(1, 8);  // type index 8: a list
constexpr uint32_t kFindArgs[] = {kObject, kBool | kTKTypeOptional};
constexpr uint32_t kTargetArgs[] = {kObject};
constexpr uint32_t kWordArgs[] = {kText, kText};
const TKCommandRecord kFindTarget[] = {{0, 2, kFindArgs}, {0, 1, kFindArgs}};
const TKCommandRecord kSpellTarget[] = {{0, 1, kTargetArgs}};
const TKCommandRecord kWord[] = {{0, 1, kWordArgs}};
const TKCommandRecord kWordPair[] = {{0, 2, kWordArgs}};
const TKCommandEntry kSpellTextCommands[] = {
    {"iFind", 0, kFindTarget, 2, kTKValBool, 0},
    {"iFindNext", 0, kOptionalFlag, 2, kTKValBool, 0},
    {"iReplaceAllFromCurrent", 0, kNoArguments, 1, 0, 0},
    {"iInitializeSpelling", 0, kNoArguments, 1, 0, 0},
    {"iShutdownSpelling", 0, kNoArguments, 1, 0, 0},
    {"iFindFirstMisspelling", 0, kSpellTarget, 1, kTKValText, 0},
    {"iFindNextMisspelling", 0, kNoArguments, 1, kTKValText, 0},
    {"iAddWordToUserDict", 0, kWord, 1, 0, 0},
    {"iRemoveWordFromUserDict", 0, kWord, 1, 0, 0},
    {"iAlternatives", 0, kWord, 1, kTKValCollection, 0},
    {"iAddWordToSkipAllList", 0, kWord, 1, 0, 0},
    {"iAddWordToReplaceAllList", 0, kWordPair, 1, 0, 0},
    {"iReplace", 0, kNoArguments, 1, 0, 0},
};
const TKPropertyEntry kSpellTextProperties[] = {
    {"iUserDictionaryWords", 0, {kReadable | kTKMemberReadOnly, kList}, 0},
    {"iLanguage", 0, {kReadable, kShort}, 0},
    {"iSpellUserDictionary", 0, {kReadable, kText}, 0},
    {"iFlagRepeatedWords", 0, {kReadable, kBool}, 0},
    {"iFlagWordsWithNums", 0, {kReadable, kBool}, 0},
    {"iFlagWordsWithInitCaps", 0, {kReadable, kBool}, 0},
    {"iUseUserDictionary", 0, {kReadable, kBool}, 0},
    {"iFlagMacros", 0, {kReadable, kBool}, 0},
    {"iLastErrorIsMisspelledWord", 0, {kReadable | kTKMemberReadOnly, kBool}, 0},
    {"iReplaceString", 0, {kReadable, kText}, 0},
    {"iIsReplaceable", 0, {kReadable | kTKMemberReadOnly, kBool}, 0},
};

// Class 109, 0x0100DA00: %ZintLabel, the label synonyms of the application; the list of labels.
constexpr uint32_t kZintLabelArgs[] = {kText, kText, kLong | kTKTypeOptional, kLong | kTKTypeOptional};
const TKCommandRecord kAddZintLabel[] = {
    {0, 4, kZintLabelArgs}, {0, 3, kZintLabelArgs}, {0, 2, kZintLabelArgs}};
const TKCommandRecord kZintLabel[] = {{0, 1, kZintLabelArgs}};
const TKCommandRecord kZintLabelPair[] = {{0, 2, kZintLabelArgs}};
const TKCommandEntry kZintLabelCommands[] = {
    {"AddZintLabel", 0, kAddZintLabel, 3, 0, 0},
    {"DeleteZintLabel", 0, kZintLabel, 1, 0, 0},
    {"AddZLabelSynonym", 0, kZintLabelPair, 1, 0, 0},
};
const TKPropertyEntry kZintLabelProperties[] = {
    {"ZintLabelList", 0, {kReadable | kTKMemberReadOnly, TKTypeWord(1, 8)}, 0},
};

// Class 88, 0x0100B000: %Persistent, what a named object keeps about itself: a document's
// Description.
const TKPropertyEntry kPersistentProperties[] = {
    {nullptr, 0, {0, 0}, 0},
    {"Description", 0, {kReadable, kText}, 0},
};

// Class 55, 0x01006C00: DlgMgr, the dialog manager's commands (shell/vrdsystemtool.h), in
// the order of their ids; each takes a record for its answer after its arguments. A modal
// dialog's changes are one step to undo; opening or closing a modeless one is none.
constexpr uint32_t kDialogAny = TKTypeWord(1, 13) | kTKTypeOptional;  // taken as it comes
constexpr uint32_t kDialogArgs[] = {kLong,      kDialogAny, kDialogAny, kDialogAny,
                                    kDialogAny, kDialogAny, kDialogAny};
const TKCommandRecord kLaunchModeless[] = {{kNoUndoStep, 7, kDialogArgs}, {kNoUndoStep, 1, kDialogArgs}};
const TKCommandRecord kCloseModeless[] = {{kNoUndoStep, 1, kDialogArgs + 1}};
const TKCommandRecord kShowPopupPanel[] = {{kNoUndoStep, 7, kDialogArgs}};
// ShowDialog's fifth argument, the factory's extra value, is what a menu item gives a dialog
// that asks for a property of the selection.
const TKCommandRecord kShowDialog[] = {{0, 5, kDialogArgs}, {0, 4, kDialogArgs}, {0, 1, kDialogArgs}};
// Its two lists, which selector dialogs read.
const TKPropertyEntry kDialogManagerLists[] = {
    {nullptr, 0, {kReadable, TKTypeWord(1, 9)}, 0},
    {nullptr, 0, {kReadable, TKTypeWord(1, 9)}, 0},
};
const TKCommandEntry kDialogManagerCommands[] = {
    {"LaunchModelessDialog", 0, kLaunchModeless, 2, 0, 0},
    {"CloseModelessDialog", 0, kCloseModeless, 1, 0, 0},
    {"ShowPopupPanel", 0, kShowPopupPanel, 1, 0, 0},
    {"ShowDialog", 0, kShowDialog, 3, 0, 0},
};

// Class 91, 0x0100B600: %RangeOrCltn, the column and row commands of a range or a collection;
// each takes a flag that the cell engine reads, left out for whole columns or rows.
const uint32_t kOptionalLong[] = {kLong | kTKTypeOptional};
const TKCommandRecord kLinesArguments[] = {{0, 1, kOptionalLong}, {0, 0, nullptr}};
constexpr TKCommandRow kRangeLineCommandRows[] = {
    {kSHCmdInsertColumns, {"InsertColumns", 0, kLinesArguments, 2, 0, 0}},
    {kSHCmdInsertRows, {"InsertRows", 0, kLinesArguments, 2, 0, 0}},
    {kSHCmdDeleteColumns, {"DeleteColumns", 0, kLinesArguments, 2, 0, 0}},
    {kSHCmdDeleteRows, {"DeleteRows", 0, kLinesArguments, 2, 0, 0}},
};
constexpr auto kRangeLineCommands = TKMemberTable<kRangeLineCommandRows>();

// Classes 104 to 106, 0x0100D000 to 0x0100D400: the flips and rotation of drawn objects, the
// rounded corners of their rectangles and the arrowheads of their lines; the call kind is the
// position of the drawing's handler.
constexpr TKCommandRow kTransformCommandRows[] = {
    {kDRCmdFlipHorizontal, {"FlipHorizontal", 0, kNoArguments, 1, 0, 1}},
    {kDRCmdFlipVertical, {"FlipVertical", 0, kNoArguments, 1, 0, 2}},
};
constexpr auto kTransformCommands = TKMemberTable<kTransformCommandRows>();
const TKPropertyEntry kTransformProperties[] = {{"Rotation", 0, {kReadable, kLong}, 3}};
const TKPropertyEntry kRoundedProperties[] = {{"Rounded", 0, {kReadable, kLong}, 1}};
const TKPropertyEntry kArrowheadProperties[] = {{"Arrowheads", 0, {kReadable, kLong}, 1}};

constexpr uint16_t kClassCount = 118;

const TKToolTable* Table()
{
    static const std::array<TKClassTable, kClassCount> classes = [] {
        std::array<TKClassTable, kClassCount> c{};
        c[TKClassSlot(kTKIfaceObject)] = {
            kObjectCommands.data(), uint16_t(kObjectCommands.size()), nullptr, 0, nullptr, 0};
        c[2 - 1] = {kClipboardCommands, uint16_t(std::size(kClipboardCommands)), nullptr, 0, nullptr, 0};
        c[4 - 1] = {nullptr, 0, kFillProperties, uint16_t(std::size(kFillProperties)), nullptr, 0};
        c[5 - 1] = {nullptr, 0, kTextStyleProperties, uint16_t(std::size(kTextStyleProperties)), nullptr, 0};
        c[10 - 1] = {kFileCommands,   uint16_t(std::size(kFileCommands)),
                     kFileProperties, uint16_t(std::size(kFileProperties)),
                     nullptr,         0};
        c[11 - 1] = {kHelpCommands, uint16_t(std::size(kHelpCommands)), nullptr, 0, nullptr, 0};
        c[39 - 1] = {kSelectableCommands, uint16_t(std::size(kSelectableCommands)), nullptr, 0, nullptr, 0};
        c[46 - 1] = {kWindowCommands,   uint16_t(std::size(kWindowCommands)),
                     kWindowProperties, uint16_t(std::size(kWindowProperties)),
                     nullptr,           0};
        c[48 - 1] = {kApplicationCommands,
                     uint16_t(std::size(kApplicationCommands)),
                     kApplicationProperties,
                     uint16_t(std::size(kApplicationProperties)),
                     nullptr,
                     0};
        c[53 - 1] = {kSpellTextCommands,
                     uint16_t(std::size(kSpellTextCommands)),
                     kSpellTextProperties,
                     uint16_t(std::size(kSpellTextProperties)),
                     nullptr,
                     0};
        c[TKClassSlot(kVRDTraitDocument)] = {kDocumentCommands.data(),
                                             uint16_t(kDocumentCommands.size()),
                                             kDocumentProperties.data(),
                                             uint16_t(kDocumentProperties.size()),
                                             nullptr,
                                             0};
        c[TKClassSlot(kTKIfaceAppDialogs)] = {kDialogManagerCommands,
                                              uint16_t(std::size(kDialogManagerCommands)),
                                              kDialogManagerLists,
                                              uint16_t(std::size(kDialogManagerLists)),
                                              nullptr,
                                              0};
        c[64 - 1] = {nullptr, 0, kBarsProperties, uint16_t(std::size(kBarsProperties)), nullptr, 0};
        c[65 - 1] = {nullptr, 0, kDocWindowProperties, uint16_t(std::size(kDocWindowProperties)), nullptr, 0};
        c[71 - 1] = {nullptr, 0, kDesignerFrameProperties, uint16_t(std::size(kDesignerFrameProperties)),
                     nullptr, 0};
        c[75 - 1] = {nullptr, 0, kColorProperties, uint16_t(std::size(kColorProperties)), nullptr, 0};
        c[84 - 1] = {kRefreshCommands,
                     uint16_t(std::size(kRefreshCommands)),
                     kRefreshProperties,
                     uint16_t(std::size(kRefreshProperties)),
                     nullptr,
                     0};
        c[109 - 1] = {kZintLabelCommands,
                      uint16_t(std::size(kZintLabelCommands)),
                      kZintLabelProperties,
                      uint16_t(std::size(kZintLabelProperties)),
                      nullptr,
                      0};
        c[88 - 1] = {nullptr, 0, kPersistentProperties, uint16_t(std::size(kPersistentProperties)),
                     nullptr, 0};
        c[TKClassSlot(kCETraitRangeCommands)] = {
            kRangeLineCommands.data(), uint16_t(kRangeLineCommands.size()), nullptr, 0, nullptr, 0};
        c[99 - 1] = {nullptr, 0, kHasRangeSelectorProperties, 1, nullptr, 0};
        c[100 - 1] = {
            kRangeSelectorCommands, uint16_t(std::size(kRangeSelectorCommands)), nullptr, 0, nullptr, 0};
        c[TKClassSlot(kDRTraitTransform)] = {kTransformCommands.data(),
                                             uint16_t(kTransformCommands.size()),
                                             kTransformProperties,
                                             1,
                                             nullptr,
                                             0};
        c[TKClassSlot(kDRTraitRounded)] = {nullptr, 0, kRoundedProperties, 1, nullptr, 0};
        c[TKClassSlot(kDRTraitArrowheads)] = {nullptr, 0, kArrowheadProperties, 1, nullptr, 0};
        c[117 - 1] = {nullptr, 0, kHasRunProperties, 1, nullptr, 0};
        c[118 - 1] = {kRunCommands, 1, nullptr, 0, nullptr, 0};
        return c;
    }();
    static const TKToolTable tool{kClassCount, classes.data()};
    return &tool;
}

}  // namespace

void VRDRegisterMemberTables() { TKRegisterToolTable(0, Table()); }
void VRDWithdrawMemberTables() { TKRegisterToolTable(0, nullptr); }
