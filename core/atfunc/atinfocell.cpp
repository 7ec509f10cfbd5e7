// The keywords of the cell information @functions that the cell store and the engine answer:
// the cell's address, column, row, sheet and sheet name, its contents and their type, its
// label prefix and the file that holds it.
#include "core/atfunc/atinfo.h"
#include "core/atfunc/atinfo_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmaddress.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkresource.h"
#include "resources/stringids.h"

#include <cstring>

namespace {

// Turns the global address of a cell into one pushed result. Handlers that serve several keywords
// tell them apart by gATInfoKeyword, so AtInfoDispatch sets it before it calls them. Address,
// sheet, name and file answers go through ATFileOfSheet, which splits a global sheet into a file
// and a sheet counted in it; type answers pass a string id to ATPushResourceText. Only the prefix
// asks a range object, through ATWithCellRange.
constexpr uint32_t kNoSheet = 0x100;  // a formula sheet that no cell lies on: the sheet part written

// The cell-type texts, from kStrCellTypeTexts.
enum : uint32_t {
    // The values are offsets added to kStrCellTypeTexts, so their order must stay that of the
    // resource strings.
    kTypeLabel,
    kTypeBlank,
    kTypeValue,
    kTypeErr,
    kTypeNA,
    kTypeFormulaValue,
    kTypeFormulaLabel,
    kTypeFormulaErr,
    kTypeFormulaNA,
};

// The type text of a cell: a formula's by the kind of its current value, the formula variant
// when asked.
uint32_t CellTypeText(const CMCellView& view, bool formulaVariant)
{
    // A plain label never takes a formula text; the other kinds do when the cell holds a formula
    // and the keyword asks for it. A formula with a string value gives kTypeFormulaLabel, 6, when
    // asked and kTypeLabel, 0, otherwise.
    bool formula = view.formula && formulaVariant;
    switch (view.kind) {
    case kCMViewLabel:
        return kTypeLabel;
    case kCMViewNumber:
    case kCMViewPacked:
    case kCMViewShortPacked:
        return formula ? kTypeFormulaValue : kTypeValue;
    case kCMViewString:
        return formula ? kTypeFormulaLabel : kTypeLabel;
    case kCMViewErr:
        return formula ? kTypeFormulaErr : kTypeErr;
    case kCMViewNA:
        return formula ? kTypeFormulaNA : kTypeNA;
    default:
        return kTypeBlank;
    }
}

uint8_t CellKind(CMCellAddr cell) { return CMCellTypeByte(cell) & kCMKindMask; }

// The first character of the range's contents, upper-cased: the label prefix.
void PushPrefix(ATcSheetRange* range)
{
    ATValue contents;
    const char* text =
        !range->GetProperty(kSHPropContents, &contents.value) && contents.value.type == kTKValText
            ? TKValueText(&contents.value)
            : nullptr;
    if (!text) {
        FMNStackPushErr();
        return;
    }
    // Zeroed, so no terminator has to be written after the character, and contents without a first
    // character push an empty string.
    char prefix[4] = {};
    if (uint32_t code = CMNextCharUpper(&text)) CMMbPutChar(prefix, code);
    FMNStackPushString(prefix);
}

}  // namespace

int16_t ATFileOfSheet(uint32_t sheet, uint32_t* inFile)
{
    int32_t file = CMSheetFileIndex(sheet);
    int32_t first = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : 0;
    // Without a file, first is 0 and the sheet stays as it is. In a file whose first sheet is 5,
    // global sheet 7 becomes 2.
    if (inFile) *inFile = first >= 0 && sheet >= uint32_t(first) ? sheet - uint32_t(first) : sheet;
    return int16_t(file);
}

void ATPushResourceText(uint32_t id)
{
    uint16_t size = 0;
    const char* text = TKLoadString(id, &size);
    text ? FMNStackPushString(text) : FMNStackPushErr();
    TKResourceRelease(text);
}

