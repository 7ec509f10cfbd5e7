// The workbook's questions to its contents (worksheets) and to its engine document.
#include "book/bkcontent.h"

#include "book/bkbook.h"
#include "book/bkpage.h"
#include "cellengine/cedoc.h"
#include "cellengine/cedocops.h"
#include "cellengine/cefolder.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmcopy.h"
#include "core/formula/fmsheetname.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/sheetmodel.h"

#include <cstring>

namespace {

// Turns requests about a page's content or a workbook into calls on the worksheet, the cell store,
// the engine document and the display database. Content requests first cast to a worksheet, and
// another kind of content gets a neutral answer or no action. Workbook requests go through the
// book's folder, which leads both to the engine record and to the display database, and do nothing
// when the part they need is missing. Inserting or deleting sheets must change both sides, so that
// display data keeps matching the cells.
SHcMVDS* Worksheet(TKcObject* content) { return TKCastTo<SHcMVDS>(content, kSHcMVDSId); }

CEDocument* Record(BKcMViewDSet* book) { return book && book->folder ? book->folder->record : nullptr; }

SHcCADB* DisplayDatabase(BKcMViewDSet* book)
{
    return book && book->folder ? SHCadbOf(book->folder->displayDatabase) : nullptr;
}

constexpr uint32_t kWithCellLayers = 0x1000;

// A whole sheet as {first column, row, sheet, last column, row, sheet}.
struct SheetExtent {
    // Both corners carry the same sheet, so the extent covers exactly one: sheet 2 gives {0, 0, 2,
    // last column, last row, 2}.
    explicit SheetExtent(uint32_t sheet)
        : words{0, 0, uint16_t(sheet), uint16_t(kSHLastColumn), uint16_t(kSHLastRow), uint16_t(sheet)}
    {
    }
    uint16_t words[6];
};

// Zero means success; a nonzero code from the engine or the store goes to the error report.
void Raise(uint32_t rc)
{
    if (rc) TKReportError(rc, nullptr, nullptr, nullptr, 0, 0);
}

// The sheet of a worksheet and the file of its document, or false.
bool SheetOf(TKcObject* content, uint32_t* sheet, int16_t* file)
{
    SHcMVDS* ws = Worksheet(content);
    // A worksheet without its own range has no valid sheet number, and without a document no file
    // id to look a name up by. The outputs stay untouched on false.
    if (!ws || !ws->hasOwnRange || !ws->doc) return false;
    *sheet = ws->CurrentSheet();
    *file = ws->doc->fileId;
    return true;
}

}  // namespace

CLcFolder* BKEngineDocumentOf(TKcNRoot* object)
{
    // The walk begins at the object itself, so a folder passed in is its own answer. Class ids are
    // compared for equality.
    for (TKcNRoot* at = object; at; at = at->owner)
        if (at->GetClassId() == kCLcFolderId) return static_cast<CLcFolder*>(static_cast<TKcObject*>(at));
    return nullptr;
}

int32_t BKContentSheet(TKcObject* content)
{
    SHcMVDS* ws = Worksheet(content);
    return ws && ws->hasOwnRange ? int32_t(ws->CurrentSheet()) : -1;
}

void BKContentRenumber(TKcObject* content, uint32_t sheet, uint16_t zone)
{
    if (SHcMVDS* ws = Worksheet(content)) SHRenumberSheets(ws, int32_t(sheet), zone);
}

void BKContentTakeSheet(TKcObject* content, uint32_t sheet, uint16_t zone)
{
    SHcMVDS* ws = Worksheet(content);
    // A worksheet that already has a sheet is left alone; changing its number is the work of
    // BKContentRenumber.
    if (ws && !ws->hasOwnRange) ws->InitForSheet(sheet, zone);
}

void BKContentDetach(TKcObject* content, uint16_t zone)
{
    SHcMVDS* ws = Worksheet(content);
    // The sheet number -1 stands for no sheet. BKDeletePage detaches the content before it deletes
    // the sheet and renumbers the next page's content.
    if (ws && ws->hasOwnRange) SHRenumberSheets(ws, -1, zone);
}

void BKContentSetHidden(TKcObject* content, bool hidden)
{
    if (SHcMVDS* ws = Worksheet(content)) SHSetSheetHidden(ws, hidden ? 1 : 0);
}

