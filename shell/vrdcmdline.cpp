// The command line: tokens, the pre-scan, the length check and the full parse into options.
#include "shell/vrdcmdline.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

#include "platform/win32/w32module.h"

#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Splits a command line into tokens and reads it three ways, all through TKNextCommandToken, which
// hands back the position to continue from, or null at the end. The length check looks for tokens
// that overflow a buffer, the pre-scan picks out the timing and server flags without allocating,
// and the full parse fills VRDOptions. The values there are copies owned by the option set, so
// VRDFreeOptions has to follow once they are no longer needed.
bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

const char* SkipBlanks(const char* p)
{
    while (*p && Blank(*p)) ++p;
    return p;
}

// The file name of the running program without folder and extension, upper-cased.
bool HostIsSuiteServer()
{
    char path[260] = {};
    if (!GetModuleFileNameA(0, path, sizeof path)) return false;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    size_t length = std::strcspn(name, ".");
    // The length test makes the prefix comparison exact: "TVSSHVSP.EXE" gives 8 and matches,
    // "TVSSHVSP2.EXE" gives 9 and does not.
    return length == 8 && strncasecmp(name, "TVSSHVSP", 8) == 0;
}

}  // namespace

const char* TKNextCommandToken(const char* text, char* token, size_t capacity, bool* tooLong)
{
    if (capacity) token[0] = 0;
    if (!text) return nullptr;
    const char* p = SkipBlanks(text);
    if (!*p) return nullptr;
    const char* start = p;
    const char* end;
    if (*p == '"' || *p == '\'') {
        char quote = *p++;
        start = p;
        while (*p && *p != quote) ++p;
        end = p;
        // Steps over the closing quote; an unclosed quote runs to the end of the text, where there
        // is nothing to step over.
        if (*p) ++p;
    } else {
        while (*p && !Blank(*p)) ++p;
        end = p;
    }
    size_t length = size_t(end - start);
    // Strictly less, to leave room for the zero: 259 characters fit in 260 bytes.
    if (length < capacity) {
        std::memcpy(token, start, length);
        token[length] = 0;
    } else if (tooLong) {
        *tooLong = true;
    }
    // Trailing blanks are skipped here so that a line ending in blanks answers null and the
    // callers' loops stop without an extra empty token.
    p = SkipBlanks(p);
    return *p ? p : nullptr;
}

uint32_t VRDCommandLineTooLong(const char* text)
{
    char token[kVRDTokenBytes];
    uint32_t position = 0;
    for (const char* p = text; p && *SkipBlanks(p);) {
        bool tooLong = false;
        ++position;
        p = TKNextCommandToken(p, token, sizeof token, &tooLong);
        if (tooLong) return position;
    }
    return 0;
}

bool VRDIsSwitch(const char* token) { return token[0] == '-' || token[0] == '/'; }

char VRDSwitchLetter(const char* token)
{
    if (!VRDIsSwitch(token) || !token[1]) return 0;
    return char(std::toupper(static_cast<unsigned char>(token[1])));
}

void VRDReadPerfPriority(const char** cursor, uint8_t* priority)
{
    *priority = 254;
    const char* p = *cursor;
    if (!p || !*p) return;
    unsigned int value = 0;
    int consumed = 0;
    // "1F" gives 31; "1FF" is 511, so the priority stays 254, yet the cursor still moves past the
    // digits.
    if (std::sscanf(p, "%x%n", &value, &consumed) == 1 && value <= 254) *priority = uint8_t(value);
    if (consumed > 0) *cursor = p + consumed;
}

void VRDPreScanCommandLine(const char* text, VRDPreScan* scan)
{
    *scan = VRDPreScan{};
    char token[kVRDTokenBytes];
    for (const char* p = text; p;) {
        const char* at = SkipBlanks(p);
        p = TKNextCommandToken(p, token, sizeof token);
        if (!VRDIsSwitch(token)) continue;
        if (VRDSwitchLetter(token) == 'T') {
            scan->performance = true;
            // The priority is the hexadecimal text right after the letter, or the next token.
            const char* cursor = at + 2;
            // Both "/T1F" and "/T 1F" work because sscanf skips leading blanks. Only the local
            // cursor moves, so the loop meets a separate "1F" again and passes over it as no
            // switch.
            VRDReadPerfPriority(&cursor, &scan->priority);
        }
        if (strcasecmp(token + 1, "VORNELSERVER") == 0) scan->suiteServer = true;
    }
    if (HostIsSuiteServer()) scan->suiteServer = true;
    scan->server = scan->suiteServer;
}

void VRDSetOption(VRDOptions* options, const char* value, uint16_t option)
{
    if (option < 32) options->set |= 1u << option;
    // The bit is already set by now, so an option whose value is dropped still counts as given.
    if (!value || !*value || option == kVRDOptEmbedding || options->count >= kVRDOptionValueMax) return;
    char* copy = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, value);
    options->values[options->count++] = {option, copy};
}

const char* VRDGetOption(const VRDOptions* options, uint16_t option)
{
    if (!VRDHasOption(options, option)) return nullptr;
    for (uint32_t i = 0; i < options->count; ++i)
        if (options->values[i].option == option) return options->values[i].value;
    return nullptr;
}

bool VRDHasOption(const VRDOptions* options, uint16_t option)
{
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined.
    return option < 32 && (options->set & (1u << option));
}

void VRDFreeOptions(VRDOptions* options)
{
    for (uint32_t i = 0; i < options->count; ++i) TKMemFree(options->values[i].value);
    *options = VRDOptions{};
}

void VRDParseCommandLine(VRDOptions* options, const char* text)
{
    if (!text) return;
    TKMarkScope frame;
    char* line = TKStrDupIn(kTKGeneralPool, 0, kTKCleanupFrame, text);
    // Upper-casing the private copy lets the tests below compare plain capitals and leaves the
    // caller's text alone.
    for (char* c = line; *c; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
    char token[kVRDTokenBytes];
    char next[kVRDTokenBytes];
    const char* p = line;
    while (p) {
        p = TKNextCommandToken(p, token, sizeof token);
        if (!token[0]) continue;
        if (!VRDIsSwitch(token)) {
            VRDSetOption(options, token, kVRDOptW);
            continue;
        }
        uint16_t option;
        const char* value;
        // Tested before the single letters, otherwise "/EMBEDDING" would become option E with the
        // value "MBEDDING".
        if (std::strncmp(token + 1, "EMBEDDING", 9) == 0) {
            option = kVRDOptEmbedding;
            value = token + 10;
        } else if (token[1] >= 'A' && token[1] <= 'Z') {
            option = uint16_t(token[1] - 'A');
            value = token + 2;
        } else {
            continue;
        }
        // A switch with nothing attached looks one token ahead: "/P A.TXT" gives P the value
        // "A.TXT". In "/P /D" the position stays put, so P has no value and /D is read on the next
        // turn.
        if (!*value && p) {
            const char* after = TKNextCommandToken(p, next, sizeof next);
            if (!VRDIsSwitch(next)) {
                value = next;
                p = after;
            }
        }
        VRDSetOption(options, value, option);
    }
}
