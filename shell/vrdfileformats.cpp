// The file dialogs' shared tables: the 49 file formats with their options, the 57 extensions
// with the type code and format each gives, the three families of format names, and the 22
// dialog kinds with the filters and type lists of the user's country, less the formats this
// build neither opens nor writes.
#include "shell/vrdfiledialog.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tktext.h"
#include "shell/vrdappl.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Combining into a view, dialog targets and text import are not built here: no format
// carries those options, so the checks that would need them refuse instead.
constexpr uint32_t kOpenable = kVRDFormatOpens | kVRDFormatNoModeQuestion | kVRDFormatReadOnlyBox;
constexpr uint32_t kPicture = kVRDFormatNoModeQuestion;
constexpr uint32_t kText = kVRDFormatNoModeQuestion;
// A database table opens as a workbook of its own, read by the database tool.
constexpr uint32_t kDatabase = kVRDFormatOpens | kVRDFormatNoModeQuestion;
constexpr uint32_t kPasswordMode1 = 0x2;
constexpr uint32_t kTextBase = 8192;

// Only the formats this build reads as documents can be opened; the others are known by name
// and extension so that their files are recognised and refused with the right warning.
const VRDFileFormat kFormats[kVRDFormatCount] = {
    {0, kVRDFormatOpens | kVRDFormatNoModeQuestion, 0, "All Files"},
    {1, kOpenable, 0, "Vyn Files"},
    {2, 0, 0, "Vyn Template"},
    {3, kOpenable, 0, "Vyn Workbook"},
    {4, 0, 0, "Vyn Key Sheet"},
    {5, 0, 0, "Vyn Key Object"},
    {6, kVRDFormatNoModeQuestion, 0, "Vyn Script"},
    {7, kOpenable, 0, "WK4 Workbook"},
    {8, 0, kPasswordMode1, "WK3 Worksheet"},
    {9, 0, 0, "WK3 Formatting"},
    {10, 0, 0, "WK1 Worksheet"},
    {11, 0, 0, "WK1 Formatting"},
    {12, 0, 0, "Formatting Library"},
    {13, kText, 0, "Text"},
    {14, kText, 0, "Text in Columns"},
    {15, kText, 0, "Text with Separators"},
    {16, 0, 0, "Exchange Workbook 16"},
    {17, 0, 0, "Exchange Workbook"},
    {18, 0, 0, "Exchange Workbook 18"},
    {19, 0, 0, "Exchange Workbook 19"},
    {20, 0, 0, "Exchange Workspace 20"},
    {21, 0, 0, "Exchange Workspace"},
    {22, 0, 0, "Web Page"},
    {23, kDatabase, 0, "Database Table"},
    {24, kDatabase, 0, "dBASE Table"},
    {25, kPicture, 0, "Bitmap Picture"},
    {26, kPicture, 0, "CGM Picture"},
    {27, kPicture, 0, "PIC Picture"},
    {28, kPicture, 0, "Metafile Picture"},
    {29, kPicture, 0, "GIF Picture"},
    {30, kPicture, 0, "JPEG Picture"},
    {31, 0, 0, "WKS Worksheet"},
    {32, 0, 0, "WG2 Worksheet"},
    {33, 0, 0, "WR1 Worksheet"},
    {34, 0, 0, "FMS Formatting"},
    {35, 0, 0, "WRK Worksheet"},
    {36, kVRDFormatNoModeQuestion, 0, "Vyn Add-in"},
    {37, 0, 0, "Reserved 37"},
    {38, 0, 0, "WD1 Worksheet"},
    {39, 0, 0, "Reserved 39"},
    {40, 0, 0, "Reserved 40"},
    {41, 0, 0, "Reserved 41"},
    {42, 0, 0, "WJ3 Formatting"},
    {43, 0, 0, "WJ2 Worksheet"},
    {44, 0, 0, "WJ3 Worksheet"},
    {45, 0, 0, "WQ1 Worksheet"},
    {46, 0, 0, "Map Data"},
    {47, 0, 0, "AL3 Formatting"},
    {48, kText, 0, "Comma-Separated Text"},
};

