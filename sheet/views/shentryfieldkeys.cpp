// The entry field's function keys (F1 help, F3 lists, F4 the absolute forms of a reference),
// F9 computing the entry in place, and completion as you type from a neighbouring series.
#include "cellengine/cedocaddr.h"
#include "cellengine/ceentryeval.h"
#include "core/formula/fmscan.h"
#include "framework/windows/tkwapp.h"
#include "sheet/model/shfill.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shentrymode.h"
#include "shell/base/vrdprefobject.h"

#include <strings.h>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kKeyF1 = kSHFunctionKeyBase + 112;
constexpr uint32_t kKeyF3 = kSHFunctionKeyBase + 114;
constexpr uint32_t kKeyF4 = kSHFunctionKeyBase + 115;

uint32_t HelpMode(uint8_t group) { return group == kSHEntryEdit ? 6 : group == kSHEntryValue ? 4 : 2; }

struct NameSearch {
    const char* word;  // null: any name
    size_t length;
    bool found = false;
};

bool MatchName(const char* text, CMRefHandle, void* user)
{
    auto* search = static_cast<NameSearch*>(user);
    search->found = !search->word || (std::strlen(text) == search->length &&
                                      strncasecmp(text, search->word, search->length) == 0);
    return search->found;
}

// The document has the range name (the word of that length), or any range name without one.
bool HasRangeName(CEDocument* doc, const char* word, size_t length)
{
    if (!doc || (word && length == 0)) return false;
    NameSearch search{word, length};
    CEForEachName(doc->fileId, MatchName, &search);
    return search.found;
}

}  // namespace

// A key code's command: a list id for F3 and the console's names and functions buttons, -1
// when F4 rewrote the reference at the caret, else 0.
uint32_t TDcEntryField::FunctionKeyCommand(uint32_t code)
{
    const uint8_t group = modeMachine->Group();
    if (group == kSHEntryReady) return 0;
    const int32_t length = ReadText();
    if (length == 0) return 0;
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    if (start == 0 && end == 0) return 0;
    char* text = TextBuffer();
    if (code == kKeyF1) {
        const uint32_t topic = FMFormulaCodeAt(text, uint32_t(start), HelpMode(group));
        TKWindowApp* app = TKGetWindowApp();
        if (app && app->showHelp && topic) app->showHelp(topic, nativeWindow);
        return 0;
    }
    if (code != kKeyF3 && code != kKeyF4 && code != kSHConsoleNamesButton &&
        code != kSHConsoleFunctionsButton)
        return 0;
    uint32_t position = uint32_t(start), span = uint32_t(end - start);
    if (code == kKeyF4) {
        char replacement[kSHEntryRefBytes] = {};
        char* out = replacement;
        const uint32_t kind =
            FMRangeTextCommand(kFMScanCycleAbsolute, text, &position, &span, &out, sizeof replacement);
        if (kind != kFMPosReference && kind != kFMPosOperand) return 0;
        if (length - int32_t(span) + int32_t(std::strlen(replacement)) > int32_t(kSHEntryTextLimit)) return 0;
        TKEditSelect(this, int32_t(position), int32_t(position + span), 0);
        ReplaceSelection(replacement);
        TKEditSelect(this, int32_t(position), int32_t(position + std::strlen(replacement)), 1);
        return kSHEntryHandled;
    }
    CMRefRecord range{};
    int parse = 0;
    const uint32_t kind = FMRangeTextAt(text, &position, &span, &range, &parse);
    uint32_t list = 0;
    if (kind == kFMPosFunctionName) list = kSHLinePropFunctionList;
    // A word where a reference may stand, or one that is a range name, is offered the range
    // names; so is a place where pointing may start while the document has range names.
    CEDocument* doc = ReferenceDocument();
    if (kind == kFMPosOperand && (CanPointingStart() || HasRangeName(doc, text + position, span)))
        list = kSHTraitEditLineHost;
    if (kind == kFMPosNothing && CanPointingStart() && HasRangeName(doc, nullptr, 0))
        list = kSHTraitEditLineHost;
    if (code == kSHConsoleNamesButton && list != kSHTraitEditLineHost) list = 0;
    if (code == kSHConsoleFunctionsButton && list != kSHLinePropFunctionList) list = 0;
    if (list && span) TKEditSelect(this, int32_t(position), int32_t(position + span), 1);
    return list;
}