void BKContentName(TKcObject* content, char* buffer, size_t size)
{
    if (!size) return;
    // The buffer is emptied first, so content without a sheet yields an empty name.
    buffer[0] = 0;
    uint32_t sheet = 0;
    int16_t file = 0;
    if (!SheetOf(content, &sheet, &file)) return;
    if (const char* own = CMSheetName(sheet, uint32_t(file))) {
        // strncpy adds no terminator when it cuts a name, hence the explicit zero: with size 4,
        // "Sheet" becomes "She".
        std::strncpy(buffer, own, size - 1);
        buffer[size - 1] = 0;
        return;
    }
    char letters[3] = {};
    if (sheet < 26) {
        letters[0] = char('A' + sheet);
    } else {
        // Two letters count from AA at 26: sheet 27 gives 27 / 26 - 1 = 0 and 27 % 26 = 1, so
        // "AB"; sheet 255 gives "IV".
        letters[0] = char('A' + sheet / 26 - 1);
        letters[1] = char('A' + sheet % 26);
    }
    std::strncpy(buffer, letters, size - 1);
    buffer[size - 1] = 0;
}

void BKContentSetName(TKcObject* content, const char* name)
{
    uint32_t sheet = 0;
    int16_t file = 0;
    if (!SheetOf(content, &sheet, &file)) return;
    // With the stored name removed, BKContentName falls back to the letters of the sheet's
    // position.
    if (!name || !*name || BKIsColumnLetters(name)) {
        Raise(CMRemoveSheetName(sheet, file));
        return;
    }
    const char* own = CMSheetName(sheet, uint32_t(file));
    // An unchanged name returns early and leaves the store untouched.
    if (own && std::strcmp(own, name) == 0) return;
    Raise(CMSetSheetName(name, sheet, file, 1));
}

void BKDocInsertSheets(BKcMViewDSet* book, uint32_t sheet, bool before, uint32_t count)
{
    CEDocument* doc = Record(book);
    if (!doc || !count) return;
    Raise(CEInsertSheets(doc, uint16_t(sheet), before ? 1 : 0, count));
    // The display data of the sheets after the new ones moves with their cells.
    uint32_t first = before ? sheet : sheet + 1;
    // The range is inclusive: two sheets before sheet 3 are 3 to 4, two after it are 4 to 5.
    if (SHcCADB* cadb = DisplayDatabase(book)) cadb->InsertSheets(first, first + count - 1);
}

void BKDocDeleteSheet(BKcMViewDSet* book, uint32_t sheet)
{
    CEDocument* doc = Record(book);
    if (!doc) return;
    Raise(CEDeleteSheets(doc, uint16_t(sheet), 1));
    if (SHcCADB* cadb = DisplayDatabase(book)) cadb->DeleteSheets(sheet, sheet);
}

void BKDocMoveSheetCells(BKcMViewDSet* book, uint32_t from, uint32_t to)
{
    CEDocument* doc = Record(book);
    if (!doc) return;
    const SheetExtent source(from), target(to);
    Raise(CECopyMoveRange(doc, source.words, target.words, kWithCellLayers));
}

void BKDocCopySheetCells(BKcMViewDSet* book, uint32_t from, uint32_t to)
{
    CEDocument* doc = Record(book);
    if (!doc) return;
    const SheetExtent source(from), target(to);
    CMRefRecord a, b;
    // The copy takes cell references rather than extents, so both sheets are converted first.
    CERangeFromExtent(doc, source.words, &a);
    CERangeFromExtent(doc, target.words, &b);
    Raise(CMCopyRange(&a, &b, kCMCopyContents | kCMCopyLayer1 | kCMCopyLayer2 | kCMCopyDimensions));
    CEUpdateRangeObjects(doc, 2, kTKUndoMode);
}

void BKDocUpdateRanges(BKcMViewDSet* book, uint16_t zone)
{
    if (CEDocument* doc = Record(book)) CEUpdateRangeObjects(doc, 12, zone);
}

void BKDocResetSheets(BKcMViewDSet* book, uint32_t first, uint32_t last)
{
    // Both ends are included, so equal ends refresh one sheet; a first sheet beyond the last does
    // nothing.
    if (SHcCADB* cadb = DisplayDatabase(book); cadb && first <= last) cadb->RefreshSheets(first, last);
}

WGLHCTX BKGetGraphicsPort(BKcMViewDSet* book)
{
    SHcCADB* cadb = DisplayDatabase(book);
    return cadb && cadb->displayContext ? cadb->displayContext->context : 0;
}

bool BKDocSheetGroup(BKcMViewDSet* book, uint32_t* first, uint32_t* last)
{
    SHcCADB* cadb = DisplayDatabase(book);
    const SHSheetGroup* group = cadb && cadb->displayContext ? &cadb->displayContext->group : nullptr;
    // The stored bounds count only while the group is on; otherwise the caller's variables are not
    // written.
    if (!group || !group->on) return false;
    *first = group->first;
    *last = group->last;
    return true;
}

WSMHANDLE BKGetStyleManager(BKcMViewDSet* book)
{
    SHcCADB* cadb = DisplayDatabase(book);
    return cadb ? cadb->manager : 0;
}
