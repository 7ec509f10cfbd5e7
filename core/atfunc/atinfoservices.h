// What the tools above the cell engine lend the information @functions: the worksheet tool's
// range objects (class 0x011A0600, made over cells with a reference holder, the workbook
// document and the worksheet), the OLE tool's link interface of a range's owner, the workbook
// documents' properties and the application's named values (interface 0x01001200). The
// worksheet ranges' start-up registers the table; without it no range object can be made, no
// document answers a property and no name is known, and the functions answer ERR (an OLE link
// NA).
#pragma once

#include "core/cellmgr/cmref.h"
#include "core/formula/fmcellvalue.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkclass.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;

// A worksheet range object as the information @functions ask it. Its operations may raise;
// the callers ask inside a catching frame and release it on every path.
class ATcSheetRange {
public:
    // Reads a property by id into a fresh value (the caller clears it): 0, or an error code
    // when the range does not serve it.
    virtual uint32_t GetProperty(uint32_t id, TKValue* value) = 0;
    // The row height (0x01181400) or the column width (0x01181401) of the range.
    virtual uint32_t GetDimProperty(uint32_t id, TKValue* value) = 0;
    // Asks the display database of the owning worksheet whether every cell of the range has one
    // format code under mask: 1 with *code that code masked, 0 when not; -1 without a worksheet.
    virtual int32_t FormatUniform(uint32_t mask, uint32_t* code) = 0;
    // The range: a plain range of file-relative sheets with its file id, or of an external
    // file's own sheets with the link id.
    virtual void Reference(CMRefRecord* out) = 0;
    // Writes its address text at *cursor within room bytes (writer options of cmaddr.h) and
    // advances the cursor; false, with nothing written, when it does not fit.
    virtual bool WriteText(char** cursor, uint32_t room, uint32_t options) = 0;
    // An interface of the object that owns the range (the OLE tool's link interface), or null.
    virtual void* OwnerIface(TKClassId id) = 0;
    virtual void Release() = 0;  // the caller's reference given back

protected:
    ~ATcSheetRange() = default;
};

// The OLE tool's link interface (0x015C1200) of a range's owner.
class ATcOleLink {
public:
    // Asks for a link from the evaluating cell to another application with three or four texts
    // (the fourth may be null) over the range; true with the answer in *out, false for none.
    virtual bool Link(CMCellAddr cell, const char* const texts[4], ATcSheetRange* range, bool countsGiven,
                      CECellValue* out) = 0;

protected:
    ~ATcOleLink() = default;
};

struct ATInfoServices {
    // The worksheet tool: a range object over a block of global sheets, or null when none can
    // be made (the sheet or document cannot be found).
    ATcSheetRange* (*makeRange)(CMCellAddr first, CMCellAddr last) = nullptr;
    // The workbook document that holds a file: a property by id into a fresh value; 0, or an
    // error code (0x01007C0C is the file's modification date and time as a serial).
    uint32_t (*documentProperty)(int16_t fileId, uint32_t id, TKValue* value) = nullptr;
    // The named values: the id of a name, -1 when it is not known; the value of an id into a
    // fresh value, false when it cannot be had.
    int32_t (*namedValueId)(const char* name) = nullptr;
    bool (*namedValue)(int32_t id, TKValue* value) = nullptr;
    // Item `index` of an object value as a worksheet range: of a collection (interface
    // 0x01005000) its items in order, of any other object the object itself as item 0; null past
    // the last item.
    ATcSheetRange* (*rangeOfObject)(TKcObject* object, uint32_t index) = nullptr;
};
void ATSetInfoServices(const ATInfoServices* services);  // the table stays the caller's; null: none
const ATInfoServices* ATGetInfoServices();  // never null: an empty table without a registration
