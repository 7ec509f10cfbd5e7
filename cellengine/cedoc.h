// The engine's open-file records: one document for each file of the cell store that the engine
// serves, the active document, and the file-qualified cell addresses made from them.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

class CLcFolder;
class TKcLinkIface;

// A cell address with its file: the packed address (sheet counted from the file's first sheet)
// and the file id of the document.
struct CEFileCellAddr {
    CMCellAddr address;
    uint16_t fileId;
};

// An open file as the engine sees it. The list owns the record and what it points to.
struct CEDocument {
    CEDocument* next;  // the document opened before this one
    int16_t fileId;  // the store's file
    bool hasSelection;  // the extent below was remembered
    uint16_t selection[6];  // {first column, row, sheet, last column, row, sheet}
    TKcLinkIface* events;  // the document's listeners: its range events go to them
    char* fileName;  // the name its file is known by, or null
    CLcFolder* folder;  // the engine document that opened it (its events are the document's), or null
};

// Opens a record for a loaded file of the store and puts it at the head of the list; null when
// the store has no such file or no memory is left. A file that has a record gets it back.
CEDocument* CEDocOpen(int16_t fileId);
// The record of an engine document's file: its events go to the document's link part, which
// stays the document's. Null as for CEDocOpen, or when the file has a record already.
CEDocument* CEDocOpenFor(int16_t fileId, CLcFolder* folder, TKcLinkIface* events);
void CEDocClose(CEDocument* doc);  // takes it out of the list and frees it; links follow
void CEDocCloseAll();
CEDocument* CEFindFileByNumber(int16_t fileId);  // the open document of a file, newest first; or null
CEDocument* CEDocFirst();  // the newest open document (the others follow by next), or null
CEDocument* CEGetActiveDoc();  // the application's active document, or null
// Names the document's file (a copy is kept; null forgets it) and binds the store's links to
// the loaded document of their name: 0, 0x800cc101 with the old name kept, or the error the
// binding met.
uint32_t CEDocSetFileName(CEDocument* doc, const char* name);
const char* CEDocFileName(const CEDocument* doc);  // the name, or null when it has none
void CESetActiveDoc(CEDocument* doc);  // set by the tool that activates documents
int32_t CEDocSheetCount(const CEDocument* doc);  // sheets of the document's file

// Packs a {column, row, sheet} triple with the document's file id.
void CEAddrFromTriple(const CEDocument* doc, const uint16_t triple[3], CEFileCellAddr* out);
void CEAddrMakeInFile(const CEDocument* doc, uint16_t row, uint8_t column, uint8_t sheet,
                      CEFileCellAddr* out);
// The {column, row, sheet} triple of a packed address.
void CMAddrSplit(CMCellAddr address, uint16_t triple[3]);
// A kind-15 record of the document's file over two triples, its in-order flag set as the corners
// stand (the corners are not moved); returns out.
CMRefRecord* CERangeFromExtent(const CEDocument* doc, const uint16_t extent[6], CMRefRecord* out);
// The global packed address of a file-qualified address: 0, or 0x800cc125 for a sheet past the
// file's last one or a file the store does not know.
uint32_t CEAddrToGlobal(const CEFileCellAddr& address, CMCellAddr* global);
