// The formula engine's rows of the English texts (resources/en/formula.strings) given to a
// module as string blocks, for tests, the fuzzer and the benchmark.
#pragma once

#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resourcepack.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Attaches the texts to module; false when the file cannot be read or the blocks attached.
inline bool AttachFormulaTexts(uint32_t module, const std::string& stringsFile)
{
    std::ifstream in(stringsFile);
    if (!in) return false;
    std::map<uint16_t, std::map<uint8_t, std::string>> blocks;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        size_t blank = line.find(' ');
        uint32_t id = uint32_t(std::stoul(line.substr(0, blank), nullptr, 0));
        blocks[uint16_t((id >> 8) & 0x7F)][uint8_t(id & 0xFF)] = line.substr(blank + 1);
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
    std::string path = "/tmp/vyn_formula_texts_" + std::to_string(getpid()) + ".res";
    bool ok = W32WriteResourceFile(blobs, path) && W32AttachModuleResources(module, path);
    std::remove(path.c_str());
    return ok;
}
