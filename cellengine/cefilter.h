// The file-filter interface: how the file-filter tools of the sibling libraries load a workbook
// into an engine document one file record at a time, and save one through their writer object,
// which the engine calls in a fixed order while the store's records of the document are
// forwarded to it by type (the engine events). One load or save at a time.
#pragma once

#include "core/cellmgr/cmload.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"

#include <cstdint>

class CEcRefHolder;
class CLcFolder;
class TKcObject;

// The writer of a save (interface 0x0100C000 of the filter's object), by the engine's calls in
// the order of a save. Step is every slot to which the engine passes nothing (12 to 17, 19 to
// 25, 27 to 33, 38 and 39): what they write is the writer's.
class CEFileWriter {
public:
    virtual uint32_t SaveFlags() = 0;  // slot 35: kCESave* bits
    virtual TKcObject* Selection() = 0;  // slot 36: the range saved with kCESaveRange or kCESaveSelection
    virtual uint32_t Sheets(uint32_t count, uint32_t origin) = 0;  // slot 6: the origin packed
    // Slot 5: the first global sheet, the sheet count, the file id, the saved extent (file sheets).
    virtual uint32_t Header(uint32_t firstSheet, uint32_t count, int16_t file, const uint16_t extent[6]) = 0;
    virtual uint32_t Globals() = 0;  // slot 18
    // The forwarded records: (type, the record, its length, 0) as the store wrote them.
    virtual uint32_t ColumnRecord(uint16_t type, const uint8_t* record, uintptr_t a, uintptr_t b) = 0;  // 7
    virtual uint32_t NameRecord(uint16_t type, const uint8_t* record, uintptr_t a, uintptr_t b) = 0;  // 8
    virtual uint32_t CellRecord(uint16_t type, const uint8_t* record, uintptr_t a, uintptr_t b) = 0;  // 9
    virtual uint32_t SheetNameRecord(uint16_t type, const uint8_t* record, uintptr_t a,
                                     uintptr_t b) = 0;  // 10
    virtual uint32_t Links(uint32_t status) = 0;  // slot 11: the status of the links' step
    virtual uint32_t FormulaBodies(uint32_t status) = 0;  // slot 26: the status of the bodies' step
    virtual uint32_t Step(uint32_t slot) = 0;
    virtual uint32_t Finish() = 0;  // slot 40: the save's answer

protected:
    ~CEFileWriter() = default;
};
// Bits of the save flags.
enum : uint32_t {
    kCESaveSelection = 0x2,  // the selection's extent, from the file's first cell
    kCESaveRange = 0x8,  // the selection's extent alone
};

// What a load's reader hears (interface 0x0100C200): every cell a file record set, with its
// column, row and sheet in the document's file.
class CEFileListener {
public:
    virtual uint32_t CellChanged(uint8_t column, uint16_t row, uint8_t sheet, uintptr_t argument,
                                 uintptr_t zero) = 0;  // slot 5

protected:
    ~CEFileListener() = default;
};

// What a filter tells of the load it opens.
struct CELoadDescriptor {
    uint32_t flags;  // kCELoad* bits
    uint32_t headerFlags;  // bit 3: the file's cells are journalled whole (version 970515 on)
    uint32_t version;
    uint16_t extent[6];  // the range the file spans, or the target of a load into a range
    TKcObject* object;  // a load of neither kind: the range object whose first cell is the origin
};
enum : uint32_t {
    kCELoadWholeFile = 0x1,
    kCELoadIntoRange = 0x8,
    kCELoadAdding = 0x20,  // into a range: the file's numbers added to the cells
    kCELoadSubtracting = 0x40,  // or subtracted from them
};
// The load modes CELoadBegin answers.
enum : uint32_t { kCEModeWholeFile = 0, kCEModeAtOrigin = 1, kCEModeIntoRange = 3 };

// Opens a load of the filter's file into the document and fills the context the records are read
// with; the reader hears of the cells the records set. A document without a file gets one with
// the sheets the descriptor spans (removed again by undo); a target of a load into a range on a
// sheet the document does not have is refused (kCMErrOutOfBounds, reported). The load mode.
uint32_t CELoadBegin(CLcFolder* doc, CMLoadContext* context, const CELoadDescriptor* descriptor,
                     TKcObject* reader);
// One file record: names (9, 10), cells (20 to 26, and the store's own 37, 39 and 40), column
// occupancy (31) and sheet names (35); other types are ignored. A reader's error is reported (CEReportError raises it). 0.
uint32_t CEPutFileRecord(uint16_t length, uint16_t type, const uint8_t* record, CMLoadContext* context);
// Closes the load: its range change ended, the range notices resumed, the load flags cleared. 0.
uint32_t CELoadFinish(CLcFolder* doc, CMLoadContext* context, uint32_t abandon,
                      const CELoadDescriptor* descriptor);
// The labels of the holder's range (null: the descriptor's extent in the document's file) take
// the alignment of their first character, the prefix they were loaded with. 0; the range's
// resolution error is reported.
uint32_t CEApplyLabelPrefixes(CLcFolder* doc, const CELoadDescriptor* descriptor, const CEcRefHolder* holder);
// The current reader's CellChanged about the cell (packed, its sheet in the document's file); 0
// without a reader that hears it.
uint32_t CECellChanged(uint32_t cell, uintptr_t argument);

// Saves the document through the writer's interface 0x0100C000: the writer's answer to slot 40.
uint32_t CESaveFolder(CLcFolder* doc, TKcObject* writer);
// A record of the store's save to the current writer by its type (names 9 and 10, cells 20 to 26,
// 37, 39 and 40, columns 31, sheet names 35; others are not forwarded). 0.
uint32_t CEForwardRecord(uint16_t type, const uint8_t* record, uintptr_t a, uintptr_t b);