// The companions of formats 8, 10, 43 and 44 are entries 9, 11 and 55.
const VRDFileExtension kExtensions[kVRDExtensionCount] = {
    {3, 1, "VYN"},   {3, 3, "VYN"},    {36, 36, "VYA"},  {6, 6, "VYM"},   {7, 7, "WK4"},   {7, 7, "WT4"},
    {4, 4, "KVS"},   {5, 5, "KVO"},    {8, 8, "WK3"},    {9, 9, "FM3"},   {10, 10, "WK1"}, {11, 11, "FMT"},
    {9, 9, "FMB"},   {12, 12, "ALL"},  {13, 13, "TXT"},  {13, 13, "PRN"}, {13, 13, "DAT"}, {13, 13, "OUT"},
    {13, 13, "ASC"}, {13, 13, "RTF"},  {13, 13, "FLG"},  {13, 13, "MAC"}, {13, 13, "RES"}, {13, 13, "RWK"},
    {13, 14, "TXT"}, {13, 15, "PRN"},  {17, 17, "XLS"},  {17, 17, "XLT"}, {21, 21, "XLW"}, {23, 23, "DB"},
    {24, 24, "DBF"}, {25, 25, "BMP"},  {26, 26, "CGM"},  {27, 27, "PIC"}, {28, 28, "WMF"}, {29, 29, "GIF"},
    {30, 30, "JPG"}, {30, 30, "JPEG"}, {31, 31, "WKS"},  {32, 32, "WG2"}, {33, 33, "WR1"}, {34, 34, "FMS"},
    {35, 35, "WRK"}, {38, 38, "WD1"},  {43, 43, "WJ2"},  {44, 44, "WJ3"}, {45, 45, "WQ1"}, {47, 47, "AL3"},
    {48, 48, "CSV"}, {22, 22, "HTM"},  {22, 22, "HTML"}, {17, 16, "XLS"}, {17, 18, "XLS"}, {21, 20, "XLW"},
    {45, 45, "WB1"}, {55, 42, "FJ3"},  {45, 45, "WB2"},
};

constexpr uint32_t kWritable = 1;

// The names a document is opened with, saved under and imported as.
const VRDFormatNameRecord kOpenNames[20] = {
    {"Vyn Workbook", 1, 0},
    {"Vyn Workbook", 3, 0},
    {"WK4 Workbook", 7, 0},
    {"Vyn Template", 2, 0},
    {"Vyn Add-in", 36, 0},
    {"Vyn Script", 6, 0},
    {"WK3 Worksheet", 8, 0},
    {"WK1 Worksheet", 10, 0},
    {"Text", 13, 0},
    {"Text", 14, 0},
    {"Text", 15, 0},
    {"Exchange Workbook", 17, 0},
    {"Exchange Workspace", 21, 0},
    {"Web Page", 22, 0},
    {"Database Table", 23, 0},
    {"dBASE Table", 24, 0},
    {"WKS Worksheet", 31, 0},
    {"WQ1 Worksheet", 45, 0},
    {"WJ3 Worksheet", 44, 0},
    {"Comma-Separated Text", 48, 0},
};
const VRDFormatNameRecord kSaveNames[30] = {
    {"Vyn Workbook", 3, kWritable},
    {"Vyn Workbook", 1, kWritable},
    {"WK4 Workbook", 7, kWritable},
    {"Vyn Template", 2, 0},
    {"Vyn Add-in", 36, 0},
    {"Vyn Script", 6, 0},
    {"WK3 Worksheet", 8, 0},
    {"WK1 Worksheet", 10, 0},
    {"Text", 13, 0},
    {"Exchange Workbook 16", 16, 0},
    {"Exchange Workbook", 17, 0},
    {"Exchange Workbook 18", 18, 0},
    {"Exchange Workbook 19", 19, 0},
    {"Web Page", 22, 0},
    {"Database Table", 23, kWritable},
    {"dBASE Table", 24, kWritable},
    {"WKS Worksheet", 31, 0},
    {"WG2 Worksheet", 32, 0},
    {"WR1 Worksheet", 33, 0},
    {"WRK Worksheet", 35, 0},
    {"WD1 Worksheet", 38, 0},
    {"WJ2 Worksheet", 43, 0},
    {"WJ3 Worksheet", 44, 0},
    {"WQ1 Worksheet", 45, 0},
    {"Comma-Separated Text", 48, 0},
    {"Formatting Library", 12, 0},
    {"AL3 Formatting", 47, 0},
    {"WK3 Formatting", 9, 0},
    {"WK1 Formatting", 11, 0},
    {"Map Data", 46, 0},
};
const VRDFormatNameRecord kImportNames[13] = {
    {"Text", 13, 0},
    {"Text in Columns", 14, 0},
    {"Text with Separators", 15, 0},
    {"Comma-Separated Text", 48, 0},
    {"Bitmap Picture", 25, 0},
    {"CGM Picture", 26, 0},
    {"PIC Picture", 27, 0},
    {"Metafile Picture", 28, 0},
    {"GIF Picture", 29, 0},
    {"JPEG Picture", 30, 0},
    {"Web Page", 22, 0},
    {"dBASE Table", 24, 0},
    {"Map Data", 46, 0},
};