void AtInfoAddress(CMCellAddr cell)
{
    uint32_t sheet = CMAddrSheet(cell), inFile = 0;
    int16_t file = ATFileOfSheet(sheet, &inFile);
    // Keyword 1 writes the sheet part only for a cell of a file after the first.
    bool sheetPart = gATInfoKeyword == kATKeywordCoordinate || inFile != sheet;
    char text[32];
    char* p = text;
    // Giving the cell's own sheet as the formula's leaves the sheet part out. With keyword 1,
    // sheet 4 in a file that starts at 3 has inFile 1 and gets the part; sheet 2 in a file that
    // starts at 0 does not.
    FMWriteCellAddress(0, cell, file, sheetPart ? kNoSheet : sheet, &p, 0);
    *p = '\0';
    FMNStackPushString(text);
}

void AtInfoColumn(CMCellAddr cell) { NStackPushReal(CMAddrColumn(cell) + 1); }

void AtInfoRow(CMCellAddr cell) { NStackPushReal(CMAddrRow(cell) + 1); }

void AtInfoSheet(CMCellAddr cell)
{
    uint32_t inFile = 0;
    ATFileOfSheet(CMAddrSheet(cell), &inFile);
    NStackPushReal(inFile + 1);
}

void AtInfoSheetName(CMCellAddr cell)
{
    uint32_t inFile = 0;
    int16_t file = ATFileOfSheet(CMAddrSheet(cell), &inFile);
    if (const char* name = file >= 0 ? CMSheetName(inFile, uint32_t(file)) : nullptr) {
        FMNStackPushString(name);
        return;
    }
    char letters[4] = {};
    char* p = letters;
    FMColumnLetters(&p, inFile);
    FMNStackPushString(letters);
}

void AtInfoContents(CMCellAddr cell) { CMPushCellValue(cell); }

void AtInfoCellType(CMCellAddr cell)
{
    CMCellView view;
    CMCellViewAt(cell, &view);
    bool formulaVariant =
        gATInfoKeyword == kATKeywordFormulaType || gATInfoKeyword == kATKeywordFormulaDataType;
    ATPushResourceText(kStrCellTypeTexts + CellTypeText(view, formulaVariant));
}

void AtInfoValueKind(CMCellAddr cell)
{
    // Looks at the stored kind alone: whatever is neither empty nor a label answers as a value, so
    // this keyword never gives an ERR or NA type text.
    uint8_t kind = CellKind(cell);
    ATPushResourceText(kStrCellTypeTexts + (kind == kCMKindEmpty   ? kTypeBlank
                                            : kind == kCMKindLabel ? kTypeLabel
                                                                   : kTypeValue));
}

void AtInfoFileDate(CMCellAddr cell)
{
    int16_t file = ATFileOfSheet(CMAddrSheet(cell));
    const ATInfoServices* services = ATGetInfoServices();
    double date = 0;
    bool answered = false;
    // Nothing is pushed inside the frame, so a raise leaves no half answer behind and the single
    // push after it chooses between the date and ERR.
    TKCaught caught = TKCatch([&] {
        ATValue property;
        const TKValue& v = property.value;
        if (file < 0 || !services->documentProperty ||
            services->documentProperty(file, kVRDDocModifiedDateVal, &property.value))
            return;
        answered = v.type == kTKValReal || v.type == kTKValLong || v.type == kTKValShort;
        date = v.type == kTKValReal ? TKValueReal(&v) : TKValueLong(&v);
    });
    answered && !caught ? NStackPushReal(date) : FMNStackPushErr();
}

void AtInfoFileName(CMCellAddr cell)
{
    int16_t file = ATFileOfSheet(CMAddrSheet(cell));
    const CMStoreHooks* hooks = CMStoreGetHooks();
    char name[kCMLabelMax + 1];
    int32_t length =
        file >= 0 && hooks && hooks->fileName ? hooks->fileName(uint16_t(file), name, sizeof name) : -1;
    // The -1 for no file or no hook shares the path of a negative length from the hook, so name is
    // read only after a length of 0 or more.
    length < 0 ? FMNStackPushErr() : FMNStackPushString(name);
}

void AtInfoPrefix(CMCellAddr cell)
{
    if (CellKind(cell) == kCMKindLabel)
        ATWithCellRange(cell, PushPrefix);
    else
        FMNStackPushStringRef("");
}
