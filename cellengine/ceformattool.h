// The application's number-format interface (0x1006400), through which value parsing and
// formatting reach the UDF tool's format catalogue. The UDF tool registers its object at
// start-up; while none is registered, catalogue formats fail with their status codes and
// catalogue parses use no characters.
#pragma once

#include "core/formula/fmcellvalue.h"
#include "framework/ids/ids.h"

#include <cstdint>

class TKcLinkIface;

// Status codes of the format manager.
inline constexpr int kUFStatusOutOfRange = -9;  // a serial out of range, or no match
inline constexpr int kUFStatusInvalid = -10;  // an invalid date or time
inline constexpr int kUFStatusUnknownCode = -13;  // an unknown format code (or no catalogue)

// Modes of a parse request.
enum UFParseMode : int32_t {
    kUFParseNumbers = 1,
    kUFParseCurrency = 2,
    kUFParseDates = 3,
    kUFParseTimes = 4,
    kUFParseDatesAndTimes = 5,
};

struct UFParseRequest {
    int32_t mode;  // UFParseMode
    const char* text;
    uint32_t length;  // bytes
    uint32_t flags;  // non-zero: packed numbers allowed in the result
    const CECellValue* base;  // a date that supplies a missing year, month or day
    CECellValue* value;  // out
    uint32_t* formatWord;  // out
    uint32_t used;  // out: characters used
};

// Flags of a format request.
inline constexpr uint32_t kUFFormatParentheses = 0x1;
inline constexpr uint32_t kUFFormatFourDigitYears = 0x2;

struct UFFormatRequest {
    int32_t state;  // 1 = valid
    const CECellValue* value;
    uint32_t number;  // catalogue number
    uint32_t flags;
    uint32_t decimals;
    const uint8_t* cursor;  // set by the formatter
    char* buffer;
    uint32_t size;  // 512 at every call of the cell engine
    uint32_t length;  // out
};

// The number-format part of the UDF tool's data set.
class CENumberFormatTool {
public:
    virtual ~CENumberFormatTool() = default;
    // Formats by a catalogue entry: the length, or a negative status.
    virtual int FormatValue(UFFormatRequest* request) = 0;
    // The category walk over the request's mode: the characters used (also in request->used).
    virtual uint32_t ParseByCategory(UFParseRequest* request) = 0;
    // Parses with the one entry number: with its full input scanner, or its date-and-time
    // scanner when dateScanner is set. The characters used.
    virtual uint32_t ParseByFormat(UFParseRequest* request, uint32_t number, bool dateScanner) = 0;
    // The default entry of a category (for currencies the country's entry).
    virtual uint32_t FormatCode(uint32_t category) = 0;
    // The category and flags of entry number, remembered as the last entry used; false when
    // there is no such entry.
    virtual bool EntryAt(uint32_t number, uint32_t* category, uint32_t* flags) = 0;
    // The format manager's link part, through which it tells that its formats changed; null
    // when it tells nothing.
    virtual TKcLinkIface* FormatNotices() { return nullptr; }
};

// The registered object, or null. It stays the registrant's. The application never registers
// one by hand: the engine's start-up loads the UDF tool's (CELoadNumberFormatTool). A
// registration by hand is how tests put a stand-in catalogue (or none) in its place; it (null
// too) ends the engine's own loading of the catalogue below.
CENumberFormatTool* CENumberFormatToolGet();
void CESetNumberFormatTool(CENumberFormatTool* tool);

// The engine's start-up asks for the catalogue: unless an object is registered, the UDF tool
// of the application's registry is loaded, its data set made through its factory and the
// set's number-format part registered (the engine owns the set) — at once when the registry
// is there, else on the first use once it is. One attempt: a registry without the tool, or a
// tool that cannot be loaded, leaves no object. True when an object is registered now.
bool CELoadNumberFormatTool();
// Deletes the data set that the engine made (its part is forgotten) and ends the asking.
void CEReleaseNumberFormatTool();

// Posts kCENoticeNamesChanged through the registered object's link part; nothing without one.
void CENotifyNamesChanged();

// UFFormatValue through the registered object: the length, or -13 when none is registered.
int UFFormatValue(UFFormatRequest* request);
