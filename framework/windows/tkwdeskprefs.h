// Desk preference loading: the desk preferences' fields filled from the registry's value
// records when the object is loaded. A value the registry holds replaces the field; a value it
// lacks is written back from the field, so that after the first run every value exists.
#pragma once

#include <cstdint>

class TKCollection;

// The fields of the desk preferences that the loader fills, in the object's order, with their
// first-run values. Texts are string cells (general pool, null for empty) that keep their old
// text for undo; flag words hold bit i for the i-th row of their group.
struct TKDeskPrefs {
    uint32_t matchAccent = 0;
    char* fontName = nullptr;
    int32_t fontSize = 0;
    uint32_t sortDriver = 0;  // 0 to 24
    uint32_t flags = 0x1DFFEF7;  // rows 12 to 37; bits 26 to 31 are not the loader's
    uint32_t textColor = 245;
    uint32_t backColor = 244;
    int32_t columnWidth = 0;
    int32_t rowHeight = 0;
    char* workingFolder = nullptr;
    char* templateFolder = nullptr;
    char* iconFolder = nullptr;
    char* samplesFolder = nullptr;
    char* tourFolder = nullptr;
    char* addinFolder = nullptr;
    char* autoOpenFolder = nullptr;
    char* defaultExtension = nullptr;
    uint32_t tabReturnMovement = 257;
    uint32_t classicMenuKey = 47;
    char* templateFile = nullptr;
    uint32_t autoSaveInterval = 10;
    uint32_t iconSize = 257;
    uint32_t classicCharSet = 256;
    uint32_t wk1Translation = 256;
    uint32_t viewFlagsA = 0x7;  // rows 67 to 69
    uint32_t viewFlagsB = 0xEF;  // rows 70 to 78
    uint32_t gridLineColor = 95;  // light grey
    uint32_t zoom = 100;
    TKCollection* favourites = nullptr;  // (name or none, function code); bit 31: a user function
    uint32_t spellFlags = 0;  // rows 175 to 179
    char* userDictionary = nullptr;
    uint32_t spellLanguage = 0;
    uint32_t spellTarget = 0;
    uint32_t findFlags = 1u << 3;  // rows 183 to 188; a first find searches labels
    uint32_t findTarget = 0;
    char* userName = nullptr;
    char* companyName = nullptr;
    uint32_t periodicPaint = 1;
    uint32_t kestraFormatOrder = 1;
    uint32_t defaultFileType = 3;
    int32_t yearWindowStart = 0;  // two digits 0 to 99
    int32_t yearWindowCentury = 0;  // years since 1900, a multiple of 100
    void* newerVersions = nullptr;  // a block of the general pool, as row 222 holds it
};

// Frees the texts, the collection and the block the fields own (without undo).
void TKDeskPrefsFree(TKDeskPrefs* prefs);

// What the loader asks of the application shell, registered at its start-up.
struct TKDeskPrefsServices {
    // A text setting into a string cell (flag 0: a value record; else a key of the key table
    // whose language-named value holds it); the cell's text is written when it is missing.
    // 0, or the conversion's status when the stored text does not convert.
    uint32_t (*readText)(char** cell, uint8_t setting, uint32_t flag) = nullptr;
    // The full text of a folder as a file name makes it (a folder, completed from the working
    // folder), into buffer; false when it cannot be made.
    bool (*folderText)(const char* folder, char* buffer, uint32_t size) = nullptr;
};
void TKSetDeskPrefsServices(const TKDeskPrefsServices* services);  // the table stays the caller's

// PREFDeskPrefsLoad: fills the fields from the registry in order (flags, start-maximised,
// comparison switch, font and sizes, folders, texts, spelling, finding, names and numbers, year
// window, accent matching, sort driver, view options, favourite functions, newer versions).
// Bits and texts change with undo records. A registry failure is reported and raised, which
// ends the load at that value. Raises kTKErrNotSupported when the services are not registered.
void PREFDeskPrefsLoad(TKDeskPrefs* prefs);
// TKPrefReadInt (#2200): the row's number into place when it exists (the default user's copied
// first), else place's value written as the row.
void TKPrefReadInt(uint32_t* place, uint16_t row);
// PREFDeskLoadSpellLanguage: row 181 into the spelling language, else the system's language
// (1033 when it reports none), written as the row.
void PREFDeskLoadSpellLanguage(TKDeskPrefs* prefs);
// The year window of a "Range" of r years in the year: start = d mod 100 and century = d - start,
// with d = year - r - 1900.
void TKDeskYearWindow(int32_t range, int32_t year, int32_t* start, int32_t* century);
