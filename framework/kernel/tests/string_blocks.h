// String blocks built in memory, installed as resources of a module.
#pragma once

#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkresource_access.h"

#include <cstring>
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

inline void InstallBlock(uint32_t module, uint16_t block, const Bytes& bytes)
{
    TKResInstall(module, kTKStringBlockType, block, bytes.data(), bytes.size());
}
