// The icon library's set files as its control reads them. A set file holds sets, one line an
// entry, '#' a comment line:
//   set <number> <side 1-5> <shown 0/1> <name>
//   icon <message id> <label>
//   action <label>|<action text>
//   draw <row>         a row of the last icon's picture, top down: one character a pixel,
//                      '.' the button's face, else a colour of kTKIconPalette
// Lines that are not of these forms, icons before the first set, and what lies beyond the
// limits below are left out.
#pragma once

#include "framework/windows/tkwiconbar.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kTKIconMaxSets = 32;  // in all the files of a folder
inline constexpr uint32_t kTKIconMaxIcons = 64;  // in a set
inline constexpr size_t kTKIconSetNameBytes = 31;
inline constexpr size_t kTKIconLabelBytes = 15;
inline constexpr size_t kTKIconActionBytes = 255;
inline constexpr size_t kTKIconLineBytes = 511;  // a longer line is cut
inline constexpr uint16_t kTKIconFirstActionId = 0xF000;  // action icons have no command
inline constexpr size_t kTKIconPictureSide = 16;  // rows and pixels a row of a picture

// The colours of a picture's characters.
struct TKIconColour {
    char code;
    uint32_t rgb;  // 0x00RRGGBB
};
inline constexpr TKIconColour kTKIconPalette[] = {
    {'k', 0x000000}, {'w', 0xFFFFFF}, {'a', 0xC0C0C0}, {'d', 0x808080}, {'r', 0xC00000},
    {'g', 0x008000}, {'b', 0x0000C0}, {'y', 0xF0D000}, {'c', 0x0080C0}, {'o', 0xE08000},
};

struct TKIconFileIcon {
    uint16_t messageId;
    std::string label;
    std::string action;  // empty: a command icon
    uint32_t state = 0;  // kTKIconChecked, kTKIconDisabled
    std::vector<std::string> picture;  // rows of the draw lines; empty: the label is drawn
};

struct TKIconFileSet {
    std::string name;
    uint32_t number = 0;
    int32_t side = kTKSideTop;
    uint32_t stateBits = 0;  // kTKIconSetIsShown, kTKIconSetQuiet
    std::vector<TKIconFileIcon> icons;
};

// Appends the sets of one file's text to sets; action icons take their message ids from
// nextActionId on.
void TKIconReadSets(const char* text, size_t size, std::vector<TKIconFileSet>* sets, uint16_t* nextActionId);
