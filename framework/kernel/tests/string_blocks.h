// String blocks built in memory and given to test modules as their resources.
#pragma once

#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void PutWord(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A plain block: size word, clean-up kind, 256 offsets, then the strings.
inline Bytes PlainBlock(const std::vector<std::pair<int, const char*>>& strings, uint8_t kind = 0)
{
    Bytes b(4 + 2 * 256, 0);
    b[2] = kind;
    for (auto& [n, text] : strings) {
        PutWord(b, 4 + 2 * n, uint16_t(b.size()));
        b.insert(b.end(), text, text + std::strlen(text) + 1);
    }
    PutWord(b, 0, uint16_t(b.size()));
    return b;
}

// An extended block: 12-byte header (12, marker, 0, code-page set, kind, 0), 4-byte entries.
inline Bytes ExtendedBlock(const std::vector<std::pair<int, const char*>>& strings, uint16_t marker,
                           uint16_t kind = 0)
{
    Bytes b(12 + 4 * 256, 0);
    PutWord(b, 0, 12);
    PutWord(b, 2, marker);
    PutWord(b, 6, 1);
    PutWord(b, 8, kind);
    for (auto& [n, text] : strings) {
        PutWord(b, 12 + 4 * n, uint16_t(b.size()));
        b.insert(b.end(), text, text + std::strlen(text) + 1);
    }
    return b;
}

// A built-in module of the tests; the same name gives the same handle.
inline uint32_t TestModule(const char* name) { return W32RegisterModule(name, nullptr, 0); }

inline std::map<uint32_t, std::vector<W32ResourceBlob>>& InstalledBlocks()
{
    static std::map<uint32_t, std::vector<W32ResourceBlob>> blocks;
    return blocks;
}

inline void AttachBlocks(uint32_t module)
{
    std::string path = ScratchRoot() + "/blocks.res";
    ASSERT_TRUE(W32WriteResourceFile(InstalledBlocks()[module], path));
    ASSERT_TRUE(W32AttachModuleResources(module, path));
    std::remove(path.c_str());
}

// Gives the module the block (replacing one of the same number).
inline void InstallBlock(uint32_t module, uint16_t block, const Bytes& bytes)
{
    auto& blobs = InstalledBlocks()[module];
    std::erase_if(blobs, [&](const W32ResourceBlob& b) { return b.id == block; });
    blobs.push_back({kTKStringBlockType, block, bytes});
    AttachBlocks(module);
}

// Takes every installed block away again.
inline void ClearBlocks()
{
    for (auto& [module, blobs] : InstalledBlocks()) {
        blobs.clear();
        AttachBlocks(module);
    }
    InstalledBlocks().clear();
}
