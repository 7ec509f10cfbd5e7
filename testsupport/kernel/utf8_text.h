// Texts converted between code page 1 and UTF-8, for tests whose cases are written in UTF-8.
#pragma once

#include "framework/kernel/tkcodepage.h"

#include <string>

// The text in the other form: to UTF-8 from code page 1, or back; "(no UTF-8)" when the UTF-8
// tables cannot be had, "(not converted)" when the text does not convert whole.
inline std::string ConvertUtf8(const std::string& text, bool toUtf8)
{
    CPLRecord utf8;
    if (CPLLoadTableSet(&utf8, 0, "", 0xF100) != 0) return "(no UTF-8)";
    char out[2048];
    uint32_t size = sizeof out;
    uint16_t substituted = 0;
    const TKCodePage other = TKCodePageOf(&utf8);
    uint16_t rc = TKCharConvert(text.c_str(), -1, toUtf8 ? 1 : other, out, &size, kCPLTerminate,
                                toUtf8 ? other : 1, &substituted);
    CPLReleaseTableSet(&utf8);
    return rc || substituted ? "(not converted)" : std::string(out, size);
}
