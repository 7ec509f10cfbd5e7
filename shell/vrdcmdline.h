// The command line: the token reader that every reading of it shares, the pre-scan that
// bootstrap runs before the memory services exist (suite-server mode, start-up timing),
// the check of its length, and the full parse into the application's option set and values.
#pragma once

#include <cstddef>
#include <cstdint>

// A token holds at most 259 characters (a path), so its buffer is 260 bytes.
inline constexpr size_t kVRDTokenBytes = 260;
inline constexpr uint32_t kVRDOptionValueMax = 10;

// Options 0 to 25 are the letters; 22 also takes every file name; 31 is "EMBEDDING".
enum : uint16_t {
    kVRDOptB = 1,
    kVRDOptD = 3,
    kVRDOptE = 4,
    kVRDOptI = 8,
    kVRDOptL = 11,
    kVRDOptO = 14,
    kVRDOptP = 15,
    kVRDOptQ = 16,
    kVRDOptR = 17,
    kVRDOptS = 18,
    kVRDOptT = 19,
    kVRDOptV = 21,
    kVRDOptW = 22,
    kVRDOptX = 23,
    kVRDOptEmbedding = 31,
};

struct VRDOptionValue {
    uint16_t option;
    char* value;  // general pool, upper case
};

// The option set and the values met, in their order.
struct VRDOptions {
    uint32_t set = 0;
    uint32_t count = 0;
    VRDOptionValue values[kVRDOptionValueMax] = {};
};

// Copies the next token into token (capacity bytes) and answers the position after it and
// the blanks behind it, or null when nothing follows. Quoted tokens (' or ") run to the same
// quote. A null text gives an empty token and null. A token that does not fit is not
// copied: the token is empty and *tooLong (when given) is set.
const char* TKNextCommandToken(const char* text, char* token, size_t capacity, bool* tooLong = nullptr);
// 0 when every token of the line fits a token buffer; otherwise the first over-long one's
// position (1-based).
uint32_t VRDCommandLineTooLong(const char* text);

// The pre-scan: /T with its priority, "VORNELSERVER" or a host program "TVSSHVSP" for the
// suite server (the server flag follows the suite-server flag).
struct VRDPreScan {
    bool server = false;
    bool suiteServer = false;
    bool performance = false;
    uint8_t priority = 254;
};
void VRDPreScanCommandLine(const char* text, VRDPreScan* scan);
// The hexadecimal priority at *cursor: 254 when there is none or it is above 254.
void VRDReadPerfPriority(const char** cursor, uint8_t* priority);

// The full parse: the line upper-cased, every switch and file name into the options.
void VRDParseCommandLine(VRDOptions* options, const char* text);
// Sets the option's bit (below 32) and keeps a copy of a non-empty value (not for 31, at
// most ten).
void VRDSetOption(VRDOptions* options, const char* value, uint16_t option);
// The first value of the option, or null when its bit is clear or it has none.
const char* VRDGetOption(const VRDOptions* options, uint16_t option);
bool VRDHasOption(const VRDOptions* options, uint16_t option);
// Frees the values.
void VRDFreeOptions(VRDOptions* options);
// Whether a token is a switch: it begins with '-' or '/'.
bool VRDIsSwitch(const char* token);
// The letter of a switch token, upper-cased, or 0 for none.
char VRDSwitchLetter(const char* token);
