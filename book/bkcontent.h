// What the workbook asks of its pages' contents and of its engine document: the sheet a
// worksheet shows, its name (the cell store's name of its sheet, else its column letters),
// its hidden state, the document's sheets with their display data, and the drawing port.
// Contents that are not worksheets have no sheet and answer nothing here.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstddef>
#include <cstdint>

class BKcMViewDSet;
class CLcFolder;
class TKcNRoot;
class TKcObject;

// The nearest owner of the object that is an engine document, or null.
CLcFolder* BKEngineDocumentOf(TKcNRoot* object);

// The sheet the content shows, or -1 (none yet, or not a worksheet).
int32_t BKContentSheet(TKcObject* content);
// The content shows sheet from now on, and the worksheets after it the following ones (the
// numbers of the chain move with it); undoable in zone 0x2000.
void BKContentRenumber(TKcObject* content, uint32_t sheet, uint16_t zone);
// A content with no sheet yet takes its first one.
void BKContentTakeSheet(TKcObject* content, uint32_t sheet, uint16_t zone);
void BKContentDetach(TKcObject* content, uint16_t zone);  // shows no sheet any more
void BKContentSetHidden(TKcObject* content, bool hidden);  // under undo
// The content's name: its sheet's name in the cell store, else the column letters of the sheet.
void BKContentName(TKcObject* content, char* buffer, size_t size);
// Names the content's sheet (checked by the cell store: the refusal is raised); null or ""
// gives it back its default name. Undoable with the store's journal.
void BKContentSetName(TKcObject* content, const char* name);

// The engine document's sheets: count sheets inserted at sheet (before it or after it) and
// deleted at sheet, with the display database's components; the refusal is raised.
void BKDocInsertSheets(BKcMViewDSet* book, uint32_t sheet, bool before, uint32_t count);
void BKDocDeleteSheet(BKcMViewDSet* book, uint32_t sheet);
// The cells of a whole sheet moved onto another sheet of the document (references follow
// them), or copied there (references stay).
void BKDocMoveSheetCells(BKcMViewDSet* book, uint32_t from, uint32_t to);
void BKDocCopySheetCells(BKcMViewDSet* book, uint32_t from, uint32_t to);
void BKDocUpdateRanges(BKcMViewDSet* book, uint16_t zone);  // after its sheets changed
// The display database forgets what it cached of the sheets first .. last and shows them again.
void BKDocResetSheets(BKcMViewDSet* book, uint32_t first, uint32_t last);
// The display database's group of sheets: true with its first and last sheet, false without one.
bool BKDocSheetGroup(BKcMViewDSet* book, uint32_t* first, uint32_t* last);
// The drawing port of the workbook: the display context of its display database, or 0.
WGLHCTX BKGetGraphicsPort(BKcMViewDSet* book);
// The style manager of the workbook: its display database's, or 0.
WSMHANDLE BKGetStyleManager(BKcMViewDSet* book);
