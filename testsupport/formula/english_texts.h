// The formula engine's rows of the English texts (resources/en/formula.strings) given to a
// module as string blocks, and an engine started over them, for tests, fuzzers and benchmarks.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmfunctions.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/scratchfolder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Attaches the texts to module; false when the file cannot be read or the blocks attached.
inline bool AttachFormulaTexts(uint32_t module, const std::string& stringsFile)
{
    std::ifstream in(stringsFile);
    if (!in) return false;
    std::map<uint16_t, std::map<uint8_t, std::string>> blocks;
    auto put = [&](uint32_t id, const std::string& text) {
        blocks[uint16_t((id >> 8) & 0x7F)][uint8_t(id & 0xFF)] = text;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("@functions ", 0) == 0) {  // NAME ID [PREFIX]: the descriptor rows' names
            std::istringstream words(line.substr(11));
            std::string name, prefix;
            uint32_t first = 0;
            words >> name >> first >> prefix;
            for (const FMFunctionRow& row : kFMFunctionRows)
                put(first + row.number - kFMFirstFunction, prefix + row.name);
            continue;
        }
        if (line[0] == '@') continue;  // pictures and settings of the module, no texts
        if (!std::isdigit(static_cast<unsigned char>(line[0]))) line.erase(0, line.find(' ') + 1);  // a name
        size_t blank = line.find(' ');
        put(uint32_t(std::stoul(line.substr(0, blank), nullptr, 0)), line.substr(blank + 1));
    }
    // A plain block: its size, a clean-up kind, 256 offsets, then the texts.
    std::vector<W32ResourceBlob> blobs;
    for (auto& [block, strings] : blocks) {
        std::vector<uint8_t> b(4 + 2 * 256, 0);
        for (auto& [n, text] : strings) {
            b[4 + 2 * n] = uint8_t(b.size());
            b[5 + 2 * n] = uint8_t(b.size() >> 8);
            b.insert(b.end(), text.begin(), text.end());
            b.push_back(0);
        }
        b[0] = uint8_t(b.size());
        b[1] = uint8_t(b.size() >> 8);
        blobs.push_back({kTKStringBlockType, block, b});
    }
    std::string path = ScratchRoot() + "/formula_texts.res";
    bool ok = W32WriteResourceFile(blobs, path) && W32AttachModuleResources(module, path);
    std::remove(path.c_str());
    return ok;
}

// Memory, code pages, a quiet reporter, the layers above the kernel (the store alone unless a
// start-up further up is given) and one file of three sheets; then, when a source root is
// given, its English formula texts as the main module. False on a failure.
inline bool StartFormulaEngine(const std::string& sourceRoot, uint32_t (*startLayers)() = CMStoreStartup)
{
    TKMMInit();
    TKSetUpCodePages(1, 0, "", 1252, "");
    TKSetErrorReportHook(TKQuietReportHook);
    int32_t file = -1;
    if (startLayers() || CMFileAddSheets(0, 3, -1, 0, &file)) return false;
    if (sourceRoot.empty()) return true;
    uint32_t module = W32RegisterModule("TKEN.DLL", nullptr, 0);
    if (!AttachFormulaTexts(module, sourceRoot + "/resources/en/formula.strings")) return false;
    TKSetMainModule(module);
    return true;
}

// The tree's root from a source file's own path and the folder it sits in ("/bench/").
inline std::string SourceRootOf(const std::string& file, const char* folder)
{
    return file.substr(0, file.rfind(folder));
}