// F9: the entry computed where it stands; an error puts the caret there with a beep.
void TDcEntryField::Compute()
{
    if (!mode || ReadText() == 0) return;
    CEDocument* doc = ReferenceDocument();
    if (!doc) return;
    int32_t start = 0, end = 0;
    GetSelection(&start, &end);
    int32_t position = start;
    const uint16_t cell[3] = {editCell.column == 0xFFFF ? uint16_t(0) : editCell.column,
                              editCell.row == 0xFFFF ? uint16_t(0) : editCell.row,
                              editCell.sheet == 0xFFFF ? uint16_t(0) : editCell.sheet};
    char text[kSHEntryTextBytes] = {};
    std::memcpy(text, TextBuffer(), sizeof text);
    const int32_t answer = CEEvaluateEntryText(doc, cell, text, sizeof text, &position);
    if (answer == 1) {
        TKEditSetText(this, text, 1);
        TKEditSelect(this, position, position, 1);
    } else if (answer == -1) {
        TKEditSelect(this, position, position, 1);
        TKBeep();
    }
}

// The series of the cell above, or of the cell to the left when the entry follows the last one
// along its row, completes what is typed.
void TDcEntryField::SetUpCompletion()
{
    DropCompletion();
    if (!(VRDPreferences()->optionByte & kVRDPrefCompletion)) return;
    SHcMVDS* ws = TargetWorksheet();
    if (!ws) return;
    SHCellTriple at{};
    SHGetCursorCell(ws, &at);
    if (at.column == 0xFFFF) return;
    const bool leftFirst = anchorDocument == ws->doc && anchorCell.sheet == at.sheet &&
                           anchorCell.row == at.row && uint32_t(anchorCell.column) + 1 == at.column;
    for (int pass = 0; pass < 2; ++pass) {
        const bool left = (pass == 0) == leftFirst;
        if (left ? at.column == 0 : at.row == 0) continue;
        const uint16_t column = left ? uint16_t(at.column - 1) : at.column;
        const uint16_t row = left ? at.row : uint16_t(at.row - 1);
        const uint16_t extent[6] = {column, row, at.sheet, column, row, at.sheet};
        SHcRange* range = SHRangeOver(ws->doc, extent, 0);
        range->AddRef(0);
        SHFillItem* item = SHFillItemForCell(range, nullptr, 0);
        if (item) item->AddRef(0);
        range->Release(0);
        if (item && item->IsSeries()) {
            completion = item;
            typedCount = 0;
            return;
        }
        if (item) item->Release(0);
    }
}

// The typed characters after those typed before, completed: the rest is selected, so that the
// next character overwrites it. A text the series does not continue ends completion.
bool TDcEntryField::CompleteTyped(const char* typed)
{
    if (!completion) return false;
    ReadText();
    char kept[kSHEntryTextBytes] = {};
    const size_t before = typedCount < kSHEntryTextLimit ? typedCount : kSHEntryTextLimit;
    std::memcpy(kept, TextBuffer(), before);
    std::strncat(kept, typed, kSHEntryTextLimit - before);
    char rest[kSHFillTextRoom] = {};
    if (!completion->Complete(kept, rest)) {
        DropCompletion();
        return false;
    }
    typedCount = uint32_t(std::strlen(kept));
    std::string whole = std::string(kept) + rest;
    if (whole.size() > kSHEntryTextLimit) whole.resize(kSHEntryTextLimit);  // the entry's limit
    TKEditSetText(this, whole.c_str(), 1);
    TKEditSelect(this, int32_t(typedCount), int32_t(whole.size()), 1);
    return true;
}

void TDcEntryField::DropCompletion()
{
    if (completion) completion->Release(0);
    completion = nullptr;
    typedCount = 0;
}

void TDcEntryField::MoveCompletionAnchor()
{
    anchorCell = editCell;
    anchorDocument = ReferenceDocument();
    DropCompletion();
}
