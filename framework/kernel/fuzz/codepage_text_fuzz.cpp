// Any bytes converted between code pages and stepped through a character at a time: the
// conversion writes only within the room it is given and agrees with its own count, and the
// character cursors never leave the text, forwards or backwards.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktext.h"
#include "platform/codepage/cplibrary.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Set {
    uint16_t id;
    uint8_t group;
};
// QMBCS of two groups, a Western and a double-byte code page, plain bytes, UTF-8 and UTF-16.
constexpr Set kSets[] = {{kCPLQmbcs, 1}, {kCPLQmbcs, 16}, {0, 0}, {18, 0}, {82, 0}, {0xF100, 0}, {160, 0}};
constexpr size_t kSetCount = std::size(kSets);

CPLRecord gRecords[kSetCount];

void StartOnce()
{
    static bool started = false;
    if (started) return;
    started = true;
    TKMMInit();
    TKSetErrorReportHook(TKQuietReportHook);
    if (TKSetUpCodePages(1, 0, "", 932, "codepages")) std::abort();
    for (size_t i = 0; i < kSetCount; ++i) {
        const uint16_t id = kSets[i].id ? kSets[i].id : CPLCharsetId(1252);
        if (CPLLoadTableSet(&gRecords[i], 0, "", id) != kCPLOk) std::abort();
        if (kSets[i].group) gRecords[i].group = kSets[i].group;
    }
}

// Converts into exactly the room the count asked for, then into a little room.
std::string Convert(const std::string& source, const CPLRecord* from, const CPLRecord* to, uint32_t options)
{
    uint32_t needed = 0;
    if (CPLConvert(source.data(), int32_t(source.size()), from, nullptr, &needed, options | kCPLCountOnly, to,
                   nullptr) != kCPLOk)
        return {};
    std::vector<char> out(needed ? needed : 1);
    uint32_t size = needed;
    uint16_t secondary = 0;
    const uint16_t status =
        CPLConvert(source.data(), int32_t(source.size()), from, out.data(), &size, options, to, &secondary);
    if (status != kCPLOk || size != needed) std::abort();

    std::vector<char> little(7);
    uint32_t room = uint32_t(little.size());
    const uint16_t cut =
        CPLConvert(source.data(), int32_t(source.size()), from, little.data(), &room, options, to, nullptr);
    if ((cut != kCPLOk && cut != kCPLCut) || room > little.size()) std::abort();
    return std::string(out.data(), size);
}

// Forwards to the terminator, then back to the start, on a terminated text.
void Step(const std::string& bytes, TKCodePage cp)
{
    const std::string text = bytes.c_str();
    const char* start = text.c_str();
    const char* end = start + text.size();
    const char* cursor = start;
    uint32_t length = 0;
    while (TKStrNextChar(&cursor, -1, &length, cp) == kTKTextDone)
        if (cursor > end || length == 0 || length > kTKMaxCharBytes) std::abort();
    if (cursor > end) std::abort();
    cursor = end;
    while (TKStrPrevChar(&cursor, start, &length, cp) == kTKTextDone)
        if (cursor < start) std::abort();
    if (cursor < start) std::abort();

    TKCharCountRecord count{start, int32_t(bytes.size() < text.size() ? bytes.size() : text.size()), 0, cp};
    TKStrCharCount(&count);
    uint32_t total = 0;
    if (TKStrByteLen(start, -1, &total, cp) == kTKTextDone && total > text.size() + 1) std::abort();
    for (const char* p = start; p < end; ++p)
        if (TKStrCharStart(p, start, cp) > size_t(p - start)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size < 2 || size > 4096) return 0;
    const CPLRecord* from = &gRecords[data[0] % kSetCount];
    const CPLRecord* to = &gRecords[data[1] % kSetCount];
    const uint32_t options = (data[0] & 0x80) ? kCPLTerminate : 0;
    const std::string source(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string converted = Convert(source, from, to, options);
    // Back into QMBCS of group 1, the kernel's own text, then stepped as the kernel does.
    const std::string qmbcs = Convert(converted, to, &gRecords[0], 0);
    for (TKCodePage cp : {TKCodePage(1), TKCodePage(2), TKCodePage(7)}) {
        Step(source, cp);
        Step(qmbcs, cp);
    }
    return 0;
}