const VRDFileTables kTables = {
    kFormats,
    kExtensions,
    {kOpenNames, kSaveNames, kImportNames},
    {20, 30, 13},
};

// The built-in template of a kind: help number, save byte, title text, default type,
// name-source byte, default-name and directory properties, flag bytes 1 to 3.
struct KindTemplate {
    uint32_t help;
    uint8_t save;
    uint32_t title;
    uint8_t defaultType;
    uint8_t nameSource;
    uint32_t defaultName;
    uint32_t directory;
    uint8_t flags[3];
};
const KindTemplate kKinds[22] = {
    {2001, 0, 286, 1, 3, 0, kVRDPropWorkingFolder, {0x9B, 0x57, 0x08}},
    {2001, 0, 286, 1, 3, 0, kVRDPropWorkingFolder, {0x9B, 0x47, 0x08}},
    {2002, 0, 287, 1, 0, 0, kPREFPropCurrentDirectory, {0x00, 0x80, 0x00}},
    {2003, 0, 290, 1, 0, 0, kVRDPropWorkingFolder, {0x88, 0x40, 0x08}},
    {2004, 0, 293, 1, 0, 0, kPREFPropDefaultAddinPath, {0x83, 0x00, 0x0A}},
    {2005, 0, 294, 1, 0, 0, 0, {0x80, 0x41, 0x00}},
    {2006, 1, 288, 3, 2, kVRDDocShortName, kVRDPropWorkingFolder, {0x6A, 0x68, 0x09}},
    {2007, 1, 289, 3, 2, kVRDDocShortName, kVRDPropWorkingFolder, {0x6A, 0x68, 0x08}},
    {2008, 1, 291, 1, 0, 0, kVRDPropWorkingFolder, {0x08, 0x40, 0x08}},
    {2009, 1, 288, 3, 2, kVRDDocShortName, kVRDPropWorkingFolder, {0x2A, 0x60, 0x08}},
    {2010, 0, 294, 1, 0, 0, kSPPropSpellUserDictionary, {0x80, 0x01, 0x00}},
    {2011, 0, 297, 1, 0, 0, kVRDPropWorkingFolder, {0x8A, 0x00, 0x08}},
    {2012, 0, 298, 1, 0, 0, kVRDPropWorkingFolder, {0x8A, 0x40, 0x08}},
    {2013, 1, 299, 1, 0, 0, kVRDPropWorkingFolder, {0x00, 0x00, 0x08}},
    {2014, 0, 300, 1, 0, 0, 0x1680E01, {0x81, 0x00, 0x00}},
    {2015, 1, 292, 1, 0, kVRDDocShortName, kPREFPropDefaultAddinPath, {0x02, 0x00, 0x0C}},
    {2016, 0, 295, 1, 0, kPREFPropZintMasterFile, kTKPropZintMasterPath, {0x84, 0x01, 0x08}},
    {2017, 0, 301, 1, 0, 0, kVRDPropChosenName, {0x00, 0x00, 0x00}},
    {2018, 1, 289, 1, 2, kVRDDocShortName, kVRDPropWorkingFolder, {0x6A, 0x68, 0x08}},
    {2019, 1, 302, 1, 2, 0, kVRDPropWorkingFolder, {0x20, 0x00, 0x08}},
    {2020, 0, 303, 1, 3, 0, kVRDPropWorkingFolder, {0x9A, 0x15, 0x08}},
    {2021, 1, 304, 3, 2, kVRDDocShortName, kVRDPropWorkingFolder, {0x6A, 0x28, 0x09}},
};
constexpr uint16_t kOpenTemplate = 1536;
constexpr uint16_t kSaveTemplate = 1537;

