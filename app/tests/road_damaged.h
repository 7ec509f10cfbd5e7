// Damaged workbook files for the road tests: a workbook with formulas, a name, formats and two
// sheets made as a person makes it and saved by the application, what it holds as one text, its
// file opened with File > Open, and copies of it damaged in the stream of its contents or in
// the file's own bytes.
#pragma once

#include "road_app.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformulactx.h"
#include "cellengine/cenamelist.h"
#include "cellengine/cenames.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkstorage.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shtextprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shnumberformat.h"
#include "sheet/range/shrange.h"
#include "shell/base/vrdfilename.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The block of cells a damaged-file test fills and compares, on every sheet.
inline constexpr uint16_t kRoadDamagedColumns = 3;
inline constexpr uint16_t kRoadDamagedRows = 12;

// The text of a cell's formula.
inline std::string FormulaText(const CEDocument* doc, uint16_t column, uint16_t row, uint16_t sheet)
{
    CEFormulaContext context;
    CEFormulaCtxReset(&context);
    const uint16_t cell[3] = {column, row, sheet};
    std::string text = "?";
    if (CEFormulaCtxLoadCell(&context, doc, cell) == 0) {
        char buffer[513] = {};
        if (CEFormulaCtxText(&context, buffer, sizeof buffer, 0, nullptr) > 0) text = buffer;
    }
    CEFormulaCtxDestroy(&context, 2);
    return text;
}

// The workbook's cells, names, formats and sheets as one text: two workbooks hold the same
// data exactly when their texts are equal.
inline std::string WorkbookContents(BKcMViewDSet* book)
{
    std::string out;
    char line[256];
    for (uint16_t page = 0; page < book->pageCount; ++page) {
        char name[32] = {};
        if (BKcPage* p = BKGetPageEntry(book, page)) p->GetName(name, sizeof name);
        out += "sheet " + std::string(name) + "\n";
        auto* ws = static_cast<SHcMVDS*>(book->pages[page]->content->CastTo(kSHcMVDSId));
        SHcCADB* cadb = ws ? ws->cadb : nullptr;
        for (uint16_t column = 0; column < kRoadDamagedColumns; ++column)
            for (uint16_t row = 0; row < kRoadDamagedRows; ++row) {
                CECellValue v{};
                CEGetCellValue(book->folder->record, row, column, page, &v);
                std::snprintf(line, sizeof line, "%u:%u kind %u", column, row, v.kind);
                out += line;
                if (v.kind == kCEValueNumber || v.kind == kCEValueFormula) {
                    std::snprintf(line, sizeof line, " %.17g", v.payload.number);
                    out += line;
                }
                if (v.kind == kCEValueString && v.payload.text)
                    out += " '" + std::string(v.payload.text) + "'";
                if (v.kind == kCEValueFormula)
                    out += " " + FormulaText(book->folder->record, column, row, page);
                if (cadb) {
                    auto* format =
                        static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, page, column, row));
                    std::snprintf(
                        line, sizeof line, " format %08x face %ld",
                        SHCellFormatCode(cadb->formatLayer, format, page),
                        long(SHCellStyleElement(cadb->styleLayer, page, column, row, kWsmFontStyle)));
                    out += line;
                }
                out += "\n";
            }
    }
    CENameList names;
    CEListRangeNames(book->folder, &names);
    for (uint32_t i = 0; i < names.Count(); ++i) {
        char refers[kCERefTextRoom] = {};
        CENameText(book->folder, names.At(i), refers, sizeof refers);
        out += "name " + std::string(names.At(i)) + " " + refers + "\n";
    }
    return out;
}

