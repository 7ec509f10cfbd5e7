// Exact comparison of a captured view with a reference PNG of tests/reference; on a mismatch
// the actual picture is written beside the reference (name.actual.png) for review. With
// VYN_UPDATE_REFERENCES=1 the reference is written instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ViewsPicture {
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top down
    int width = 0, height = 0;
};

// Empty when the picture matches the reference exactly, else what differs and where the
// actual picture went.
std::string ViewsCompareReference(const ViewsPicture& picture, const char* name);