bool EastAsian(uint32_t country) { return country == 82 || country == 86 || country == 886; }

// One filter text appended; false when the text is empty.
bool Append(VRDFileDialogKind* k, uint32_t id)
{
    char text[600] = {};
    if (!VRDDialogText(id, text, sizeof text) || !*text) return false;
    const size_t used = std::strlen(k->filter);
    std::snprintf(k->filter + used, sizeof k->filter - used, "%s", text);
    return true;
}

void Codes(VRDFileDialogKind* k, std::initializer_list<uint8_t> codes)
{
    for (uint8_t c : codes)
        if (k->typeCount < sizeof k->typeList) k->typeList[k->typeCount++] = c;
}

void Fill(VRDFileDialogKind* k, uint32_t country)
{
    switch (k->kind) {
    case 0:
    case 1:
    case 20:
        Append(k, 256);
        Append(k, country == 81 ? 258 : EastAsian(country) ? 259 : 257);
        Append(k, 260);
        Append(k, 261);
        Codes(k, {0, 26, 25, 24, 29, 22, 30, 1, 32, 6, 27, 19, 45, 13, 28, 48});
        break;
    case 2:
    case 17:
        Append(k, 280);
        Codes(k, {0});
        break;
    case 3:
    case 8:
        Append(k, 274);
        Codes(k, {47, 12});
        break;
    case 4:
    case 15:
        Append(k, 276);
        Codes(k, {36});
        break;
    case 5:
        Append(k, 282);
        Codes(k, {0});
        break;
    case 10:
        Append(k, 285);
        Codes(k, {0});
        break;
    case 11:
        Append(k, 275);
        Codes(k, {4, 13});
        break;
    case 12:
        Append(k, 277);
        Codes(k, {25, 28, 27, 26, 30, 29});
        break;
    case 13:
        Append(k, 278);
        Codes(k, {13});
        break;
    case 14:
        Append(k, 279);
        Codes(k, {46});
        break;
    case 16:
        Append(k, 273);
        Codes(k, {6});
        break;
    case 18:
        Append(k, 283);
        Codes(k, {3, 1});
        break;
    case 19:
        Append(k, 284);
        Codes(k, {22});
        break;
    default: {  // 6, 7, 9, 21
        Append(k, 272);
        Append(k, 262);
        Append(k, 263);
        Append(k, country == 81 ? 265 : EastAsian(country) ? 266 : 264);
        Append(k, 267);
        const bool with16 = Append(k, 270);
        Append(k, 269);
        const bool with18 = Append(k, 271);
        Append(k, 268);
        Codes(k, {48, 24, 3, 1, 2, 7, 8, 10});
        if (country == 81) Codes(k, {44, 43});
        if (EastAsian(country)) Codes(k, {38});
        Codes(k, {6});
        if (with16) Codes(k, {16});
        Codes(k, {17});
        if (with18) Codes(k, {18});
        Codes(k, {19, 13});
        break;
    }
    }
}

