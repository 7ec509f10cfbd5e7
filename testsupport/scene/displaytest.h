// Helpers of the display tests: the test scene, and the comparison of captured pixels with the
// reference PNGs of the program's tests/reference.
#pragma once

#include "platform/win32/w32shim.h"

#include <cstdint>
#include <string>
#include <vector>

// Registers the class "VynScene", whose windows paint the test scene through GDI. A key
// press (WM_KEYDOWN) of 'A' adds a marked box to the scene.
void RegisterSceneClass();
// The pixels of a PNG file (0x00RRGGBB), or false.
bool LoadPng(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height);
// Compares pixels with a reference PNG of tests/reference: at most 0.5% of the pixels may
// differ by more than 16 in a channel. On a mismatch the actual pixels and a difference image
// are written beside the test program and the answer says where; empty when they match.
// With VYN_UPDATE_REFERENCES=1 the reference is written instead.
std::string CompareWithReference(const std::vector<uint32_t>& pixels, int width, int height,
                                 const char* name);
