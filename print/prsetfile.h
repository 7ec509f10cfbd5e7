// The print settings record of another file (542 bytes from the file's start): margins and
// paper in hundredths of an inch, the option bytes, title and print ranges, the header and
// footer texts and the scale, read within the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kPRSettingsFileBytes = 542;

// A range {first column, first row, last column, last row} of the file's current sheet.
struct PRFileRange {
    bool present = false;  // absent when the first or last row is 0xFFFF
    uint16_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
};

// The record's values as the settings' properties take them (lengths in twips).
struct PRSettingsFile {
    int32_t paperWidth = 0, paperHeight = 0;  // exchanged when landscape
    int32_t leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    uint16_t orientation = 0;  // 256 portrait, 257 landscape
    bool gridLines = false, sheetFrame = false, drawnObjects = false;
    PRFileRange rowTitles, columnTitles, printRange;
    uint16_t printWhat = 0;
    bool centerLeftToRight = false, centerTopToBottom = false;
    std::string header[3], footer[3];  // left, centre, right
    uint16_t fitToPage = 0;
    uint16_t scalePercent = 100;  // 15..1000
};

// False for a record of fewer than 542 bytes, a header or footer text without its terminator
// within the record, or fit, scale and print range that would lie past its end.
bool PRReadSettingsFile(const uint8_t* bytes, size_t size, PRSettingsFile* out);