// Where the workbook has what: its sheet count, the kind of every cell of the block and its
// names' count. A damaged value may leave the shape as it is; a damaged structure does not.
inline std::string WorkbookShape(BKcMViewDSet* book)
{
    std::string out = std::to_string(book->pageCount) + " sheets";
    for (uint16_t page = 0; page < book->pageCount; ++page)
        for (uint16_t column = 0; column < kRoadDamagedColumns; ++column)
            for (uint16_t row = 0; row < kRoadDamagedRows; ++row) {
                CECellValue v{};
                CEGetCellValue(book->folder->record, row, column, page, &v);
                out += " " + std::to_string(v.kind);
            }
    CENameList names;
    CEListRangeNames(book->folder, &names);
    return out + ", " + std::to_string(names.Count()) + " names";
}

// The bytes of a file.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// The stream of a value of a container file, read, or replaced by bytes, through the root
// storage the application opens its files with (so that whatever the container keeps about a
// value stays true of the new bytes).
inline std::string ContainerValue(const std::string& dosPath, const char* value, const char* type)
{
    std::string bytes;
    VRDFileName* name = VRDNewFileName(dosPath.c_str());
    auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
    TKCatch([&] {
        TKcStorageRoot* root = storage->Attach(name, kTKAccessRead);
        storage->Open(false, true);
        TKcStream* stream = root->OpenStream(value, type);
        bytes.resize(size_t(stream->Size()));
        uint32_t got = 0;
        stream->Read(bytes.data(), uint32_t(bytes.size()), &got);
        bytes.resize(got);
        storage->Close();
    });
    delete storage;
    VRDFileNameDtor(name, 1);
    return bytes;
}
inline bool SetContainerValue(const std::string& dosPath, const char* value, const char* type,
                              const std::string& bytes)
{
    VRDFileName* name = VRDNewFileName(dosPath.c_str());
    auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
    const TKCaught failed = TKCatch([&] {
        TKcStorageRoot* root = storage->Attach(name, kTKAccessUpdate);
        storage->Open(false, false);
        TKcStream* stream = root->OpenStream(value, type);
        stream->Seek(0, kTKSeekStart);
        stream->Write(bytes.data(), uint32_t(bytes.size()));
        stream->Truncate(bytes.size());
        storage->Close();
    });
    delete storage;
    VRDFileNameDtor(name, 1);
    return !failed;
}

// One way of damaging bytes, chosen and placed by a generator with a fixed seed.
inline std::string Damage(std::string bytes, std::mt19937& random, std::string* how)
{
    if (bytes.empty()) return bytes;
    auto at = [&](size_t room) { return size_t(random() % room); };
    char text[96];
    switch (random() % 5) {
    case 0: {
        const size_t i = at(bytes.size());
        const int bit = int(random() % 8);
        bytes[i] = char(bytes[i] ^ (1 << bit));
        std::snprintf(text, sizeof text, "bit %d of byte %zu flipped", bit, i);
        break;
    }
    case 1: {
        const size_t n = 1 + at(8);
        const size_t i = at(bytes.size());
        for (size_t k = 0; k < n && i + k < bytes.size(); ++k) bytes[i + k] = char(random());
        std::snprintf(text, sizeof text, "%zu bytes from %zu set at random", n, i);
        break;
    }
    case 2: {
        static const uint32_t words[] = {0, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 1};
        const uint32_t w = words[random() % 5];
        const size_t i = at(bytes.size());
        for (size_t k = 0; k < 4 && i + k < bytes.size(); ++k) bytes[i + k] = char(w >> (8 * k));
        std::snprintf(text, sizeof text, "word %08x written at %zu", w, i);
        break;
    }
    case 3: {
        const size_t keep = at(bytes.size());
        bytes.resize(keep);
        std::snprintf(text, sizeof text, "cut to %zu bytes", keep);
        break;
    }
    default: {
        const size_t n = 1 + at(64);
        const size_t i = at(bytes.size());
        for (size_t k = 0; k < n && i + k < bytes.size(); ++k) bytes[i + k] = 0;
        std::snprintf(text, sizeof text, "%zu bytes from %zu zeroed", n, i);
        break;
    }
    }
    *how = text;
    return bytes;
}
