// Resource archives: the files that hold a module's resources as (type, id) blobs.
// Layout, little-endian: the 8-byte magic "VYNRES\0\1", the entry count (32 bits) and a
// zero word; then one 16-byte entry per resource sorted by type and id (type, id, offset
// from the start of the file, size); then the data. Readers check every bound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char W32_RESOURCE_MAGIC[8] = {'V', 'Y', 'N', 'R', 'E', 'S', '\0', '\1'};
inline constexpr size_t W32_RESOURCE_HEADER_SIZE = 16;
inline constexpr size_t W32_RESOURCE_ENTRY_SIZE = 16;

struct W32ResourceBlob {
    uint32_t type;
    uint32_t id;
    std::vector<uint8_t> data;
};

// The bytes of an archive holding the blobs; false when a (type, id) pair repeats.
bool W32PackResources(std::vector<W32ResourceBlob> blobs, std::vector<uint8_t>& archive);

// Packs the blobs into the file at path (written whole, then renamed into place).
// False with errno set when the file cannot be written or a pair repeats.
bool W32WriteResourceFile(const std::vector<W32ResourceBlob>& blobs, const std::string& path);