// A format a dialog of the kind acts on: one this build opens (an open kind) or writes (a save
// kind).
bool Offered(const VRDFileDialogKind* k, uint8_t code)
{
    if (k->save) return VRDFormatName(&kTables, code, 1, true) != nullptr;
    return code < kVRDFormatCount && (kFormats[code].options & (kVRDFormatOpens | kVRDFormatCombines));
}

// The end of the filter text that starts at p: after its separator, or null without one.
const char* PieceEnd(const char* p, char separator)
{
    constexpr TKCodePage kInterfaceCodePage = 1;
    while (*p) {
        const char* next = p;
        const uint32_t n = TKStrAdvanceChar(&next, kInterfaceCodePage);
        if (n <= 1 && *p == separator) return p + 1;
        p += n ? n : 1;
    }
    return nullptr;
}

// The filter pairs and type codes of the formats the kind's dialog cannot act on leave the
// kind; the default type stays on its format when that is kept, else the first.
void KeepOffered(VRDFileDialogKind* k)
{
    const size_t length = std::strlen(k->filter);
    if (!length) return;
    const char separator = k->filter[length - 1];
    std::string filter;
    uint8_t count = 0;
    uint32_t index = 1;
    const char* p = k->filter;
    for (uint32_t i = 0; i < k->typeCount; ++i) {
        const char* description = PieceEnd(p, separator);
        const char* pattern = description ? PieceEnd(description, separator) : nullptr;
        if (!pattern) break;
        if (Offered(k, k->typeList[i])) {
            filter.append(p, size_t(pattern - p));
            if (i + 1 == k->filterIndex) index = count + 1u;
            k->typeList[count++] = k->typeList[i];
        }
        p = pattern;
    }
    std::snprintf(k->filter, sizeof k->filter, "%s", filter.c_str());
    k->typeCount = count;
    k->filterIndex = index;
}

}  // namespace

const VRDFileTables* VRDFileDialogInit() { return &kTables; }

uint32_t VRDDialogText(uint32_t id, char* buffer, uint32_t size)
{
    return VRDShellText(kTextBase + id, buffer, size);
}

const VRDFileFormat* VRDFormatRecord(uint32_t code)
{
    return code < kVRDFormatCount ? &kFormats[code] : nullptr;
}

const VRDFormatNameRecord* VRDFormatName(const VRDFileTables* tables, uint32_t code, uint32_t family,
                                         bool writableOnly)
{
    if (!tables || family > 2) return nullptr;
    for (uint32_t i = 0; i < tables->familySizes[family]; ++i) {
        const VRDFormatNameRecord& r = tables->families[family][i];
        if (r.format == code && (!writableOnly || (r.flags & kWritable))) return &r;
    }
    return nullptr;
}

const char* VRDFormatExtension(uint32_t code)
{
    for (const VRDFileExtension& e : kExtensions)
        if (e.format == code) return e.text;
    return nullptr;
}

const VRDFileDialogKind* VRDFileDialogKindFor(uint32_t kind, uint32_t country)
{
    if (kind >= std::size(kKinds)) return nullptr;
    // Built once per kind for the country of the first dialog of that kind; the filter texts
    // live to the end of the process as the format tables do.
    static VRDFileDialogKind records[std::size(kKinds)];
    static uint32_t builtFor[std::size(kKinds)];
    static bool built[std::size(kKinds)];
    VRDFileDialogKind* k = &records[kind];
    if (built[kind] && builtFor[kind] == country) return k;
    *k = VRDFileDialogKind{};
    const KindTemplate& t = kKinds[kind];
    k->kind = uint16_t(kind);
    k->save = t.save;
    k->templateId = t.save ? kSaveTemplate : kOpenTemplate;
    k->helpId = t.help;
    k->filterIndex = t.defaultType;
    k->options = t.flags[0];
    k->options2 = t.flags[1];
    k->options3 = t.flags[2];
    k->nameSource = t.nameSource;
    k->titleId = t.title;
    k->directoryProperty = t.directory;
    k->defaultNameProperty = t.defaultName;
    Fill(k, country);
    KeepOffered(k);
    built[kind] = true;
    builtFor[kind] = country;
    return k;
}
