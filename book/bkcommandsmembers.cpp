// The member tables of the BOOK tool as the dispatcher knows them: the page interface's
// properties and commands (class index 1), the workbook's commands (class index 2) and its zoom
// (class index 3), with their scripting names and arguments.
#include "book/bkcommands.h"
#include "framework/kernel/tkmember.h"

#include <iterator>

namespace {

constexpr uint32_t kText = TKTypeWord(1, 1);
constexpr uint32_t kLong = TKTypeWord(1, 2);
constexpr uint32_t kShort = TKTypeWord(1, 3);
constexpr uint32_t kBool = TKTypeWord(1, 5);
constexpr uint32_t kAny = TKTypeWord(1, 13);
constexpr uint32_t kCollection = TKTypeWord(1, 8);  // type index 8: a collection
constexpr uint32_t kReadWrite = kTKMemberReadable;
constexpr uint32_t kReadOnly = kTKMemberReadable | kTKMemberReadOnly;

const TKCommandRecord kNoArguments[] = {{0, 0, nullptr}};
constexpr uint32_t kThreeLongs[] = {kLong, kLong, kLong};
// Showing a page changes no content: its step is transient, so that Undo still takes back the
// change made before it (and the page shown with it).
constexpr uint32_t kTransientStep = 0x404;  // the undo kind of a transient step
// Nor is the page or pane shown, or another window onto the book, a change the document counts.
const TKCommandRecord kShowing[] = {{kTransientStep | kTKMemberNoticeNone, 0, nullptr}};
const TKCommandRecord kMoving[] = {{kTKMemberNoticeNone, 0, nullptr}};
const TKCommandRecord kMovingBy[] = {{kTKMemberNoticeNone, 0, nullptr},
                                     {kTKMemberNoticeNone, 1, kThreeLongs}};
const TKCommandRecord kMovingTo[] = {{kTKMemberNoticeNone, 1, kThreeLongs}};
constexpr uint32_t kPlacementArgs[] = {kLong, kAny};
const TKCommandRecord kPlacement[] = {{0, 2, kPlacementArgs}};

// The content's script class name (0x01140200) is not built: it reads as not readable.
const TKPropertyEntry kPageProperties[] = {
    {"ContentClass", 0, {0, kText}, 0},    {"Name", 0, {kReadWrite, kText}, 0},
    {"Kind", 0, {kReadOnly, kShort}, 0},   {"TabColor", 0, {kReadWrite, kLong}, 0},
    {"Hidden", 0, {kReadWrite, kBool}, 0},
};
// The properties panel is not served here.
constexpr uint32_t kDirection[] = {kShort};
const TKCommandRecord kClick[] = {{0, 1, kDirection}, {0, 0, nullptr}};
const TKCommandEntry kPageCommands[] = {
    {"Select", 0, kShowing, 1, 0, 0},     {"SelectClick", 0, kClick, 2, 0, 0},
    {"Show", 0, kNoArguments, 1, 0, 0},   {"Hide", 0, kNoArguments, 1, 0, 0},
    {"Delete", 0, kNoArguments, 1, 0, 0}, {"Properties", 0, nullptr, 0, 0, 0},
    {"Move", 0, kPlacement, 1, 0, 0},     {"Copy", 0, kPlacement, 1, 0, 0},
};

constexpr uint32_t kInsertArgs[] = {kLong, kShort, kShort, kBool};
const TKCommandRecord kInsert[] = {{0, 2, kInsertArgs}, {0, 3, kInsertArgs}, {0, 4, kInsertArgs}};
const TKCommandRecord kNewSheets[] = {
    {0, 0, nullptr}, {0, 1, kInsertArgs + 1}, {0, 2, kInsertArgs + 1}, {0, 3, kInsertArgs + 1}};
const TKCommandRecord kGroup[] = {{0, 0, nullptr}, {0, 3, kThreeLongs}};
const TKCommandRecord kOneLong[] = {{0, 1, kThreeLongs}};
constexpr uint32_t kOneBool[] = {kBool};
const TKCommandRecord kSwitch[] = {{0, 1, kOneBool}};

// The book view's properties, read and written on the view of the calling item: the split is
// made or removed through SplitMode and moved through RowSplit and ColumnSplit.
constexpr uint32_t kPage =
    TKTypeWord(0, ((kTKTraitPage >> 18) & 0x3F) << 8 | TKClassIndex(kTKTraitPage)) | kTKTypeNullOk;
const TKPropertyEntry kViewProperties[] = {
    {"ShownLocked", 0, {0, kShort}, 0},
    {"ShownPage", 0, {kReadOnly, kPage}, 0},
    {"SyncScroll", 0, {kReadWrite, kShort}, 0},
    {"PageList", 0, {kReadOnly, kCollection}, 0},
    {"SplitMode", 0, {kReadWrite, kShort}, 0},
    {"RowSplit", 0, {kReadWrite, kLong}, 0},
    {"ColumnSplit", 0, {kReadWrite, kLong}, 0},
    {"HiddenPages", 0, {kReadOnly, kCollection}, 0},
    {"VisiblePages", 0, {kReadOnly, kCollection}, 0},
    {"ObjectListKind", 0, {kReadWrite, kShort}, 0},
    {"Reserved10", 0, {0, kShort}, 0},
    {"PageCount", 0, {kReadOnly, kShort}, 0},
    {"ViewOption", 0, {kReadWrite, kBool}, 0},
};

// By method number: slot 5 of the command part is method 0.
const TKCommandEntry kBookCommands[] = {
    {"InsertPages", 0, kInsert, 3, kTKValObject, 0},
    {"NewSheets", 0, kNewSheets, 4, kTKValObject, 0},
    {"Reserved2", 0, kNoArguments, 1, 0, 0},
    {"ShowHiddenPages", 0, kNoArguments, 1, 0, 0},
    {"GroupPages", 0, kGroup, 2, 0, 0},
    {"UngroupPages", 0, kNoArguments, 1, 0, 0},
    {"NextPageAcross", 0, kMovingBy, 2, 0, 0},
    {"PrevPageAcross", 0, kMovingBy, 2, 0, 0},
    {"NextPage", 0, kMoving, 1, 0, 0},
    {"PrevPage", 0, kMoving, 1, 0, 0},
    {"NextPane", 0, kMoving, 1, 0, 0},
    {"FirstPage", 0, kMoving, 1, 0, 0},
    {"LastPage", 0, kMoving, 1, 0, 0},
    {"FirstPageKey", 0, kMoving, 1, 0, 0},
    {"LastPageKey", 0, kMoving, 1, 0, 0},
    {"NewWindow", 0, kMoving, 1, kTKValObject, 0},
    {"ClearSplit", 0, kNoArguments, 1, 0, 0},
    {"Reserved17", 0, kNoArguments, 1, 0, 0},
    {"SelectPane", 0, kMovingTo, 1, 0, 0},
    {"Reserved19", 0, nullptr, 0, 0, 0},
    {"Reserved20", 0, nullptr, 0, 0, 0},
    {"Reserved21", 0, nullptr, 0, 0, 0},
    {"Reserved22", 0, nullptr, 0, 0, 0},
    {"FindContentOfClass", 0, kOneLong, 1, kTKValObject, 0},
    {"RevealHiddenPages", 0, kSwitch, 1, 0, 0},
    {"RenamePage", 0, kNoArguments, 1, 0, 0},
};

// The zoom part: its percentage, and its methods by number (slot 6 is method 0).
const TKPropertyEntry kZoomProperties[] = {{"Zoom", 0, {kReadWrite, kLong}, 0}};
constexpr uint32_t kPercent[] = {kLong};
const TKCommandRecord kOnePercent[] = {{0, 1, kPercent}};
const TKCommandEntry kZoomCommands[] = {
    {"ZoomIn", 0, kNoArguments, 1, 0, 0},
    {"ZoomOut", 0, kNoArguments, 1, 0, 0},
    {"ZoomReset", 0, kNoArguments, 1, 0, 0},
    {"SetZoom", 0, kOnePercent, 1, 0, 0},
    {"ZoomRange", 0, kNoArguments, 1, kTKValLong, 0},
};

const TKClassTable kClasses[] = {
    {kPageCommands, uint16_t(std::size(kPageCommands)), kPageProperties, uint16_t(std::size(kPageProperties)),
     nullptr, 0},
    {kBookCommands, uint16_t(std::size(kBookCommands)), kViewProperties, uint16_t(std::size(kViewProperties)),
     nullptr, 0},
    {kZoomCommands, uint16_t(std::size(kZoomCommands)), kZoomProperties, uint16_t(std::size(kZoomProperties)),
     nullptr, 0},
};
const TKToolTable kTool = {uint16_t(std::size(kClasses)), kClasses};

}  // namespace

void BKRegisterMembers() { TKRegisterToolTable(kBKGroup, &kTool); }
void BKUnregisterMembers() { TKRegisterToolTable(kBKGroup, nullptr); }
