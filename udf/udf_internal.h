// What the UDF tool's files share: the resource ids of the catalogue's texts, the output cursor
// of the formatters, and the small value and text helpers.
#pragma once

#include "udf/ufautoformat.h"
#include "udf/ufsection.h"

#include "cellengine/cefmtword.h"
#include "cellengine/ceformat.h"
#include "core/formula/fmcellvalue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Resource ids of the UDF tool (tool 7).
inline constexpr uint32_t kUFResCategoryNames = 459008;  // + category index
inline constexpr uint32_t kUFResEntryNames = 459014;  // + entry number
inline constexpr uint32_t kUFResDescriptions = 459263;  // + entry number
inline constexpr uint32_t kUFResNumberCodes = 459520;  // + k for entries 1..5
inline constexpr uint32_t kUFResCurrencyCodes = 459525;  // + k for entries 11..60
inline constexpr uint32_t kUFResIsoCodes = 459570;  // + k for entries 61..110
inline constexpr uint32_t kUFResFrequentCurrencies = 459615;
inline constexpr uint32_t kUFResDateCodes = 459616;  // + k for entries 111..
inline constexpr uint32_t kUFResFrequentDates = 459635;
inline constexpr uint32_t kUFResTimeCodes = 459636;  // + k for entries 135..
inline constexpr uint32_t kUFResFrequentTimes = 459647;
inline constexpr uint32_t kUFResDecimalLiteral = 459844;  // tried for a literal starting with '.'
inline constexpr uint32_t kUFResDollarAbroad = 459912;  // entry 54 where another dollar is home
inline constexpr uint32_t kUFResPoundAbroad = 459913;  // entry 16 where the Irish pound is home

// The interface language's texts that get their high bytes marked (loadLocalizedText).
inline constexpr uint32_t kUFResCurrencyCodesLast = 459569;

// Registry records of the preferences.
inline constexpr uint16_t kUFPrefSymbols = 171;
inline constexpr uint16_t kUFPrefIsoSymbols = 172;
inline constexpr uint16_t kUFPrefFrequent = 173;

// A binary preference value into bytes: false when it is absent, of another type or cannot
// be read. The 32-bit little-endian field at offset of such a value.
bool UFReadPreference(uint16_t record, std::vector<uint8_t>* bytes);
uint32_t UFPrefWord(const std::vector<uint8_t>& bytes, size_t offset);
// Disarms the undo record of a refresh that the manager's destruction would leave behind.
void UFMgrForgetPendingRefresh(UFcFmtMgr* manager);

// The country checks of the code language.
bool UFIsJapan();
bool UFIsChineseKoreanOrTaiwanese();

// The number of a number, packed number or blank; false for texts, ERR and NA.
bool UFNumberOf(const CECellValue* value, double* out);

// The output of a formatter: bytes written up to the buffer's room (one kept for the
// terminator); length counts every byte asked for, so an overflow shows as a length past it.
struct UFOut {
    char* buffer;
    uint32_t room;
    uint32_t length = 0;

    void Put(char c)
    {
        if (length + 1 < room) buffer[length] = c;
        ++length;
    }
    void Put(const char* text, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) Put(text[i]);
    }
    void Put(const char* text);
    void Drop()  // the byte written last
    {
        if (length > 0) --length;
    }
    // Terminates and answers the length (at least room when the text did not fit).
    int Finish()
    {
        if (room) buffer[length < room ? length : room - 1] = 0;
        return length < room ? int(length) : int(length > room ? length : room);
    }
};
void UFWriteTwoDigits(UFOut& out, int32_t n);
void UFWriteOneOrTwoDigits(UFOut& out, int32_t n);
void UFWriteFourDigits(UFOut& out, int32_t n);

// Whether the number operations of a code print '%' and start an exponent.
void UFScanNumberCode(const uint8_t* code, const uint8_t* end, bool* percent, bool* exponent);
// Formatting of the two kinds of section.
int UFFormatNumberSection(UFcCndFormat* section, UFFormatRequest* request);
int UFFormatDateSection(UFcCndFormat* section, UFFormatRequest* request);

// The code text of an entry's first section as a symbol: its bytes and position, or false
// when the text is no symbol code (61 n bytes 0x80, or 0x80 61 n bytes).
bool UFSymbolOfCode(const uint8_t* code, const uint8_t** symbol, uint32_t* length, uint32_t* position);
// A symbol code for the symbol's bytes at position: a new text (UFFreeText).
char* UFMakeSymbolCode(const char* symbol, uint32_t length, uint32_t position);

// The tables of the automatic format of formula results.
inline constexpr uint32_t kCEAutoFirstOpcode = 31;
inline constexpr uint32_t kCEAutoLastOpcode = 381;

enum class CEAutoRuleKind : uint8_t {
    Stop,  // no result: the inference stops
    Same,  // every argument carries the same format, decimals aside (the larger win)
    Argument,  // the format of argument n from the left, the rule's format when that is general
    Fixed,  // the rule's format
};

struct CEAutoRule {
    CEAutoRuleKind kind = CEAutoRuleKind::Stop;
    uint32_t argument = 0;  // 1-based, from the left
    uint32_t format = 0;  // a classic code or a catalogue word, resolved before it is pushed
};

// The result category of operator op (15..19) for operands of those categories; kCEAutoNone
// when the operator gives none.
uint8_t CEAutoOperatorCategory(uint8_t op, uint32_t left, uint32_t right);
const CEAutoRule& CEAutoFunctionRule(uint32_t opcode);  // Stop outside 31..381
